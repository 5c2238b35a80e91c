// The pool shares and province factors of a chunk.

#include <algorithm>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/zaf/testing/zaf_test_support.h"

namespace {

using zaftest::Chunk;

// Four loans of the example: loan 0 self-employed, loan 1 a buy-to-let
// remortgage, loans 2 and 3 as the example; loans 0 to 2 in province 1,
// loan 3 in province 4. Recovery exposures 1128750 each, loan 1's 1000000.
void FourLoans(Chunk& c) {
    zaftest::WorkedExampleAssumptions(c);
    for (int row = 0; row < 4; ++row) {
        zaftest::WorkedExampleLoan(c, row);
        c.Cell(c.table.loanID, "L" + std::to_string(row), row);
    }
    c.Cell(c.table.borrEmplType, "4", 0);
    c.Cell(c.table.propertyOwnerOccupied, "2", 1);
    c.Cell(c.table.loanPurposeType, "2", 1);
    c.Cell(c.table.province, "4", 3);
    c.set.aBorrowerConcMax[1] = 0.6;
    c.set.aBorrowerConcMax[4] = 0.3;
    // Province 4 indexes and bands as province 1.
    c.set.aIndexTable.resize(5, c.set.aIndexTable[1]);
    c.set.aJRegions.resize(5, c.set.aJRegions[1]);
    for (int row = 0; row < 4; ++row) c.algo.CalcLoanPreCountry(row);
    c.table.cExposureForRecoveryRate->SetNumber(1, 1000000);
}

TEST(AlgoZAFPool, SharesOfExposureAndOfLoansWithTheirProvinceFactors) {
    Chunk c(4);
    FourLoans(c);
    c.algo.PrepareScenario(true);
    c.algo.CalcPoolConcentration(4, true);
    // S = 3 x 1128750 + 1000000 = 4386250.
    EXPECT_DOUBLE_EQ(c.algo.SelfEmployedShare(), 1128750 / 4386250.0);
    EXPECT_DOUBLE_EQ(c.algo.NonOwnerOccupiedShare(), 1000000 / 4386250.0);
    EXPECT_DOUBLE_EQ(c.algo.RemortgageShare(), 1000000 / 4386250.0);
    // Province 1: 3 of 4 loans, above its 0.6: (1.6 x 0.15 + 0.6) / 0.75 =
    // 1.12. Province 4: 1 of 4, not above 0.3: 1.
    EXPECT_EQ(c.state.provinceLoanShare_[1], 0.75);
    EXPECT_EQ(c.state.provinceLoanShare_[4], 0.25);
    EXPECT_NEAR(c.state.provinceConcFactor_[1], 1.12, 1e-15);
    EXPECT_EQ(c.state.provinceConcFactor_[4], 1.0);
    EXPECT_EQ(c.state.provinceConcFactor_[0], 1.0);
    // The composition hits charge the room left to each limit.
    c.RunScenario(false);
    const double self = 1128750 / 4386250.0, other = 1000000 / 4386250.0;
    EXPECT_DOUBLE_EQ(c.table.cSelfEmplFollowingRevolving->GetValue(2), 0.3 * std::max(0.2 - self, 0.0) + 1);
    EXPECT_DOUBLE_EQ(c.table.cNonOwnerOccupiedFollowingRevolving->GetValue(2), 0.2 * (0.3 - other) + 1);
    EXPECT_DOUBLE_EQ(c.table.cRemortgageFollowingRevolving->GetValue(2), 0.1 * std::max(0.2 - other, 0.0) + 1);
    // A province within its limit keeps the scenario's decline: 0.25.
    EXPECT_EQ(c.table.cMVD->GetValue(3), 0.25);
    EXPECT_NEAR(c.table.cMVD->GetValue(0), 1.12 * 0.25, 1e-15);
}

TEST(AlgoZAFPool, OnlyAChunksFirstScenarioWorksTheSharesOut) {
    Chunk c(4);
    FourLoans(c);
    c.algo.PrepareScenario(true);
    c.algo.CalcPoolConcentration(4, true);
    const double share = c.algo.SelfEmployedShare();
    c.Cell(c.table.borrEmplType, "1", 0);
    c.algo.PrepareScenario(false);
    c.algo.CalcPoolConcentration(4, false);
    EXPECT_EQ(c.algo.SelfEmployedShare(), share);
    EXPECT_EQ(c.state.provinceLoanShare_[1], 0.75);
}

TEST(AlgoZAFPool, ASecondChunksSharesAndFactorsHoldItsOwnRowsOnly) {
    // Chunk 1: four loans, three in province 1. Chunk 2: two loans, one in
    // province 1. Carried over, province 1 would count (0.75 + 1) / 2 = 0.875;
    // its own share is 0.5, within the limit 0.6.
    AlgoStateZAF state;
    Chunk first(4);
    FourLoans(first);
    AlgoZAF algo(&first.set, &state);
    algo.SetDataContainer(&first.table);
    algo.PrepareScenario(true);
    algo.CalcPoolConcentration(4, true);
    EXPECT_EQ(state.provinceLoanShare_[1], 0.75);

    Chunk second(2);
    zaftest::WorkedExampleAssumptions(second);
    for (int row = 0; row < 2; ++row) zaftest::WorkedExampleLoan(second, row);
    second.Cell(second.table.province, "5", 1);
    for (int row = 0; row < 2; ++row) second.algo.CalcLoanPreCountry(row);
    algo.SetDataContainer(&second.table);
    algo.PrepareScenario(true);
    algo.CalcPoolConcentration(2, true);
    EXPECT_EQ(state.provinceLoanShare_[1], 0.5);
    EXPECT_EQ(state.provinceLoanShare_[4], 0.0);
    EXPECT_EQ(state.provinceLoanShare_[5], 0.5);
    EXPECT_EQ(state.provinceConcFactor_[1], 1.0);
    EXPECT_EQ(state.provinceConcFactor_[4], 1.0);
    for (double s : state.provinceLoanShare_) EXPECT_LE(s, 1.0);
}

TEST(AlgoZAFPool, AProvinceOutsideTheStateOrTheLimitsIsNamed) {
    const struct {
        const char* province;
        std::size_t limits;
        const char* text;
    } cases[] = {{"11", 11, "ASSUMPTION,province,Loan: 1"}, {"-1", 11, "ASSUMPTION,province,Loan: 1"},
                 {"3", 3, "ASSUMPTION,aBorrowerConcMax,Loan: 1"}};
    for (const auto& k : cases) {
        Chunk c(2);
        zaftest::WorkedExampleAssumptions(c);
        for (int row = 0; row < 2; ++row) zaftest::WorkedExampleLoan(c, row);
        c.Cell(c.table.province, k.province, 1);
        c.set.aBorrowerConcMax.resize(k.limits);
        c.algo.PrepareScenario(true);
        try {
            c.algo.CalcPoolConcentration(2, true);
            ADD_FAILURE() << k.text;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), k.text);
        }
    }
    // Limits for the provinces that hold loans are enough.
    Chunk c;
    zaftest::WorkedExample(c);
    c.set.aBorrowerConcMax = {0, 0.5};
    EXPECT_NO_THROW(c.RunScenario());
    EXPECT_EQ(c.state.provinceConcFactor_[7], 1.0);
}

TEST(AlgoZAFPool, ALogicalGroupStartsFromClearedFigures) {
    Chunk c(4);
    FourLoans(c);
    c.algo.PrepareScenario(true);
    c.algo.CalcPoolConcentration(4, true);
    c.algo.ResetState();
    EXPECT_EQ(c.algo.SelfEmployedShare(), 0);
    EXPECT_EQ(c.algo.NonOwnerOccupiedShare(), 0);
    EXPECT_EQ(c.algo.RemortgageShare(), 0);
    for (int j = 0; j < AlgoStateZAF::kProvinces; ++j) {
        EXPECT_EQ(c.state.provinceLoanShare_[static_cast<std::size_t>(j)], 0);
        EXPECT_EQ(c.state.provinceConcFactor_[static_cast<std::size_t>(j)], 0);
    }
}

}  // namespace
