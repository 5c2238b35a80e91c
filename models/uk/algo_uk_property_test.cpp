/*
 * Checks the property side of the UK loan steps against figures worked by hand: valuation
 * haircuts, means over the loans of one property, indexation, and loan-to-value ratios with their
 * bands. The fixtures fill the assumptions, call Build and only then write cells, because Build
 * creates the columns. Calculated columns carry results from one step to the next, so a test
 * either runs the steps in order or sets by hand what an earlier step would have left. The
 * property group step also overwrites a column it reads, so a repeated call depends on the one
 * before.
 */
#include <gtest/gtest.h>

#include "core/dates.h"
#include "models/common/program_lock.h"
#include "models/uk/testing/algo_uk_test_support.h"

namespace {

using namespace uktest;

// Region 1; regional AVM bands: band 2 from 300000. Provider 2 haircut 4 %,
// confidence bands 3 % below 0.8, 1 % from 0.8; provider 1 confidence 5 %.
class PropertyValues : public ::testing::Test {
protected:
    // Build has to run before the row loop, since the loop writes to columns that Build creates.
    // The three rows share a valuation of 200000 and differ in its type; row 2 alone also has an
    // automated value with a date.
    PropertyValues() : f(3) {
        AssumptionsUK& a = f.set;
        a.aAVMHaircut1 = 0.02;
        // Indexed by provider. Row 2 uses provider 1 and expects a haircut of 0, so a step that
        // missed band 2 would show up as 0.1.
        a.aAVMAdj2 = {0, 0.1, 0.04};
        // One spectrum per region, with entry 0 a filler because the rows use region 1. The lower
        // bounds are property values: 200000 falls in band 1 and 400000 in band 2.
        a.aJRegions = std::vector<SpectrumClass>(2, SpectrumClass(2));
        a.aJRegions[1].AddBand("0", "1");
        a.aJRegions[1].AddBand("300000", "2");
        a.aAVMAdj3 = {SpectrumClass(0), SpectrumClass(1), SpectrumClass(2)};
        a.aAVMAdj3[1].AddBand("0", "0.05");
        a.aAVMAdj3[2].AddBand("0", "0.03");
        a.aAVMAdj3[2].AddBand("0.8", "0.01");
        // Rows are originators and columns valuation types. Only rows 0 and 1 exist, which is what
        // makes originator 5 fail in a later test.
        a.aPropertyHaircutOLTV = Matrix2D(2, std::vector<double>(4, 0.0));
        a.aPropertyHaircutOLTV[1][1] = 0.05;
        f.Build();
        for (int row = 0; row < 3; ++row) {
            f.table.cRegionIndex->SetInt(row, 1);
            f.Cell("loanOriginator", row, "1");
            f.Cell("propValueLatest", row, "200000");
            f.Cell("propValueDateLatest", row, "2015-03-01");
            f.Cell("propAVMProviderLatest", row, "2");
            f.Cell("propAVMProvider", row, "1");
            f.Cell("propAVMValuationConfidLatest", row, "0");
            f.Cell("propAVMValuationConfidence", row, "0.5");
            f.Cell("propAVMValue", row, "");
            f.Cell("propAVMValuationDate", row, "");
        }
        f.Cell("propValuationTypeLatest", 0, "FULL");
        f.Cell("propValuationTypeLatest", 1, "AVM");
        f.Cell("propValuationTypeLatest", 2, "FULL");
        f.Cell("propAVMValue", 2, "400000");
        f.Cell("propAVMValuationDate", 2, "2016-01-01");
    }
    AlgoFixture f;
};

// Each row takes a path of its own: a full valuation alone, an automated valuation, and a full
// valuation overtaken by a later automated value. In row 2 the two results part: the OLTV column
// stays at 190000 while the other moves to 372000.
TEST_F(PropertyValues, HaircutsOfValuationsAndAutomatedValues) {
    for (int row = 0; row < 3; ++row) f.algo.CalcPropValueLatestAdj(row);
    const DataContainerUK& t = f.table;
    // Full valuation: 5 % haircut of originator 1, type 1.
    EXPECT_DOUBLE_EQ(t.cPropValueLatestOLTVAdj->GetNumber(0), 190000);
    EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetNumber(0), 190000);
    EXPECT_EQ(t.cPropValueDateAdj->GetDate(0), DayNumberFromYMD(2015, 3, 1));
    // Holds the haircut that was applied, not a type code: 0.05 for the full valuation, 0.07 in
    // row 2, where the automated value wins.
    EXPECT_DOUBLE_EQ(t.cValuationTypeRpt->GetNumber(0), 0.05);
    EXPECT_EQ(t.cAVMHaircut1->GetNumber(0), 0.0);
    // AVM valuation: provider 2 of the latest valuation, band 1 keeps its 4 %;
    // confidence 0 reads as 1.0: 1 %; plus 2 %: 7 %.
    EXPECT_EQ(t.propAVMValuationConfidLatest->GetNumber(1), 1.0);
    EXPECT_DOUBLE_EQ(t.cAVMHaircut2OLTV->GetNumber(1), 0.04);
    EXPECT_DOUBLE_EQ(t.cAVMHaircut3OLTV->GetNumber(1), 0.01);
    EXPECT_DOUBLE_EQ(t.cTotalAVMAdj->GetNumber(1), 0.07);
    EXPECT_DOUBLE_EQ(t.cPropValueLatestOLTVAdj->GetNumber(1), 186000);
    EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetNumber(1), 186000);
    // A later AVM value of 400000 (band 2: no provider haircut) from
    // provider 1 (confidence 0.5: 5 %): 400000 x (1 - 0.07).
    EXPECT_DOUBLE_EQ(t.cPropValueLatestOLTVAdj->GetNumber(2), 190000);
    EXPECT_EQ(t.cAVMHaircut2->GetNumber(2), 0.0);
    EXPECT_DOUBLE_EQ(t.cAVMHaircut3->GetNumber(2), 0.05);
    EXPECT_DOUBLE_EQ(t.cPropAVMValueCurrAdj->GetNumber(2), 372000);
    EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetNumber(2), 372000);
    EXPECT_EQ(t.cPropValueDateAdj->GetDate(2), DayNumberFromYMD(2016, 1, 1));
    EXPECT_TRUE(t.cUpdatedAVMFlag->GetBool(2));
    EXPECT_DOUBLE_EQ(t.cValuationTypeRpt->GetNumber(2), 0.07);
}

