// Dutch loan preparation: adjusted balances and values, terms of perpetual
// and capped loans, the instalment rate from the interest table, the
// borrower's guarantee flags and the capital accumulation by year.

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "models/ned/testing/ned_test_support.h"

namespace {

using nedtest::Chunk;

using nedtest::Prepare;
using nedtest::SetUpLoan;

TEST(AlgoNEDPreparation, AdjustedBalancesValuesAndReportColumns) {
    Chunk c;
    SetUpLoan(c);
    Prepare(c);
    const DataContainerNED& t = c.table;
    EXPECT_EQ(t.loanBalCurrAdj->GetNumber(0), 170000);
    EXPECT_EQ(t.loanBalOrigAdj->GetNumber(0), 200000);
    EXPECT_EQ(t.cTotalBalCurrLoan->GetValue(0), 170000);
    EXPECT_EQ(t.propValueLatest->GetNumber(0), 240000);
    EXPECT_EQ(t.cEffectiveLoanIR->GetValue(0), 0.03);
    // Region 1 of the tape; its jumbo region 1.5 rounds half away from zero.
    EXPECT_EQ(t.cRegionMVD->GetInt(0), 1);
    EXPECT_EQ(t.cRegionIndex->GetInt(0), 1);
    EXPECT_EQ(t.cRegionJumbo->GetInt(0), 2);
    // 10958 days from origination to maturity; the valuation 1261 days after
    // origination; the reset on the run date.
    EXPECT_DOUBLE_EQ(t.cRptLoanTerm->GetValue(0), 10958 / 365.25);
    EXPECT_DOUBLE_EQ(t.cBorrAgeAtMaturity->GetValue(0), 40 + 10958 / 365.25);
    EXPECT_DOUBLE_EQ(t.cRptPropMthValuationAndOrig->GetValue(0), 1261 / 30.4375);
    EXPECT_EQ(t.cRptEndPeriodIRReset->GetValue(0), 0.0);
    EXPECT_EQ(t.cAmortProfile->GetTextRef(0), "Rep");
    EXPECT_TRUE(t.cTenPercentReductionNeeded->GetBool(0));
}

TEST(AlgoNEDPreparation, SavingsAboveTheBalanceLeaveTheFloorAndValuesFallBackOnTheForeclosureValue) {
    Chunk c;
    SetUpLoan(c);
    c.set.aAdjFactorForBalCurr = 0.9;
    c.Cell(c.table.loanBalCurr, "100000");
    c.Cell(c.table.loanSaving, "120000");
    c.Cell(c.table.propValueOrig, "");
    c.Cell(c.table.loanIREffective, "");
    c.Cell(c.table.loanDateOrig, "2013-12-31");
    Prepare(c);
    EXPECT_EQ(c.table.loanBalCurrAdj->GetNumber(0), 0.9 * 1e-12);
    // 200000 / 0.8
    EXPECT_EQ(c.table.propValueLatest->GetNumber(0), 250000);
    EXPECT_EQ(c.table.cEffectiveLoanIR->GetValue(0), 0.0);
    EXPECT_FALSE(c.table.cTenPercentReductionNeeded->GetBool(0));
}

TEST(AlgoNEDPreparation, AnInputColumnWrittenByTheStepCountsAsGivenWhateverItsType) {
    // The current balance net of savings goes into an integer column: the
    // base preparation then keeps it instead of taking the tape balance.
    Chunk c;
    loantabletest::Define(c.table, nedtest::kInteger, "loanBalCurrAdj");
    SetUpLoan(c);
    c.Cell(c.table.loanBalCurrAdj, "");
    c.Cell(c.table.loanSaving, "20000.6");
    Prepare(c);
    EXPECT_EQ(c.table.loanBalCurrAdj->GetNumber(0), 149999);
    EXPECT_EQ(c.table.cTotalBalCurrLoan->GetValue(0), 149999);
}

TEST(AlgoNEDPreparation, TermsOfPerpetualDatedAndLongLoans) {
    struct Case {
        const char* maturity;
        const char* termOrig;
        double otm, otmWithPerpetual, otmNotCapped, rtm, rtmWithPerpetual, rtmYear;
    } cases[] = {
        // Perpetual: 2099-01-01 without an original term.
        {"2099-01-01", "", 360, 1200, 360, 360, 1200, 30},
        // Dated: 10958 / 30.4375 months, not rounded, capped at 360; 9132 days
        // to run give 300 months.
        {"2045-01-01", "", 360, 10958 / 30.4375, 10958 / 30.4375, 300, 300, 25},
        // The tape's term wins; 480 remaining months are capped at 360.
        {"2060-01-01", "480", 360, 480, 480, 360, 360, 30},
        // 120 remaining months: 10 years.
        {"2030-01-01", "180", 180, 180, 180, 120, 120, 10},
    };
    for (const Case& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell(c.table.loanMaturityDate, k.maturity);
        c.Cell(c.table.loanTermOrig, k.termOrig);
        Prepare(c);
        const DataContainerNED& t = c.table;
        EXPECT_DOUBLE_EQ(t.cOTM->GetValue(0), k.otm) << k.maturity;
        EXPECT_DOUBLE_EQ(t.cOTMWithPerpetual->GetValue(0), k.otmWithPerpetual) << k.maturity;
        EXPECT_DOUBLE_EQ(t.cOTMNotCapped->GetValue(0), k.otmNotCapped) << k.maturity;
        EXPECT_EQ(t.cRTM->GetValue(0), k.rtm) << k.maturity;
        EXPECT_EQ(t.cRTMWithPerpetual->GetValue(0), k.rtmWithPerpetual) << k.maturity;
        EXPECT_EQ(t.cLoanRTMYear->GetValue(0), k.rtmYear) << k.maturity;
    }

    Chunk undated;
    SetUpLoan(undated);
    undated.Cell(undated.table.loanMaturityDate, "");
    undated.Cell(undated.table.loanTermOrig, "");
    Prepare(undated);
    EXPECT_EQ(undated.table.cRTM->GetValue(0), 0.0);
    EXPECT_EQ(undated.table.cRTMWithPerpetual->GetValue(0), 0.0);
    EXPECT_EQ(undated.table.cOTM->GetValue(0), 0.0);  // kept, and no instalment
    EXPECT_EQ(undated.table.cMDI->GetValue(0), 0.0);
}

TEST(AlgoNEDPreparation, InstalmentRateByOriginationResetAndInterestTable) {
    const int orig2010 = Date("2010-01-01").GetDayNumber();
    const int orig2005 = Date("2005-01-01").GetDayNumber();
    struct Case {
        const char* name;
        int dateOrig;
        int resetAfterDays;
        const char* type;
        double effective;
        double yearlyRate;
    } cases[] = {
        // From 2006-12-31: a short fix takes the table, a long one its own rate.
        // Origination before the table's first month: entry 1 (0.02).
        {"fixed 3652 days", orig2010, 3652, "FIXED", 0.01, 0.02},
        {"fixed 3653 days", orig2010, 3653, "FIXED", 0.01, 0.01},
        // 2015-01 is month 13 of a table from 2014-01: clamped to entry 3.
        {"clamped to the last entry", Date("2015-01-01").GetDayNumber(), 1826, "FIXED", 0.03, 0.035},
        // 2014-02 is month 2 (0.025); a higher own rate wins.
        {"own rate above the table", Date("2014-02-15").GetDayNumber(), 100, "VARIABLE", 0.03, 0.03},
        {"table above the own rate", Date("2014-02-15").GetDayNumber(), 100, "VARIABLE", 0.01, 0.025},
        // 2006-12-31 itself takes the table (month -84: entry 1).
        {"first day of the table", 2454101, 100, "FIXED", 0.0, 0.02},
        // Before 2006-12-31: a fix of more than 1826 days keeps its rate,
        // every other loan the rate for non-fixed loans.
        {"old fixed 1827 days", orig2005, 1827, "FIXED", 0.05, 0.05},
        {"old fixed 1826 days", orig2005, 1826, "FIXED", 0.05, 0.045},
        {"old variable", orig2005, 4000, "fixed", 0.05, 0.045},
    };
    for (const Case& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.table.loanDateOrig->StoreNumberPresent(0, k.dateOrig);
        c.table.loanInterestResetDate->StoreNumberPresent(0, k.dateOrig + k.resetAfterDays);
        c.Cell(c.table.loanIRType, k.type);
        c.Cell(c.table.loanIREffective, std::to_string(k.effective));
        Prepare(c);
        EXPECT_DOUBLE_EQ(c.table.cIR_MDI->GetValue(0), k.yearlyRate / 12) << k.name;
    }
}

TEST(AlgoNEDPreparation, AnInterestTableOfLessThanTwoEntriesEndsTheRun) {
    for (const std::vector<double>& table : {std::vector<double>{}, std::vector<double>{0.02}}) {
        Chunk c;
        SetUpLoan(c);
        c.set.aInterestTable = table;
        try {
            Prepare(c);
            FAIL() << table.size();
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "ASSUMPTION,aInterestTable,Loan: 0");
        }
    }
    // A long fix never reads the table.
    Chunk c;
    SetUpLoan(c);
    c.set.aInterestTable = {};
    c.Cell(c.table.loanInterestResetDate, "2030-01-01");
    EXPECT_NO_THROW(Prepare(c));
}

