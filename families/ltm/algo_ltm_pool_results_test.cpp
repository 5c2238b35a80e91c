// The pool results of the LTM family: the sums of the loans, the WAFF and
// WALGD of each scenario, the complete rating scale filled in the run of
// value 17, the result getters, and a logical group's fresh start.

#include <gtest/gtest.h>

#include <cmath>

#include "families/ltm/testing/ltm_test_support.h"
#include "results/deal_result_ids.h"

namespace {

using ltmtest::Chunk;
using ltmtest::Deal;
using ltmtest::With;
using ltmtest::WorkedLoan;

// The worked loan's figures at scenario 17 (see algo_ltm_steps_test.cpp).
const double kPd = 0.03910599;
const double kLgd = 15176.470588235294 / 120000;

// Result ids by their report names; "getLTM_WALGD" asks the loss id.
using namespace deal_result;

TEST(LtmPoolResults, TheBalanceCountsInAChunksFirstScenarioTheSumsInEveryOne) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    Chunk chunk(deal, {WorkedLoan("L1"), With(WorkedLoan("L2"), {{"icurLoanAmt", "60000"}})});
    chunk.manager->PrepareLoans(0);
    const AlgoState& s = deal.state;
    // Scenario 9 first, then 17.
    deal.assumptions.aScenario = 9;
    chunk.manager->Run(true, 0);
    EXPECT_EQ(s.PerformingBalance_, 180000.0);
    // Both loans: PD 0.03910599 (the multipliers and the arrears PD are the
    // same in every scenario). Decline 0.18: the second loan's net proceeds
    // exceed its balance (LGD 0); the first: 196078.43 x 0.82 x 0.9 x 0.9 =
    // 130235.29 above 120000 too.
    EXPECT_DOUBLE_EQ(s.PerformingFFBalance_[9], 180000 * kPd);
    EXPECT_EQ(s.FFLGDBalance_[9], 0.0);
    EXPECT_DOUBLE_EQ(s.WAFFPerformingUnadj_[9], kPd);
    EXPECT_EQ(s.WALGD_[9], 0.0);
    EXPECT_EQ(s.WAFFArrear_[9], 1.0);
    EXPECT_EQ(s.PortfolioHitFactor_, 1.0);

    chunk.Table().ResetCalculatedFields();
    deal.assumptions.aScenario = 17;
    chunk.manager->Run(false, 0);
    EXPECT_EQ(s.PerformingBalance_, 180000.0);
    EXPECT_DOUBLE_EQ(s.PerformingFFBalance_[17], 180000 * kPd);
    // LGDs: 0.12647 for the first loan; the second's net proceeds 104823.53
    // exceed 60000.
    EXPECT_NEAR(s.FFLGDBalance_[17], 120000 * kPd * kLgd, 1e-10);
    EXPECT_DOUBLE_EQ(s.WAFFPerformingUnadj_[17], kPd);
    EXPECT_NEAR(s.WALGD_[17], 120000 * kLgd / 180000, 1e-14);
    // Position 9 keeps its figures.
    EXPECT_DOUBLE_EQ(s.PerformingFFBalance_[9], 180000 * kPd);
}

// Scenario 17 alone: its position is filled, the sixteen below it are the
// in-between positions of the scale (values 1 to 16 never ran and take
// position 0).
TEST(LtmPoolResults, ARunOfValue17AloneFillsTheScaleBelowIt) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    Chunk chunk(deal, {WorkedLoan()});
    chunk.manager->PrepareLoans(0);
    deal.assumptions.aScenario = 17;
    chunk.manager->Run(true, 0);
    const AlgoState& s = deal.state;
    EXPECT_DOUBLE_EQ(s.WAFFPerforming_[17], kPd);
    EXPECT_DOUBLE_EQ(s.WAFF_[17], kPd);
    EXPECT_NEAR(s.WALGDScale_[17], kLgd, 1e-14);
    // At a position of a value that ran, WARR is never written.
    EXPECT_EQ(s.WARR_[17], 0.0);
    EXPECT_EQ(s.Loss_[17], 0.0);
    for (int c = 1; c <= 16; ++c) {
        EXPECT_EQ(s.WAFF_[c], 0.0) << c;
        EXPECT_EQ(s.WALGDScale_[c], 0.0) << c;
        EXPECT_EQ(s.WARR_[c], 1.0) << c;
        EXPECT_EQ(s.Loss_[c], 0.0) << c;
    }
    EXPECT_EQ(s.WARR_[0], 0.0);
    // The last call leaves value 17's positions.
    EXPECT_EQ(deal.assumptions.CurrentScalePos_, 17);
    EXPECT_EQ(deal.assumptions.PreviousScalePos_, 0);

    AlgoCountryBaseLTM& algo = deal.algo;
    EXPECT_DOUBLE_EQ(algo.GetDealResult(17, kWaff), kPd);
    EXPECT_NEAR(algo.GetDealResult(17, kLoss), kLgd, 1e-14);
    EXPECT_EQ(algo.GetDealResult(17, kWarr), 0.0);
    EXPECT_EQ(algo.GetDealResult(16, kWarr), 1.0);
    EXPECT_DOUBLE_EQ(algo.GetDealResult(17, kWaffPerforming), kPd);
    EXPECT_EQ(algo.GetDealResult(17, kWaffArrear), 1.0);
    // The ids "at value" read the position of scenario value 17.
    EXPECT_DOUBLE_EQ(algo.GetDealResult(17, kWaffPerformingShort), kPd);
    EXPECT_EQ(algo.GetDealResult(17, kWaffArrearShort), 1.0);
    EXPECT_DOUBLE_EQ(algo.GetDealResult(17, kWaffShort), kPd);
    EXPECT_EQ(algo.GetDealResult(17, kWarrShort), 0.0);
    EXPECT_DOUBLE_EQ(algo.GetDealResult(17, kLossShort), kPd);
}