// The automated value's date moves from 2016 to before the valuation of 2015-03-01. Its adjusted
// amount is still worked out, 400000 x 0.93 = 372000, but as the older of the two it neither
// replaces the valuation nor sets the flag.
TEST_F(PropertyValues, AnOlderAutomatedValueKeepsTheValuation) {
    f.Cell("propAVMValuationDate", 2, "2014-01-01");
    f.algo.CalcPropValueLatestAdj(2);
    EXPECT_DOUBLE_EQ(f.table.cPropAVMValueCurrAdj->GetNumber(2), 372000);
    EXPECT_DOUBLE_EQ(f.table.cPropValueLatestAdj->GetNumber(2), 190000);
    EXPECT_FALSE(f.table.cUpdatedAVMFlag->GetBool(2));
}

// The step has to throw std::out_of_range with a text that names both the table and the loan's
// row, so that a bad code on the tape can be traced. Another exception type would pass the catch
// and fail the test.
TEST_F(PropertyValues, CodesOutsideTheTablesFailWithTheTableName) {
    f.Cell("loanOriginator", 0, "5");
    try {
        f.algo.CalcPropValueLatestAdj(0);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION,aPropertyHaircutOLTV,Loan: 0");
    }
}

// The group step reads columns set by hand here and writes its result to every loan of the group.
// Rows 1 and 2 tie for the latest date; their mean also reaches row 0, which was valued a year
// earlier.
TEST_F(PropertyValues, PropertyGroupMeansAndShares) {
    DataContainerUK& t = f.table;
    const int dates[] = {DayNumberFromYMD(2014, 1, 1), DayNumberFromYMD(2015, 1, 1), DayNumberFromYMD(2015, 1, 1)};
    const double values[] = {100, 200, 300};
    const double adjusted[] = {10, 20, 30};
    const double drawable[] = {100, 300, 600};
    for (int row = 0; row < 3; ++row) {
        t.propValueDateLatest->StoreNumber(row, dates[row]);
        t.cPropValueLatestOLTVAdj->SetNumber(row, values[row]);
        t.cPropValueLatestAdj->SetNumber(row, adjusted[row]);
        // Day number 0 equals the value from which the search for the latest date starts, and so
        // brings about the tie checked below. With real dates the result is the plain mean, (10 +
        // 20 + 30) / 3 = 20.
        t.cPropValueDateAdj->SetDate(row, 0);
        t.cLoanMaxDrawableAmt->SetNumber(row, drawable[row]);
        f.Cell("loanBalOrig", row, "1000");
    }
    f.algo.CalcPropertyGroupCLTV({0, 1, 2});
    for (int row = 0; row < 3; ++row) {
        // Only the two loans of the latest date: (200 + 300) / 2.
        EXPECT_DOUBLE_EQ(t.cPropValueLatestOLTV->GetNumber(row), 250);
        EXPECT_EQ(t.cPropValueDateLatest->GetDate(row), dates[2]);
        // Adjusted dates all 0 tie with the start, whose sum already holds the
        // first loan: (10 + 10 + 20 + 30) / 4.
        EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetNumber(row), 17.5);
        // Sums over the group: 3 x 1000 of original balance, and 100 + 300 + 600 of drawable
        // amounts. The second sum is the divisor of the shares 0.1, 0.3 and 0.6.
        EXPECT_EQ(t.cTotalBalOrigLoan->GetNumber(row), 3000);
        EXPECT_EQ(t.cTotalBalCurrLoanExclPrior->GetNumber(row), 1000);
        EXPECT_DOUBLE_EQ(t.cCLTVLoanProportion->GetNumber(row), drawable[row] / 1000);
    }
    EXPECT_EQ(t.cOneRecordProp->GetNumber(1), 0.0);
    EXPECT_EQ(t.cOneRecordProp->GetNumber(2), 1.0);
    // A single-loan group keeps its share at 1.0.
    f.algo.CalcPropertyGroupCLTV({1});
    // This call works on what the first one left. The adjusted value of row 1 is already 17.5, and
    // a mean of 17.5 with itself stays 17.5; the OLTV mean reads a column the first call did not
    // overwrite, hence 200.
    EXPECT_EQ(t.cPropValueLatestOLTV->GetNumber(1), 200);
    EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetNumber(1), 17.5);
    EXPECT_EQ(t.cTotalBalOrigLoan->GetNumber(1), 1000);
    EXPECT_EQ(t.cTotalBalCurrLoanExclPrior->GetNumber(1), 300);
}

