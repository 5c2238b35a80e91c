/*
 * Checks the house-price index lookup, the indexed values, the loan-to-value ratios and the
 * debt-to-income class. Unlike the preparation tests, these call each step directly and write the
 * columns it needs by hand, so no earlier step has to run. CalcPropIndex works from start and end
 * quarter members it does not compute itself, so the index tests set the dates first and then call
 * Bind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/matrix.h"
#include "models/esp/testing/esp_test_support.h"

namespace {

using esptest::Chunk;

// Index tables of 44 quarters from 2000 Q1 to 2010 Q3 whose entries give
// their own row (and 1000 more in the protected-housing table), region 2.
void SetUpIndex(Chunk& c) {
    c.set.aIndexStartDate = Date("2000-01-01");
    c.set.aIndexEndDate = Date("2010-08-15");
    // Rows 1 to 43 stand for 2000 Q1 to 2010 Q3 and row 0 is a filler, since the start quarter is
    // row 1. Columns are regions, of which only column 2 is filled.
    c.set.aIndexTable = MakeMatrix2D(44, 3);
    c.set.aIndexTableVPO = MakeMatrix2D(44, 3);
    for (int q = 1; q < 44; ++q) {
        // Storing the row number as the value makes each expected index name the row that was
        // read.
        c.set.aIndexTable[q][2] = q;
        c.set.aIndexTableVPO[q][2] = 1000 + q;
    }
    c.Bind();
}

// A valuation date outside the index dates is moved to the nearer end before its quarter is taken,
// so 2011-03-01 reads as 2010-08-15, row 4 x 10 - 0 + 3 = 43.
TEST(AlgoESPProperty, TheIndexIsReadByQuarterPositionFromTheStartQuarter) {
    const struct {
        const char* valuation;
        const char* vpo;
        double orig, close;
    } cases[] = {
        {"2005-05-20", "N", 22, 43},     // 2005 Q2: 4 x 5 - 0 + 2
        {"2011-03-01", "N", 43, 43},     // after the end date: the end quarter
        {"1999-12-31", "N", 1, 43},      // before the start date: the start quarter
        {"", "N", 1, 43},                // no valuation date
        {"2010-07-01", "N", 43, 43},
        {"2005-05-20", "Y", 1022, 1043}, // protected housing
    };
    Chunk c(6);
    SetUpIndex(c);
    for (int row = 0; row < 6; ++row) {
        c.Cell("propValueDateLatest", cases[row].valuation, row);
        c.Cell("propFlagVPO", cases[row].vpo, row);
        // Written directly because the preparation step that normally finds the region is not run
        // here.
        c.table.cRegionIndex->SetInt(row, 2);
        c.algo.CalcPropIndex(row);
        EXPECT_EQ(c.Get("cIndexOrig", row), cases[row].orig) << cases[row].valuation;
        EXPECT_EQ(c.Get("cIndexClose", row), cases[row].close) << cases[row].valuation;
    }
}

TEST(AlgoESPProperty, TheStartQuarterCountsWithinItsYear) {
    // Start in 2018 Q3 (row 1), end in 2019 Q2 (row 4); a valuation in 2018
    // Q4 reads row 2.
    Chunk c;
    c.set.aIndexStartDate = Date("2018-08-01");
    c.set.aIndexEndDate = Date("2019-06-30");
    c.set.aIndexTable = {{0, 0}, {0, 100}, {0, 101}, {0, 102}, {0, 103}};
    c.Bind();
    c.Cell("propValueDateLatest", "2018-11-30");
    c.Cell("propFlagVPO", "N");
    c.table.cRegionIndex->SetInt(0, 1);
    c.algo.CalcPropIndex(0);
    // The start quarter counts from zero, so Q3 is 2: the valuation reads row 4 x 0 - 2 + 4 = 2,
    // and the end date gives 4 x 1 - 2 + 2 = 4.
    EXPECT_EQ(c.Get("cIndexOrig"), 101.0);
    EXPECT_EQ(c.Get("cIndexClose"), 103.0);
}

TEST(AlgoESPProperty, AnIndexCellOutsideTheTableNamesTheTableAndTheLoan) {
    Chunk c(2);
    SetUpIndex(c);
    // The table has columns 0 to 2, so region 3 is just outside.
    c.table.cRegionIndex->SetInt(0, 3);
    c.Cell("propFlagVPO", "N", 0);
    // Shortened after Bind: rows 0 to 39 remain while the end quarter is still row 43, so the
    // closing index cannot be read.
    c.set.aIndexTableVPO.resize(40);
    c.table.cRegionIndex->SetInt(1, 2);
    c.Cell("propFlagVPO", "Y", 1);
    const char* texts[] = {"ASSUMPTION,aIndexTable,Loan: 0", "ASSUMPTION,aIndexTableVPO,Loan: 1"};
    for (int row = 0; row < 2; ++row) {
        try {
            c.algo.CalcPropIndex(row);
            // ADD_FAILURE lets the loop go on to the second table, where FAIL would leave the
            // test.
            ADD_FAILURE() << row;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), texts[row]);
        }
    }
}

TEST(AlgoESPProperty, ValuesAndRatiosStandOnTheOriginalValue) {
    Chunk c(2);
    for (int row = 0; row < 2; ++row) {
        c.table.cPropValueOrig->SetNumber(row, 200000);
        c.table.cIndexation->SetNumber(row, 0.96);
        c.table.cIndexationForJH->SetNumber(row, 0.9);
        c.table.cTotalBalOrigLoan->SetNumber(row, 165000);
        c.table.cTotalBalCurrLoan->SetNumber(row, 120000);
        // Present only to show that it is ignored; using it would give an indexed value of 240000
        // instead of 192000.
        c.Cell("propValueLatest", "250000", row);
        c.Cell("loanPriorChargeAmtOrig", "10000", row);
        c.Cell("loanPriorChargeAmtCurr", "8000", row);
        c.Cell("propUpFrontSubsidy", "6000", row);
    }
    c.Cell("propFlagVPO", "N", 0);
    c.Cell("propFlagVPO", "Y", 1);
    for (int row = 0; row < 2; ++row) {
        c.algo.CalcIndexedPropValue(row);
        c.algo.CalcLTV(row);
        // The latest value is not used.
        EXPECT_EQ(c.Get("cIndexedPropValue", row), 192000.0);
        EXPECT_EQ(c.Get("cIndexedPropValueForJH", row), 180000.0);
        EXPECT_DOUBLE_EQ(c.Get("cCLTV", row), 128000.0 / 200000);
        // Dividing the ratio by the index equals dividing the debt by the indexed value, 128000 /
        // 192000.
        EXPECT_DOUBLE_EQ(c.Get("cCLTVIndexed", row), 128000.0 / 200000 / 0.96);
        EXPECT_DOUBLE_EQ(c.Get("cRptUnadjustedCOLTVWA", row), 175000.0 / 200000);
    }
    // Half the subsidy of protected housing counts as debt.
    EXPECT_DOUBLE_EQ(c.Get("cOLTV", 0), 175000.0 / 200000);
    // Both rows carry the 6000 subsidy, but only the protected home adds half of it: 165000 +
    // 10000 + 3000 = 178000.
    EXPECT_DOUBLE_EQ(c.Get("cOLTV", 1), 178000.0 / 200000);
}

// The ratio is twelve instalments over annual income. A restructured loan uses only its income at
// restructuring, so when that is missing it gets the default 0.45 even though the ordinary income
// is known.
TEST(AlgoESPIncome, TheRatioUsesTheAnnualIncomeOrTheDefault) {
    const struct {
        const char *restructured, *income, *incomeRestruct;
        double expected;
        int band;
    } cases[] = {
        {"N", "40000", "10000", 500 * 12 / 40000.0, 1},
        {"Y", "40000", "10000", 500 * 12 / 10000.0, 2},  // the income at restructuring
        {"N", "5999", "", 0.45, 2},                       // below the limit
        {"N", "6000", "", 500 * 12 / 6000.0, 3},          // at the limit
        {"N", "", "", 0.45, 2},                           // missing
        {"Y", "40000", "", 0.45, 2},
    };
    Chunk c(6);
    c.set.aBorrTotalNetIncomeMinLimit = 6000;
    c.set.aDefaultDTI = 0.45;
    // Each pair is a lower bound and its band: 0.15 falls in band 1, 0.45 and 0.6 in band 2, and
    // 1.0 in band 3.
    c.Spectrum("lstDTIClass", {{0, 1}, {0.3, 2}, {0.9, 3}});
    for (int row = 0; row < 6; ++row) {
        c.Cell("loanFlagRestructured", cases[row].restructured, row);
        c.Cell("borrPrimaryGrossIncome", cases[row].income, row);
        c.Cell("annualIncomeRestruct", cases[row].incomeRestruct, row);
        c.table.cMDI->SetNumber(row, 500);
        c.table.cDTIBorr->SetNumber(row, 9);  // the default step's ratio is replaced
        c.algo.CalcDTIClass(row);
        EXPECT_DOUBLE_EQ(c.Get("cDTIBorr", row), cases[row].expected) << row;
        EXPECT_EQ(c.Get("cDTIClass", row), cases[row].band) << row;
    }
}

}  // namespace