TEST(LtmPoolResults, ARunWithoutValue17FillsNoScale) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    Chunk chunk(deal, {WorkedLoan()});
    chunk.manager->PrepareLoans(0);
    deal.assumptions.aScenario = 16;
    chunk.manager->Run(true, 0);
    EXPECT_DOUBLE_EQ(deal.state.WAFFPerformingUnadj_[16], kPd);
    for (int p = 0; p < AlgoState::kScalePositions; ++p) {
        EXPECT_EQ(deal.algo.GetDealResult(p, kWaff), 0.0) << p;
        EXPECT_EQ(deal.algo.GetDealResult(p, kLoss), 0.0) << p;
        EXPECT_EQ(deal.algo.GetDealResult(p, kWarr), 0.0) << p;
    }
}

// Values 1 to 17 at the positions 1 to 17: every value fills its own
// position and nothing lies between.
TEST(LtmPoolResults, ConsecutivePositionsEachTakeTheirOwnFigures) {
    Deal deal;
    ltmtest::Scale(deal);
    AlgoState& s = deal.state;
    for (int v = 1; v <= 17; ++v) {
        deal.assumptions.ScalePosOfScenario_[v] = v;
        s.WAFFPerformingUnadj_[static_cast<std::size_t>(v)] = 0.01 * v;
        s.WALGD_[static_cast<std::size_t>(v)] = 0.5 - 0.01 * v;
    }
    for (int v = 1; v <= 17; ++v) deal.algo.FillScenarioScale(v, true);
    for (int p = 1; p <= 17; ++p) {
        const auto at = static_cast<std::size_t>(p);
        EXPECT_DOUBLE_EQ(s.WAFF_[at], 0.01 * p) << p;
        EXPECT_DOUBLE_EQ(s.WAFFPerforming_[at], 0.01 * p) << p;
        EXPECT_DOUBLE_EQ(s.WALGDScale_[at], 0.5 - 0.01 * p) << p;
        EXPECT_EQ(s.WARR_[at], 0.0) << p;
        EXPECT_EQ(s.Loss_[at], 0.0) << p;
    }
}

// Values 1, 2 and 3 at positions 1, 3 and 6 (the EDW-like scale): the
// positions between take the figures held there; values 4 to 17 never ran.
TEST(LtmPoolResults, InBetweenPositionsTakeTheFiguresHeldThere) {
    Deal deal;
    AlgoState& s = deal.state;
    std::map<int, int>& positions = deal.assumptions.ScalePosOfScenario_;
    positions = {{1, 1}, {2, 3}, {3, 6}};
    s.WAFFPerformingUnadj_[1] = 0.5;
    s.WAFFPerformingUnadj_[3] = 1.3;  // capped at 1
    s.WAFFPerformingUnadj_[6] = 0.2;
    s.WALGD_[1] = 0.4;
    s.WALGD_[2] = 0.25;  // left by no value's run: read as it stands
    s.WALGD_[3] = 0.3;
    s.WALGD_[6] = 0.1;
    s.WAFFPerforming_[5] = 0.15;  // likewise
    // Not in the last data file: nothing.
    for (int v = 1; v <= 17; ++v) deal.algo.FillScenarioScale(v, false);
    EXPECT_EQ(s.WAFF_, std::vector<double>(18, 0.0));
    EXPECT_TRUE(positions.size() == 3u);

    for (int v = 1; v <= 17; ++v) deal.algo.FillScenarioScale(v, true);
    EXPECT_EQ(s.WAFF_[1], 0.5);
    EXPECT_EQ(s.WAFF_[3], 1.0);
    EXPECT_EQ(s.WAFF_[6], 0.2);
    EXPECT_EQ(s.WAFF_[2], 0.0);
    EXPECT_EQ(s.WAFF_[5], 0.15);
    EXPECT_EQ(s.WALGDScale_[2], 0.25);
    EXPECT_EQ(s.WARR_[2], 0.75);
    EXPECT_EQ(s.Loss_[2], 0.0);
    EXPECT_DOUBLE_EQ(s.WARR_[5], 1.0);
    EXPECT_DOUBLE_EQ(s.Loss_[5], 0.0);
    // Positions 4 and 5 lie between values 2 and 3.
    EXPECT_EQ(s.WARR_[4], 1.0);
    // The run positions keep WARR 0.
    EXPECT_EQ(s.WARR_[1], 0.0);
    EXPECT_EQ(s.WARR_[3], 0.0);
    EXPECT_EQ(s.WARR_[6], 0.0);
    // Values 4 to 17 were entered with position 0.
    EXPECT_EQ(positions.size(), 17u);
    EXPECT_EQ(positions.at(17), 0);
}