// Index from Q1 2000 to Q1 2001 (rows 1 to 5), run date in 2002.
class Indexation : public ::testing::Test {
protected:
    // Quarter rows count from 1 at the start quarter, so Q1 2001 is 4 x 1 + 1 - 1 + 1 = 5. The
    // table therefore has six rows, with row 0 left at zero.
    Indexation() : f(4) {
        AssumptionsUK& a = f.set;
        a.aIndexStartDate = Date("2000-01-01");
        a.aIndexEndDate = Date("2001-03-31");
        a.aDateRun = Date("2002-01-15");
        a.aIndexTable = Matrix2D(6, std::vector<double>(3, 0.0));
        // Fills the column of region 1 with 100, 110, 120, 130 and 140. Region 2 stays at 0, which
        // is why a test that moves a loan there sets cIndexation itself.
        for (int q = 1; q <= 5; ++q) a.aIndexTable[q][1] = 90 + 10 * q;
        a.aSustainableDiscount = {0, 0.1, -0.2};
        a.aMaxCLTV = 1.5;
        f.AddSpectrum("lstCLTVClass", {{0, 1}, {0.6, 2}, {0.8, 3}});
        f.AddSpectrum("lstSLTVClass", {{0, 1}, {0.5, 2}});
        f.Build();
        // By AssumptionsUK::IndexQuarter these dates fall in quarters -2, 3, 21 and 1, while only
        // rows 1 to 5 of the table are filled.
        const char* valued[] = {"1999-05-01", "2000-08-15", "2005-02-01", "2000-01-01"};
        for (int row = 0; row < 4; ++row) {
            f.table.cRegionIndex->SetInt(row, 1);
            f.table.cPropValueDateAdj->SetDate(row, ParseDate(valued[row]));
            f.table.cPropValueLatestAdj->SetNumber(row, 190000);
        }
    }
    AlgoFixture f;
};

// The factor is the closing index over the index at valuation: 140 / 100 for row 0, and 140 / 140
// for row 2, whose date is clamped to the closing row. The run date is quarter 9 and clamps to 5
// as well.
TEST_F(Indexation, QuartersClampedToTheIndexRange) {
    for (int row = 0; row < 3; ++row) {
        f.algo.CalcPropIndex(row);
        f.algo.CalcIndexation(row);
    }
    const DataContainerUK& t = f.table;
    // Before the start: row 1 (100); Q3 2000: row 3 (120); after the end: row 5.
    EXPECT_EQ(t.cIndexOrig->GetNumber(0), 100);
    EXPECT_EQ(t.cIndexOrig->GetNumber(1), 120);
    EXPECT_EQ(t.cIndexOrig->GetNumber(2), 140);
    // The run date lies after the end quarter: closes at row 5.
    EXPECT_EQ(t.cIndexClose->GetNumber(0), 140);
    EXPECT_DOUBLE_EQ(t.cIndexation->GetNumber(0), 1.4);
    EXPECT_DOUBLE_EQ(t.cIndexation->GetNumber(2), 1.0);
}

