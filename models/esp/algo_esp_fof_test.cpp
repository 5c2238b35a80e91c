#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "engine/algo_step_checks.h"
#include "engine/table_read_detail.h"
#include "models/common/good_performance.h"
#include "models/esp/testing/esp_test_support.h"

namespace {

using esptest::Chunk;

// Scenario 1; every Spanish hit vector holds one distinct value, so that a
// product shows which hits it took.
void SetUpHits(Chunk& c) {
    AssumptionsESP& a = c.set;
    a.aScenario = 1;
    a.aDateRun = Date("2020-01-01");
    a.aGeoConcentrationHit = {1.0, 1.2, 1.0};
    a.aSustitutionHit = {0, 1.1};
    a.aNegotiableMaturityHit = {0, 1.05};
    a.aNonResidentHit = {0, 1.25};
    a.aForeignBorrowerHit = {0, 1.15};
    a.aBorrowerFromMultiFamilyHit = {0, 1.35};
    a.aAggressiveLendingHit = {0, 1.0, 1.45};
    a.aRestructuringLoanHit = {1.0, 1.0, 1.5, 1.7};
    a.aOther1Hit = {0, 1.01};
    a.aOther2Hit = {0, 1.02};
    a.aOther3Hit = {0, 1.03};
    a.aOther4Hit = {0, 1.04};
    a.aOther5Hit = {0, 1.05};
    a.aMortgageTenorHit = 1.15;
    a.aVPONonInfoSubsidy = 1.3;
    a.aGracePeriodLoanHit = 1.4;
    a.aJokerPayOptionHit = 1.6;
    c.Spectrum("lstRestructuredLoanThresholds", {{0, 1}, {12, 2}, {36, 3}});
    c.Spectrum("lstCurrentArrearsClass", {{0, 1}, {1, 2}, {3, 3}, {6, 4}});
    // Default frequency by arrears class (rows) and scenario (columns).
    a.aDefaultTableArrears = {{0, 0}, {0, 0.02}, {0, 0.25}, {0, 0.5}, {0, 0.9}};
}

// A loan with none of the Spanish hit conditions.
void PlainLoan(Chunk& c, int row) {
    c.Cell("loanDateOrig", "2015-01-01", row);
    c.Cell("loanMaturityDate", "2045-01-01", row);
    c.Cell("propFlagVPO", "N", row);
    c.Cell("loanNegotiableMaturity", "N", row);
    c.Cell("loanFlagRestructured", "N", row);
    for (const char* flag : {"loanOther1", "loanOther2", "loanOther3", "loanOther4", "loanOther5"})
        c.Cell(flag, "N", row);
    c.table.cRegionIndex->SetInt(row, 2);
}

// An OLTV band read past the default table names the loan's tape cells
// its ratio is taken from, filled or not: the original balance 150000 (not
// restructured, no more drawable) with the prior charge 10000 and no
// subsidy (not protected housing) over the original value 200000 give 0.8;
// a band of 2 is past the table's last slot, 1. The flags given "N" are
// told as the 0 they hold.
TEST(AlgoESPFoF, AnOLTVBandPastTheDefaultTableNamesTheTapeCellsOfItsRatio) {
    Chunk c;
    SetUpHits(c);
    PlainLoan(c, 0);
    c.set.aDefaultTable = {{0, 0}, {0, 0.1}};
    c.set.aDefaultScen = {0, 1.0};
    c.Cell("loanBalOrig", "150000");
    c.Cell("loanPriorChargeAmtOrig", "10000");
    c.Cell("propValueOrig", "200000");
    c.table.cOLTVBand->SetNumber(0, 2);
    c.table.cDTIClass->SetNumber(0, 1);
    try {
        c.algo.CalcBaseFoF(0);
        ADD_FAILURE() << "the band past the table is read";
    } catch (const TableReadFailure& failure) {
        EXPECT_EQ(table_read_detail::Text(failure, c.table, c.set),
                  ": IDX1 2 of aDefaultTable is past its last slot, 1; the loan's IDX1 is its OLTV band "
                  "(lstOLTVClass): loanFlagRestructured 0, loanMaxDrawableAmt empty, loanBalRestruct empty, "
                  "loanBalOrig 150000, loanPriorChargeAmtOrig 10000, propFlagVPO 0, propUpFrontSubsidy empty, "
                  "updatedPropValRestruct empty, propValueOrig 200000");
    }
}

// A seasoning band read past the good-performance table names the
// origination date the months since origination are counted from: 60
// months give band 2 (bands from 0 and 36), past the table's last slot, 1.
// The date cell is told as the day number it holds (2015-01-01: 2451545 for
// 2000-01-01, + 15 * 365 + 4 leap days = 2457024).
TEST(AlgoESPFoF, ASeasoningBandPastTheGoodPerformanceTableNamesTheOriginationDate) {
    Chunk c;
    SetUpHits(c);
    PlainLoan(c, 0);
    c.Spectrum("lstSeasoningGoodPerf", {{0, 1}, {36, 2}});
    c.set.aGoodPerformanceAdj = {0, 1.0};
    c.table.cRptSeasoning->SetNumber(0, 60);
    try {
        SetGoodPerformanceAdj(c.table, c.set, 0);
        ADD_FAILURE() << "the band past the table is read";
    } catch (const TableReadFailure& failure) {
        EXPECT_EQ(table_read_detail::Text(failure, c.table, c.set),
                  ": IDX1 2 of aGoodPerformanceAdj is past its last slot, 1; the loan's IDX1 is its band of months "
                  "since origination (lstSeasoningGoodPerf): loanDateOrig 2457024");
    }
}

TEST(AlgoESPFoF, TheSpanishProductMultipliesFourteenFactorsInOrder) {
    Chunk c(4);
    SetUpHits(c);
    for (int row = 0; row < 4; ++row) PlainLoan(c, row);
    // Row 0: no condition holds; the substitution hit always applies.
    // Row 1: every condition: region 1, a term above 360 months, protected
    // housing without subsidy information, a maturity not known to be fixed,
    // every "other" flag; the entry value 2 of the base product.
    c.table.cRegionIndex->SetInt(1, 1);
    c.Cell("loanMaturityDate", "2045-02-01", 1);  // 10989 days: 361 months
    c.Cell("propFlagVPO", "Y", 1);
    c.Cell("loanNegotiableMaturity", "", 1);
    for (const char* flag : {"loanOther1", "loanOther2", "loanOther3", "loanOther4", "loanOther5"})
        c.Cell(flag, "Y", 1);
    c.table.cNonResidentHit->SetNumber(1, 1.25);
    c.table.cFoFHitTotal->SetNumber(1, 2.0);
    // Row 2: exactly 360 months (10958 days) take no tenor hit; a subsidy
    // given takes no VPO hit; a negotiable maturity does.
    c.Cell("propFlagVPO", "Y", 2);
    c.Cell("propUpFrontSubsidy", "0", 2);
    c.Cell("loanNegotiableMaturity", "Y", 2);
    // Row 3: without the dates the term of the tape stands.
    c.Cell("loanMaturityDate", "", 3);
    c.table.cOTM->SetNumber(3, 420);

    for (int row = 0; row < 4; ++row) c.algo.CalcCountryFoFHits(row);

    EXPECT_DOUBLE_EQ(c.Get("cFoFHitTotal", 0), 1.1);
    const double all = ((((((((((((1.2 * 2.0) * 1.01) * 1.02) * 1.03) * 1.04) * 1.05) * 1.0) * 1.1) * 1.3) * 1.25) *
                         1.05) * 1.15) * 1.0;
    EXPECT_EQ(c.Get("cFoFHitTotal", 1), all);
    EXPECT_EQ(c.Get("cOTM", 1), 361.0);
    EXPECT_EQ(c.Get("cMortgageTenorHit", 1), 1.15);
    EXPECT_EQ(c.Get("cVPONonInfoSubsidy", 1), 1.3);
    EXPECT_EQ(c.Get("cOther5Hit", 1), 1.05);
    EXPECT_EQ(c.Get("cOTM", 2), 360.0);
    EXPECT_EQ(c.Get("cMortgageTenorHit", 2), 1.0);
    EXPECT_EQ(c.Get("cVPONonInfoSubsidy", 2), 1.0);
    EXPECT_DOUBLE_EQ(c.Get("cFoFHitTotal", 2), 1.1 * 1.05);
    EXPECT_EQ(c.Get("cOTM", 3), 420.0);
    EXPECT_DOUBLE_EQ(c.Get("cFoFHitTotal", 3), 1.1 * 1.15);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(c.Get("cSustitutionHit", row), 1.1);
        EXPECT_EQ(c.Get("cIRResetFreqHit", row), 1.0);
        EXPECT_EQ(c.Get("cRestructuredLoanClass", row), 0.0);
    }
}

