#pragma once
// Pool figures of one Australian run: the sums the loan steps add up per
// scenario slot, the lists built in the first scenario, and the pool results
// of the deal-results step that the report getters read.
//
// Every per-scenario figure has 7 entries indexed by the scenario slot 0 to
// 6; slots 1 to 6 are the rating scenarios AAA, AA, A, BBB, BB and B. The
// figures by notch have one such row per mortgage-insurance notch 0 to 5.

#include <array>
#include <string>
#include <vector>

#include "engine/algo_state.h"
#include "engine/key_numbering.h"

// The Australian figures on their own, so that a logical-group run can start
// from a fresh set of them (AlgoState itself cannot be copied).
struct AusPoolFigures {
    static constexpr int kSlots = 7;
    static constexpr int kNotches = 6;
    static constexpr int kMonths = 601;
    static constexpr const char* kNoStaffScenarios = "No rating scenarios are selected";

    using Slots = std::array<double, kSlots>;
    using NotchSlots = std::array<Slots, kNotches>;

    double poolBalance_ = 0.0;
    NotchSlots lmiRecovery_{};
    NotchSlots lmiRecoveryExclCC_{};
    Slots grossLoss_{};
    Slots grossLossExclCC_{};
    // The sum of FoF x current balance until the deal results turn it into
    // the weighted average; likewise the MVD numerator.
    Slots waff_{};
    Slots wamvd_{};
    Slots fofBalance_{};
    Slots wace_{}, waceNcc_{}, waceNccLmi_{}, waceEccLmi_{}, wals_{}, walsLmi_{}, walsEccLmi_{}, walsNcc_{},
        walsEcc_{}, warr_{}, warrLmi_{}, warrNccLmi_{}, warrEccLmi_{};
    NotchSlots waceLmi_{};
    NotchSlots waceLmiAaa_{};
    std::vector<double> amortisationProfile_ = std::vector<double>(kMonths, 0.0);
    std::vector<double> amortisationShare_;
    std::vector<double> maxBalances_;
    int groupCount_ = 0;
    Slots concGroupLoanLS_{}, concGroupLoanLSLmi_{}, concMinGrossLoss_{}, concMinGrossLossLmi_{},
        concGroupLoanExpLoss_{}, concGroupLoanExpLossPerc_{}, concGroupLoanExpLossLmi_{},
        concGroupLoanExpLossPercLmi_{}, concAvgExpLoss_{}, concAvgExpLossPerc_{}, concAvgExpLossLmi_{},
        concAvgExpLossPercLmi_{}, concMax_{}, concMaxPerc_{}, concMaxLmi_{}, concMaxPercLmi_{};
    double concMinFloor_ = 0.0;
    double concMinFloorPerc_ = 0.0;
    double concMinFloorLmi_ = 0.0;
    double concMinFloorPercLmi_ = 0.0;
    std::string staffLoanScenarios_ = kNoStaffScenarios;
    // The "loanID" texts counted in groupCount_ by the chunks before the
    // current one (a group counts once in the run); the chunk's own groups
    // are marked by row. Entered between chunks, read by the loops. Numbered
    // keys in one table rather than a node per key: a tape has about one
    // group a loan.
    KeyNumbering countedGroups_;
};

class AlgoStateAUS : public AlgoState, public AusPoolFigures {
public:
    AlgoStateAUS() = default;

    // The slot of a scenario value; std::runtime_error naming the model, the
    // value and the slots the Australian figures hold when it has none.
    static int ScenarioSlot(int scenario);

    // Every Australian figure back to its starting value.
    void Clear() { static_cast<AusPoolFigures&>(*this) = AusPoolFigures{}; }
};