// Region 7 lies past the three columns of the index table and the three discounts. Both steps
// throw the same exception type but word it differently, and the literals pin each wording.
TEST_F(Indexation, ARegionOutsideTheIndexTable) {
    f.table.cRegionIndex->SetInt(3, 7);
    try {
        f.algo.CalcPropIndex(3);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION,aIndexTable,Loan: 3");
    }
    // CalcPropIndex threw, so no factor was worked out for row 3. Setting one by hand leaves the
    // region as the only cause of failure in the next step.
    f.table.cIndexation->SetNumber(3, 1.0);
    try {
        f.algo.CalcIndexedPropValue(3);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid vector<T> subscript,assumption aSustainableDiscount,Loan: 3");
    }
}

TEST_F(Indexation, IndexedSustainableValuesAndLoanToValue) {
    DataContainerUK& t = f.table;
    f.algo.CalcPropIndex(0);
    f.algo.CalcIndexation(0);
    f.algo.CalcIndexedPropValue(0);
    // 190000 x 1.4 = 266000; 10 % discount: 239400.
    EXPECT_DOUBLE_EQ(t.cIndexedPropValue->GetNumber(0), 266000);
    EXPECT_DOUBLE_EQ(t.cSustainablePropertyValue->GetNumber(0), 239400);
    // A negative discount never raises the value.
    t.cRegionIndex->SetInt(1, 2);
    // Were the discount of -0.2 applied as it stands, the result would be 190000 x 1.2 = 228000.
    t.cIndexation->SetNumber(1, 1.0);
    f.algo.CalcIndexedPropValue(1);
    EXPECT_DOUBLE_EQ(t.cSustainablePropertyValue->GetNumber(1), 190000);

    // Balance plus prior charge is 160000, below the tape's drawable amount of 170000. The
    // exposure stays at 160000 while the flag is off and rises to 170000 once it is on.
    f.Cell("loanBalCurr", 0, "150000");
    f.Cell("loanPriorChargeAmt", 0, "10000");
    f.Cell("loanMaxDrawableAmt", 0, "170000");
    f.Cell("propValueLatest", 0, "200000");
    t.cLoanMaxDrawableAmt->SetNumber(0, 150000);
    f.algo.CalcLTVBand(0);
    EXPECT_EQ(t.cLoanBalCurrPlusPrior->GetNumber(0), 160000);
    EXPECT_EQ(t.cMaxLoanBalCurrPlusCharAndMaxDraw->GetNumber(0), 160000);
    EXPECT_DOUBLE_EQ(t.cCLTV->GetNumber(0), 160000.0 / 266000);
    // 160000 / 266000 is about 0.6015, just past the 0.6 at which class 2 starts.
    EXPECT_EQ(t.cCLTVClass->GetNumber(0), 2);
    EXPECT_DOUBLE_EQ(t.cCLTVIndexed->GetNumber(0), 160000.0 / 266000);
    // The ratios differ in their divisor: the indexed 266000 above, the tape's 200000 here with
    // the prior charge left out (150000 / 200000), and the adjusted but unindexed 190000 in the
    // next line.
    EXPECT_DOUBLE_EQ(t.cCLTVOrig->GetNumber(0), 0.75);
    EXPECT_DOUBLE_EQ(t.cCLTVRpt->GetNumber(0), 160000.0 / 190000);
    f.set.aDrawnToMaxDrawAmt = true;
    f.algo.CalcLTVBand(0);
    EXPECT_EQ(t.cMaxLoanBalCurrPlusCharAndMaxDraw->GetNumber(0), 170000);
}

