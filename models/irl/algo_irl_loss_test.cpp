/*
 * Checks the Irish loss steps against figures worked by hand for one loan in row 0. RunLoan fills
 * the cost assumptions, the loan cells and the calculated columns that earlier steps would leave,
 * then runs the decline, the stressed value, the recovery and finally recovery rate and loss, each
 * reading what the one before it wrote. The tests vary the property value, prior charge and
 * drawable amount and read the columns back. One test skips the chain and feeds the last step
 * directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "models/irl/testing/irl_test_support.h"

namespace {

using irltest::Chunk;

// Scenario 1: a quarter of foreclosures end in a surrender; legal costs 10000
// and 10 %, surrender costs 4000 and 5 %; 24 and 12 months.
void SetUpCosts(Chunk& c) {
    // Slot 0 of each list is a filler: scenario 1 picks slot 1, so the lists need two entries.
    AssumptionsIRL& a = c.set;
    a.aScenario = 1;
    a.aVolSurrender = {0, 0.25};
    a.aForeclosureFixedLegal = {0, 10000};
    a.aForeclosureFixedSurrender = {0, 4000};
    a.aForeclosureVarLegal = {0, 0.1};
    a.aForeclosureVarSurrender = {0, 0.05};
    a.aForeclosureTimingLegal = {0, 24};
    a.aForeclosureTimingSurrender = {0, 12};
}

// A loan of 150000 on a property indexed at `value`, a decline of 30 %, a
// coupon of 2 % and a margin of 1.5 % over 1 %, frequency 4 %.
void RunLoan(Chunk& c, double value, const char* priorCharge = "0", const char* maxDrawable = "0") {
    SetUpCosts(c);
    DataContainerIRL& t = c.table;
    c.Cell(t.loanBalCurrAdj, "150000");
    c.Cell(t.loanPriorChargeAmt, priorCharge);
    c.Cell(t.loanMaxDrawableAmt, maxDrawable);
    c.Cell(t.loanCurrCoupon, "0.02");
    c.Cell(t.loanIRMargin, "0.015");
    c.Cell(t.propValueLatest, "210000");
    t.cEURIBOR->SetNumber(0, 0.01);
    t.cIndexedPropValue->SetNumber(0, value);
    t.cBaseMVD->SetNumber(0, 0.3);
    t.cMVDHitTotal->SetNumber(0, 1.0);
    t.cJumboAdj->SetNumber(0, 1.0);
    t.cLoanBalCurrExclPrior->SetNumber(0, 150000);
    t.cLoanBalCurrPlusPrior->SetNumber(0, 150000);
    t.cFoFAdjperLoan->SetNumber(0, 0.04);
    // The order matters: the stressed value needs the adjusted decline, the recovery needs the
    // stressed value, and the rate and loss need the costs the recovery works out.
    c.algo.CalcMVDAdj(0);
    c.algo.CalcPropValuePostMVDAdj(0);
    c.algo.CalcLoanRecovery(0, true);
    c.algo.CalcLoanRRAndLS(0);
}

TEST(AlgoIRLLoss, CostsAndCarryTimeAreWeightedBySurrenders) {
    Chunk c;
    RunLoan(c, 200000);
    const DataContainerIRL& t = c.table;
    EXPECT_DOUBLE_EQ(t.cCarryTimeHorizon->GetValue(0), 1.75);  // 0.75 x 2 + 0.25 x 1 years
    // 0.75 x 10000 + 0.25 x 4000 = 8500, and for the variable part 0.75 x 0.1 + 0.25 x 0.05 =
    // 0.0875.
    EXPECT_DOUBLE_EQ(t.cForeclosureCostFixed->GetValue(0), 8500);
    EXPECT_DOUBLE_EQ(t.cForeclosureCostVariable->GetValue(0), 0.0875);
}

TEST(AlgoIRLLoss, ShortfallRecoveryAndLossWorkedByHand) {
    Chunk c;
    RunLoan(c, 200000);
    const DataContainerIRL& t = c.table;
    EXPECT_DOUBLE_EQ(t.cMVDAdj->GetValue(0), 0.3);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValuePostMVDAdj->GetValue(0), 140000);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValueMVDAdj->GetValue(0), 60000);
    EXPECT_DOUBLE_EQ(t.cPropValueLatestPostMVDAdj->GetValue(0), 147000);
    EXPECT_EQ(t.cLoanBalCurrPlusPriorFAdv->GetValue(0), 150000);
    // Coupon 2 % is below margin plus reference rate: 2.5 %.
    EXPECT_DOUBLE_EQ(t.cCarryCostRate->GetValue(0), 0.025);
    // 0.025 x 150000 x 1.75 years.
    EXPECT_DOUBLE_EQ(t.cLoanCarryCost->GetValue(0), 6562.5);
    // 8500 + 0.0875 x 140000: the variable part is taken on the stressed value, not on the indexed
    // one.
    EXPECT_DOUBLE_EQ(t.cLoanForeclosureCost->GetValue(0), 20750);
    EXPECT_EQ(t.cLoanFAdvMax->GetValue(0), 0.0);
    // 140000 - 6562.5 - 20750 - 150000 = -37312.5.
    EXPECT_DOUBLE_EQ(t.cLoanLossExposure->GetValue(0), 37312.5);
    EXPECT_DOUBLE_EQ(t.cAdjPropValueforRR->GetValue(0), 140000);
    // Net proceeds 119250 of 156562.5 owed.
    EXPECT_DOUBLE_EQ(t.cLoanRR->GetValue(0), 0.795);
    EXPECT_DOUBLE_EQ(t.cLoanLoss->GetValue(0), 0.04 * 37312.5);
    EXPECT_EQ(t.cLoanLossWithServCredit->GetValue(0), 0.0);  // no servicer credit
}

TEST(AlgoIRLLoss, CoveredLoanHasANegatedZeroExposureAndNoLoss) {
    Chunk c;
    RunLoan(c, 400000);
    const DataContainerIRL& t = c.table;
    EXPECT_EQ(t.cLoanLossExposure->GetValue(0), 0.0);
    // The comparison with 0.0 also holds for a negated zero, so the sign and the printed text are
    // checked separately.
    EXPECT_TRUE(std::signbit(t.cLoanLossExposure->GetValue(0)));
    EXPECT_EQ(t.cLoanLossExposure->GetText(0), "-0");
    // Proceeds of 280000 - 33000 = 247000 exceed the 156562.5 owed, so recovery stops at the
    // amount owed. That includes carry cost while the divisor is the balance alone, which is why
    // the rate passes 1.
    EXPECT_DOUBLE_EQ(t.cLoanRR->GetValue(0), 156562.5 / 150000);
    EXPECT_EQ(t.cLoanLoss->GetValue(0), 0.0);
}

TEST(AlgoIRLLoss, PriorChargeAboveTheStressedValue) {
    Chunk c;
    RunLoan(c, 200000, "130000");
    const DataContainerIRL& t = c.table;
    // Exposure 280000: carry 0.025 x 280000 x 1.75 = 12250; proceeds
    // 140000 - 130000 - 20750 < 0.
    EXPECT_DOUBLE_EQ(t.cLoanCarryCost->GetValue(0), 12250);
    EXPECT_EQ(t.cLoanRR->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(t.cLoanLoss->GetValue(0), 0.04 * (12250 + 150000));
}

TEST(AlgoIRLLoss, NoCurrentBalanceNoRecoveryRateButALoss) {
    Chunk c;
    SetUpCosts(c);
    c.Cell(c.table.loanBalCurrAdj, "0");
    // The columns the recovery would fill are written by hand, so that only the last step is under
    // test.
    c.table.cAdjPropValueforRR->SetNumber(0, 100000);
    c.table.cLoanForeclosureCost->SetNumber(0, 10000);
    c.table.cLoanCarryCost->SetNumber(0, 5000);
    c.table.cLoanBalCurrForRR->SetNumber(0, 120000);
    c.table.cFoFAdjperLoan->SetNumber(0, 0.5);
    c.Cell(c.table.loanPriorChargeAmt, "0");
    c.algo.CalcLoanRRAndLS(0);
    EXPECT_EQ(c.table.cLoanRR->GetValue(0), 0.0);
    // 120000 + 5000 owed less 100000 - 10000 of proceeds leaves 35000. The loss does not depend on
    // the zero current balance, which would be the divisor of the recovery rate.
    EXPECT_DOUBLE_EQ(c.table.cLoanLoss->GetValue(0), 0.5 * 35000);
}

TEST(AlgoIRLLoss, DrawnToMaximumTakesTheLargestExposureAndAFurtherAdvance) {
    Chunk c;
    // These settings must be in place before RunLoan, which runs the steps itself.
    c.set.aDrawnToMaxDrawAmt = true;
    c.set.aFadvMaxLTV = 0.9;
    c.table.cCLTVIndexed->SetNumber(0, 0.75);
    RunLoan(c, 200000, "0", "160000");
    // max(150000, 150000, 160000 + 0); advance min(180000 - 150000, 180000).
    EXPECT_EQ(c.table.cLoanBalCurrPlusPriorFAdv->GetValue(0), 160000);
    EXPECT_EQ(c.table.cLoanFAdvMax->GetValue(0), 30000);
}

}  // namespace
