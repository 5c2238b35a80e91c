#pragma once
// The run mode whose last scenario also writes the investor files.

inline constexpr int kBaseRunLumoInvestor = 1;
