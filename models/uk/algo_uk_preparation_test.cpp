/*
 * Checks the per-loan preparation, the group totals and the affordability steps of the UK model on
 * small tables of three or four rows. Each fixture fills the assumptions, builds the table and
 * then lets the tests write input cells as text or set computed columns directly, so that a single
 * step can run without the ones before it. The tests call the steps in the order their results
 * need: CalcLoanPre before CalcLoanTerm, and CalcNetIncome before CalcDTIClass. Googletest
 * constructs a new fixture for each test, so changed assumptions and cells do not carry over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/dates.h"
#include "models/uk/testing/algo_uk_test_support.h"

namespace {

using namespace uktest;

// Reference rate 4 % (floor 0.5 %), margin 2 %, prior charge margin 3 %.
class LoanPreparation : public ::testing::Test {
protected:
    // The reference rate and its floor are in per cent, while the margins are fractions: 4.0 here
    // comes out as 0.04 in cLIBOR.
    LoanPreparation() : f(3) {
        f.set.aLIBOR = 4.0;
        f.set.aLIBORFLOOR = 0.5;
        f.set.aFirstChargeStablisedMargin = 0.03;
        f.set.aDrawnToMaxDrawAmt = true;
        f.Build();
        // A loan with a prior charge.
        Loan(0, "0.02", "100000", "90000", "50000", "95000");
        // Interest free, no prior charge: a straight-line instalment.
        Loan(1, "-0.04", "60000", "60000", "0", "0");
        // An instalment from the override file stays.
        Loan(2, "0.02", "60000", "60000", "0", "0");
        // Set before any step runs, so the later check of 123 shows that CalcLoanTerm keeps an
        // instalment that is already there.
        f.table.cMDI->SetNumber(2, 123.0);
    }
    // Writes the inputs that differ between the rows and gives the rest the same values, so a
    // difference in results comes from the margin, the balances, the prior charge or the drawable
    // amount.
    void Loan(int row, const char* margin, const char* original, const char* current, const char* prior,
              const char* drawable) {
        f.Cell("loanIRMargin", row, margin);
        f.Cell("loanBalOrig", row, original);
        f.Cell("loanBalCurr", row, current);
        f.Cell("loanPriorChargeAmt", row, prior);
        f.Cell("loanMaxDrawableAmt", row, drawable);
        f.Cell("loanDateOrig", row, "2010-01-01");
        f.Cell("loanTermOrig", row, "120");
        f.Cell("borrPrimaryGrossIncome", row, "30000");
        f.Cell("borrSecondaryGrossIncome", row, "10000");
        f.Cell("loanFlagBTLUK", row, "1");
        f.Cell("loanIRIndex", row, "2");
        f.Cell("propValueDateLatest", row, "2015-03-01");
        f.Cell("propPostCode", row, "");
        f.Cell("geoRegion", row, "");
    }
    AlgoFixture f;
};

TEST_F(LoanPreparation, RatesDatesAndInstalments) {
    for (int row = 0; row < 3; ++row) {
        f.algo.CalcLoanPre(row);
        f.algo.CalcLoanTerm(row);
    }
    const DataContainerUK& t = f.table;
    EXPECT_DOUBLE_EQ(t.cLIBOR->GetNumber(0), 0.04);
    EXPECT_DOUBLE_EQ(t.cEffectiveLoanIR->GetNumber(0), 0.06);
    EXPECT_DOUBLE_EQ(t.cPriorChargeIR->GetNumber(0), 0.07);
    // (0.06 x 100000 + 50000 x 0.07) / 150000 and x (90000 + 50000) / 12.
    EXPECT_DOUBLE_EQ(t.cWAIR->GetNumber(0), 9500.0 / 150000);
    // The average rate is weighted with the original balance, but the monthly interest is charged
    // on the current one: 0.063333 x 140000 / 12.
    EXPECT_NEAR(t.cCurrentMthlyIntPmt->GetNumber(0), 738.888888888889, 1e-9);
    EXPECT_EQ(t.cLoanMaxDrawableAmt->GetNumber(0), 95000);
    // Row 1 has a drawable amount of 0 and gets 60000, which is both its original and its current
    // balance; row 0 keeps the 95000 it was given.
    EXPECT_EQ(t.cLoanMaxDrawableAmt->GetNumber(1), 60000);
    EXPECT_TRUE(t.cLoanFlagBTL->GetBool(0));
    EXPECT_EQ(t.cInterestRateIndex->GetNumber(0), 2);
    EXPECT_EQ(t.cOriginationYear->GetInt(0), 2010);
    EXPECT_EQ(t.cBorrCombinedGrossIncome->GetNumber(0), 40000);
    EXPECT_EQ(t.cPropValueDateLatest->GetDate(0), DayNumberFromYMD(2015, 3, 1));
    // 120 x 30.4375 = 3652.5 days: 1 January 2020 (30.4 days would give 28 December).
    EXPECT_EQ(t.cMaturityDate->GetDate(0), DayNumberFromYMD(2020, 1, 1));
    EXPECT_EQ(t.cRegionIndex->GetInt(0), 13);
    // 150000 over 120 + 60 months at 6.3333 % / 12.
    EXPECT_EQ(t.cOTM->GetNumber(0), 120);
    EXPECT_NEAR(t.cMDI->GetNumber(0), 1292.956868859715, 1e-8);
    EXPECT_EQ(t.cWAIR->GetNumber(1), 0.0);
    // The rate is 0.04 - 0.04 = 0, where an annuity formula would divide zero by zero, so the
    // instalment is 60000 / 120.
    EXPECT_DOUBLE_EQ(t.cMDI->GetNumber(1), 500.0);
    EXPECT_EQ(t.cMDI->GetNumber(2), 123.0);
}

TEST_F(LoanPreparation, TheFloorOfTheReferenceRate) {
    // 0.25 lies below the floor of 0.5, so the floor is used and divided by 100.
    f.set.aLIBOR = 0.25;
    f.algo.SetDataContainer(&f.table);
    f.algo.CalcLoanPre(0);
    EXPECT_DOUBLE_EQ(f.table.cLIBOR->GetNumber(0), 0.005);
}

TEST_F(LoanPreparation, TheSecondTemplate) {
    f.set.aBOEFlag = true;
    // The index code is the position in this vector: code 3 reads 3.0 and code 4 reads 5.0.
    f.set.aInterestRateIndexRate = {0, 1.0, 2.0, 3.0, 5.0};
    // The floor is above the 3.0 taken from the vector, which separates two uses of the rate:
    // cLIBOR is floored to 0.035, while the margin below is converted with the unfloored 3.0.
    f.set.aLIBORFLOOR = 3.5;
    // The reference rate comes from the index-rate vector once per table.
    f.algo.SetDataContainer(&f.table);
    EXPECT_EQ(f.set.aLIBOR, 3.0);
    // A revised index of 13 leaves the choice to loanIRIndex, so row 0 ends with 4. Row 1's
    // revised index 3 takes precedence over its loanIRIndex of 2.
    f.Cell("interestIndexRevised", 0, "13");
    f.Cell("loanIRIndex", 0, "4");
    f.Cell("loanIRMargin", 0, "0.01");
    // With aBOEFlag set the occupancy decides the buy-to-let flag: both rows carry loanFlagBTLUK
    // 1, yet only row 0 with type 3 comes out true.
    f.Cell("occupancyType", 0, "3");
    f.Cell("loanFlagFTBList", 0, "1");
    f.Cell("loanPurposeType", 0, "6");
    f.Cell("currentValuation", 0, "1");
    f.Cell("propAVMValue", 0, "250000");
    f.Cell("interestRevisionDate", 0, "2015-06-01");
    f.table.propValuationTypeLatest->StoreNumber(0, 2);
    f.Cell("interestIndexRevised", 1, "3");
    f.Cell("occupancyType", 1, "1");
    f.Cell("currentValuation", 1, "4");
    f.Cell("propAVMValue", 1, "250000");
    f.table.propValuationTypeLatest->StoreNumber(1, 7);
    f.algo.CalcLoanPre(0);
    f.algo.CalcLoanPre(1);
    const DataContainerUK& t = f.table;
    EXPECT_DOUBLE_EQ(t.cLIBOR->GetNumber(0), 0.035);
    EXPECT_EQ(t.cInterestRateIndex->GetNumber(0), 4);
    // 0.01 + 5 / 100 - 3 / 100.
    EXPECT_DOUBLE_EQ(t.cLoanIRMargin->GetNumber(0), 0.03);
    EXPECT_TRUE(t.cLoanFlagBTL->GetBool(0));
    EXPECT_TRUE(t.cLoanFlagFTB->GetBool(0));
    EXPECT_TRUE(t.cLoanFlagDebtConsolidation->GetBool(0));
    EXPECT_EQ(t.cInterestRevisionYear->GetNumber(0), 2015);
    EXPECT_EQ(t.cSumPropValuationTypeLatest->GetInt(0), 3);
    // CalcLoanPre rewrites the input column as well, from 2 to 3, so later steps see the new code.
    EXPECT_EQ(t.propValuationTypeLatest->GetInt(0), 3);
    // Current valuation 1 clears the AVM value; row 1 with valuation 4 keeps its 250000.
    EXPECT_EQ(t.propAVMValue->GetNumber(0), 0.0);
    EXPECT_EQ(t.cInterestRateIndex->GetNumber(1), 3);
    // Index 3 is the reference rate itself: the margin stays -0.04.
    EXPECT_DOUBLE_EQ(t.cLoanIRMargin->GetNumber(1), -0.04);
    EXPECT_FALSE(t.cLoanFlagBTL->GetBool(1));
    EXPECT_EQ(t.cSumPropValuationTypeLatest->GetInt(1), 9);
    EXPECT_EQ(t.propAVMValue->GetNumber(1), 250000);
}

TEST_F(LoanPreparation, AnIndexOutsideTheRateVectorFailsCleanly) {
    f.set.aBOEFlag = true;
    // Position 3 is the last one, enough for SetDataContainer to read the reference rate, but the
    // loan's index 9 is past the end.
    f.set.aInterestRateIndexRate = {0, 1.0, 2.0, 3.0};
    f.algo.SetDataContainer(&f.table);
    f.Cell("interestIndexRevised", 0, "9");
    EXPECT_THROW(f.algo.CalcLoanPre(0), std::out_of_range);
    // Without a position 3 the reference rate itself cannot be read, so attaching the table
    // already throws, before any loan is touched.
    f.set.aInterestRateIndexRate = {0, 1.0};
    EXPECT_THROW(f.algo.SetDataContainer(&f.table), std::out_of_range);
}

TEST_F(LoanPreparation, GroupTotals) {
    f.table.cMDI->SetNumber(0, 300);
    f.table.cMDI->SetNumber(1, 200);
    f.table.cCurrentMthlyIntPmt->SetNumber(0, 40);
    f.table.cCurrentMthlyIntPmt->SetNumber(1, 60);
    f.algo.CalcGroupTotalMDIBorr({0, 1});
    f.algo.CalcGroupTotalBalBorr({0, 1});
    f.algo.CalcGroupSumMthlyIntPmt({0, 1});
    EXPECT_EQ(f.table.cTotalMDIBorr->GetNumber(0), 500);
    // Only the last loan of the group carries the 1, so a sum over this column counts a borrower
    // once. The totals are written to the loans themselves.
    EXPECT_EQ(f.table.cOneRecordBorr->GetNumber(0), 0.0);
    EXPECT_EQ(f.table.cOneRecordBorr->GetNumber(1), 1.0);
    // 100000 + 60000; the prior charge of 50000 is not part of the total.
    EXPECT_EQ(f.table.cTotalBalOrigBorr->GetNumber(1), 160000);
    EXPECT_EQ(f.table.cTotalBalCurrBorr->GetNumber(0), 150000);
    EXPECT_EQ(f.table.cSumMthlyIntPmt->GetNumber(1), 100);
}

// Allowance 10000 tapering above 100000; basic 20 % to 30000, higher 40 % to
// 150000, top 45 %; national insurance 12 % from 8000 to 50000, 2 % above.
class Affordability : public ::testing::Test {
protected:
    Affordability() : f(4) {
        AssumptionsUK& a = f.set;
        a.aTaxPersonalAllowance = 10000;
        a.aTaxPersonalAllowanceLimit = 100000;
        a.aTaxBasicRateThreshold = 30000;
        a.aTaxTopRateThreshold = 150000;
        a.aTaxBasicRate = 0.2;
        a.aTaxHigherRate = 0.4;
        a.aTaxTopRate = 0.45;
        a.aNIAllowance = 8000;
        a.aNIUpperThreshold = 50000;
        a.aNIRateBelowUpEarningLimit = 0.12;
        a.aNIRateAboveUpEarningLimit = 0.02;
        a.aMissingICRForBTL = 1.1;
        a.aMissingICRForNotBTL = 9;
        // A value takes the class of the last bound it has passed: 0.236 is past 0.2 but not 0.4
        // and gets class 2.
        f.AddSpectrum("lstDTIClass", {{0, 1}, {0.2, 2}, {0.4, 3}});
        f.AddSpectrum("lstICRClass", {{0, 5}, {1.2, 6}});
        f.Build();
    }
    AlgoFixture f;
};

TEST_F(Affordability, TaxNationalInsuranceAndDebtToIncome) {
    f.Cell("borrPrimaryGrossIncome", 0, "40000");
    f.Cell("borrSecondaryGrossIncome", 0, "120000");
    f.table.cTotalMDIBorr->SetNumber(0, 2000);
    f.algo.CalcNetIncome(0);
    f.algo.CalcDTIClass(0);
    const DataContainerUK& t = f.table;
    // 40000: tax 20 % of 30000 = 6000, NI 12 % of 32000 = 3840.
    EXPECT_DOUBLE_EQ(t.cPriBorrNI->GetNumber(0), 3840);
    // The tax column includes national insurance: 6000 + 3840. Net income is therefore gross less
    // this one column.
    EXPECT_DOUBLE_EQ(t.cPriBorrTax->GetNumber(0), 9840);
    EXPECT_DOUBLE_EQ(t.cNetPriBorrIncome->GetNumber(0), 30160);
    // 120000: no allowance left; 40 % of 90000 + 20 % of 30000 = 42000;
    // NI 2 % of 70000 + 12 % of 42000 = 6440.
    EXPECT_DOUBLE_EQ(t.cSecBorrNI->GetNumber(0), 6440);
    EXPECT_DOUBLE_EQ(t.cSecBorrTax->GetNumber(0), 48440);
    EXPECT_DOUBLE_EQ(t.cNetSecBorrIncome->GetNumber(0), 71560);
    EXPECT_EQ(t.cGrossHouseholdIncome->GetNumber(0), 160000);
    EXPECT_EQ(t.cPriGuarTax->GetNumber(0), 0.0);
    // 2000 / (101720 / 12).
    EXPECT_NEAR(t.cDTIBorr->GetNumber(0), 0.2359418010224145, 1e-15);
    EXPECT_EQ(t.cDTIClass->GetNumber(0), 2);
    // No cover was given and the loan is not buy-to-let, so aMissingICRForNotBTL fills in.
    EXPECT_EQ(t.cLoanICR->GetNumber(0), 9);
}

TEST_F(Affordability, NoIncomeAndBuyToLetCover) {
    // Row 0: no income at all: the instalment total itself. The allowance
    // above a zero income gives a negative basic part and no tax.
    f.table.cTotalMDIBorr->SetNumber(0, 700);
    // Row 1: buy-to-let, 12000 rent a year over 800 interest a month.
    f.table.cLoanFlagBTL->SetBool(1, true);
    f.Cell("borrRentalIncome", 1, "12000");
    f.table.cSumMthlyIntPmt->SetNumber(1, 800);
    // Row 2: buy-to-let without rent.
    f.table.cLoanFlagBTL->SetBool(2, true);
    f.table.cSumMthlyIntPmt->SetNumber(2, 800);
    // Row 3: not buy-to-let, cover given.
    f.table.cLoanICR->SetNumber(3, 2.5);
    for (int row = 0; row < 4; ++row) {
        f.algo.CalcNetIncome(row);
        f.algo.CalcDTIClass(row);
    }
    const DataContainerUK& t = f.table;
    EXPECT_EQ(t.cPriBorrTax->GetNumber(0), 0.0);
    EXPECT_EQ(t.cDTIBorr->GetNumber(0), 700);
    EXPECT_EQ(t.cDTIClass->GetNumber(0), 3);
    EXPECT_DOUBLE_EQ(t.cLoanICR->GetNumber(1), 1.25);
    // For buy-to-let loans cDTIClass holds the class of the interest cover from lstICRClass: 12000
    // / (800 x 12) = 1.25 is past 1.2 and gives 6.
    EXPECT_EQ(t.cDTIClass->GetNumber(1), 6);
    EXPECT_DOUBLE_EQ(t.cLoanICR->GetNumber(2), 1.1);
    EXPECT_EQ(t.cDTIClass->GetNumber(2), 5);
    EXPECT_EQ(t.cLoanICR->GetNumber(3), 2.5);
}

TEST_F(Affordability, AllowanceTapersToNothing) {
    // 110000 keeps 10000 - 5000 = 5000 of allowance: higher part 75000,
    // basic part 30000, tax 36000.
    f.Cell("borrPrimaryGrossIncome", 0, "110000");
    f.algo.CalcNetIncome(0);
    // National insurance is taken off again to leave the income tax alone: 0.4 x 75000 + 0.2 x
    // 30000.
    EXPECT_DOUBLE_EQ(f.table.cPriBorrTax->GetNumber(0) - f.table.cPriBorrNI->GetNumber(0), 36000);
}

}  // namespace
