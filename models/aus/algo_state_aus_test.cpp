/*
 * Checks that the Australian pool figures start out empty, return to that state on Clear, and
 * accept only slots 0 to 6. AllSlots gathers the per-scenario arrays and ExpectFresh walks them
 * along with the remaining figures, so the first two tests share one definition of a fresh state.
 * A figure added to the state must be entered in these helpers by hand, or neither test sees it.
 */
#include "models/aus/algo_state_aus.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Every per-scenario figure of the Australian state, for the checks below.
std::vector<const AusPoolFigures::Slots*> AllSlots(const AlgoStateAUS& s) {
    std::vector<const AusPoolFigures::Slots*> all = {
        &s.grossLoss_, &s.grossLossExclCC_, &s.waff_, &s.wamvd_, &s.fofBalance_, &s.wace_, &s.waceNcc_,
        &s.waceNccLmi_, &s.waceEccLmi_, &s.wals_, &s.walsLmi_, &s.walsEccLmi_, &s.walsNcc_, &s.walsEcc_,
        &s.warr_, &s.warrLmi_, &s.warrNccLmi_, &s.warrEccLmi_, &s.concGroupLoanLS_, &s.concGroupLoanLSLmi_,
        &s.concMinGrossLoss_, &s.concMinGrossLossLmi_, &s.concGroupLoanExpLoss_, &s.concGroupLoanExpLossPerc_,
        &s.concGroupLoanExpLossLmi_, &s.concGroupLoanExpLossPercLmi_, &s.concAvgExpLoss_, &s.concAvgExpLossPerc_,
        &s.concAvgExpLossLmi_, &s.concAvgExpLossPercLmi_, &s.concMax_, &s.concMaxPerc_, &s.concMaxLmi_,
        &s.concMaxPercLmi_};
    // A by-notch figure contributes its six rows separately. The pointers lead into s, so the
    // state must outlive the returned list.
    for (const auto* notches : {&s.lmiRecovery_, &s.lmiRecoveryExclCC_, &s.waceLmi_, &s.waceLmiAaa_})
        for (const auto& row : *notches) all.push_back(&row);
    return all;
}

void ExpectFresh(const AlgoStateAUS& s) {
    for (const auto* slots : AllSlots(s)) {
        ASSERT_EQ(slots->size(), 7u);
        for (double value : *slots) EXPECT_EQ(value, 0.0);
    }
    EXPECT_EQ(s.poolBalance_, 0.0);
    EXPECT_EQ(s.groupCount_, 0);
    ASSERT_EQ(s.amortisationProfile_.size(), 601u);
    for (double value : s.amortisationProfile_) EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(s.amortisationShare_.empty());
    EXPECT_TRUE(s.maxBalances_.empty());
    EXPECT_EQ(s.countedGroups_.size(), 0u);
    for (double value : {s.concMinFloor_, s.concMinFloorPerc_, s.concMinFloorLmi_, s.concMinFloorPercLmi_})
        EXPECT_EQ(value, 0.0);
    EXPECT_EQ(s.staffLoanScenarios_, "No rating scenarios are selected");
}

TEST(AlgoStateAUS, ANewStateReadsZeroEverywhereAndNoStaffScenario) {
    AlgoStateAUS state;
    ExpectFresh(state);
    // 34 single arrays plus 4 by-notch figures of 6 rows make 58. The count catches an entry
    // dropped from AllSlots, which the loop in ExpectFresh would silently pass over.
    EXPECT_EQ(AllSlots(state).size(), 34u + 4u * 6u);
    // The base part is the framework's own.
    EXPECT_EQ(state.MinMaturityYear_, 2200);
}

TEST(AlgoStateAUS, ClearSetsBackEveryAustralianFigure) {
    AlgoStateAUS state;
    state.poolBalance_ = 5;
    state.waff_[3] = 0.2;
    state.waceLmiAaa_[5][1] = 0.1;
    // Index 600 is the last of the 601 months, so a reset that stopped short would show.
    state.amortisationProfile_[600] = 7;
    state.amortisationShare_ = {1, 2};
    state.maxBalances_ = {3};
    state.groupCount_ = 4;
    state.countedGroups_.Insert("L1");
    state.concMinFloor_ = 9;
    state.staffLoanScenarios_ = "AAA";
    // Clear assigns through the AusPoolFigures part alone, so this AlgoState value has to survive
    // it.
    state.MinMaturityYear_ = 2030;
    state.Clear();
    ExpectFresh(state);
    EXPECT_EQ(state.MinMaturityYear_, 2030);  // the base figures are not the Australian ones
}

TEST(AlgoStateAUS, OnlyScenarioSlotsZeroToSixHaveFigures) {
    for (int slot = 0; slot <= 6; ++slot) EXPECT_EQ(AlgoStateAUS::ScenarioSlot(slot), slot);
    // -1 and 7 lie just outside the two ends of the range.
    for (int slot : {-1, 7, 16}) {
        try {
            AlgoStateAUS::ScenarioSlot(slot);
            FAIL() << slot;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "AUS model: scenario " + std::to_string(slot) +
                                                 " has no slot in the Australian pool figures (slots 0 to 6)");
        }
    }
}

}  // namespace