TEST(AlgoNEDPreparation, InstalmentOfTheFixtureLoan) {
    Chunk c;
    SetUpLoan(c);
    Prepare(c);
    const DataContainerNED& t = c.table;
    // 3.5 % of the table over the fixed 3 %: r = 0.035 / 12 on 200000 over
    // 360 months.
    EXPECT_DOUBLE_EQ(t.cIR_MDI->GetValue(0), 0.035 / 12);  // 0.0029166666666667
    EXPECT_DOUBLE_EQ(t.cWAIR->GetValue(0), 0.035 / 12);
    EXPECT_NEAR(t.cMDI->GetValue(0), 898.08937561765, 1e-10);
    EXPECT_EQ(t.cOTM->GetValue(0), 360);
    EXPECT_EQ(t.cRTM->GetValue(0), 300);
    EXPECT_EQ(t.cLoanRTMYear->GetValue(0), 25);
    // 1826 days of seasoning.
    EXPECT_DOUBLE_EQ(t.cSeasoning->GetValue(0), 1826 / 30.4375);

    // A rate of 0 spreads the balance evenly.
    Chunk flat;
    SetUpLoan(flat);
    flat.set.aInterestTable = {0, 0, 0};
    flat.Cell(flat.table.loanIREffective, "0");
    Prepare(flat);
    EXPECT_DOUBLE_EQ(flat.table.cMDI->GetValue(0), 200000.0 / 360);
}

