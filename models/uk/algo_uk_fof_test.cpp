/*
 * Checks the foreclosure frequency steps and the recovery steps of the UK model against figures
 * worked out by hand. Two fixtures each set up a pair of loans in rows 0 and 1, and the tests then
 * change single cells or assumptions. The steps are called directly, so columns that other steps
 * would fill are written by the tests or fixtures themselves. Within a test the order of calls
 * matters, since later steps and deal results build on columns and run state left by earlier ones.
 */
#include <gtest/gtest.h>

#include "core/dates.h"
#include "models/uk/testing/algo_uk_test_support.h"
#include "results/deal_result_ids.h"

namespace {

using namespace uktest;

// Two identical loans of collateral type 1, without arrears, under scenario 1. Only the table
// cells the tests should hit are non-zero, so a lookup with wrong or swapped indexes gives 0 and
// fails.
class Foreclosure : public ::testing::Test {
protected:
    Foreclosure() : f(2) {
        AssumptionsUK& a = f.set;
        a.aScenario = 1;
        a.aTypeOfCollateralUK = 1;
        a.aTypeOfCollateralBTL = 1;
        a.aDefaultScen = {0, 2.5};
        a.aDefaultTable = Matrix2D(3, std::vector<double>(2, 0.0));
        a.aDefaultTable[2][1] = 0.04;
        a.aDefaultTableArrears = Matrix2D(3, std::vector<double>(2, 0.0));
        a.aDefaultTableArrears[2][1] = 0.3;
        a.aRecentArrearsHit = {1, 1.3};
        a.aDateRun = Date("2020-06-30");
        f.AddSpectrum("lstCurrentArrearsClass", {{0, 0}, {1, 1}, {3, 2}});
        f.Build();
        for (int row = 0; row < 2; ++row) {
            // The fraction is deliberate in its effect: the expected rate sits in table row 2, so
            // the band has to be cut to 2. Rounding to 3 would leave the three-row table.
            f.table.cSLTVBand->SetNumber(row, 2.7);
            f.table.cDTIClass->SetNumber(row, 1);
            f.Cell("loanBalCurr", row, "100000");
            f.Cell("loanArrsMonths", row, "0");
            f.Cell("dateLastArrears", row, "");
        }
    }
    AlgoFixture f;
};

TEST_F(Foreclosure, BaseRateArrearsFloorAndCap) {
    f.Cell("loanArrsMonths", 0, "3");
    f.algo.CalcBaseFoF(0);
    f.algo.CalcBaseFoF(1);
    const DataContainerUK& t = f.table;
    // 2.5 x table[2][1]; three months in arrears: class 2, arrears rate 0.3.
    EXPECT_DOUBLE_EQ(t.cBaseFoF->GetNumber(0), 0.1);
    EXPECT_DOUBLE_EQ(t.cBaseFoFPriorSS->GetNumber(0), 0.04);
    EXPECT_EQ(t.cArrearsClass->GetInt(0), 2);
    EXPECT_DOUBLE_EQ(t.cBaseFoFWithArrears->GetNumber(0), 0.3);
    // Row 1 has no arrears, so the step leaves its arrears rate unwritten.
    EXPECT_EQ(t.cBaseFoFWithArrears->GetNumber(1), 0.0);
    struct Case {
        int row;
        double hits;
        const char* balance;
        double fof;
    } cases[] = {
        {0, 2.0, "100000", 0.3},   // 0.2 raised to the arrears rate
        {1, 2.0, "100000", 0.2},   // not in arrears
        {1, 20.0, "100000", 1.0},  // capped at 1
        {0, 20.0, "100000", 1.0},  // capped, above the arrears rate
        {0, 2.0, "0", 0.0},        // nothing outstanding
    };
    // Hits and balance are written afresh for each case, so the cases do not depend on their
    // order. The base rates from CalcBaseFoF above are reused throughout.
    for (const Case& c : cases) {
        f.table.cFoFHitTotal->SetNumber(c.row, c.hits);
        f.Cell("loanBalCurr", c.row, c.balance);
        f.algo.CalcFoFAdjperLoan(c.row);
        EXPECT_DOUBLE_EQ(t.cFoFAdjperLoan->GetNumber(c.row), c.fof) << c.row << " " << c.hits;
    }
}

TEST_F(Foreclosure, ACollateralTypeNeitherPrimeNorSubPrimeEndsTheRun) {
    f.set.aTypeOfCollateralUK = 3;
    try {
        f.algo.CalcBaseFoF(0);
        // FAIL returns from the test at once, so the buy-to-let half below runs only if this call
        // has thrown.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION,aTypeOfCollateralUK,Loan: 0");
    }
    // Row 1 becomes buy-to-let while aTypeOfCollateralUK is still 3. The error must name the other
    // setting, which shows that a buy-to-let loan is judged by aTypeOfCollateralBTL alone.
    f.table.cLoanFlagBTL->SetBool(1, true);
    f.set.aTypeOfCollateralBTL = 0;
    try {
        f.algo.CalcBaseFoF(1);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION,aTypeOfCollateralBTL,Loan: 1");
    }
}

// Follows one loan through the whole of CalcFoFHitTotal: raw copies, haircut of 0.5, certification
// floor, largest adverse hit, product.
TEST_F(Foreclosure, SeasoningHaircutAdverseCreditAndTheProduct) {
    DataContainerUK& t = f.table;
    f.state.GeoConcentrationFactor_ = 1.1;
    t.cSeasonedHitHaircut->SetNumber(0, 0.5);
    t.cLegalCaseHit->SetNumber(0, 1.4);
    t.cPriorMortgArrHit->SetNumber(0, 2.0);
    t.cBankrupcyOrderHit->SetNumber(0, 1.8);
    t.cCertificationHit->SetNumber(0, 1.6);
    t.cMinCertificationHit->SetNumber(0, 1.4);
    // Code 2 earns the certification haircut only while aBOEFlag is off.
    f.Cell("borrCertificationType", 0, "2");
    f.algo.CalcFoFHitTotal(0);
    EXPECT_EQ(t.cLegalCaseHitWithNoHitHaircut->GetNumber(0), 1.4);
    EXPECT_EQ(t.cPriorMortgArrHitWithNoHitHaircut->GetNumber(0), 2.0);
    EXPECT_EQ(t.cCertificationHitWithNoHitHaircut->GetNumber(0), 1.6);
    EXPECT_DOUBLE_EQ(t.cLegalCaseHit->GetNumber(0), 1.2);
    EXPECT_DOUBLE_EQ(t.cPriorMortgArrHit->GetNumber(0), 1.5);
    EXPECT_DOUBLE_EQ(t.cBankrupcyOrderHit->GetNumber(0), 1.4);
    // (1.6 - 1) x 0.5 + 1 = 1.3, raised to the minimum 1.4.
    EXPECT_TRUE(t.cCertifiedSeasonedHitHaircutApplyFlag->GetBool(0));
    EXPECT_DOUBLE_EQ(t.cCertificationHit->GetNumber(0), 1.4);
    // Largest of 1.2 for the legal case, 1.4 for bankruptcy, 1.5 for prior arrears and the
    // untouched recent-arrears hit.
    EXPECT_DOUBLE_EQ(t.cAdverseCredit->GetNumber(0), 1.5);
    // 1.4 x 1.5 x 1.1.
    EXPECT_DOUBLE_EQ(t.cFoFHitTotal->GetNumber(0), 1.4 * 1.5 * 1.1);
}

// The day counts are chosen so that the month length matters: with 365.25 / 12 days a month, 730
// and 760 days would give 23 and 24 full months instead of 24 and 25. Row 0 sits on the last month
// of the window, row 1 just past it.
TEST_F(Foreclosure, RecentArrearsCountMonthsOf30Point4Days) {
    const int run = f.set.aDateRun.GetDayNumber();
    // 730 days: 24 months of 30.4 days, within the window; 760 days: 25.
    f.table.dateLastArrears->StoreNumber(0, run - 730);
    f.table.dateLastArrears->StoreNumber(1, run - 760);
    f.algo.CalcFoFHitTotal(0);
    f.algo.CalcFoFHitTotal(1);
    EXPECT_EQ(f.table.cLoanArrearsLast->GetNumber(0), 24);
    EXPECT_DOUBLE_EQ(f.table.cRecentArrearsHit->GetNumber(0), 1.3);
    EXPECT_EQ(f.table.cLoanArrearsLast->GetNumber(1), 25);
    EXPECT_EQ(f.table.cRecentArrearsHit->GetNumber(1), 1.0);
}

// Scenario 1; carry 12 months at 5 %; stressed value 90000; recession of
// 36 months, then 2 % a year; foreclosure 1000 fixed plus 10 %.
class Recovery : public ::testing::Test {
protected:
    Recovery() : f(2) {
        SetRecoveryAssumptions(f);
        f.Build();
        DataContainerUK& t = f.table;
        for (int row = 0; row < 2; ++row) {
            f.Cell("loanBalCurr", row, "100000");
            f.Cell("loanPriorChargeAmt", row, "0");
            f.Cell("loanCurrCoupon", row, "0.03");
            f.Cell("loanDateOrig", row, "2015-01-01");
            f.Cell("loanTermOrig", row, "120");
            // Index rate and margin add up to the effective rate of 5 % set below.
            t.cLIBOR->SetNumber(row, 0.04);
            t.cLoanIRMargin->SetNumber(row, 0.01);
            t.cEffectiveLoanIR->SetNumber(row, 0.05);
            t.cLoanMaxDrawableAmt->SetNumber(row, 100000);
            t.cTotalBalOrigLoan->SetNumber(row, 120000);
            t.cPropValueLatestOLTV->SetNumber(row, 150000);
            t.cIndexedPropValuePostMVDAdj->SetNumber(row, 90000);
            t.cFoFAdjperLoan->SetNumber(row, 0.2);
            t.cMaturityDate->SetDate(row, DayNumberFromYMD(2025, 1, 1));
            t.cRTM->SetNumber(row, 120);
        }
        // The loans differ only in mortgage type, and each of the two calculation tests uses its
        // own row.
        f.Cell("loanMortgageType", 0, "IO");
        f.Cell("loanMortgageType", 1, "REPAY");
        // Equals the balances of both loans together; the maturity concentration at the end of the
        // first test is measured against it.
        f.state.PoolBalance_ = 200000;
    }
    AlgoFixture f;
};

// Takes the interest-only loan through recovery, loss severity and deal results in that order,
// each stage checked before the next.
TEST_F(Recovery, InterestOnlyLoanVectorsRecoveryAndLoss) {
    DataContainerUK& t = f.table;
    f.algo.CalcLoanRecovery(0, true);
    // 100000 x 5 % for 12 months.
    EXPECT_DOUBLE_EQ(t.cLoanCarryCost->GetNumber(0), 5000);
    EXPECT_DOUBLE_EQ(t.cLoanRRCap->GetNumber(0), 0.95);
    // 120000 / 150000, the original balance over the property value.
    EXPECT_DOUBLE_EQ(t.cOLTV->GetNumber(0), 0.8);
    EXPECT_EQ(t.cOLTVClass->GetNumber(0), 2);
    // Stressed value until month 36, then 2 % a year.
    EXPECT_EQ(t.cPropertyRRVectorSce[3]->GetNumber(0), 90000);
    EXPECT_DOUBLE_EQ(t.cPropertyRRVectorSce[4]->GetNumber(0), 91800);
    // Matures in 2024 (1 January 2015 + 3652 days, three leap days): with a
    // year of overhang a balance through 2025, that is year 5 after 2020.
    EXPECT_EQ(t.cLoanCurrBalRRVectorSce[5]->GetNumber(0), 100000);
    EXPECT_EQ(t.cLoanCurrBalRRVectorSceWA[5]->GetNumber(0), 100000);
    EXPECT_EQ(t.cLoanCurrBalRRVectorSceWA[6]->GetNumber(0), 0.0);
    // (90000 - 10000) / 100000; (91800 - 10180) / 100000; no balance: 0.
    EXPECT_DOUBLE_EQ(t.cLoanRRVectorSce[1]->GetNumber(0), 0.8);
    EXPECT_DOUBLE_EQ(t.cLoanRRVectorSce[4]->GetNumber(0), 0.8162);
    EXPECT_EQ(t.cLoanRRVectorSce[7]->GetNumber(0), 0.0);
    EXPECT_EQ(t.cLoanRRVectorSce[0]->GetNumber(0), 0.0);
    // The defaulted balance is 100000 x 0.2, and the recovered part below is 0.8 of it.
    EXPECT_DOUBLE_EQ(f.state.YearDefaultBalance_[1][1], 20000);
    EXPECT_DOUBLE_EQ(f.state.YearRecoveredBalance_[1][1], 16000);
    EXPECT_DOUBLE_EQ(f.algo.GetDealResult(1, deal_result::kUkVectorRrAaa), 0.8);
    EXPECT_DOUBLE_EQ(f.algo.GetDealResult(4, deal_result::kUkVectorRrAaa), 0.8162);
    EXPECT_EQ(f.algo.GetDealResult(7, deal_result::kUkVectorRrAaa), 0.0);
    // 1000 fixed plus 10 % of the stressed value of 90000.
    EXPECT_DOUBLE_EQ(t.cLoanForeclosureCost->GetNumber(0), 10000);

    f.algo.CalcLoanRRAndLS(0);
    // A = 80000; LS = (5000 + 100000 - 80000) / 100000; RR = 1 - 0.25 + 0.05;
    // loss 0.2 x (100000 + 5000 + 10000 - 90000).
    EXPECT_DOUBLE_EQ(t.cLoanLossSeverity->GetNumber(0), 0.25);
    EXPECT_DOUBLE_EQ(t.cLoanRR->GetNumber(0), 0.8);
    EXPECT_DOUBLE_EQ(t.cLoanLoss->GetNumber(0), 5000);
    EXPECT_EQ(f.state.IOBalanceByMaturityYear_[2025], 100000);
    EXPECT_DOUBLE_EQ(f.state.IOFoFBalanceByMaturityYear_[1][2025], 20000);

    // CalcDealResults writes to standard output, so the capture has to start before the call and
    // end right after it.
    testing::internal::CaptureStdout();
    f.algo.CalcDealResults();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1\n");
    EXPECT_EQ(f.algo.GetDealResult(1, deal_result::kUkIoTopConcentrationFirstVal), 100000);
    EXPECT_EQ(f.algo.GetDealResultText(deal_result::kUkIoTopConcentrationFirstText), "2025 - 2027");
    // Only one loan has been processed, with one maturity, so no second concentration exists and
    // its text stays empty.
    EXPECT_EQ(f.algo.GetDealResultText(deal_result::kUkIoTopConcentrationSecondText), "");
    // Defaulted interest-only balance over the pool: 20000 / 200000.
    EXPECT_DOUBLE_EQ(f.algo.GetDealResult(1, deal_result::kUkIoMaturityTopConcFF), 0.1);
}

// The 132 months are the remaining term of 120 plus the 12 months of overhang.
TEST_F(Recovery, RepaymentBalancesAmortiseOverTheRemainingTermAndOverhang) {
    f.algo.CalcLoanRecovery(1, true);
    // 100000 over 132 months at 5 % / 12, balances after 12 and 24 months.
    EXPECT_NEAR(f.table.cLoanCurrBalRRVectorSce[1]->GetNumber(1), 93003.72722, 1e-9);
    EXPECT_NEAR(f.table.cLoanCurrBalRRVectorSceWA[2]->GetNumber(1), 85649.51185, 1e-9);
    // Year 11 ends at month 132, where the loan is paid off. The wider tolerance leaves room for
    // rounding error in the annuity formula.
    EXPECT_NEAR(f.table.cLoanCurrBalRRVectorSce[11]->GetNumber(1), 0.0, 1e-4);
    EXPECT_EQ(AlgoStateUK::BalanceAt(f.state.LoanBalanceByYear_, 1, 1), f.table.cLoanCurrBalRRVectorSce[1]->GetNumber(1));
    // An index far beyond the stored years yields 0 instead of an error.
    EXPECT_EQ(AlgoStateUK::BalanceAt(f.state.LoanBalanceByYear_, 1, 5000), 0.0);
}

// The calculation steps refuse a scenario they have no room for by throwing, while the getters
// answer an unusable index or id with 0 or an empty text.
TEST_F(Recovery, ScenariosOutsideTheRunStateAndGettersOutOfRange) {
    f.set.aScenario = 8;
    EXPECT_THROW(f.algo.CalcLoanRecovery(0, true), std::runtime_error);
    EXPECT_THROW(f.algo.CalcDealResults(), std::runtime_error);
    using namespace deal_result;
    EXPECT_EQ(f.algo.GetDealResult(31, kUkVectorRrAaa), 0.0);
    EXPECT_EQ(f.algo.GetDealResult(-1, kUkVectorRrExp), 0.0);
    EXPECT_EQ(f.algo.GetDealResult(8, kUkIoMaturityTopConcFF), 0.0);
    EXPECT_EQ(f.algo.GetDealResult(14, kUkGeoConcAdj), 0.0);
    EXPECT_EQ(f.algo.GetDealResult(1, kRemRecoveriesOutDefaultTime1), 0.0);  // not a UK id
    // Nothing has been calculated successfully at this point, so this is the neutral starting
    // value of 1 and not a result.
    EXPECT_EQ(f.algo.GetDealResult(1, kUkGeoConcHit), 1.0);
    EXPECT_EQ(f.algo.GetDealResultText(kUkIoMaturityTopConcFF), "");
}

}  // namespace
