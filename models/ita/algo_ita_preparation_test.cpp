/*
 * Runs the loan-level preparation steps of AlgoITA on small hand-made tables and compares the
 * columns they write with worked figures. Cell puts tape values in as text, c.set holds the
 * assumptions, and the step under test is called for one row, with its results read back from
 * c.table. Where a step reads a column that an earlier step would fill, the test sets that column
 * directly instead of running the chain. Reads outside an assumption table are checked by the
 * exact text of the exception, which names the table and the loan.
 */
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/matrix.h"
#include "models/ita/testing/ita_test_support.h"

namespace {

using itatest::Chunk;

// Run 2020-01-01; jumbo regions of tape regions 1 to 3: 1, 2.5 and 3; the
// loan in region 0 unless a test gives one.
void SetUpLoan(Chunk& c) {
    AssumptionsITA& a = c.set;
    a.aDateRun = Date("2020-01-01");
    // The region code is the index, so slot 0 stands before region 1 and code 4 is the first one
    // beyond the table. The fraction in slot 2 makes the rounding of the jumbo region visible.
    a.aRegionsToJRegions = {0, 1, 2.5, 3};
    DataContainerITA& t = c.table;
    c.Cell(t.loanBalOrig, "150000");
    c.Cell(t.loanBalCurr, "140000");
    c.Cell(t.propValueOrig, "200000");
    c.Cell(t.propValueLatest, "210000");
    c.Cell(t.loanDateOrig, "2015-01-01");
    c.Cell(t.propValueDateOrig, "2014-11-01");
    c.Cell(t.loanIRSwitchDate, "2021-01-01");
}

// Catches only std::out_of_range, the type the table reads are expected to throw; another
// exception leaves the helper and fails the test. A step that returns normally gives a text that
// can match no expected message.
std::string PreparationFailureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no failure";
}

TEST(AlgoITAPreparation, TheReferenceRateIsFloored) {
    // A floor above the rate replaces it, a floor below leaves it alone, and a floor of 0 lifts a
    // negative rate to 0.
    const struct {
        double euribor, floor, expected;
    } cases[] = {{0.02, 0.03, 0.03}, {0.02, 0.01, 0.02}, {-0.005, 0.0, 0.0}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.set.aEURIBOR = k.euribor;
        c.set.aEURIBORFLOOR = k.floor;
        c.algo.CalcLoanPreCountry(0);
        EXPECT_EQ(c.table.cEURIBOR->GetValue(0), k.expected) << k.euribor << " " << k.floor;
    }
}

TEST(AlgoITAPreparation, RegionsOfThePropertyAndTheBorrower) {
    // The index region is the tape code unconverted, so a missing one reads as 0. The jumbo and
    // macro regions go through aRegionsToJRegions, or take the default region 4 without a table
    // read.
    const struct {
        const char* propRegion;
        const char* borrRegion;
        int regionIndex, regionJumbo;
        double macroRegion;
    } cases[] = {
        {"1", "1", 1, 1, 1},
        {"2", "3", 2, 3, 3},  // 2.5 rounds half away from zero
        {"", "", 0, 4, 4},     // missing: the default region
        {"3", "4", 3, 3, 4},   // a borrower's region beyond the table: the default
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell(c.table.propRegion2, k.propRegion);
        c.Cell(c.table.borrRegion2, k.borrRegion);
        c.algo.CalcLoanPreCountry(0);
        EXPECT_EQ(c.table.cRegionMVD->GetInt(0), k.regionIndex) << k.propRegion;
        EXPECT_EQ(c.table.cRegionIndex->GetInt(0), k.regionIndex) << k.propRegion;
        EXPECT_EQ(c.table.cRegionJumbo->GetInt(0), k.regionJumbo) << k.propRegion;
        EXPECT_EQ(c.table.cRptRegionMacroBorr->GetValue(0), k.macroRegion) << k.borrRegion;
    }
}

// Only the borrower's region falls back to the default when it is beyond the table. A property
// region of 4 is present, so slot 4 of the four slots 0 to 3 is read and the read throws.
TEST(AlgoITAPreparation, APropertyRegionBeyondTheJumboRegionTableEndsTheRunWithTheLoan) {
    Chunk c;
    SetUpLoan(c);
    c.Cell(c.table.propRegion2, "4");
    EXPECT_EQ(PreparationFailureOf([&] { c.algo.CalcLoanPreCountry(0); }), "ASSUMPTION,aRegionsToJRegions,Loan: 0");
}