TEST(AlgoESPFoF, TheRestructuredClassCountsMonthsOf30Point3475Days) {
    // 365 days: 12.03 months of 30.3475 days (class 2), where months of
    // 30.4375 days would give 11.99 (class 1).
    const struct {
        const char *restructured, *restructDate, *lastArrears;
        int loanClass;
        double hit;
    } cases[] = {
        {"Y", "2019-01-01", "", 2, 1.5},
        {"Y", "2019-01-02", "", 1, 1.0},            // 364 days: 11.99 months
        {"Y", "2015-01-01", "2019-01-02", 1, 1.0},  // the later date counts
        {"Y", "", "2016-01-01", 3, 1.7},
        {"N", "2016-01-01", "", 3, 1.0},            // not flagged: no hit
        {"Y", "", "", 0, 1.0},                       // no dates: no class
    };
    Chunk c(6);
    SetUpHits(c);
    for (int row = 0; row < 6; ++row) {
        PlainLoan(c, row);
        c.Cell("loanFlagRestructured", cases[row].restructured, row);
        c.Cell("restructDate", cases[row].restructDate, row);
        c.Cell("lastDateArrearsAfterRestructuring", cases[row].lastArrears, row);
        c.algo.CalcCountryFoFHits(row);
        EXPECT_EQ(c.Get("cRestructuredLoanClass", row), cases[row].loanClass) << row;
        EXPECT_EQ(c.Get("cRestructuredLoanHit", row), cases[row].hit) << row;
    }
    // A class beyond the hit table names it.
    c.set.aRestructuringLoanHit.resize(3);
    try {
        c.algo.CalcCountryFoFHits(3);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aRestructuringLoanHit,Loan: 3");
    }
}