TEST(AlgoNEDPreparation, ABorrowerIsGuaranteedOnlyWhenEveryLoanCarriesTheGuarantee) {
    Chunk c(2);
    SetUpLoan(c, 0);
    SetUpLoan(c, 1);
    c.Cell(c.table.loanNHGguarantee, "N", 1);
    c.Cell(c.table.loanConstructionDeposit, "5000", 0);
    c.Cell(c.table.loanConstructionDeposit, "2500", 1);
    c.Cell(c.table.loanArrsMonths, "2", 0);
    c.Cell(c.table.loanArrsMonths, "3", 1);
    c.Cell(c.table.loanMortgageType, "Interest Only", 1);
    Prepare(c, 2);
    for (int row : {0, 1}) {
        EXPECT_FALSE(c.table.cIsNHGTotal->GetBool(row));
        EXPECT_FALSE(c.table.cIsNHGTotalWARR->GetBool(row));
        EXPECT_EQ(c.table.cTotalConstructionDepositBorr->GetValue(row), 7500);
        // The sum of the arrears months, not their maximum.
        EXPECT_EQ(c.table.cMaxArrsMonthsBorr->GetValue(row), 5);
        EXPECT_EQ(c.table.cIOloanBalCurrBorr->GetValue(row), 170000);
        // No capital accumulation without the guarantee.
        EXPECT_EQ(c.table.cNHGCapitalAccumulation[1]->GetValue(row), 0.0);
    }

    Chunk both(2);
    SetUpLoan(both, 0);
    SetUpLoan(both, 1);
    Prepare(both, 2);
    EXPECT_TRUE(both.table.cIsNHGTotal->GetBool(0));
    EXPECT_TRUE(both.table.cIsNHGTotalWARR->GetBool(1));

    // Without the flag for the recovery, a guaranteed borrower is not
    // guaranteed for it.
    Chunk off(2);
    SetUpLoan(off, 0);
    SetUpLoan(off, 1);
    off.set.aNHGAppliedOnCredit_WARR = false;
    Prepare(off, 2);
    EXPECT_TRUE(off.table.cIsNHGTotal->GetBool(0));
    EXPECT_FALSE(off.table.cIsNHGTotalWARR->GetBool(0));
    EXPECT_FALSE(off.table.cNHGCapAccum_isNHGMarker->GetBool(0));
}