// Only the rows of borrower B1 are passed to the step. Row 3 lies on P1 too but belongs to B2, and
// its 400 has to stay out: with it P1 would give 700 / 1000 instead of 0.3.
TEST_F(Indexation, AggregatedAndSustainableLoanToValue) {
    DataContainerUK& t = f.table;
    const char* properties[] = {"P1", "P1", "P2", "P1"};
    const char* borrowers[] = {"B1", "B1", "B1", "B2"};
    for (int row = 0; row < 4; ++row) {
        f.Cell("propertyID", row, properties[row]);
        f.Cell("borrowerID", row, borrowers[row]);
        // Distinct values show which loan a result came from: row 1 has 0.6 of its own and must
        // end with the 0.5 of row 0.
        t.cOLTV->SetNumber(row, 0.5 + 0.1 * row);
        t.cOLTVBand->SetNumber(row, row + 1);
        t.cMaxLoanBalCurrPlusCharAndMaxDraw->SetNumber(row, 100 * (row + 1));
        t.cSustainablePropertyValue->SetNumber(row, 1000);
        t.cTotalBalCurrLoanExclPrior->SetNumber(row, 400);
        f.Cell("propValueLatest", row, "800");
    }
    f.algo.CalcGroupAggregOLTV({0, 1, 2});
    EXPECT_DOUBLE_EQ(t.cAggregOLTV->GetNumber(1), 0.5);
    EXPECT_EQ(t.cAggregOLTVBand->GetNumber(1), 1);
    EXPECT_DOUBLE_EQ(t.cAggregOLTV->GetNumber(2), 0.7);
    // P1 carries 100 + 200 of this borrower; P2 300.
    EXPECT_DOUBLE_EQ(t.cSLTV->GetNumber(0), 0.3);
    EXPECT_DOUBLE_EQ(t.cSLTV->GetNumber(1), 0.3);
    EXPECT_EQ(t.cSLTVBand->GetNumber(0), 1);
    EXPECT_DOUBLE_EQ(t.cSLTV->GetNumber(2), 0.3);
    // 400 / 800: the total without prior charges over the tape valuation.
    EXPECT_DOUBLE_EQ(t.cCLTVOrig->GetNumber(2), 0.5);
}

// Loans of one property are not neighbours here. Grouping only runs of equal property IDs would
// leave row 2 with its own 0.7 instead of the 0.5 of row 0.
TEST(AggregatedLoanToValue, ManyLoansOfOneBorrowerOverInterleavedProperties) {
    // Six loans of one borrower on three properties, met in the order P1 P2
    // P1 P3 P2 P1: each loan takes the loan-to-value of the first loan on its
    // property, and its property's exposure over every loan on it.
    AlgoFixture g(6);
    g.AddSpectrum("lstSLTVClass", {{0, 1}, {0.5, 2}});
    g.Build();
    DataContainerUK& t = g.table;
    const char* properties[] = {"P1", "P2", "P1", "P3", "P2", "P1"};
    for (int row = 0; row < 6; ++row) {
        g.Cell("propertyID", row, properties[row]);
        g.Cell("borrowerID", row, "B1");
        t.cOLTV->SetNumber(row, 0.5 + 0.1 * row);
        t.cOLTVBand->SetNumber(row, row + 1);
        t.cMaxLoanBalCurrPlusCharAndMaxDraw->SetNumber(row, 100 * (row + 1));
        // A value of 1250 puts the ratios 0.8, 0.56 and 0.32 on both sides of the 0.5 at which
        // class 2 starts.
        t.cSustainablePropertyValue->SetNumber(row, 1250);
        t.cTotalBalCurrLoanExclPrior->SetNumber(row, 400);
        g.Cell("propValueLatest", row, "800");
    }
    g.algo.CalcGroupAggregOLTV({0, 1, 2, 3, 4, 5});
    // P1: rows 0, 2, 5 carry 100 + 300 + 600 = 1000; P2: rows 1, 4 carry
    // 200 + 500 = 700; P3: row 3 carries 400. Over a sustainable 1250.
    const struct {
        // One entry per row. Row 4, for example, is on P2, first met at row 1, so it takes 0.5 +
        // 0.1 x 1 = 0.6 and band 2.
        double oltv;
        double band;
        double sltv;
        double sltvBand;
    } expected[] = {{0.5, 1, 0.8, 2}, {0.6, 2, 0.56, 2}, {0.5, 1, 0.8, 2},
                    {0.8, 4, 0.32, 1}, {0.6, 2, 0.56, 2}, {0.5, 1, 0.8, 2}};
    for (int row = 0; row < 6; ++row) {
        EXPECT_DOUBLE_EQ(t.cAggregOLTV->GetNumber(row), expected[row].oltv) << row;
        EXPECT_EQ(t.cAggregOLTVBand->GetNumber(row), expected[row].band) << row;
        EXPECT_DOUBLE_EQ(t.cSLTV->GetNumber(row), expected[row].sltv) << row;
        EXPECT_EQ(t.cSLTVBand->GetNumber(row), expected[row].sltvBand) << row;
        EXPECT_DOUBLE_EQ(t.cCLTVOrig->GetNumber(row), 0.5) << row;
    }
}

}  // namespace
