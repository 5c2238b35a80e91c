/*
 * The tests run the loan preparation on small hand-made tapes and compare the calculated columns
 * with figures worked out by hand. SetUpLoan writes a complete default loan and its assumptions, a
 * test then changes the one or two inputs it is about, and Prepare runs the two loan steps. The
 * changes have to come after SetUpLoan, which would overwrite them. Rates, balances and regions
 * are chosen so that a value taken from the wrong source gives a different result.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "models/por/testing/por_test_support.h"

namespace {

using portest::Chunk;

// A loan of 150000 over 360 months, originated 2016-01-01, at EURIBOR 0.5 %
// plus a margin of 1.5 %; run date 2020-01-01.
void SetUpLoan(Chunk& c, int row = 0) {
    c.set.aDateRun = Date("2020-01-01");
    c.set.aEURIBOR = 0.005;
    c.set.aAdjFactorForBalCurr = 1.0;
    // Slot 0 is filler. The loan's propRegion2 of 1 picks slot 1, which gives region 1.
    c.set.aRegionsToJRegions = {0, 1};
    c.set.aConstructYearDiffThreshold = 2;
    DataContainerPOR& t = c.table;
    c.Cell(t.loanID, "L" + std::to_string(row + 1), row);
    c.Cell(t.borrowerID, "B1", row);
    c.Cell(t.propertyID, "P1", row);
    c.Cell(t.loanDateOrig, "2016-01-01", row);
    c.Cell(t.loanMaturityDate, "2046-01-01", row);
    c.Cell(t.loanTermOrig, "360", row);
    c.Cell(t.loanBalOrig, "150000", row);
    c.Cell(t.loanBalCurr, "140000", row);
    // Both adjusted balances start empty, so the values the tests find there come from the steps
    // and not from the tape.
    c.Cell(t.loanBalOrigAdj, "", row);
    c.Cell(t.loanBalCurrAdj, "", row);
    c.Cell(t.loanIRType, "FLOATING", row);
    // Margin and EURIBOR add up to 0.02, while the effective rate is 0.022. The gap shows which of
    // the two an instalment was calculated with.
    c.Cell(t.loanIRMargin, "0.015", row);
    c.Cell(t.loanIREffective, "0.022", row);
    c.Cell(t.propRegion2, "1", row);
    c.Cell(t.propValueOrig, "200000", row);
    c.Cell(t.propValueLatest, "230000", row);
    c.Cell(t.propConstructionYear, "", row);
    c.Cell(t.borrBirthDate, "", row);
}

// Runs the two steps for one row only. With several loans it has to be called for each row before
// a group step is given those rows.
void Prepare(Chunk& c, int row = 0) {
    c.algo.CalcLoanPre(row);
    c.algo.CalcLoanTerm(row);
}

// The level payment that repays the balance over the months. 150000 at 0.02 / 12 over 360 months
// gives about 554.43, the figure of the first test. A rate of 0 would divide 0 by 0, so the tests
// without a rate state their expected values directly.
double Annuity(double balance, double monthlyRate, double months) {
    return balance * monthlyRate / (1 - std::pow(1 + monthlyRate, -months));
}

TEST(AlgoPORPreparation, TheOneLoanOfTheFixture) {
    Chunk c;
    SetUpLoan(c);
    // Replaces the 1.0 of SetUpLoan, so that a balance left unadjusted would be noticed: 140000 *
    // 0.5 = 70000.
    c.set.aAdjFactorForBalCurr = 0.5;
    Prepare(c);
    const DataContainerPOR& t = c.table;
    EXPECT_EQ(t.cEffectiveLoanIR->GetValue(0), 0.022);
    EXPECT_EQ(t.cEURIBOR->GetValue(0), 0.005);
    // (0.005 + 0.015) / 12, the monthly rate both columns hold.
    EXPECT_DOUBLE_EQ(t.cIR_MDI->GetValue(0), 0.02 / 12);
    EXPECT_EQ(t.cWAIR->GetValue(0), t.cIR_MDI->GetValue(0));
    EXPECT_EQ(t.cOTMNotCapped->GetValue(0), 360);
    // Written out as a number instead of calling Annuity, so this check does not depend on the
    // helper's formula.
    EXPECT_NEAR(t.cMDI->GetValue(0), 554.42920903322, 1e-9);
    // The adjusted balance is given now: the default keeps it.
    EXPECT_EQ(t.loanBalCurrAdj->GetNumber(0), 70000);
    EXPECT_FALSE(t.loanBalCurrAdj->IsNull(0));
    EXPECT_EQ(t.cTotalBalCurrLoan->GetValue(0), 70000);
    // The factor of 0.5 applies to the current balance alone; the original one stays at 150000.
    EXPECT_EQ(t.cTotalBalOrigLoan->GetValue(0), 150000);
    // The tape's latest value gives way to the original one.
    EXPECT_EQ(t.propValueLatest->GetNumber(0), 200000);
    // No birth date, no construction year: the defaults stay.
    EXPECT_EQ(t.cBorrAgeCurrent->GetValue(0), 0.0);
    EXPECT_EQ(t.cBorrAgeAtMaturity->GetValue(0), 0.0);
    EXPECT_EQ(t.cFlagNewProperty->GetValue(0), 0.0);
}

TEST(AlgoPORPreparation, MissingEffectiveRateIsZero) {
    Chunk c;
    SetUpLoan(c);
    c.Cell(c.table.loanIREffective, "");
    // The 0.3 is planted so that the 0 found afterwards must have been written by the step and
    // cannot be an untouched default.
    c.table.cEffectiveLoanIR->SetNumber(0, 0.3);
    Prepare(c);
    EXPECT_EQ(c.table.cEffectiveLoanIR->GetValue(0), 0.0);
}

TEST(AlgoPORPreparation, RegionsAreRoundedHalfAwayFromZeroIntoAllFourColumns) {
    const struct {
        double region;
        // The halves tell the rounding rules apart: rounding to even would turn 2.5 into 2, and
        // adding 0.5 and taking the floor would turn -2.5 into -2.
        int expected;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {1.0, 1}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.set.aRegionsToJRegions = {0, k.region};
        Prepare(c);
        const DataContainerPOR& t = c.table;
        EXPECT_EQ(t.cRegionJumbo->GetInt(0), k.expected) << k.region;
        EXPECT_EQ(t.cRegionIndex->GetInt(0), k.expected) << k.region;
        EXPECT_EQ(t.cRegionMVD->GetInt(0), k.expected) << k.region;
        EXPECT_EQ(t.propRegion1->GetInt(0), k.expected) << k.region;
    }
    // A tape region outside the table ends the run with the loan.
    Chunk outside;
    SetUpLoan(outside);
    // The table has slots 0 and 1, so 2 is the first index past its end.
    outside.Cell(outside.table.propRegion2, "2");
    try {
        Prepare(outside);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        // The text names the table and the loan's row counted from 0, not its loanID, which is L1
        // here.
        EXPECT_STREQ(e.what(), "ASSUMPTION,aRegionsToJRegions,Loan: 0");
    }
}

TEST(AlgoPORPreparation, AgesInYearsOf36525DaysAndNewPropertiesByTheYearOfOrigination) {
    // Born 1980-01-01: 14610 days before the run date, 24107 before maturity.
    const struct {
        // The year of origination less the year of construction is held against the threshold:
        // 2016 - 2014 = 2 still counts as new, 2016 - 2013 = 3 does not. A house built in 2018,
        // after the loan was made, gives -2 and counts as new. An empty year leaves the flag at 0.
        const char* built;
        double flag;
    } cases[] = {{"2014", 1.0}, {"2013", 0.0}, {"2018", 1.0}, {"", 0.0}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell(c.table.borrBirthDate, "1980-01-01");
        c.Cell(c.table.propConstructionYear, k.built);
        Prepare(c);
        // 40 years with 10 leap days are 14610 days, exactly 40 years of 365.25. The 24107 days to
        // maturity give slightly more than 66, so an age in whole calendar years would fail there.
        EXPECT_DOUBLE_EQ(c.table.cBorrAgeCurrent->GetValue(0), 14610 / 365.25);
        EXPECT_DOUBLE_EQ(c.table.cBorrAgeAtMaturity->GetValue(0), 24107 / 365.25);
        // Originated 2016, threshold 2 years.
        EXPECT_EQ(c.table.cFlagNewProperty->GetValue(0), k.flag) << k.built;
    }
}

TEST(AlgoPORPreparation, RateOfTheInstalmentByRateTypeAndFixedPeriod) {
    // Floating: 2 %; the effective rate: 2.2 %. Resets counted in days from
    // 2016-01-01 (3652 days: 2025-12-31).
    const struct {
        // A reset 3652 days after origination takes the effective rate, and one day less takes
        // EURIBOR plus margin. FIXED without a reset date also takes the floating sum. MIXED takes
        // the effective rate without any date, and so does the spelling "Fixed" with a reset after
        // one year, so the day limit holds for the exact text FIXED.
        const char* type;
        const char* reset;
        double rate;
    } cases[] = {
        {"FLOATING", "", 0.02},          {"FIXED", "2025-12-31", 0.022}, {"FIXED", "2025-12-30", 0.02},
        {"Fixed", "2017-01-01", 0.022}, {"MIXED", "", 0.022},           {"FIXED", "", 0.02},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell(c.table.loanIRType, k.type);
        c.Cell(c.table.loanInterestResetDate, k.reset);
        Prepare(c);
        EXPECT_DOUBLE_EQ(c.table.cIR_MDI->GetValue(0), k.rate / 12) << k.type << " " << k.reset;
        // The instalment is based on the original balance of 150000, not on the current 140000.
        EXPECT_NEAR(c.table.cMDI->GetValue(0), Annuity(150000, k.rate / 12, 360), 1e-9);
    }
    // Ties the day limit of the cases above to the calendar functions: if the day count changed,
    // this line would fail along with them and show the cause.
    EXPECT_EQ(DayNumberFromYMD(2025, 12, 31) - DayNumberFromYMD(2016, 1, 1), 3652);
}

TEST(AlgoPORPreparation, InstalmentWithoutRateOrTermReplacesTheTapes) {
    const struct {
        // A margin of -0.005 cancels the EURIBOR of 0.005, leaving a rate of exactly 0. The
        // balance is then spread evenly, 150000 / 240 = 625. A term of 0 gives an instalment of 0
        // with or without a rate.
        const char* margin;
        const char* term;
        double expected;
    } cases[] = {{"-0.005", "240", 150000.0 / 240}, {"-0.005", "0", 0.0}, {"0.015", "0", 0.0}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell(c.table.loanIRMargin, k.margin);
        c.Cell(c.table.loanTermOrig, k.term);
        // A tape instalment is replaced as well.
        c.Cell(c.table.loanPayFreq, "1");
        c.Cell(c.table.loanPayInstallment, "999");
        Prepare(c);
        EXPECT_EQ(c.table.cMDI->GetValue(0), k.expected) << k.margin << " " << k.term;
    }
}

TEST(AlgoPORPreparation, OverriddenRegionIsPassedOn) {
    Chunk c;
    SetUpLoan(c);
    // The value goes in first, then the name is registered and the fields are locked. Without the
    // override the preparation would write 1, so the 7 in the other three columns shows that they
    // follow cRegionJumbo and not the table.
    c.table.cRegionJumbo->SetInt(0, 7);
    c.table.AddOverriddenCalculatedField("cRegionJumbo");
    c.table.LockOverriddenFields();
    Prepare(c);
    EXPECT_EQ(c.table.cRegionIndex->GetInt(0), 7);
    EXPECT_EQ(c.table.cRegionMVD->GetInt(0), 7);
    EXPECT_EQ(c.table.propRegion1->GetInt(0), 7);
}

TEST(AlgoPORPreparation, BorrowerAndPropertyKeysAndTheBorrowersConstructionDeposits) {
    Chunk c(3);
    for (int row = 0; row < 3; ++row) SetUpLoan(c, row);
    // Rows 0 and 1 stay on P1 and row 2 moves to P2, all under borrower B1. This splits the
    // borrower's loans into two groups.
    c.Cell(c.table.propertyID, "P2", 2);
    c.Cell(c.table.loanConstructionDeposit, "1000", 0);
    c.Cell(c.table.loanConstructionDeposit, "2500", 1);
    c.Cell(c.table.loanConstructionDeposit, "400", 2);
    // The keys are asked for before any step has run, so they rest on the tape's columns. The
    // borrower key includes the property, while the DTI key is the borrower alone.
    EXPECT_EQ(c.algo.GetBorrowerGroupKey(0), "B1.P1");
    EXPECT_EQ(c.algo.GetPropertyGroupKey(2), "B1.P2");
    EXPECT_EQ(c.algo.GetDTIGroupKey(2), "B1");
    for (int row = 0; row < 3; ++row) Prepare(c, row);
    c.algo.CalcGroupTotalPropValueBorr({0, 1});
    c.algo.CalcGroupTotalPropValueBorr({2});
    // Each row of a group receives the group's sum, 1000 + 2500 = 3500. Row 2 keeps its own 400
    // although the borrower is the same, so the total follows the rows passed in and not the
    // borrower's identifier.
    EXPECT_EQ(c.table.cTotalConstructionDepositBorr->GetValue(0), 3500);
    EXPECT_EQ(c.table.cTotalConstructionDepositBorr->GetValue(1), 3500);
    EXPECT_EQ(c.table.cTotalConstructionDepositBorr->GetValue(2), 400);
}

}  // namespace