TEST(LtmPoolResults, GettersOutsideTheScaleOrOfOtherIdsGiveZero) {
    Deal deal;
    AlgoState& s = deal.state;
    s.WAFF_[0] = 0.7;
    s.WARR_[0] = 0.6;
    s.GeoConcentrationExposure_ = 0.25;
    for (int index : {-1, 18, 1000}) {
        EXPECT_EQ(deal.algo.GetDealResult(index, kWaff), 0.0) << index;
        EXPECT_EQ(deal.algo.GetDealResult(index, kLoss), 0.0) << index;
        EXPECT_EQ(deal.algo.GetDealResult(index, kWarr), 0.0) << index;
    }
    // A value that never ran reads position 0, and is entered with it.
    EXPECT_EQ(deal.algo.GetDealResult(5, kWaffShort), 0.7);
    EXPECT_DOUBLE_EQ(deal.algo.GetDealResult(5, kLossShort), 0.4 * 0.7);
    EXPECT_EQ(deal.assumptions.ScalePosOfScenario_.at(5), 0);
    const int others[] = {kWace, kWamvd, kWals, kWamvdShort, kRecTimingOutDefaultTime1, kEdwRrVec,
                          kRemRecoveriesOutDefaultTotal, kEdwIoTopConcentrationDistr, kAmortizationProfile,
                          kWaffConcentrationIO, kWarrBack, 200};
    for (int id : others)
        EXPECT_EQ(deal.algo.GetDealResult(0, id), 0.0) << id;
    EXPECT_EQ(deal.algo.getLTM_GeoConcentrationExposure(), 0.25);
    // The other families' named getter is not the LTM one.
    EXPECT_EQ(deal.algo.getEDW_GeoConcentrationExposure(), 0.0);
}

TEST(LtmPoolResults, ALogicalGroupStartsFromAFreshStateAndNoScalePositions) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    Chunk chunk(deal, {WorkedLoan()});
    chunk.manager->PrepareLoans(0);
    deal.assumptions.aScenario = 17;
    chunk.manager->Run(true, 0);
    ASSERT_NE(deal.state.PerformingBalance_, 0.0);
    deal.algo.ResetState();
    const AlgoState built;
    const AlgoState& s = deal.state;
    EXPECT_EQ(s.PerformingBalance_, 0.0);
    EXPECT_EQ(s.UniquePropertyCount_, 0);
    EXPECT_TRUE(s.GeoAreaLoanCount_.empty());
    EXPECT_EQ(s.GeoConcentrationExposure_, 0.0);
    EXPECT_EQ(s.WAFF_, built.WAFF_);
    EXPECT_EQ(s.PerformingFFBalance_, built.PerformingFFBalance_);
    EXPECT_EQ(s.PortfolioHitFactor_, built.PortfolioHitFactor_);
    EXPECT_TRUE(deal.assumptions.ScalePosOfScenario_.empty());
    EXPECT_EQ(deal.assumptions.CurrentScalePos_, 0);

    // The same loan again gives the same figures.
    Chunk again(deal, {WorkedLoan()});
    again.manager->PrepareLoans(0);
    again.manager->Run(true, 0);
    EXPECT_DOUBLE_EQ(s.GeoConcentrationExposure_, 0.4);
    EXPECT_DOUBLE_EQ(deal.algo.GetDealResult(17, kWaff), kPd);
    EXPECT_NEAR(deal.algo.GetDealResult(17, kLoss), kLgd, 1e-14);
}

}  // namespace