TEST(AlgoESPFoF, ARecentlyRestructuredLoanTakesAtLeastTheAssumedArrearsFrequency) {
    const struct {
        const char *restructured, *restructDate, *arrears;
        double assumedMonths, base, hits, expected;
    } cases[] = {
        // Class 1, restructured before the run date: the 4 months' class (3) gives 0.5.
        {"Y", "2019-06-01", "0", 4, 0.02, 1.5, 0.5},
        // The frequency is higher already.
        {"Y", "2019-06-01", "0", 4, 0.5, 1.5, 0.75},
        // A high arrears band: at most 1.
        {"Y", "2019-06-01", "0", 7, 0.02, 1.5, 0.9},
        {"Y", "2019-06-01", "0", 7, 0.8, 1.5, 1.0},
        // Restructured after the run date: no floor.
        {"Y", "2020-03-01", "0", 4, 0.02, 1.5, 0.03},
        // Not flagged, or class 2: no floor.
        {"N", "2019-06-01", "0", 4, 0.02, 1.5, 0.03},
        {"Y", "2018-06-01", "0", 4, 0.02, 1.5, 0.03},
        // In arrears: the arrears table, at least the frequency.
        {"N", "", "2", 4, 0.02, 1.5, 0.25},
        {"N", "", "2", 4, 0.2, 1.5, 0.3},
    };
    const int n = static_cast<int>(std::size(cases));
    Chunk c(n);
    SetUpHits(c);
    for (int row = 0; row < n; ++row) {
        const auto& k = cases[row];
        c.set.aAssumedRestructuringMonthArrear = k.assumedMonths;
        PlainLoan(c, row);
        c.Cell("loanFlagRestructured", k.restructured, row);
        c.Cell("restructDate", k.restructDate, row);
        c.Cell("loanArrsMonths", k.arrears, row);
        c.algo.CalcCountryFoFHits(row);
        c.table.cBaseFoF->SetNumber(row, k.base);
        c.table.cFoFHitTotal->SetNumber(row, k.hits);
        c.table.cFoFAdjperLoan->SetNumber(row, 0.123);  // the default step's figure is replaced
        c.algo.AdjustFoFAdjperLoan(row);
        EXPECT_DOUBLE_EQ(c.Get("cFoFAdjperLoan", row), k.expected) << row;
    }
}

