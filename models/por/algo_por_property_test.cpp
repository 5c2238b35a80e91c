/*
 * The tests call the index and loan-to-value steps directly and set by hand the columns those
 * steps take as input, such as the region and the borrower's totals. A small index table with a
 * different value in each quarter makes the row a step has picked visible in its result. The first
 * two tests cover the choice of the row and the failing lookups; the last follows one loan from
 * the index through the indexation to the ratios and the OLTV band.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "models/por/testing/por_test_support.h"

namespace {

using portest::Chunk;

// Quarterly index of 2018 in region 1: 100, 104, 103, 106 (rows 1 to 4).
void SetUpIndex(Chunk& c) {
    c.set.aIndexStartDate = Date("2018-01-01");
    c.set.aIndexEndDate = Date("2018-12-31");
    c.set.aDateRun = Date("2020-01-01");
    // Row 0 and column 0 are filler, since quarters and regions both count from 1.
    c.set.aIndexTable = {{0, 0}, {0, 100}, {0, 104}, {0, 103}, {0, 106}};
    c.table.cRegionIndex->SetInt(0, 1);
}

TEST(AlgoPORProperty, QuarterRowsOfTheValuationAndTheRunDateClampedToTheIndexDates) {
    const struct {
        const char* start;
        // The valuation is clamped by day before its quarter is taken. With a start on 2018-05-10,
        // a valuation on 2018-04-01 moves up to the start day and reads row 1. An empty valuation
        // date ends up at the start in the same way and reads 100.
        const char* valued;
        const char* run;
        double orig, close;
    } cases[] = {
        // The fixture: the second quarter; the run date's row 9 is cut to the last, 4.
        {"2018-01-01", "2018-06-15", "2020-01-01", 104, 106},
        // Before the start date: the start's quarter; after the end: the end's.
        {"2018-01-01", "2017-05-01", "2018-09-30", 100, 103},
        {"2018-01-01", "2019-03-01", "2018-04-01", 106, 104},
        {"2018-01-01", "", "2018-12-31", 100, 106},
        // A start in the second quarter: its quarter is row 1, the end's row 3.
        {"2018-05-10", "2018-08-01", "2020-01-01", 104, 103},
        {"2018-05-10", "2018-04-01", "2018-06-30", 100, 100},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpIndex(c);
        c.set.aIndexStartDate = Date(k.start);
        c.set.aDateRun = Date(k.run);
        c.Cell(c.table.propValueDateLatest, k.valued);
        c.algo.CalcPropIndex(0);
        const std::string label = std::string(k.start) + " " + k.valued + " " + k.run;
        EXPECT_EQ(c.table.cIndexOrig->GetValue(0), k.orig) << label;
        EXPECT_EQ(c.table.cIndexClose->GetValue(0), k.close) << label;
    }
}

TEST(AlgoPORProperty, AnIndexCellOutsideTheTableEndsTheRunWithTheLoan) {
    const struct {
        const char* what;
        int region;
        // The run date's row is capped at the last quarter but has no lower limit: 2016-06-30
        // gives 4 * (2016 - 2018) - 1 + 2 + 1 = -6, which the lookup refuses. The table has
        // columns 0 and 1 only, so regions 2 and -1 fail as well.
        const char* run;
    } cases[] = {{"region", 2, "2020-01-01"}, {"negative region", -1, "2020-01-01"}, {"before the index", 1, "2016-06-30"}};
    for (const auto& k : cases) {
        // The failing loan sits in row 1, so that the row in the message cannot be a fixed 0.
        Chunk c(2);
        SetUpIndex(c);
        c.set.aDateRun = Date(k.run);
        c.table.cRegionIndex->SetInt(1, k.region);
        c.Cell(c.table.propValueDateLatest, "2018-06-15", 1);
        try {
            c.algo.CalcPropIndex(1);
            ADD_FAILURE() << "no error: " << k.what;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "ASSUMPTION,aIndexTable,Loan: 1") << k.what;
        }
    }
    // A table without the end date's quarter.
    Chunk c;
    SetUpIndex(c);
    // Rows 0 to 3 remain, while the end date still makes 4 the last row. The run date of 2020 is
    // cut to that row, which is no longer there.
    c.set.aIndexTable.resize(4);
    EXPECT_THROW(c.algo.CalcPropIndex(0), std::out_of_range);
}

TEST(AlgoPORProperty, LoanToValueOnTheBorrowersBalancesIndexedAndBanded) {
    Chunk c;
    SetUpIndex(c);
    c.set.aFAdvOfOLTMV = 0.05;
    // The two factors differ, so a rise weighted with the depreciation factor would give 106 / 104
    // in full instead of half the rise.
    c.set.aIndexCreditAppreciation = 0.5;
    c.set.aIndexCreditDepreciation = 1.0;
    // The OLTV comes to 0.8, the lower bound of the second band, and is expected in band 2: the
    // bound belongs to the band it opens.
    c.Spectrum("lstOLTVClass", {{0, 1}, {0.8, 2}});
    DataContainerPOR& t = c.table;
    c.Cell(t.propValueOrig, "200000");
    c.Cell(t.propValueLatest, "160000");
    // A decoy: the ratio has to use the borrower's total of 150000, and this balance would give an
    // OLTV of about 5.
    c.Cell(t.loanBalOrigAdj, "999999");
    c.Cell(t.propValueDateLatest, "2018-06-15");
    t.cTotalBalOrigBorr->SetNumber(0, 150000);
    t.cTotalBalCurrBorr->SetNumber(0, 140000);
    // The order matters: CalcPropIndex writes the two index values, CalcIndexation turns them into
    // cIndexation, and the indexed value and the indexed ratio both need that. CalcLTV is not
    // called here, yet its ratios are checked after CalcLTVBand.
    c.algo.CalcPropIndex(0);
    c.algo.CalcIndexation(0);
    c.algo.CalcIndexedPropValue(0);
    c.algo.CalcLTVBand(0);
    // Half of the rise from 104 to 106.
    const double indexation = 0.5 * (106.0 / 104 - 1) + 1;
    EXPECT_DOUBLE_EQ(t.cIndexation->GetValue(0), indexation);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValue->GetValue(0), 160000 * indexation);
    EXPECT_DOUBLE_EQ(t.cOLTV->GetValue(0), 0.8);  // 0.75 + 0.05
    EXPECT_EQ(t.cOLTVBand->GetValue(0), 2);
    EXPECT_DOUBLE_EQ(t.cCLTV->GetValue(0), 0.875);
    EXPECT_DOUBLE_EQ(t.cCLTVIndexed->GetValue(0), 0.875 / indexation);

    // A property value of 0 gives an infinite ratio, stored as it comes.
    c.Cell(t.propValueOrig, "0");
    // Only the ratios are calculated again, so no band is looked up for the infinite value.
    c.algo.CalcLTV(0);
    EXPECT_TRUE(std::isinf(t.cOLTV->GetValue(0)));
}

}  // namespace
