// Dutch property values: the borrower's latest valuation, the monthly
// house-price index between its start and end dates, and loan-to-value.

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "models/ned/testing/ned_test_support.h"

namespace {

using nedtest::Chunk;

// A monthly index over 2018 (rows 1 to 12) in region 1: 100 + the month.
void SetUpIndex(Chunk& c) {
    c.set.aIndexStartDate = Date("2018-01-01");
    c.set.aIndexEndDate = Date("2018-12-31");
    // The run date lies after the index end, so the closing index is expected from the end month,
    // December.
    c.set.aDateRun = Date("2020-01-01");
    c.set.aPropValueDateLatestDef = Date("2018-03-01");
    // Thirteen rows let the month number serve as the row, with row 0 unused; of the two columns,
    // region 1 is the one filled. Each month has its own value, so a result shows which row was
    // read.
    c.set.aIndexTable = MakeMatrix2D(13, 2);
    for (int m = 1; m <= 12; ++m) c.set.aIndexTable[static_cast<std::size_t>(m)][1] = 100 + m;
}

void Value(Chunk& c, int row) {
    c.algo.CalcPropValueLatestAdj(row);
}

// In the first case two loans share the best date and the earlier one's 200000 wins. In the
// second, a date after the index end is not cut back and still wins. In the third, two dates are
// raised to 2018-01-01 and lose to the default of 2018-03-01.
TEST(AlgoNEDProperty, TheBorrowersLatestValuationWinsAndTheFirstOfEqualDates) {
    struct Case {
        const char* dates[3];
        double expected;
        const char* bestDate;
    } cases[] = {
        {{"2018-06-15", "2018-06-15", "2018-01-01"}, 200000, "2018-06-15"},
        {{"2018-02-01", "2019-05-01", "2019-05-01"}, 250000, "2019-05-01"},
        // Before the index start the start date counts; a missing date takes
        // the default valuation date.
        {{"2012-01-01", "", "2017-12-31"}, 250000, "2018-03-01"},
    };
    for (const Case& k : cases) {
        Chunk c(3);
        SetUpIndex(c);
        const char* values[] = {"200000", "250000", "300000"};
        for (int row = 0; row < 3; ++row) {
            c.Cell(c.table.propValueDateLatest, k.dates[row], row);
            c.Cell(c.table.propValueLatest, values[row], row);
            Value(c, row);
        }
        // Runs after the loop above, since it compares the adjusted dates of all three loans.
        c.algo.CalcGroupPropValueLatestAdj({0, 1, 2});
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(c.table.cPropValueLatestAdj->GetValue(row), k.expected) << k.bestDate;
            EXPECT_EQ(c.table.cPropValueDateAdjBorr->GetDate(row), Date(k.bestDate).GetDayNumber()) << k.bestDate;
        }
        // The last loan still holds its own 300000 here, although its cPropValueLatestAdj now
        // holds the borrower's value.
        EXPECT_EQ(c.table.cPropValueLatestOLTVAdj->GetValue(2), 300000);
    }
}

TEST(AlgoNEDProperty, TheIndexIsReadBetweenItsStartAndEndMonths) {
    struct Case {
        const char* valued;
        double orig;
    } cases[] = {
        {"2018-06-15", 106},  // June: row 6
        {"2018-01-31", 101},  // the start month: row 1
        {"2016-05-01", 101},  // before the start: the start month
        {"2019-08-01", 112},  // after the end: the end month
    };
    for (const Case& k : cases) {
        Chunk c;
        SetUpIndex(c);
        // The date is set directly, past the step that raises early dates, so the case of 2016
        // shows that the index lookup applies the start month itself.
        c.table.cPropValueDateAdjBorr->SetDate(0, Date(k.valued).GetDayNumber());
        c.table.cRegionIndex->SetInt(0, 1);
        c.algo.CalcPropIndex(0);
        EXPECT_EQ(c.table.cIndexOrig->GetValue(0), k.orig) << k.valued;
        // The run date after the end reads the end month.
        EXPECT_EQ(c.table.cIndexClose->GetValue(0), 112) << k.valued;
    }
}

TEST(AlgoNEDProperty, AnIndexTableTooShortOrARegionOutsideItEndsWithTheIndexText) {
    const auto failure = [](int rows, int region) {
        Chunk c;
        SetUpIndex(c);
        // Cutting the table to 12 rows leaves rows 0 to 11. June can still be read, but December,
        // which the run date needs, cannot.
        c.set.aIndexTable.resize(static_cast<std::size_t>(rows));
        c.table.cPropValueDateAdjBorr->SetDate(0, Date("2018-06-15").GetDayNumber());
        c.table.cRegionIndex->SetInt(0, region);
        try {
            c.algo.CalcPropIndex(0);
        } catch (const std::out_of_range& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(failure(12, 1), "ASSUMPTION,aIndexTable,Loan: 0");  // no row 12 for the run date
    // The table has columns 0 and 1, so region 2 falls just outside it.
    EXPECT_EQ(failure(13, 2), "ASSUMPTION,aIndexTable,Loan: 0");
    // The control case: with the full table and region 1 the same set-up passes, so the failures
    // above come from the row count and the region alone.
    EXPECT_EQ(failure(13, 1), "no failure");
}

TEST(AlgoNEDProperty, IndexedValuesAndLoanToValues) {
    Chunk c;
    // Added to cOLTV alone; the expected cOLTFV of exactly 1.0 shows that the foreclosure ratio
    // goes without it.
    c.set.aFAdvOfOLTMV = 0.01;
    c.Cell(c.table.propForeclosureValue, "200000");
    c.table.cPropValueLatestAdj->SetNumber(0, 240000);
    c.table.cIndexation->SetNumber(0, 0.9);
    c.table.cIndexationForJH->SetNumber(0, 0.95);
    c.table.cTotalBalOrigBorr->SetNumber(0, 200000);
    c.table.cTotalBalCurrBorr->SetNumber(0, 160000);
    // Joins the current balance to make 170000, the numerator of the four current ratios below.
    c.table.cTotalPriorChargeAmtBorr->SetNumber(0, 10000);
    c.algo.CalcIndexedPropValue(0);
    // Works from cIndexation and not from the indexed values, so it does not depend on the call
    // before it.
    c.algo.CalcLTV(0);
    const DataContainerNED& t = c.table;
    EXPECT_EQ(t.cIndexedPropValue->GetValue(0), 216000);
    EXPECT_EQ(t.cIndexedPropValueForJH->GetValue(0), 228000);
    EXPECT_EQ(t.cIndexedPropValueFV->GetValue(0), 180000);
    EXPECT_EQ(t.cRptIndexedPropValueBorr->GetValue(0), 216000);
    EXPECT_DOUBLE_EQ(t.cOLTV->GetValue(0), 200000.0 / 240000 + 0.01);
    EXPECT_DOUBLE_EQ(t.cOLTFV->GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(t.cCLTV->GetValue(0), 170000.0 / 240000);
    EXPECT_DOUBLE_EQ(t.cCLTVIndexed->GetValue(0), 170000.0 / 240000 / 0.9);
    EXPECT_DOUBLE_EQ(t.cCLTFV->GetValue(0), 0.85);
    EXPECT_DOUBLE_EQ(t.cCLTFVIndexed->GetValue(0), 0.85 / 0.9);
}

}  // namespace
