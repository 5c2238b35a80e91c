#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "models/zaf/testing/zaf_test_support.h"

namespace {

using zaftest::Chunk;

constexpr double kAccruedShare = 0.15;

TEST(AlgoZAFRecovery, TheTwoAllocationsOfTheProceeds) {
    // Proceeds 741464.56748: before and after the cap 0.656889982268.
    const struct {
        int allocation;
        double interest, rr;
    } cases[] = {
        {2, 0.15, 0.506889982268},  // principal first: the accrued share comes off
        {1, 0.0, 0.656889982268},   // interest first: the capped rate, interest max(min(0.15, rr - 1), 0)
    };
    for (const auto& k : cases) {
        Chunk c;
        zaftest::WorkedExample(c);
        c.set.aRecoveryAllocation = k.allocation;
        c.RunScenario();
        EXPECT_NEAR(c.table.cInterestRecoveryRate->GetValue(0), k.interest, 1e-12) << k.allocation;
        EXPECT_NEAR(c.table.cLoanRR->GetValue(0), k.rr, 1e-12) << k.allocation;
        EXPECT_NEAR(c.table.cLoanLS->GetValue(0), 1 - k.rr, 1e-12) << k.allocation;
        EXPECT_NEAR(c.table.cLoanLossPerc->GetValue(0), (1 - k.rr) * 0.25, 1e-12) << k.allocation;
    }
}

TEST(AlgoZAFRecovery, ARecoveryAboveTheExposureWithItsInterestIsLimited) {
    // A deed and a value far above the exposure: the proceeds are limited by
    // the deed, the rate by the exposure plus accrued interest (1.15), the cap
    // (band 1: 1.0) and 1.
    const struct {
        int allocation;
        double cap, rr, interest;
    } cases[] = {{1, 1.0, 1.0, 0.0}, {1, 2.0, 1.0, 0.15}, {2, 2.0, 1.0, 0.15}, {2, 1.0, 0.85, 0.15}};
    for (const auto& k : cases) {
        Chunk c;
        zaftest::WorkedExample(c);
        c.Cell(c.table.propValueLatest, "9000000");
        c.Cell(c.table.mortgageDeedValue, "50000000");
        c.set.aRecoveryAllocation = k.allocation;
        c.set.aRecoveryRateCap[1][1] = k.cap;
        c.set.aJRegions[1] = c.set.aJRegions[0];  // one band set without bands: class 0
        c.set.aJumboAdj[0][1] = 1.0;
        c.set.aAVMLiquidityCategoryAdj[0] = 0.0;
        c.RunScenario();
        const DataContainerZAF& t = c.table;
        EXPECT_NEAR(t.cLoanRRBeforeCap->GetValue(0), 1 + kAccruedShare, 1e-15) << k.cap;
        EXPECT_LE(t.cLoanRRBeforeCap->GetValue(0), 1 + t.cAccruedInterestPerc->GetValue(0));
        EXPECT_EQ(t.cLoanRRAfterCap->GetValue(0), std::min(1 + kAccruedShare, k.cap)) << k.cap;
        EXPECT_NEAR(t.cLoanRR->GetValue(0), k.rr, 1e-15) << k.allocation << " " << k.cap;
        EXPECT_NEAR(t.cInterestRecoveryRate->GetValue(0), k.interest, 1e-15) << k.allocation << " " << k.cap;
    }
}

TEST(AlgoZAFRecovery, TheHaircutsOfAnAutomatedValuation) {
    const struct {
        const char* provider;
        const char* confidence;
        double haircut, reliability, liquidity;
    } cases[] = {
        {"0", "85.7", 0.0, 0.0, 0.0},   // no automated valuation
        {"2", "85.7", 0.04, 0.0, 0.0},  // another provider: its haircut only
        {"1", "85.7", 0.03, 0.05, 0.02},
        {"1", "79.99", 0.03, 0.1, 0.02},  // 79 is band 1
        {"1", "90", 0.03, 0.0, 0.02},
    };
    for (const auto& k : cases) {
        Chunk c;
        zaftest::WorkedExample(c);
        c.Cell(c.table.propAVMProviderLatest, k.provider);
        c.Cell(c.table.propAVMValuationConfidLatest, k.confidence);
        c.RunScenario();
        const DataContainerZAF& t = c.table;
        EXPECT_EQ(t.cAVMHaircut->GetValue(0), k.haircut) << k.provider << " " << k.confidence;
        EXPECT_EQ(t.cAVMReliabilityHaircut->GetValue(0), k.reliability) << k.provider << " " << k.confidence;
        EXPECT_EQ(t.cAVMLiquidityCategoryAdj->GetValue(0), k.liquidity) << k.provider << " " << k.confidence;
        EXPECT_DOUBLE_EQ(t.cOverallAVMAdj->GetValue(0), 1 - (1 - k.haircut) * (1 - k.reliability) * (1 - k.liquidity));
    }
}

TEST(AlgoZAFRecovery, TheRecoveryStepsFiguresAreTheLastWord) {
    // The steps the base fills after the recovery (the loss severity) and
    // the base's decline and jumbo steps do nothing: they would read
    // base tables this deal does not configure and overwrite the recovery
    // rate and loss severity.
    Chunk c;
    zaftest::WorkedExample(c);
    c.RunScenario();
    EXPECT_NEAR(c.table.cLoanRR->GetValue(0), 0.506889982268, 1e-12);
    EXPECT_NEAR(c.table.cLoanLS->GetValue(0), 0.493110017732, 1e-12);
    std::string before;
    for (int k = 0; k < c.table.CalculatedFieldCount(); ++k) before += c.table.GetCalculatedField(k)->GetText(0) + ",";
    AlgoZAF& a = c.algo;
    EXPECT_NO_THROW({
        a.CalcMDI(0);
        a.CalcFXHit(0);
        a.CalcMortgageTypeHit(0);
        a.CalcPayFreqHit(0);
        a.CalcIRHit(0);
        a.CalcPaymethodHit(0);
        a.CalcSeasoningHit(0);
        a.CalcAggressiveLendingHit(0);
        a.CalcBaseMVD(0);
        a.CalcJumboAdj({0});
        a.CalcMVDAdj(0);
        a.CalcLoanRRAndLS(0);
    });
    std::string after;
    for (int k = 0; k < c.table.CalculatedFieldCount(); ++k) after += c.table.GetCalculatedField(k)->GetText(0) + ",";
    EXPECT_EQ(before, after);
}

TEST(AlgoZAFRecovery, AProvinceOutsideTheRunStateIsNamed) {
    Chunk c;
    zaftest::WorkedExample(c);
    c.RunScenario();
    c.Cell(c.table.province, "11");
    try {
        c.algo.CalcLoanRecovery(0, true);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,province,Loan: 0");
    }
}

}  // namespace