TEST(AlgoITAPreparation, MissingOrZeroBalancesTakeTheTapeBalancesAndANegativeInsuranceCostIsZero) {
    Chunk c;
    SetUpLoan(c);
    // The zero takes the "not above 0" branch, while loanBalCurrAdj is left out of the tape to
    // take the null branch.
    c.Cell(c.table.loanBalOrigAdj, "0");
    c.Cell(c.table.propInsuranceCost, "-50");
    c.Cell(c.table.loanIREffective, "0.025");
    c.algo.CalcLoanPreCountry(0);
    EXPECT_EQ(c.table.loanBalOrigAdj->GetNumber(0), 150000);
    EXPECT_EQ(c.table.loanBalCurrAdj->GetNumber(0), 140000);
    EXPECT_FALSE(c.table.loanBalCurrAdj->IsNull(0));
    EXPECT_EQ(c.table.propInsuranceCost->GetNumber(0), 0.0);
    EXPECT_EQ(c.table.cEffectiveLoanIR->GetValue(0), 0.025);
}

TEST(AlgoITAPreparation, MonthsToTheRateSwitchAndFromValuationToOrigination) {
    Chunk c;
    SetUpLoan(c);
    c.algo.CalcLoanPreCountry(0);
    // 366 days to 2021-01-01; the valuation was 61 days before origination.
    EXPECT_DOUBLE_EQ(c.table.cRptOptionSwitch->GetValue(0), 366 / 30.4375);
    // The difference is valuation minus origination, so a valuation made first gives a negative
    // figure, here about -2.004 months. The days are divided by a fixed month length and not
    // rounded to whole months.
    EXPECT_DOUBLE_EQ(c.table.cRptPropMthValuationAndOrig->GetValue(0), -61 / 30.4375);
    EXPECT_EQ(c.table.cEffectiveLoanIR->GetValue(0), 0.0);  // no effective rate on the tape
}

// The tape's latest value is the report's in every scenario, while every
// step reads the original value from the preparation on: step 5 of the
// value after the decline works on 200000 in both scenarios.
TEST(AlgoITAPreparation, TheReportKeepsTheTapesLatestValueInEveryScenarioOfAChunk) {
    Chunk c;
    SetUpLoan(c);
    DataContainerITA& t = c.table;
    for (int scenario = 1; scenario <= 2; ++scenario) {
        // The reset does not bring back the tape's latest value: the second pass starts with
        // propValueLatest already overwritten by 200000, so the 210000 of the report has to come
        // from TapePropValueLatest.
        if (scenario > 1) t.ResetCalculatedFields();
        c.algo.CalcLoanPreCountry(0);
        EXPECT_EQ(t.cRptPropValueLatest->GetValue(0), 210000) << scenario;
        EXPECT_EQ(t.propValueLatest->GetNumber(0), 200000) << scenario;
        t.cMVDAdj->SetNumber(0, 0.25);
        // Differs from the original value on purpose: had the step started from the indexed value,
        // the result would be 220000 x 0.75 = 165000.
        t.cIndexedPropValue->SetNumber(0, 220000);
        c.algo.CalcPropValuePostMVDAdj(0);
        // 200000 x (1 - 0.25) x 1 x 1
        EXPECT_EQ(t.cPropValueLatestPostMVDAdj->GetValue(0), 150000) << scenario;
    }
}

TEST(AlgoITAPreparation, TheYearlyIndexReadsTheValuationYearAndTheLastYear) {
    // The column is the valuation year less 2000 plus 1, held between 1 and 21. So 1995 counts as
    // 2000 and gives 1, 2005 gives 6, and 2030 would give 31 but stops at 21.
    const struct {
        const char* valued;
        double indexOrig;
    } cases[] = {{"1995-06-30", 1}, {"2000-12-31", 1}, {"2005-01-01", 6}, {"2020-06-30", 21}, {"2030-01-01", 21}};
    for (const auto& k : cases) {
        Chunk c;
        // Only the years of the two dates count, so a start in March still makes 2000 column 1.
        c.set.aIndexStartDate = Date("2000-03-31");
        c.set.aIndexEndDate = Date("2020-12-31");
        // Region 1 holds its column number.
        c.set.aIndexTable = MakeMatrix2D(2, 22);
        for (int col = 1; col <= 21; ++col) c.set.aIndexTable[1][col] = col;
        c.table.cRegionIndex->SetInt(0, 1);
        c.Cell(c.table.propValueDateOrig, k.valued);
        c.algo.CalcPropIndex(0);
        EXPECT_EQ(c.table.cIndexOrig->GetValue(0), k.indexOrig) << k.valued;
        EXPECT_EQ(c.table.cIndexClose->GetValue(0), 21) << k.valued;
    }
}