TEST(AlgoNEDPreparation, LinearCapitalAccumulationStopsAfterTheRemainingYears) {
    // B 120000, 120 remaining months: N 10, 12000 a year.
    const auto setUp = [](Chunk& c, const char* guarantee, bool forNonNhg) {
        SetUpLoan(c);
        c.Cell(c.table.loanMortgageType, "Linear");
        c.Cell(c.table.loanBalCurr, "120000");
        c.Cell(c.table.loanMaturityDate, "2030-01-01");
        c.Cell(c.table.loanNHGguarantee, guarantee);
        c.set.aNHGApplyCapBuiltUpForNonNHG = forNonNhg;
        Prepare(c);
    };
    Chunk c;
    setUp(c, "Y", false);
    const DataContainerNED& t = c.table;
    ASSERT_EQ(t.cLoanRTMYear->GetValue(0), 10);
    EXPECT_TRUE(t.cNHGCapAccum_isApplied->GetBool(0));
    EXPECT_TRUE(t.cNHGCapAccum_isNHGMarker->GetBool(0));
    EXPECT_EQ(t.cNHGCapitalAccumulation[0]->GetValue(0), 0.0);
    for (int k = 1; k <= 30; ++k) {
        const auto y = static_cast<std::size_t>(k);
        const double expected = k <= 10 ? 12000.0 * k : 0.0;
        EXPECT_DOUBLE_EQ(t.cNHGCapitalAccumulation[y]->GetValue(0), expected) << k;
        EXPECT_DOUBLE_EQ(t.cNHGCapitalAccumulationTotal[y]->GetValue(0), expected) << k;
    }
    // Outstanding by year while years remain, nothing afterwards.
    for (int k = 0; k <= 30; ++k) {
        const auto y = static_cast<std::size_t>(k);
        const double expected = k <= 10 ? 120000.0 - 12000.0 * k : 0.0;
        EXPECT_DOUBLE_EQ(t.cNHGOutstandingBalance[y]->GetValue(0), expected) << k;
        EXPECT_DOUBLE_EQ(t.cNHGOutstandingBalanceTotal[y]->GetValue(0), expected) << k;
    }

    Chunk without;
    setUp(without, "N", false);
    EXPECT_FALSE(without.table.cNHGCapAccum_isApplied->GetBool(0));
    for (int k = 0; k <= 30; ++k)
        EXPECT_EQ(without.table.cNHGCapitalAccumulation[static_cast<std::size_t>(k)]->GetValue(0), 0.0);
    // The outstanding balance is kept for every loan.
    EXPECT_EQ(without.table.cNHGOutstandingBalance[3]->GetValue(0), 120000);

    Chunk forAll;
    setUp(forAll, "N", true);
    EXPECT_TRUE(forAll.table.cNHGCapAccum_isApplied->GetBool(0));
    EXPECT_TRUE(forAll.table.cNHGCapAccum_isNHGMarker->GetBool(0));
    EXPECT_EQ(forAll.table.cNHGCapitalAccumulation[4]->GetValue(0), 48000);
}