TEST(AlgoESPFoF, AShortArrearsTableFailsWithTheVectorsOwnText) {
    // The restructured class-1 path reads the row of the assumed arrears
    // band (4); the table ends at 3.
    Chunk c(2);
    SetUpHits(c);
    c.set.aAssumedRestructuringMonthArrear = 7;
    c.set.aDefaultTableArrears.resize(4);
    for (int row = 0; row < 2; ++row) {
        PlainLoan(c, row);
        c.Cell("loanFlagRestructured", "Y", row);
        c.Cell("restructDate", "2019-06-01", row);
        c.algo.CalcCountryFoFHits(row);
    }
    try {
        c.algo.AdjustFoFAdjperLoan(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript,assumption aDefaultTableArrears,Loan: 0");
    }
    // And the arrears path of a scenario the table lacks.
    c.set.aScenario = 2;
    c.Cell("loanFlagRestructured", "N", 1);
    c.Cell("loanArrsMonths", "2", 1);
    try {
        c.algo.AdjustFoFAdjperLoan(1);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript,assumption aDefaultTableArrears,Loan: 1");
    }
}

TEST(AlgoESPFoF, BorrowerAndLoanHits) {
    const struct {
        const char *grace, *holidayMonths, *uwSource, *families, *nationality, *resident;
        double grace_, joker, aggressive, multiFamily, foreign, nonResident;
    } cases[] = {
        {"N", "0", "1", "2", "ESP", "Y", 1, 1, 1.0, 1, 1, 1},
        {"Y", "1", "2", "3", "FRA", "N", 1.4, 1.6, 1.45, 1.35, 1.15, 1.25},
        {"", "", "1", "", "esp", "", 1, 1, 1.0, 1, 1.15, 1.25},  // nationality "esp" is not "ESP"
    };
    Chunk c(3);
    SetUpHits(c);
    for (int row = 0; row < 3; ++row) {
        const auto& k = cases[row];
        c.Cell("loanFlagPrincGracePeriod", k.grace, row);
        c.Cell("loanPayHolidayMths", k.holidayMonths, row);
        c.Cell("loanUWSource", k.uwSource, row);
        c.Cell("borrNumberOfFamilyUnit", k.families, row);
        c.Cell("borrNationality", k.nationality, row);
        c.Cell("borrFlagResident", k.resident, row);
        c.algo.CalcGracePeriodLoanHit(row);
        c.algo.CalcAggressiveLendingHit(row);
        c.algo.CalcBorrowerFromMultiFamilyHit(row);
        c.algo.CalcForeignBorrowerHit(row);
        EXPECT_EQ(c.Get("cGracePeriodLoanHit", row), k.grace_) << row;
        EXPECT_EQ(c.Get("cJokerPayOptionHit", row), k.joker) << row;
        EXPECT_EQ(c.Get("cAggressiveLendingHit", row), k.aggressive) << row;
        EXPECT_EQ(c.Get("cBorrowerFromMultiFamilyHit", row), k.multiFamily) << row;
        EXPECT_EQ(c.Get("cForeignBorrowerHit", row), k.foreign) << row;
        EXPECT_EQ(c.Get("cNonResidentHit", row), k.nonResident) << row;
    }
    // An underwriting source beyond the Spanish table.
    c.Cell("loanUWSource", "3", 0);
    EXPECT_THROW(c.algo.CalcAggressiveLendingHit(0), std::out_of_range);
}

TEST(AlgoESPFoF, GoodPerformanceNeedsACleanRecordAndAnEffectiveRate) {
    const struct {
        const char *worst, *type, *flexible, *teaser, *teaserDate;
        double expected;
    } cases[] = {
        {"0", "REPAYMENT", "N", "N", "", 0.9},
        {"", "REPAYMENT", "N", "N", "", 1.0},        // no record
        {"100", "REPAYMENT", "N", "N", "", 1.0},     // arrears
        {"0", "IO", "N", "N", "", 1.0},              // interest only
        {"0", "REPAYMENT", "Y", "N", "", 1.0},       // flexible
        {"0", "REPAYMENT", "N", "Y", "2019-12-31", 0.9},  // teaser rate in effect
        {"0", "REPAYMENT", "N", "Y", "2020-01-01", 1.0},  // not yet after it
    };
    const int n = static_cast<int>(std::size(cases));
    Chunk c(n);
    SetUpHits(c);
    c.set.aGoodPerformanceAdjUse = true;
    c.set.aGoodPerformanceAdj = {0, 1.0, 0.9};
    c.Spectrum("lstSeasoningGoodPerf", {{0, 1}, {36, 2}});
    for (int row = 0; row < n; ++row) {
        const auto& k = cases[row];
        c.Cell("loanWorstArrearsLast5yAmt", k.worst, row);
        c.Cell("loanMortgageType", k.type, row);
        c.Cell("loanIsFlexible", k.flexible, row);
        c.Cell("loanFlagTeaserRate", k.teaser, row);
        c.Cell("loanTeaserRateEffective", k.teaserDate, row);
        c.table.cRptSeasoning->SetNumber(row, 60);
        c.algo.CalcGoodPerformanceAdj(row);
        EXPECT_EQ(c.Get("cGoodPerformanceAdj", row), k.expected) << row;
    }
    c.set.aGoodPerformanceAdjUse = false;
    c.table.cGoodPerformanceAdj->SetNumber(0, 1.0);
    c.algo.CalcGoodPerformanceAdj(0);
    EXPECT_EQ(c.Get("cGoodPerformanceAdj", 0), 1.0);
}

}  // namespace
