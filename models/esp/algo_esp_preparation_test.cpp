/*
 * Checks the Spanish model's per-loan preparation on small in-memory chunks. SetUpLoan gives a row
 * a complete baseline loan, a test then overrides single cells or assumptions, Prepare runs the
 * two steps, and results are read back by column name. Overrides have to follow SetUpLoan, because
 * it writes many of the same cells and would undo them. The last test goes on to the borrower
 * totals, which it computes from rows already prepared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "models/esp/testing/esp_test_support.h"

namespace {

using esptest::Chunk;

// A loan of 150000 (120000 outstanding) on a credit line of 165000,
// originated 2015-01-01 for 30 years, valued 2018-05-10 in province 3.
void SetUpLoan(Chunk& c, int row = 0) {
    // An alias of the chunk's own assumptions, so the run date, reference rate and region tables
    // set here stay in force until a test replaces them.
    AssumptionsESP& a = c.set;
    a.aDateRun = Date("2020-01-01");
    a.aEURIBOR = 0.005;
    // Both tables are indexed by province, so entry 0 only fills the place before province 1. The
    // fractions at province 3 let the tests see that a region is truncated: 1.9 becomes 1, where
    // rounding would give 2.
    a.aProvinceToJRegions = {0, 2, 1, 1.9};
    a.aRegionsToJRegions = {0, 5, 4, 3.2};
    // The three ids share one text within a row but differ between rows, so two rows are two loans
    // of two borrowers on two properties.
    for (const char* key : {"loanID", "borrowerID", "propertyID"}) c.Cell(key, "L" + std::to_string(row), row);
    c.Cell("loanDateOrig", "2015-01-01", row);
    c.Cell("loanMaturityDate", "2045-01-01", row);
    c.Cell("loanBalOrig", "150000", row);
    c.Cell("loanBalCurr", "120000", row);
    c.Cell("loanMaxDrawableAmt", "165000", row);
    c.Cell("loanIREffective", "0.02", row);
    // With the reference at 0.005 this margin gives 0.015, less than the loan's own 0.02, so the
    // baseline loan keeps its own rate.
    c.Cell("loanIRMargin", "0.01", row);
    c.Cell("propValueOrig", "200000", row);
    c.Cell("propValueDateOrig", "2018-05-10", row);
    c.Cell("propRegion1", "3", row);
    c.Cell("loanSecurityType", "1", row);
    c.Cell("loanFlagRestructured", "N", row);
    c.Cell("borrDTI", "0.4", row);
    // Empty text leaves a cell null, which lets the tests see what the steps fill in for a missing
    // value.
    for (const char* empty : {"loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmtOrig", "loanPriorChargeAmtCurr",
                              "loan2ndDrawBalOrig", "loan2ndDrawBalCurr", "propValueDateLatest", "propRegion2",
                              "propPostCode"})
        c.Cell(empty, "", row);
}

// Runs both preparation steps on one row, in this order. Exceptions pass through, which the error
// tests rely on, and a row may be prepared again after a cell has changed.
void Prepare(Chunk& c, int row = 0) {
    c.algo.CalcLoanPre(row);
    c.algo.CalcLoanTerm(row);
}

int Day(const char* date) { return Date(date).GetDayNumber(); }

// The expected rate is max(loan rate, max(reference, floor) + margin). In the last case the floor
// 0.015 replaces 0.01, and 0.015 + 0.01 = 0.025 beats the loan's 0.
TEST(AlgoESPPreparation, EffectiveRateIsTheLargerOfTheLoansAndTheFlooredReference) {
    const struct {
        double euribor, floor, effective, margin, expectedReference, expectedRate;
    } cases[] = {
        {0.02, 0.0, 0.01, 0.015, 0.02, 0.035},    // the reference plus the margin
        {0.005, 0.0, 0.02, 0.01, 0.005, 0.02},    // the loan's own rate
        {-0.004, 0.0, 0.0, 0.01, 0.0, 0.01},      // the floor
        {0.01, 0.015, 0.0, 0.01, 0.015, 0.025},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.set.aEURIBOR = k.euribor;
        c.set.aEURIBORFLOOR = k.floor;
        // std::to_string writes six decimals, enough to carry these rates into text cells without
        // loss.
        c.Cell("loanIREffective", std::to_string(k.effective));
        c.Cell("loanIRMargin", std::to_string(k.margin));
        Prepare(c);
        // The stored reference is the floored one without the margin, and it is kept even when the
        // loan's own rate wins.
        EXPECT_DOUBLE_EQ(c.Get("cEURIBOR"), k.expectedReference) << k.euribor;
        EXPECT_DOUBLE_EQ(c.Get("cEffectiveLoanIR"), k.expectedRate) << k.euribor;
    }
}

TEST(AlgoESPPreparation, ValueDateRegionsAndTheTapesDTI) {
    Chunk c;
    SetUpLoan(c);
    Prepare(c);
    EXPECT_EQ(c.Get("cPropValueOrig"), 200000.0);
    // The latest valuation date was blank and takes the original valuation date.
    EXPECT_EQ(c.Get("propValueDateLatest"), Day("2018-05-10"));
    // Province 3: index region 1.9 truncated, jumbo region 3.2 truncated.
    EXPECT_EQ(c.Get("cRegionIndex"), 1.0);
    EXPECT_EQ(c.Get("cRegionMVD"), 1.0);
    // The region found for the province is also written to this blank input column, in agreement
    // with cRegionIndex and cRegionMVD.
    EXPECT_EQ(c.Get("propRegion2"), 1.0);
    EXPECT_EQ(c.Get("cRegionJumbo"), 3.0);
    // 1225 days from origination to valuation.
    EXPECT_DOUBLE_EQ(c.Get("cRptPropMthValuationAndOrig"), 1225 / 30.4375);
    // The tape's 0.4 does not survive the preparation; the column is reset to 0.
    EXPECT_EQ(c.Get("borrDTI"), 0.0);
}

TEST(AlgoESPPreparation, ARestructuredLoanIsValuedAsOfItsRestructuring) {
    Chunk c;
    SetUpLoan(c);
    c.Cell("loanFlagRestructured", "Y");
    c.Cell("updatedPropValRestruct", "180000");
    c.Cell("updatedValuationDateRestruct", "2019-03-01");
    // Chosen above the 165000 credit line so that it shows in the total. The original balance of
    // 150000 would have left the result at 165000.
    c.Cell("loanBalRestruct", "170000");
    Prepare(c);
    EXPECT_EQ(c.Get("cPropValueOrig"), 180000.0);
    EXPECT_EQ(c.Get("propValueDateLatest"), Day("2019-03-01"));
    // The restructured balance against the credit line.
    EXPECT_EQ(c.Get("cTotalBalOrigLoan"), 170000.0);
    // The month count still runs from the original valuation.
    EXPECT_DOUBLE_EQ(c.Get("cRptPropMthValuationAndOrig"), 1225 / 30.4375);
}

TEST(AlgoESPPreparation, ProvincesComeFromTheTapeThePostcodeOrTheDefault) {
    Chunk c(4);
    for (int row = 0; row < 4; ++row) SetUpLoan(c, row);
    // Differs from province 1, which an unlisted postcode gets, so the two fallbacks can be told
    // apart.
    c.set.aPropRegionDef = 2;
    c.List("lstPostcode", {{"28001", 3}, {"08001", 1}});
    c.Bind();
    c.Cell("propRegion1", "", 0);
    c.Cell("propPostCode", "", 0);       // neither: the default province
    c.Cell("propRegion1", "", 1);
    c.Cell("propPostCode", "08001", 1);  // from the list
    c.Cell("propRegion1", "", 2);
    c.Cell("propPostCode", "99999", 2);  // not in the list: province 1
    c.Cell("propPostCode", "08001", 3);  // the tape's province stands
    for (int row = 0; row < 4; ++row) Prepare(c, row);
    const double provinces[] = {2, 1, 1, 3};
    // Regions follow from the provinces through {0, 2, 1, 1.9}: province 2 gives 1, province 1
    // gives 2, and province 3 gives 1.9 cut to 1.
    const double regions[] = {1, 2, 2, 1};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(c.Get("propRegion1", row), provinces[row]) << row;
        EXPECT_EQ(c.Get("cRegionIndex", row), regions[row]) << row;
    }
    // A province outside the region table names the table and the loan.
    c.Cell("propRegion1", "4", 3);
    // The table has entries 0 to 3, so province 4 is the first one past its end.
    try {
        Prepare(c, 3);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aProvinceToJRegions,Loan: 3");
    }
}

TEST(AlgoESPPreparation, APostcodeWithoutThePostcodeListEndsTheRunAtThatLoan) {
    // Without "lstPostcode" the first list of the run would give wrong
    // provinces: the loan that needs the list fails instead.
    Chunk c(2);
    SetUpLoan(c, 0);
    SetUpLoan(c, 1);
    // Holds the very postcode the loan has, so reading the wrong list would quietly give province
    // 2 instead of an error.
    c.List("lstOther", {{"28001", 2}});
    c.Bind();
    c.Cell("propRegion1", "", 1);
    c.Cell("propPostCode", "28001", 1);
    Prepare(c, 0);  // has its province
    EXPECT_EQ(c.Get("propRegion1", 0), 3.0);
    try {
        Prepare(c, 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        // A missing list is a runtime_error, while an index outside a table is an out_of_range.
        // Neither type derives from the other, so a handler for one does not catch the other.
        EXPECT_STREQ(e.what(), "ASSUMPTION,lstPostcode,Loan: 1");
    }
    // The failed step leaves the province null rather than writing a default.
    EXPECT_TRUE(c.table.propRegion1->IsNull(1));
}

TEST(AlgoESPPreparation, PriorChargesAndSecondDrawsFillOneAnother) {
    Chunk c(3);
    for (int row = 0; row < 3; ++row) SetUpLoan(c, row);
    c.Cell("loanPriorChargeAmtCurr", "20000", 0);  // the original takes the current
    c.Cell("loanPriorChargeAmtOrig", "25000", 1);  // the current takes the original
    c.Cell("loanPriorChargeAmtOrig", "25000", 2);
    c.Cell("loanPriorChargeAmtCurr", "18000", 2);  // both given: kept
    c.Cell("loan2ndDrawBalOrig", "5000", 2);
    for (int row = 0; row < 3; ++row) Prepare(c, row);
    const double orig[] = {20000, 25000, 25000}, curr[] = {20000, 25000, 18000};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(c.Get("loanPriorChargeAmtOrig", row), orig[row]) << row;
        EXPECT_EQ(c.Get("loanPriorChargeAmtCurr", row), curr[row]) << row;
    }
    EXPECT_EQ(c.Get("loan2ndDrawBalOrig", 0), 0.0);
    // Asserts that a zero was really stored and the cell is no longer null.
    EXPECT_FALSE(c.table.loan2ndDrawBalOrig->IsNull(0));
    EXPECT_EQ(c.Get("loan2ndDrawBalCurr", 0), 0.0);
    EXPECT_EQ(c.Get("loan2ndDrawBalOrig", 2), 5000.0);
}

// The constructor's second argument overrides column types, and each value written by the steps
// has to be converted to the type of its column.
TEST(AlgoESPPreparation, WrittenInputColumnsTakeTheTypeTheConfigurationGave) {
    Chunk c(1, {{"propRegion1", esptest::kDecimal},
                {"propRegion2", esptest::kText},
                {"borrDTI", esptest::kInteger},
                {"loanPriorChargeAmtOrig", esptest::kInteger},
                {"loan2ndDrawBalCurr", esptest::kText}});
    SetUpLoan(c);
    c.set.aPropRegionDef = 2;
    c.Bind();
    c.Cell("propRegion1", "");
    c.Cell("loanPriorChargeAmtCurr", "12345.6");
    Prepare(c);
    EXPECT_EQ(c.Get("propRegion1"), 2.0);
    // Default province 2 maps to region 1, printed in a text column without decimals.
    EXPECT_EQ(c.table.propRegion2->GetText(0), "1");
    EXPECT_EQ(c.table.borrDTI->GetInt(0), 0);
    EXPECT_EQ(c.Get("loanPriorChargeAmtOrig"), 12345.0);  // an integer column truncates
    EXPECT_EQ(c.table.loan2ndDrawBalCurr->GetText(0), "0");
}

// The steps skip writing to read-only columns without failing, and still fill their own result
// columns.
TEST(AlgoESPPreparation, ReadOnlyInputColumnsKeepTheirValues) {
    Chunk c;
    SetUpLoan(c);
    c.Cell("propRegion2", "7");
    c.Cell("propValueDateLatest", "2017-01-01");
    c.table.propRegion2->SetReadOnly();
    c.table.propValueDateLatest->SetReadOnly();
    Prepare(c);
    EXPECT_EQ(c.Get("propRegion2"), 7.0);
    EXPECT_EQ(c.Get("propValueDateLatest"), Day("2017-01-01"));
    // The computed region comes from province 3 and is not affected by the 7 kept in propRegion2.
    EXPECT_EQ(c.Get("cRegionIndex"), 1.0);
}

// The original total is the larger of balance and credit line; the current total adds the
// associated loan, 120000 + 5000 = 125000. Both are held at 0.0001 or more, which keeps them
// usable as divisors. The first-lien columns take the loan's plain balances, without credit line,
// associated loan or floor.
TEST(AlgoESPPreparation, BalancesTakeTheCreditLineAndAreFloored) {
    const struct {
        const char *drawable, *balOrig, *balCurr, *asso, *security;
        double orig, curr, firstLienOrig, firstLienCurr;
    } cases[] = {
        {"165000", "150000", "120000", "", "1", 165000, 120000, 150000, 120000},
        {"100000", "150000", "120000", "5000", "1", 150000, 125000, 150000, 120000},
        {"0", "0", "0", "", "2", 0.0001, 0.0001, 0, 0},  // floors; second lien
        {"-1", "-5", "-3", "", "0", 0.0001, 0.0001, 0, 0},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell("loanMaxDrawableAmt", k.drawable);
        c.Cell("loanBalOrig", k.balOrig);
        c.Cell("loanBalCurr", k.balCurr);
        c.Cell("loanAssoLoanBalCurr", k.asso);
        c.Cell("loanSecurityType", k.security);
        Prepare(c);
        EXPECT_EQ(c.Get("cTotalBalOrigLoan"), k.orig) << k.drawable;
        EXPECT_EQ(c.Get("cTotalBalCurrLoan"), k.curr) << k.drawable;
        EXPECT_EQ(c.Get("cLoan1stLienBalOrig"), k.firstLienOrig) << k.drawable;
        EXPECT_EQ(c.Get("cLoan1stLienBalCurr"), k.firstLienCurr) << k.drawable;
    }
}

// r / (1 - (1 + r)^-n) x B.
double Annuity(double r, double n, double balance) { return r / (1 - std::pow(1 + r, -n)) * balance; }

// The zero-rate case is written as a plain division because Annuity would compute 0 / 0 there. The
// last case matures one day before the run date, so no term remains.
TEST(AlgoESPPreparation, TheInstalmentIsTheLargerOfTwoAnnuitiesOverTheRemainingTerm) {
    const struct {
        const char *effective, *margin, *maturity, *instalment;
        double euribor, expected;
    } cases[] = {
        // 300 months left (9132 days): the loan's 2 % beats 1 % + 0.5 %; the
        // tape's instalment is replaced.
        {"0.02", "0.01", "2045-01-01", "600", 0.005, Annuity(0.02 / 12, 300, 120000)},
        // The reference rate plus margin beats the loan's rate; the unfloored
        // reference counts.
        {"0.01", "0.02", "2045-01-01", "", 0.01, Annuity(0.03 / 12, 300, 120000)},
        {"0.01", "0.02", "2045-01-01", "", -0.03, Annuity(0.01 / 12, 300, 120000)},
        // No rate at all: the balance over the months.
        {"0", "0", "2045-01-01", "", 0.0, 120000.0 / 300},
        // No term left: nothing.
        {"0.02", "0.01", "2019-12-31", "900", 0.005, 0.0},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.set.aEURIBOR = k.euribor;
        // With this floor, a reference of -0.03 would count as 0 and give 0 + 0.02, more than the
        // loan's 0.01. The expected 0.01 shows that the raw sum, -0.03 + 0.02 = -0.01, is compared
        // instead.
        c.set.aEURIBORFLOOR = 0.0;
        c.Cell("loanIREffective", k.effective);
        c.Cell("loanIRMargin", k.margin);
        c.Cell("loanMaturityDate", k.maturity);
        c.Cell("loanPayInstallment", k.instalment);
        c.Cell("loanPayFreq", "1");
        Prepare(c);
        EXPECT_NEAR(c.Get("cMDI"), k.expected, 1e-9) << k.effective << " " << k.euribor;
    }
    // The fixture's loan: 508.62520637288 a month.
    Chunk c;
    SetUpLoan(c);
    Prepare(c);
    EXPECT_EQ(c.Get("cRTM"), 300.0);
    // A fixed figure checks the formula independently of the Annuity helper, which could share a
    // mistake with the code.
    EXPECT_NEAR(c.Get("cMDI"), 508.62520637288, 1e-10);
}

// Both rows go into one group call, yet each gets only its own amounts: 80000 + 2000 = 82000 for
// row 1, not the sum over both loans.
TEST(AlgoESPPreparation, EveryLoanKeepsItsOwnTotals) {
    Chunk c(2);
    SetUpLoan(c, 0);
    SetUpLoan(c, 1);
    c.Cell("loanBalCurr", "80000", 1);
    c.Cell("loanPriorChargeAmt", "7000", 1);
    c.Cell("loanAssoLoanBalOrig", "3000", 1);
    c.Cell("loanAssoLoanBalCurr", "2000", 1);
    for (int row = 0; row < 2; ++row) Prepare(c, row);
    c.algo.CalcGroupTotalBalBorr({0, 1});
    EXPECT_EQ(c.Get("cTotalBalCurrBorr", 0), 120000.0);
    EXPECT_EQ(c.Get("cTotalBalCurrBorr", 1), 82000.0);
    // The credit line stands alone here; the associated original balance of 3000 is reported in
    // its own column and not added.
    EXPECT_EQ(c.Get("cTotalBalOrigBorr", 1), 165000.0);
    EXPECT_EQ(c.Get("cMaxCreditLine", 1), 165000.0);
    EXPECT_EQ(c.Get("cTotalPriorChargeAmtBorr", 0), 0.0);
    EXPECT_EQ(c.Get("cTotalPriorChargeAmtBorr", 1), 7000.0);
    EXPECT_EQ(c.Get("cTotalAssoLoanBalOrig", 1), 3000.0);
    EXPECT_EQ(c.Get("cTotalAssoLoanBalCurr", 1), 2000.0);
}

}  // namespace
