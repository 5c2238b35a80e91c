#pragma once
// The guarantee types of the tape that the recovery and the scenario
// preparation treat as guarantees: the Dutch NHG, the French guarantee funds
// and other guarantors.

namespace edw {

inline constexpr int kGuaranteeNHG = 7;
inline constexpr int kGuaranteeFund = 9;
inline constexpr int kGuaranteeOther = 10;

inline bool IsGuaranteed(int type) { return type == kGuaranteeNHG || type == kGuaranteeFund || type == kGuaranteeOther; }

}  // namespace edw