TEST(AlgoNEDPreparation, AnnuityCapitalAccumulationRepaysTheBalanceOverTheRemainingYears) {
    // 170000 over N = 25 yearly periods at R = 12 * 0.035 / 12: the payment
    // 170000 * 0.035 / (1 - 1.035^-25) = 10314.5860198775 repays 10314.586 -
    // 5950 = 4364.586 in year 1, then 4517.35 and 4675.45 more.
    Chunk c(2);
    SetUpLoan(c, 0);
    SetUpLoan(c, 1);
    Prepare(c, 2);
    const DataContainerNED& t = c.table;
    const double expected[] = {0, 4364.5860198775, 8881.9325504506, 13557.386209594};
    for (int k = 1; k <= 3; ++k) {
        const auto y = static_cast<std::size_t>(k);
        EXPECT_NEAR(t.cNHGCapitalAccumulation[y]->GetValue(0), expected[k], 1e-9) << k;
        // Both loans add into the borrower total on the last row only.
        EXPECT_NEAR(t.cNHGCapitalAccumulationTotal[y]->GetValue(1), 2 * expected[k], 2e-9) << k;
        EXPECT_EQ(t.cNHGCapitalAccumulationTotal[y]->GetValue(0), 0.0);
    }
    EXPECT_NEAR(t.cNHGCapitalAccumulation[25]->GetValue(0), 170000, 1e-8);
    EXPECT_EQ(t.cNHGCapitalAccumulation[26]->GetValue(0), 0.0);
    EXPECT_NEAR(t.cNHGOutstandingBalanceTotal[1]->GetValue(1), 2 * (170000 - expected[1]), 2e-9);
    EXPECT_EQ(t.cNHGOutstandingBalanceTotal[26]->GetValue(1), 0.0);
}

TEST(AlgoNEDPreparation, TheTwoListsOfAmortisingTypesDifferOnPurpose) {
    struct Case {
        const char* type;
        const char* profile;
        bool accumulates;
    } cases[] = {
        {"Annuity", "Rep", true},      {"Savings", "Rep", true},          {"Banks Savings", "Rep", true},
        {"Linear", "Rep", true},       {"Bank Savings", "Int", true},     {"Interest Only", "Int", false},
        {"Life", "Int", false},        {"annuity", "Int", false},
    };
    for (const Case& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell(c.table.loanMortgageType, k.type);
        Prepare(c);
        EXPECT_EQ(c.table.cAmortProfile->GetTextRef(0), k.profile) << k.type;
        EXPECT_EQ(c.table.cNHGCapAccum_isApplied->GetBool(0), k.accumulates) << k.type;
        EXPECT_EQ(c.table.cNHGCapitalAccumulation[1]->GetValue(0) > 0, k.accumulates) << k.type;
    }
}

TEST(AlgoNEDPreparation, ARegionOutsideTheJumboRegionsEndsWithItsName) {
    Chunk c;
    SetUpLoan(c);
    c.Cell(c.table.propRegion2, "3");
    try {
        Prepare(c);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aRegionsToJRegions,Loan: 0");
    }
}

TEST(AlgoNEDPreparation, AColumnTheConfigurationDoesNotDefineEndsWithItsName) {
    AssumptionsNED dutch;
    AlgoStateNED state;
    DataContainerNED table(&dutch, 1);
    table.CreateCalculatedFields(0);
    AlgoNED algo(&dutch, &state);
    algo.SetDataContainer(&table);
    try {
        algo.CalcLoanPreCountry(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,loanDateOrig,Loan: 0");
    }
}

}  // namespace
