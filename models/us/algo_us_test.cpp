/*
 * Checks the run state, the result getters, the grouping and the refusals of the US algorithm.
 * Each test builds its own ustest::Chunk, so nothing carries over from one test to another. A test
 * writes straight into the run state, the assumption set or the tape cells, calls the algorithm,
 * and reads the outcome through its getters, the state or the tape columns.
 */
#include <gtest/gtest.h>

#include <string>

#include "models/us/testing/us_test_support.h"

namespace {

TEST(AlgoUS, ResetStateClearsTheModelsRunStateInPlace) {
    ustest::Chunk c;
    AlgoStateUS& state = c.state();
    state.waffByKey_[3] = 0.3;
    state.poolBalance_ = 10.0;
    state.loanBalances_ = {10.0};
    state.geoMultiple_ = 1.4;
    state.fofBalanceByScenario_[1] = 5.0;
    state.expectedLossByScenario_[1] = 2.0;
    state.balanceByStateName_["CA"] = 10.0;
    state.originatorRecords_.push_back({"X", 10.0, 1, 0.05});
    // The reference taken before the reset must still name the live state, so a reset may not put
    // a new object in its place.
    c.algo().ResetState();
    EXPECT_EQ(&c.algo().State(), &state);
    EXPECT_TRUE(state.waffByKey_.empty());
    EXPECT_EQ(state.poolBalance_, 0.0);
    EXPECT_TRUE(state.loanBalances_.empty());
    // The multiple goes back to 1, which leaves a product as it is, while the sums go back to 0.
    EXPECT_EQ(state.geoMultiple_, 1.0);
    EXPECT_EQ(state.fofBalanceByScenario_[1], 0.0);
    EXPECT_EQ(state.expectedLossByScenario_, AlgoStateUS::ScenarioFigures{});
    EXPECT_TRUE(state.balanceByStateName_.empty());
    // One blank record stays at index 0, because the getters count ranks from 1.
    ASSERT_EQ(state.originatorRecords_.size(), 1u);
    EXPECT_EQ(state.originatorRecords_[0].name, "");
    EXPECT_EQ(state.originatorRecords_[0].loanCount, 0);
}

TEST(AlgoUS, GettersOfAnEmptyStateReadNothingIn) {
    ustest::Chunk c;
    AlgoUS& a = c.algo();
    EXPECT_EQ(a.getUS_rTopOrigAggrNames(1), "");
    EXPECT_EQ(a.getUS_rTopOrigAggrBalance(1), 0.0);
    // Outside the records: nothing, never a read past them.
    for (int index : {0, 2, -1, 1000}) {
        EXPECT_EQ(a.getUS_rTopOrigAggrNames(index), "") << index;
        EXPECT_EQ(a.getUS_rTopOrigAggrBalance(index), 0.0) << index;
        EXPECT_EQ(a.getUS_rTopOrigAggrHit(index), 0.0) << index;
        EXPECT_EQ(a.getUS_rTopOrigAggrLoanCnt(index), 0.0) << index;
    }
    // A key AmortSet never stored reads 0 and is not entered.
    EXPECT_EQ(a.getWAFF_AM(3), 0.0);
    EXPECT_EQ(a.getWARR_AM(3), 0.0);
    EXPECT_TRUE(c.state().waffByKey_.empty());
    EXPECT_TRUE(c.state().warrByKey_.empty());
    EXPECT_EQ(a.getUS_rRptStressScenario(), "AAA");
    EXPECT_EQ(a.getUS_rGeoMultiple(), 1.0);
    // With the report switched off the getter gives 0, whatever multiple the state holds.
    c.set().aRptGeographicConcentration = false;
    EXPECT_EQ(a.getUS_rGeoMultiple(), 0.0);
}

TEST(AlgoUS, BorrowerGroupMarkers) {
    ustest::Chunk c(3);
    // The last row of the group carries the total's marker and the first row the loan count: rows
    // 0, 1 and 2 give 0, 0, 1 and 3, 0, 0. A group of one row is both first and last.
    c.algo().CalcGroupTotalBalBorr(LoanGroup{0, 1, 2});
    EXPECT_EQ(c.Number("cTotalBalCurrBorr", 0), 0.0);
    EXPECT_EQ(c.Number("cTotalBalCurrBorr", 1), 0.0);
    EXPECT_EQ(c.Number("cTotalBalCurrBorr", 2), 1.0);
    EXPECT_EQ(c.Number("cBorrowerCountUnique", 0), 3.0);
    EXPECT_EQ(c.Number("cBorrowerCountUnique", 1), 0.0);
    EXPECT_EQ(c.Number("cBorrowerCountUnique", 2), 0.0);
    c.algo().CalcGroupTotalBalBorr(LoanGroup{1});
    EXPECT_EQ(c.Number("cTotalBalCurrBorr", 1), 1.0);
    EXPECT_EQ(c.Number("cBorrowerCountUnique", 1), 1.0);
}

TEST(AlgoUS, OriginatorRecordsSortByBalanceKeepingTheOrderOfEqualOnes) {
    ustest::Chunk c;
    // B and D tie at 100, so B must stay ahead of D behind C's 300; the blank record in front
    // takes no rank.
    c.state().originatorRecords_ = {{"", 0, 0, 0}, {"B", 100, 1, 0.1}, {"C", 300, 2, 0.2}, {"D", 100, 1, 0.3}};
    c.algo().CalcDealResults();
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrNames(1), "C");
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrNames(2), "B");
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrNames(3), "D");
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrNames(4), "");
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrLoanCnt(1), 2.0);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrHit(3), 0.3);
}

TEST(AlgoUS, LogicalGroupKeyIsTheLoanGroupText) {
    ustest::Chunk c(2);
    c.Cell("loanGroup", "A", 0);
    EXPECT_EQ(c.algo().GetLogicalGroupKey(0), "A");
    EXPECT_EQ(c.algo().GetLogicalGroupKey(1), "");
    EXPECT_EQ(c.algo().GetBorrowerGroupKey(0), "B1");
}

TEST(AlgoUS, AScenarioOutsideTheRunStateEndsTheRun) {
    ustest::Chunk c;
    c.set().aScenario = 7;
    try {
        c.algo().PrepareScenario(true);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "US model: scenario 7 has no entry in the US pool figures (scenario values 0 to 6)");
    }
    // The highest value accepted runs through and clears the first-scenario mark.
    c.set().aScenario = 6;
    c.set().isFirstScenario_ = true;
    c.algo().PrepareScenario(false);
    EXPECT_FALSE(c.set().isFirstScenario_);
}

TEST(AlgoUS, RefusesALoanTableOfAnotherModel) {
    ustest::Chunk c;
    DataContainer other(nullptr, 1);
    EXPECT_THROW(c.algo().SetDataContainer(&other), std::runtime_error);
}

}  // namespace
