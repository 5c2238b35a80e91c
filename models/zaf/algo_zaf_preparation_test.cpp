#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/zaf/testing/zaf_test_support.h"

namespace {

using zaftest::Chunk;

double P(double rate, int n, double amount) {
    return rate * amount * std::pow(1 + rate, n) / (std::pow(1 + rate, n) - 1);
}

// The one-loan example, worked from the steps (scenario 1):
// Preparation: maximum balances 1050000 (the drawable amount); exposure
//   max(1050000, min(1300000 x 1.0, 1050000 x 1.1)) = 1155000; stress rate
//   max(0.09, 0.02 + 0.08) = 0.1; term m(2015-06-30, 2035-06-30) = 7305 days
//   / 30.5 = 239.51 -> 240 months; instalments at 0.0075, 0.085 / 12 and
//   0.1 / 12 a month over 240 months; the stressed one is 11146.0000006;
//   income 360000, grown 378000, the instalment at the PTI limit
//   10023.4 / 0.35 x 12 = 343661: adjusted 360000; stressed DTI 11146.0000006
//   / 30000 = 0.37153333335349; recovery exposure 1155000 x 0.75 + 1050000 x
//   0.25 = 1128750; remaining term m(2020-06-30, 2035-06-30) = 5479 / 30.5 =
//   179.64 -> 180; seasoning 60.
// Pool (one loan): no self-employed, non-owner-occupied or remortgage share;
//   province 1 holds all loans, above its limit 0.5: factor (1.6 x 0.5 + 0.5)
//   / 1 = 1.3.
// Property: valued 2015-06-30, position 2 (90); the run date 2020 Q2 position
//   22 (100): indexation 1 + 0.5 x (100 / 90 - 1) = 1.0555555555556, indexed
//   1372222.2222222; OLTV 1155000 / 1300000 = 0.88846153846154, class 3.
// DTI: no "borrDTI": 0.4; class of 0.3715: 2.
// Frequency: aDefaultTable[3][2] = 0.02; hits 1.1 x 1.0 x 1.0 x 1.0 x
//   (0.3 x 0.2 + 1) x (0.2 x 0.3 + 1) x (0.1 x 0.2 + 1) x 1.05 (vintage of
//   2015-06-30, band 3) x 1 x 1.05 x 1 x 1 = 1.389898818; 0.02779797636 is
//   band 2: 0.25; one month in arrears (band 2): 20 % roll rate; final 0.25.
// Recovery: jumbo class 1 (0.97), AVM haircuts 0.03, 0.05 (confidence 85 in
//   band 2), 0.02: 1 - 0.97 x 0.95 x 0.98 = 0.09693; decline 1.3 x 0.25 =
//   0.325; value 0.97 x 1372222.2222 x 0.675 x 0.90307 = 811157.1386; net
//   of 8 % selling cost and 5000: 741464.56748; accrued 1128750 x 0.1 x 18 / 12
//   = 169312.5 (0.15); before and after the cap (CLTV 0.911, band 2: 0.9)
//   741464.56748 / 1128750 = 0.656889982268; principal first: 0.656889982268 -
//   0.15 = 0.506889982268; loss severity 0.493110017732; loss 0.123277504433.
TEST(AlgoZAFPreparation, TheOneLoanExampleGivesTheHandWorkedFigures) {
    Chunk c;
    zaftest::WorkedExample(c);
    c.RunScenario();
    const DataContainerZAF& t = c.table;
    EXPECT_EQ(t.cLoanMaxBalOrig->GetValue(0), 1050000);
    EXPECT_EQ(t.cLoanMaxBalCurr->GetValue(0), 1050000);
    EXPECT_EQ(t.cExposureForDefaultProb->GetValue(0), 1155000);
    EXPECT_EQ(t.cStressRateForDTI->GetValue(0), 0.1);
    EXPECT_DOUBLE_EQ(t.cCurrRateDebtInstalment->GetValue(0), P(0.0075, 240, 900000));
    EXPECT_DOUBLE_EQ(t.cCurrDebtInstalment->GetValue(0), P(0.0075, 240, 1155000));
    EXPECT_DOUBLE_EQ(t.cOrigDebtInstalment->GetValue(0), P(0.085 / 12, 240, 1155000));
    EXPECT_NEAR(t.cStressDebtInstalment->GetValue(0), 11146.0000006, 1e-7);
    EXPECT_EQ(t.cAdjustedIncome->GetValue(0), 360000);
    EXPECT_NEAR(t.cStressDTI->GetValue(0), 0.37153333335349, 1e-14);
    EXPECT_DOUBLE_EQ(t.cCurrDTI->GetValue(0), P(0.0075, 240, 1155000) / 30000);
    EXPECT_DOUBLE_EQ(t.cOrigDTI->GetValue(0), P(0.085 / 12, 240, 1155000) / 30000);
    EXPECT_DOUBLE_EQ(t.cCurrRateDTI->GetValue(0), P(0.0075, 240, 900000) / 30000);
    EXPECT_EQ(t.cExposureForRecoveryRate->GetValue(0), 1128750);
    EXPECT_EQ(t.cRegionIndex->GetInt(0), 1);
    EXPECT_EQ(t.cOTM->GetValue(0), 240);
    EXPECT_EQ(t.cRTM->GetValue(0), 180);
    EXPECT_EQ(t.cSeasoning->GetValue(0), 60);
    // The inherited term step writes the base columns of the same names.
    EXPECT_EQ(t.DataContainer::cOTM->GetValue(0), 300);

    EXPECT_EQ(c.algo.SelfEmployedShare(), 0);
    EXPECT_EQ(c.state.provinceLoanShare_[1], 1);
    EXPECT_DOUBLE_EQ(c.state.provinceConcFactor_[1], 1.3);
    EXPECT_EQ(c.state.provinceConcFactor_[2], 1);

    EXPECT_EQ(t.cIndexOrig->GetValue(0), 90);
    EXPECT_EQ(t.cIndexClose->GetValue(0), 100);
    EXPECT_NEAR(t.cIndexation->GetValue(0), 1.0555555555556, 1e-13);
    EXPECT_NEAR(t.cIndexedPropValue->GetValue(0), 1372222.2222222, 1e-7);
    EXPECT_NEAR(t.cOLTV->GetValue(0), 0.88846153846154, 1e-14);
    EXPECT_EQ(t.cOLTVClass->GetValue(0), 3);
    EXPECT_EQ(t.cDTIBorr->GetValue(0), 0.4);
    EXPECT_EQ(t.cDTIClass->GetValue(0), 2);

    EXPECT_DOUBLE_EQ(t.cBaseFoF->GetValue(0), 0.02);
    EXPECT_DOUBLE_EQ(t.cSelfEmplFollowingRevolving->GetValue(0), 1.06);
    EXPECT_DOUBLE_EQ(t.cNonOwnerOccupiedFollowingRevolving->GetValue(0), 1.06);
    EXPECT_DOUBLE_EQ(t.cRemortgageFollowingRevolving->GetValue(0), 1.02);
    EXPECT_DOUBLE_EQ(t.cVintageHit->GetValue(0), 1.05);
    EXPECT_NEAR(t.cFoFHitTotal->GetValue(0), 1.389898818, 1e-14);
    EXPECT_NEAR(t.cBSceDefaultProbabilityBeforeRollRate->GetValue(0), 0.02779797636, 1e-15);
    EXPECT_EQ(t.cDefaultProbabilityBeforeRollRate->GetValue(0), 0.25);
    EXPECT_EQ(t.cCurrArrearsMonths->GetValue(0), 1);
    EXPECT_EQ(t.cRatingSceRollRate->GetValue(0), 0.2);
    EXPECT_EQ(t.cRatingSceFinalDefProb->GetValue(0), 0.25);

    EXPECT_EQ(t.cJumboAdjClass->GetValue(0), 1);
    EXPECT_EQ(t.cJumboAdj->GetValue(0), 0.97);
    EXPECT_EQ(t.cReliabilityClass->GetValue(0), 2);
    EXPECT_NEAR(t.cOverallAVMAdj->GetValue(0), 0.09693, 1e-15);
    EXPECT_NEAR(t.cMVD->GetValue(0), 0.325, 1e-15);
    EXPECT_NEAR(t.cForeClosureProceeds->GetValue(0), 741464.567485, 1e-6);
    EXPECT_EQ(t.cAccruedInterest->GetValue(0), 169312.5);
    EXPECT_EQ(t.cAccruedInterestPerc->GetValue(0), 0.15);
    EXPECT_NEAR(t.cLoanRRBeforeCap->GetValue(0), 0.656889982268, 1e-12);
    EXPECT_EQ(t.cLoanRRAfterCap->GetValue(0), t.cLoanRRBeforeCap->GetValue(0));
    EXPECT_EQ(t.cInterestRecoveryRate->GetValue(0), 0.15);
    EXPECT_NEAR(t.cLoanRR->GetValue(0), 0.506889982268, 1e-12);
    EXPECT_NEAR(t.cLoanLS->GetValue(0), 0.493110017732, 1e-12);
    EXPECT_NEAR(t.cLoanLossPerc->GetValue(0), 0.123277504433, 1e-12);
}

TEST(AlgoZAFPreparation, MonthsRoundHalfAwayFromZeroAtThirtyAndAHalfDays) {
    const struct {
        double from, to;
        int months;
    } cases[] = {{0, 7305, 240}, {0, 5478, 180}, {0, 15.25, 1}, {0, 15.24, 0}, {0, -15.25, -1}, {0, -15.24, 0},
                 {0, 0, 0}, {100, 40, -2}};
    for (const auto& k : cases) EXPECT_EQ(AlgoZAF::Months(k.from, k.to), k.months) << k.from << " " << k.to;
}

TEST(AlgoZAFPreparation, AZeroCouponRepaysTheBalanceInEqualParts) {
    Chunk c;
    zaftest::WorkedExample(c);
    c.Cell(c.table.loanCurrCoupon, "0");
    c.RunScenario();
    EXPECT_EQ(c.table.cCurrRateDebtInstalment->GetValue(0), 900000.0 / 240);
    EXPECT_EQ(c.table.cCurrDebtInstalment->GetValue(0), 1155000.0 / 240);
    EXPECT_GT(c.table.cCurrRateDebtInstalment->GetValue(0), 0);
    EXPECT_EQ(AlgoZAF::Instalment(0, 12, 1200), 100);
}

TEST(AlgoZAFPreparation, EveryDebtToIncomeIsAtMostTheCap) {
    const char* incomes[][2] = {{"300000", "60000"}, {"30000", "0"}, {"1000", "0"}, {"0", "0"}};
    for (const auto& income : incomes) {
        Chunk c;
        zaftest::WorkedExample(c);
        c.Cell(c.table.borrPrimaryGrossIncome, income[0]);
        c.Cell(c.table.borrSecondaryGrossIncome, income[1]);
        c.RunScenario();
        const DataContainerZAF& t = c.table;
        for (const DataFieldDecimal* dti : {t.cCurrRateDTI, t.cCurrDTI, t.cOrigDTI, t.cStressDTI})
            EXPECT_LE(dti->GetValue(0), 0.65) << dti->Name() << " " << income[0];
    }
    // A small income: the adjusted income is the income itself, every ratio
    // above the cap.
    Chunk c;
    zaftest::WorkedExample(c);
    c.Cell(c.table.borrPrimaryGrossIncome, "30000");
    c.Cell(c.table.borrSecondaryGrossIncome, "0");
    c.RunScenario();
    EXPECT_EQ(c.table.cAdjustedIncome->GetValue(0), 30000);
    EXPECT_EQ(c.table.cStressDTI->GetValue(0), 0.65);
}

}  // namespace
