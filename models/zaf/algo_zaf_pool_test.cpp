// The pool shares and province factors: the pool's, from the sums of the
// first pass over every loan of the run, whatever the chunks.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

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
    // As a calculated override would give it.
    c.table.cExposureForRecoveryRate->SetNumber(1, 1000000);
    c.table.cExposureForRecoveryRate->SetReadOnly();
}

TEST(AlgoZAFPool, SharesOfExposureAndOfLoansWithTheirProvinceFactors) {
    Chunk c(4);
    FourLoans(c);
    c.FirstPass();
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
    c.FirstPass();
    c.algo.PrepareScenario(true);
    c.algo.CalcPoolConcentration(4, true);
    const double share = c.algo.SelfEmployedShare();
    c.Cell(c.table.borrEmplType, "1", 0);
    c.algo.PrepareScenario(false);
    c.algo.CalcPoolConcentration(4, false);
    EXPECT_EQ(c.algo.SelfEmployedShare(), share);
    EXPECT_EQ(c.state.provinceLoanShare_[1], 0.75);
}

// A pool read in two chunks: the four loans above, then two loans of the
// worked example (exposure 1128750 each), one in province 1, one in
// province 5. Both chunks' scenario runs take the whole pool's figures:
// province 1 holds 4 of 6 loans, above its 0.6: (1.6 x (2/3 - 0.6) + 0.6) /
// (2/3) = 1.06; province 4 and 5 one each; the self-employed exposure
// 1128750 of 4386250 + 2 x 1128750 = 6643750. Each chunk's own shares
// (0.75 and 0.5 in province 1) would give other factors.
TEST(AlgoZAFPool, APoolReadInTwoChunksHasTheWholePoolsShares) {
    AlgoStateZAF state;
    Chunk first(4);
    FourLoans(first);
    AlgoZAF algo(&first.set, &state);
    Chunk second(2);
    zaftest::WorkedExampleAssumptions(second);
    for (int row = 0; row < 2; ++row) zaftest::WorkedExampleLoan(second, row);
    second.Cell(second.table.province, "5", 1);
    second.set.aBorrowerConcMax = first.set.aBorrowerConcMax;
    // The first pass over both chunks, then each chunk's first scenario.
    algo.SetDataContainer(&first.table);
    for (int row = 0; row < 4; ++row) algo.PrepareLoan(row);
    algo.SetDataContainer(&second.table);
    for (int row = 0; row < 2; ++row) algo.PrepareLoan(row);
    for (Chunk* chunk : {&first, &second}) {
        algo.SetDataContainer(&chunk->table);
        algo.PrepareScenario(true);
        algo.CalcPoolConcentration(chunk->table.RowCount(), true);
        EXPECT_DOUBLE_EQ(state.provinceLoanShare_[1], 4 / 6.0);
        EXPECT_DOUBLE_EQ(state.provinceLoanShare_[4], 1 / 6.0);
        EXPECT_DOUBLE_EQ(state.provinceLoanShare_[5], 1 / 6.0);
        EXPECT_NEAR(state.provinceConcFactor_[1], 1.06, 1e-15);
        EXPECT_EQ(state.provinceConcFactor_[4], 1.0);
        EXPECT_DOUBLE_EQ(algo.SelfEmployedShare(), 1128750 / 6643750.0);
        EXPECT_DOUBLE_EQ(algo.NonOwnerOccupiedShare(), 1000000 / 6643750.0);
    }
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
        try {
            c.FirstPass();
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
    c.FirstPass();
    c.algo.PrepareScenario(true);
    c.algo.CalcPoolConcentration(4, true);
    c.algo.ResetState();
    EXPECT_EQ(c.state.poolExposure_, 0);
    EXPECT_EQ(c.state.poolLoans_, 0);
    EXPECT_EQ(c.state.selfEmployedExposure_, 0);
    EXPECT_EQ(c.state.provinceLoans_, std::vector<double>(AlgoStateZAF::kProvinces, 0.0));
    EXPECT_EQ(c.algo.SelfEmployedShare(), 0);
    EXPECT_EQ(c.algo.NonOwnerOccupiedShare(), 0);
    EXPECT_EQ(c.algo.RemortgageShare(), 0);
    for (int j = 0; j < AlgoStateZAF::kProvinces; ++j) {
        EXPECT_EQ(c.state.provinceLoanShare_[static_cast<std::size_t>(j)], 0);
        EXPECT_EQ(c.state.provinceConcFactor_[static_cast<std::size_t>(j)], 0);
    }
}

}  // namespace