TEST(AlgoITAPreparation, AnIndexRegionOrYearOutsideTheTableEndsTheRunWithTheLoan) {
    Chunk c(3);
    c.set.aIndexStartDate = Date("2016-01-01");
    c.set.aIndexEndDate = Date("2019-12-31");
    c.set.aIndexTable = MakeMatrix2D(2, 5);
    // The table has rows 0 and 1 only, so index region 2 has no row.
    c.table.cRegionIndex->SetInt(2, 2);
    EXPECT_EQ(PreparationFailureOf([&] { c.algo.CalcPropIndex(2); }), "ASSUMPTION,aIndexTable,Loan: 2");
    // Region 2 now has a row, but 2016 to 2019 needs columns 1 to 4 and this table ends at column
    // 3, so the read of the closing year fails.
    c.set.aIndexTable = MakeMatrix2D(3, 4);  // years 2016 to 2018 only
    EXPECT_EQ(PreparationFailureOf([&] { c.algo.CalcPropIndex(2); }), "ASSUMPTION,aIndexTable,Loan: 2");
}

TEST(AlgoITAPreparation, OnlyHomesFollowTheIndex) {
    // The two values are indexed apart, each by its own factor: 210000 from the latest value and
    // 209000 from the appraised one. The office keeps both values although the factors are set for
    // it too.
    const struct {
        const char* type;
        double indexed, forJH;
    } cases[] = {{"Residential", 200000 * 1.05, 190000 * 1.1}, {"Office", 200000, 190000}};
    for (const auto& k : cases) {
        Chunk c;
        c.Cell(c.table.propPropertyType, k.type);
        c.Cell(c.table.propValueLatest, "200000");
        c.Cell(c.table.propValueOrigAPV, "190000");
        c.table.cIndexation->SetNumber(0, 1.05);
        c.table.cIndexationForJH->SetNumber(0, 1.1);
        c.algo.CalcIndexedPropValue(0);
        EXPECT_DOUBLE_EQ(c.table.cIndexedPropValue->GetValue(0), k.indexed) << k.type;
        EXPECT_DOUBLE_EQ(c.table.cIndexedPropValueForJH->GetValue(0), k.forJH) << k.type;
    }
}

TEST(AlgoITAPreparation, TheOriginalLoanToValueCountsALoanBehindAPriorChargeAsFull) {
    // (20000 + 120000 + 20000) / 200000 = 0.8. A missing rank reads as 0 and so counts as a first
    // rank; rank 2 skips the division and gives 1.
    const struct {
        const char* rank;
        double oltv;
    } cases[] = {{"", 0.8}, {"1", 0.8}, {"2", 1.0}};
    for (const auto& k : cases) {
        Chunk c;
        c.Cell(c.table.loanEconomicRank, k.rank);
        c.Cell(c.table.loanBalOrigAdj, "120000");
        c.Cell(c.table.loanAssoLoanBalOrig, "20000");
        c.Cell(c.table.loanPriorChargeAmt, "20000");
        c.Cell(c.table.propValueOrig, "200000");
        c.table.cCLTV->SetNumber(0, 0.7);
        c.algo.CalcLTV(0);
        EXPECT_DOUBLE_EQ(c.table.cOLTV->GetValue(0), k.oltv) << k.rank;
        EXPECT_EQ(c.table.cCLTV->GetValue(0), 0.7);  // only the original ratio is written
    }
}

TEST(AlgoITAPreparation, TheDTIClassIsTheBorrowersRegions) {
    Chunk c(2);
    // Slots 0 to 2 only: region 2 reads class 3, while region 3 of the second loan is one past the
    // end and throws.
    c.set.aRegCodeDTIClITA = {0, 2, 3};
    c.Cell(c.table.borrRegion2, "2", 0);
    c.Cell(c.table.borrRegion2, "3", 1);
    c.algo.CalcDTIClass(0);
    EXPECT_EQ(c.table.cDTIClass->GetValue(0), 3);
    EXPECT_EQ(PreparationFailureOf([&] { c.algo.CalcDTIClass(1); }), "ASSUMPTION,aRegCodeDTIClITA,Loan: 1");
}

}  // namespace
