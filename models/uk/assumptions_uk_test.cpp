/*
 * Checks the UK assumption set in two stages. The first tests parse XML fragments through the
 * loader and read the results from the bound members, looking also at index errors and at spectra
 * reached through pointers. The later ones fill the members by hand, run SetDerivedAssumptions and
 * compare dates, discounts, declines and haircuts with values worked out on paper. Those inputs
 * depend on each other, so the derivation fixture sets up a complete small configuration and each
 * test changes only what it is about.
 */
#include "models/uk/assumptions_uk.h"

#include <gtest/gtest.h>

#include "core/checked_read.h"
#include "models/uk/testing/uk_test_support.h"

namespace {

using namespace uktest;

class AssumptionsUKTest : public ::testing::Test {
protected:
    // Loads add up within a test: each call puts one more fragment into the same set, so a later
    // expectation sees what all earlier calls left.
    void Load(const std::string& xml) { set.LoadAssumption(fragments.Parse(xml), false); }
    Fragments fragments;
    AssumptionsUK set;
};

TEST_F(AssumptionsUKTest, ScalarsBooleansAndTheReferenceRate) {
    Load(ValueXml("aLIBORFLOOR", "DECIMAL", "0.75"));
    Load(ValueXml("aGeoConcHit", "DECIMAL", "0.2"));
    Load(ValueXml("aLIBOR", "DECIMAL", "4.5"));
    Load(ValueXml("aBOEFlag", "BOOLEAN", "True"));
    // Only "True" is shown to switch a flag on; "yes" leaves it false, and the text "abc" below
    // leaves its decimal at 0 without an exception. Both results equal the members' initial
    // values.
    Load(ValueXml("aTestAVM", "BOOLEAN", "yes"));
    Load(ValueXml("aMissingICRForBTL", "DECIMAL", "abc"));
    EXPECT_EQ(set.aLIBORFLOOR, 0.75);
    EXPECT_EQ(set.aGeoConcHit, 0.2);
    EXPECT_EQ(set.aLIBOR, 4.5);
    EXPECT_TRUE(set.aBOEFlag);
    EXPECT_FALSE(set.aTestAVM);
    EXPECT_EQ(set.aMissingICRForBTL, 0.0);
    EXPECT_EQ(set.GetAssumptionDatatype("aLIBORFLOOR"), 0);
    // Cell 3 of the index-rate vector is the reference rate.
    Load(VectorXml("aInterestRateIndexRate", {0, 1.5, 2.5, 3.25}));
    EXPECT_EQ(set.aInterestRateIndexRate, (std::vector<double>{0, 1.5, 2.5, 3.25}));
    // The vector load overwrites the 4.5 that the aLIBOR fragment set above, so the order of the
    // two loads decides which value stays.
    EXPECT_EQ(set.aLIBOR, 3.25);
    // Fewer than four cells leave it as configured.
    set.aLIBOR = 4.5;
    Load(VectorXml("aInterestRateIndexRate", {0, 1.5, 2.5}));
    EXPECT_EQ(set.aLIBOR, 4.5);
    // Comparing addresses, not values, proves that a lookup by name returns the member itself, for
    // a UK name and for the inherited aMaxCLTV alike.
    EXPECT_EQ(std::get<const double*>(set.FindAssumption("aGeoConcHit")), &set.aGeoConcHit);
    EXPECT_EQ(std::get<const double*>(set.FindAssumption("aMaxCLTV")), &set.aMaxCLTV);
}

TEST_F(AssumptionsUKTest, TablesAndTheirIndexChecks) {
    // The highest indexes are 2 and 2. Index 0 is kept as an unused row and column, which gives 3
    // by 3, and the extra cell per row makes it 3 by 4.
    Load("<Assumption><Code>aEmplCertifHitUK</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1.1</Value></Cell>"
         "<Cell><IDX1>2</IDX1><IDX2>2</IDX2><Value>2.2</Value></Cell></Matrix2D></Assumption>");
    // One cell more per row than the second dimension counts.
    EXPECT_EQ(set.aEmplCertifHitUK, (Matrix2D{{0, 0, 0, 0}, {0, 1.1, 0, 0}, {0, 0, 2.2, 0}}));
    // An ordinary table for contrast: highest indexes 1 and 1 give 2 by 2, with no extra column.
    Load("<Assumption><Code>aInterestOnlyHit</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1.5</Value></Cell></Matrix2D></Assumption>");
    EXPECT_EQ(set.aInterestOnlyHit, (Matrix2D{{0, 0}, {0, 1.5}}));
    try {
        // Column 2 is one past the end of the 2 by 2 table just loaded; the message carries both
        // indexes.
        set.SetMatrixCell("aInterestOnlyHit", 7, "1", 1, 2, 0);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION MatrixIndex,Assumption: aInterestOnlyHit [1][2]");
    }
    try {
        // This vector was never loaded, so index 4 lies outside it. The message still prints a
        // second index although a vector has one dimension.
        set.SetMatrixCell("aAVMAdj2", 6, "1", 4, 0, 0);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION MatrixIndex,Assumption: aAVMAdj2 [4][0]");
    }
}

TEST_F(AssumptionsUKTest, IlliquidSpectraAndBoundSpectra) {
    Load("<Assumption><Code>aIlliquidPropertyValues</Code><Datatype>MATRIX1DSPECTRUM</Datatype><Matrix1DSpectrum>"
         "<Cell><IDX1>1</IDX1><MinInclusive>0</MinInclusive><Value>0</Value></Cell>"
         "<Cell><IDX1>1</IDX1><MinInclusive>1000000</MinInclusive><Value>0.1</Value></Cell>"
         "</Matrix1DSpectrum></Assumption>");
    // The cells use first index 1 only, so element 0 exists as a spectrum without bounds and the
    // two bands sit in element 1.
    ASSERT_EQ(set.aIlliquidPropertyValues.size(), 2u);
    EXPECT_EQ(set.aIlliquidPropertyValues[0].GetNumberOfBounds(), 0);
    EXPECT_EQ(set.aIlliquidPropertyValues[1].GetBandID(500000), 0.0);
    EXPECT_EQ(set.aIlliquidPropertyValues[1].GetBandID(2000000), 0.1);
    set.SetSpectrum(fragments.Parse(SpectrumXml("lstCLTVClass", {{0, 1}, {0.8, 2}})));
    ASSERT_NE(set.lstCLTVClass, nullptr);
    EXPECT_EQ(set.lstCLTVClass->GetBandIDInt(0.85), 2);
    // The member points at the registered spectrum and not at a copy of it; a spectrum that was
    // not loaded leaves its pointer null, as the next line shows.
    EXPECT_EQ(&set.GetSpectrum("lstCLTVClass"), set.lstCLTVClass);
    EXPECT_EQ(set.lstSLTVClass, nullptr);
}

// Index from Q1 2000; end date 30 June 2001 clamped to the limit 31 March 2001
// (row 5); run date 15 January 2002 (row 9), so the closing row is 5.
class DerivedAssumptions : public AssumptionsUKTest {
protected:
    void SetUp() override {
        set.AddLookupList(fragments.Parse(ListXml("lstRegionIndex", {{"NORTH", 1}, {"SOUTH", 2}, {"INVALID POSTCODE", 3}})));
        set.aIndexStartDate = Date("2000-01-01");
        set.aIndexEndDate = Date("2001-06-30");
        set.aIndexEndDateLimit = Date("2001-03-31");
        set.aDateRun = Date("2002-01-15");
        // Every row but the closing one holds 50, so reading the wrong quarter would show: region
        // 1 would get 1 - 100 / 50 = -1 instead of 0.5.
        set.aIndexTable = Matrix2D(6, std::vector<double>(4, 50.0));
        set.aIndexTable[5] = {0, 200, 100, 150};
        set.aDisposableIncome = {0, 20, 30};
        set.aHalifaxHousePriceToIncomeRatio = {0, 5, 4};
        set.aSustainableHousePriceUK = {0, 0, 0};
        set.aSustainableDiscount = {0, 0, 0, 0};
        set.aMVDInflationAdjustment = {0, 0.1, 0, 0, 0, 0, 0, 0};
        set.aMVDStressBelowSust = {0, 0.2, 0, 0, 0, 0, 0, 0.3};
        // The 9.0 marks cells the derivation must not touch; row 0 and column 0 are checked for it
        // afterwards.
        set.aMVDTable = Matrix2D(4, std::vector<double>(8, 9.0));
        set.aPropertyHaircutOLTVUK = {{0, 0.11, 0.12, 0.13, 0.14}};
        set.aPropertyHaircutOLTV = Matrix2D(2, std::vector<double>(10, 0.0));
    }
};

TEST_F(DerivedAssumptions, DatesDiscountsAndMarketValueDeclines) {
    set.SetDerivedAssumptions();
    EXPECT_EQ(set.minDateDay_, 2441957);
    EXPECT_EQ(set.indexTableLast_, 5);
    EXPECT_EQ(set.aIndexEndDate.GetDayNumber(), Date("2001-03-31").GetDayNumber());
    EXPECT_EQ(set.aIndexEndDate.GetYear(), 2001);
    EXPECT_EQ(set.aToday.GetDayNumber(), set.aDateRun.GetDayNumber());
    // Sustainable prices 5 x 20 = 100 and 4 x 30 = 120 against indexes 200 and 100.
    EXPECT_EQ(set.aSustainableHousePriceUK, (std::vector<double>{0, 100, 120}));
    // The discount is 1 - price / index: 1 - 100 / 200 = 0.5, and 1 - 120 / 100 = -0.2, where a
    // negative value means the index is below the sustainable price.
    EXPECT_DOUBLE_EQ(set.aSustainableDiscount[1], 0.5);
    EXPECT_DOUBLE_EQ(set.aSustainableDiscount[2], -0.2);
    // "INVALID POSTCODE" (code 3) takes the largest discount.
    EXPECT_DOUBLE_EQ(set.aSustainableDiscount[3], 0.5);
    // Overvalued region: 1 - (1 - 0.5 - 0.1) x (1 - 0.2) = 0.68; column 7:
    // 1 - 0.5 x 0.7 = 0.65. Undervalued region: the stress alone.
    EXPECT_DOUBLE_EQ(set.aMVDTable[1][1], 0.68);
    // Column 2 has neither adjustment nor stress, so the discount comes through unchanged: 1 - (1
    // - 0.5) x 1 = 0.5.
    EXPECT_DOUBLE_EQ(set.aMVDTable[1][2], 0.5);
    EXPECT_DOUBLE_EQ(set.aMVDTable[1][7], 0.65);
    EXPECT_DOUBLE_EQ(set.aMVDTable[2][1], 0.2);
    EXPECT_DOUBLE_EQ(set.aMVDTable[2][2], 0.0);
    // Region 3 matches region 1 because it took over the 0.5 discount, which shows that the
    // declines are derived after the discounts.
    EXPECT_DOUBLE_EQ(set.aMVDTable[3][1], 0.68);
    EXPECT_EQ(set.aMVDTable[1][0], 9.0);
    EXPECT_EQ(set.aMVDTable[0][1], 9.0);
    // Valuation types 1 to 4 of the UK table land in cells 3 to 6.
    EXPECT_EQ(set.aPropertyHaircutOLTV[0], (std::vector<double>{0, 0, 0, 0.11, 0.12, 0.13, 0.14, 0, 0, 0}));
}

TEST_F(DerivedAssumptions, TheSecondTemplateMovesHaircutsElsewhere) {
    set.aBOEFlag = true;
    set.SetDerivedAssumptions();
    // With the flag set, UK cells 1, 2, 3 and 4 land in cells 6, 3, 1 and 9, so the target row
    // must have at least ten cells.
    EXPECT_EQ(set.aPropertyHaircutOLTV[0], (std::vector<double>{0, 0.13, 0, 0.12, 0, 0, 0.11, 0, 0, 0.14}));
}

// A fresh set is needed because SetUp has already registered "INVALID POSTCODE" in the fixture's
// list. SOUTH, code 2, comes first here, so its own -0.2 gives way to 0.5 and its decline in
// column 1 rises from 0.2 to 0.68.
TEST_F(DerivedAssumptions, WithoutInvalidPostcodeTheFirstItemsRegionTakesTheLargestDiscount) {
    AssumptionsUK other;
    other.AddLookupList(fragments.Parse(ListXml("lstRegionIndex", {{"SOUTH", 2}, {"NORTH", 1}})));
    other.aIndexStartDate = set.aIndexStartDate;
    other.aIndexEndDate = set.aIndexEndDate;
    other.aIndexEndDateLimit = set.aIndexEndDateLimit;
    other.aDateRun = set.aDateRun;
    other.aIndexTable = set.aIndexTable;
    other.aDisposableIncome = set.aDisposableIncome;
    other.aHalifaxHousePriceToIncomeRatio = set.aHalifaxHousePriceToIncomeRatio;
    other.aSustainableHousePriceUK = set.aSustainableHousePriceUK;
    other.aSustainableDiscount = {0, 0, 0};
    other.aMVDInflationAdjustment = set.aMVDInflationAdjustment;
    other.aMVDStressBelowSust = set.aMVDStressBelowSust;
    other.aMVDTable = set.aMVDTable;
    other.SetDerivedAssumptions();
    EXPECT_DOUBLE_EQ(other.aSustainableDiscount[2], 0.5);
    EXPECT_DOUBLE_EQ(other.aMVDTable[2][1], 0.68);
}

// Tables too small for the derivations fail cleanly instead of writing past them.
TEST_F(DerivedAssumptions, ShortTablesThrowTheSubscriptTextAndNameTheTable) {
    struct Case {
        const char* what;
        void (*shorten)(AssumptionsUK&);
        // The table the failure was reading, as the run's Error record names it.
        const char* table;
    };
    // Each lambda damages one input and captures nothing, which lets it convert to the plain
    // function pointer in Case.
    const Case cases[] = {
        {"haircut row too short", [](AssumptionsUK& s) { s.aPropertyHaircutOLTV = Matrix2D(1, std::vector<double>(5, 0)); },
         "aPropertyHaircutOLTV"},
        {"haircut rows missing", [](AssumptionsUK& s) { s.aPropertyHaircutOLTV.clear(); }, "aPropertyHaircutOLTV"},
        {"index table short", [](AssumptionsUK& s) { s.aIndexTable.resize(4); }, "aIndexTable"},
        // A run date before the index starts (a configuration without
        // aDateRun has day number 0) reads before the index's first row.
        {"run date before the index", [](AssumptionsUK& s) { s.aDateRun = Date("1999-06-30"); }, "aIndexTable"},
        {"ratio short", [](AssumptionsUK& s) { s.aHalifaxHousePriceToIncomeRatio = {0, 5}; },
         "aHalifaxHousePriceToIncomeRatio"},
        {"discount short", [](AssumptionsUK& s) { s.aSustainableDiscount = {0, 0}; }, "aSustainableDiscount"},
        {"stress short", [](AssumptionsUK& s) { s.aMVDStressBelowSust = {0, 0.2}; }, "aMVDStressBelowSust"},
        {"mvd table short", [](AssumptionsUK& s) { s.aMVDTable.resize(2); }, "aMVDTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores every table and date before the next case. The previous one left its damage
        // behind, and a derivation that throws may already have changed other members.
        SetUp();
        c.shorten(set);
        try {
            set.SetDerivedAssumptions();
            // Unlike FAIL, this does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const VectorSubscriptError& error) {
            EXPECT_STREQ(error.what(), "invalid vector<T> subscript");
            // A missing row and a row that is too short must both lead back to the name of the
            // whole table.
            EXPECT_EQ(set.TableHolding(error.Vector()), c.table);
        }
    }
}

}  // namespace
