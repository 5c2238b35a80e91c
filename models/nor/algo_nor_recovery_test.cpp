/*
 * Checks the recovery and loss columns of the fixture loan against amounts worked out by hand.
 * Inputs set before nortest::RunLoan pass through the whole calculation. Inputs changed after it
 * are seen only by the step that is then called again, CalcLoanRecovery or CalcLoanRRAndLS, while
 * the other columns keep the values of the full run. Later tests reuse figures proved in the first
 * one, such as the stressed value 1827562.5 and the loss 31566.319785, so a change to the fixture
 * reaches them too.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "models/nor/testing/nor_test_support.h"

namespace {

using nortest::Chunk;
using nortest::Flat;
using nortest::SetUpFixtureLoan;

// Follows one loan through each stage, so the first amount that fails points to the stage that
// changed.
TEST(AlgoNORRecovery, TheFixtureLoansRecoveryAndLoss) {
    Chunk c;
    SetUpFixtureLoan(c);
    nortest::RunLoan(c);
    const DataContainerNOR& t = c.table;
    // aMVDTable[2][1], no decline hits; jumbo band 1 of region 1.
    EXPECT_EQ(t.cBaseMVD->GetValue(0), 0.4);
    EXPECT_EQ(t.cMVDAdj->GetValue(0), 0.4);
    EXPECT_EQ(t.cWAJumboAdj->GetValue(0), 0.95);
    // 3206250 x 0.6 x 0.95.
    EXPECT_DOUBLE_EQ(t.cIndexedPropValuePostMVDAdj->GetValue(0), 1827562.5);
    EXPECT_EQ(t.cLoanBalCurrPlusPriorFAdv->GetValue(0), 2000000);
    // Without a purchase price there is no seasoning, and without an override the preliminary
    // discount loss leaves nothing to deduct.
    EXPECT_EQ(t.cLoanRTBDiscountSeasoning->GetInt(0), 0);
    EXPECT_EQ(t.cLoanRTBDiscountLoss->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValuePostMVDAdjRTB->GetValue(0), 1827562.5);
    // 18 months; min(0.035, 0.02); (1800000 x 0.02 + 0.03 x 200000) x 1.5.
    EXPECT_EQ(t.cCarryTimeHorizon->GetValue(0), 1.5);
    EXPECT_EQ(t.cLoanBalCurrForEAD->GetValue(0), 2000000);
    EXPECT_EQ(t.cLoanBalCurrForRR->GetValue(0), 1800000);
    EXPECT_EQ(t.cCarryCostRate->GetValue(0), 0.02);
    EXPECT_DOUBLE_EQ(t.cLoanCarryCost->GetValue(0), 63000);
    // 1827562.5 x 0.02 + 20000.
    EXPECT_DOUBLE_EQ(t.cLoanForeclosureCost->GetValue(0), 56551.25);
    // The fixture does not draw to the maximum, so no further advance widens the loss cap.
    EXPECT_EQ(t.cLoanFAdvMax->GetValue(0), 0.0);
    // min(max(2000000 + 63000 + 56551.25 - 1827562.5, 0), 0 + max(0, 1800000)).
    EXPECT_DOUBLE_EQ(t.cLoanLossExposurePostRTB->GetValue(0), 291988.75);
    EXPECT_EQ(t.cLoanMICreditPR->GetValue(0), 0.0);
    EXPECT_EQ(t.cLoanMILoanMaxCoverAmtAdj->GetValue(0), 0.0);
    // 1827562.5 - 200000 x (1 + 1.5 x 0.03).
    EXPECT_DOUBLE_EQ(t.cAdjPropValueforRR->GetValue(0), 1618562.5);
    // v = 1618562.5 - 56551.25 = 1562011.25; min(1800000 x 1.03, v) / 1800000.
    EXPECT_NEAR(t.cLoanRR->GetValue(0), 0.86778402777778, 1e-14);
    // 0.108108 x (2000000 + 63000 - 209000 - v), and with the prior charge at
    // the carry rate (206000), times 0 ^ 0 = 1.
    EXPECT_NEAR(t.cLoanLoss->GetValue(0), 31566.319785, 1e-8);
    EXPECT_NEAR(t.cLoanLossWithServCredit->GetValue(0), 31890.643785, 1e-8);
    // CalcLoanRRAndLS does not write these two columns, and running the one loan leaves them at 0.
    EXPECT_EQ(t.cLoanLS->GetValue(0), 0.0);
    EXPECT_EQ(t.cLoanLSWithServCredit->GetValue(0), 0.0);
}

TEST(AlgoNORRecovery, RightToBuySeasoningInMonthsRounded) {
    // Has to be the fixture's run date, since the purchase dates below are counted back from it.
    const int run = Date("2020-01-01").GetDayNumber();
    const struct {
        const char* price;
        int purchasedDaysAgo;  // 0: no purchase date
        int seasoning;
    } cases[] = {
        {"150000", 45, 1},    // 45 / 365 x 12 + 0.5 = 1.979..., cut to 1
        {"150000", 0, 43},    // from origination 1309 days ago: 43.53..., cut to 43
        {"", 45, 0},          // no purchase price
        {"150000", -400, 0},  // a purchase after the run counts 0
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        // Fills the columns CalcLoanRecovery reads; the purchase cells changed afterwards act only
        // on the second call.
        nortest::RunLoan(c);
        c.Cell(c.table.loanRTBPurchPrice, k.price);
        // A negative count of days gives a date after the run, here 400 days later.
        c.Cell(c.table.loanRTBPurchDate, k.purchasedDaysAgo == 0 ? "" : FormatDate(run - k.purchasedDaysAgo));
        c.algo.CalcLoanRecovery(0, true);
        EXPECT_EQ(c.table.cLoanRTBDiscountSeasoning->GetInt(0), k.seasoning) << k.price << " " << k.purchasedDaysAgo;
    }
}

TEST(AlgoNORRecovery, TheRightToBuyDiscountLossAndItsTitleInsurance) {
    // An unknown word and an empty cell both go to the insurer, whose strength of 0.9 leaves a
    // tenth of the 0.1. On the exposure of 2000000 that is 20000, against 200000 with title
    // insurance.
    for (const auto& [protect, share] : {std::pair<const char*, double>{"Title Insurance", 0.1}, {"Other", 0.1 * 0.1},
                                          {"", 0.1 * 0.1}}) {
        Chunk c;
        SetUpFixtureLoan(c);
        nortest::RunLoan(c);
        // Supplied by an override file in a run.
        c.table.cLoanRTBDiscLossPrelim->SetNumber(0, 0.1);
        c.Cell(c.table.loanRTBDiscountProtect, protect);
        c.algo.CalcLoanRecovery(0, true);
        EXPECT_DOUBLE_EQ(c.table.cLoanRTBDiscountLoss->GetValue(0), 2000000 * share) << protect;
        EXPECT_DOUBLE_EQ(c.table.cIndexedPropValuePostMVDAdjRTB->GetValue(0), 1827562.5 - 2000000 * share);
    }
}

// An interest cover of 1.4 switches from 18 to 24 months. 42000 is the carry of one year, 1800000
// x 0.02 + 200000 x 0.03.
TEST(AlgoNORRecovery, ABuyToLetLoanCarriesForItsOwnMonths) {
    Chunk c;
    SetUpFixtureLoan(c);
    nortest::RunLoan(c);
    c.Cell(c.table.loanICR, "1.4");
    c.algo.CalcLoanRecovery(0, true);
    EXPECT_EQ(c.table.cCarryTimeHorizon->GetValue(0), 2.0);
    EXPECT_DOUBLE_EQ(c.table.cLoanCarryCost->GetValue(0), 42000 * 2.0);
}

// A charge of 0 takes the other branch of the carry cost: 54000, with no part at the prior charge
// rate. The cell is set before RunLoan so that the balances follow it too.
TEST(AlgoNORRecovery, WithoutPriorChargeTheCarryRunsOnTheWholeExposure) {
    Chunk c;
    SetUpFixtureLoan(c);
    c.Cell(c.table.loanPriorChargeAmt, "0");
    nortest::RunLoan(c);
    EXPECT_EQ(c.table.cLoanBalCurrPlusPriorFAdv->GetValue(0), 1800000);
    EXPECT_DOUBLE_EQ(c.table.cLoanCarryCost->GetValue(0), 0.02 * 1800000 * 1.5);
}

// The advance is the room left under the limit: 2565000 - 2000000 = 565000 at 0.8. Both the
// drawing assumption and a ratio below the limit are needed.
TEST(AlgoNORRecovery, FurtherAdvancesOnlyWhenDrawnToTheMaximumBelowTheirLimit) {
    const struct {
        bool drawn;
        double limit;
        double expected;
    } cases[] = {
        // min(3206250 x 0.8 - 1800000 - 200000, 3206250 x 0.8)
        {true, 0.8, 3206250 * 0.8 - 2000000},
        {true, 0.6, 0},  // cCLTVIndexed 0.6238 is not below 0.6
        {false, 0.8, 0},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        c.set.aDrawnToMaxDrawAmt = k.drawn;
        c.set.aFadvMaxLTV = k.limit;
        nortest::RunLoan(c);
        EXPECT_DOUBLE_EQ(c.table.cLoanFAdvMax->GetValue(0), k.expected) << k.drawn << " " << k.limit;
    }
}

// An empty provider and the word "None" both mean no insurer, so credit and cover are 0 even with
// an attachment floor on the loan.
TEST(AlgoNORRecovery, MortgageInsuranceCreditOnlyForANamedInsurer) {
    const struct {
        const char* provider;
        double credit;
    } cases[] = {{"", 0.0}, {"None", 0.0}, {"Insurer A", 0.8 * 0.9}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        // The insurer's rating row 1 gives 0.8 and 0.9.
        c.set.aMIProviderRating = {0, 0, 1};
        c.Cell(c.table.loanMIProvider, k.provider);
        c.Cell(c.table.loanMIAttachmentFloor, "0.5");
        nortest::RunLoan(c);
        const DataContainerNOR& t = c.table;
        EXPECT_DOUBLE_EQ(t.cLoanMICreditPR->GetValue(0), k.credit) << k.provider;
        // Attachment min(1800000 / 2850000, cOLTV) above the floor of 0.5.
        const double covered = 3000000 * (1800000.0 / 2850000 - 0.5);
        // For the named insurer the covered slice is 394736.84 and the credited exposure 291988.75
        // x 0.72 = 210231.90, so the smaller, credited exposure is the cover.
        EXPECT_DOUBLE_EQ(t.cLoanMILoanMaxCoverAmtAdj->GetValue(0),
                         std::min(covered, t.cLoanLossExposurePostRTB->GetValue(0) * k.credit))
            << k.provider;
        // The cover is added in full to the proceeds of the loan without insurance.
        EXPECT_DOUBLE_EQ(t.cAdjPropValueforRR->GetValue(0), 1618562.5 + t.cLoanMILoanMaxCoverAmtAdj->GetValue(0));
    }
}

TEST(AlgoNORRecovery, TheExposureAndTheLossTestThePriorChargeDifferently) {
    // A prior charge of exactly 0.0 with aLoanPriorChargeAmtDef 1: the loss
    // exposure takes the balance alone, the loss follows its formula.
    Chunk c;
    SetUpFixtureLoan(c);
    // Only the value 1 sets the two tests of the charge apart.
    c.set.aLoanPriorChargeAmtDef = 1;
    c.Cell(c.table.loanPriorChargeAmt, "0");
    nortest::RunLoan(c);
    const DataContainerNOR& t = c.table;
    EXPECT_EQ(t.cLoanLossExposurePostRTB->GetValue(0), 1800000);
    const double net = t.cAdjPropValueforRR->GetValue(0) - t.cLoanForeclosureCost->GetValue(0);
    // With a charge of 0 its terms drop out of the formula, and the cap is the balance of 1800000.
    const double expectedLoss =
        t.cFoFAdjperLoan->GetValue(0) * std::min(std::max(1800000 + t.cLoanCarryCost->GetValue(0) - net, 0.0), 1800000.0);
    EXPECT_DOUBLE_EQ(t.cLoanLoss->GetValue(0), expectedLoss);

    // A missing prior charge is the prior default case: the whole balance.
    Chunk missing;
    SetUpFixtureLoan(missing);
    missing.set.aLoanPriorChargeAmtDef = 1;
    missing.Cell(missing.table.loanPriorChargeAmt, "");
    nortest::RunLoan(missing);
    EXPECT_EQ(missing.table.cLoanLossExposurePostRTB->GetValue(0), 1800000);
    // The balance is lost in full: neither cFoFAdjperLoan nor the servicer credit scales it.
    EXPECT_EQ(missing.table.cLoanLoss->GetValue(0), 1800000);
    EXPECT_EQ(missing.table.cLoanLossWithServCredit->GetValue(0), 1800000);
}

// A zero balance stops the recovery rate but not the loss. The loss keeps its amount because the
// exposure, costs and proceeds still come from the full run, and the shortfall of 291988.75 fits
// under the cap of 1900000; with nothing drawable the cap would be 0.
TEST(AlgoNORRecovery, NoAdjustedBalanceGivesNoRecoveryRateButALoss) {
    Chunk c;
    SetUpFixtureLoan(c);
    nortest::RunLoan(c);
    // The loss is capped by the larger of the drawable amount and the balance.
    c.Cell(c.table.loanBalCurrAdj, "0");
    c.Cell(c.table.loanMaxDrawableAmt, "1900000");
    c.algo.CalcLoanRRAndLS(0);
    EXPECT_EQ(c.table.cLoanRR->GetValue(0), 0.0);
    EXPECT_NEAR(c.table.cLoanLoss->GetValue(0), 31566.319785, 1e-8);
}

// The servicer factor is a power of 0: the fixture has 0 ^ 0 = 1, which keeps the loss, while an
// exponent above 0 wipes it out. The plain loss does not use the factor and stays as it was.
TEST(AlgoNORRecovery, TheServicerCreditRatioBelowOneZeroesTheLossWithCredit) {
    Chunk c;
    SetUpFixtureLoan(c);
    c.set.aServicerCreditRatioLS = 0.5;
    nortest::RunLoan(c);
    // 0 ^ 0.5 = 0.
    EXPECT_EQ(c.table.cServicerCreditLS->GetValue(0), 0.0);
    EXPECT_EQ(c.table.cLoanLossWithServCredit->GetValue(0), 0.0);
    EXPECT_NEAR(c.table.cLoanLoss->GetValue(0), 31566.319785, 1e-8);
}

}  // namespace
