/*
 * Checks the path from configuration text to the members of the Dutch assumption set. The helpers
 * build XML fragments and load them into the fixture's `set`, and the tests then read the members
 * directly or through lookups by name. Cases cover text that cannot be read, values in unexpected
 * types, gaps in the cell indexes, and the check of the default timing table after loading. Tables
 * and vectors keep an unused entry at index 0, so expected contents start with a 0 and sizes are
 * one more than the highest index.
 */
#include "config/testing/config_fragment.h"
#include "models/ned/assumptions_ned.h"

#include <stdexcept>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "models/common/testing/assumption_loading.h"

namespace {

// `Value`, `Vector`, `Load`, `set` and `parser` come from the base fixture; only the two-index
// tables need helpers here. GoogleTest builds a new fixture for each test, so nothing loaded in
// one test reaches another.
class AssumptionsNEDTest : public modeltest::AssumptionLoading<AssumptionsNED> {
protected:
    // Each tuple is first index, second index and value. `std::to_string` writes a double with six
    // decimals, so 1.5 is loaded as "1.500000" and finer digits would be lost.
    void Table(const std::string& name, const std::vector<std::tuple<int, int, double>>& cells) {
        std::string body = "<Code>" + name + "</Code><Datatype>MATRIX2D</Datatype><Matrix2D>";
        for (const auto& [i, j, value] : cells)
            body += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><Value>" +
                    std::to_string(value) + "</Value></Cell>";
        Load(body + "</Matrix2D>");
    }
    // Rows 1 to 31 by columns 1 to 3, every cell 0 but the given one.
    void Distribution(int rows, int columns) {
        // Zero cells are listed as well, because a table is sized by the index values its cells
        // give: 31 by 3 needs 93 cells, and leaving out the zeros would give a table of one row
        // and one column.
        std::vector<std::tuple<int, int, double>> cells;
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= columns; ++j) cells.emplace_back(i, j, i == 1 && j == 1 ? 1.0 : 0.0);
        Table("aNHGDefaultDistribution", cells);
    }
};

TEST_F(AssumptionsNEDTest, DutchNamesLandInTheirMembersAndOtherNamesAreIgnored) {
    Value("aBorrIncomeMinLimit", "DECIMAL", "12000");
    Value("aOtherClaimsRatio", "DECIMAL", "0.2");
    Value("aDefaultDTIPrior", "DECIMAL", "abc");
    Value("aNHGPayoutReductionDate", "DATE", "2014-01-01");
    // Month and day without a leading zero must be read too.
    Value("aIndexInterestStartDate", "DATE", "2014-1-1");
    Value("aDefaultDTIOrigThresholdDt", "DATE", "not a date");
    Value("aNHGAppliedOnCredit_WARR", "BOOLEAN", "True");
    // A name that is in no list must pass without an exception and leave no data type behind,
    // which the lookup further down confirms.
    Value("aUnknownDutchName", "DECIMAL", "5");
    // A Dutch name given with another data type is not bound.
    Value("aOtherClaimsRatio", "INTEGER", "7");
    Vector("aNHGPDadj", {{1, "0.8"}, {2, "0.9"}});
    Vector("aSustitutionHit", {{1, "1.1"}});
    Vector("aPayoutRatio", {{1, "0.9"}});
    Table("aInterestOnlyHit", {{1, 1, 1.5}, {2, 1, 2.0}});

    EXPECT_EQ(set.aBorrIncomeMinLimit, 12000);
    // Still 0.2 and not 7: the later INTEGER entry of the same name has not replaced the decimal.
    EXPECT_EQ(set.aOtherClaimsRatio, 0.2);
    EXPECT_EQ(set.aDefaultDTIPrior, 0.0);  // no leading number
    EXPECT_EQ(set.aNHGPayoutReductionDate.GetDayNumber(), DayNumberFromYMD(2014, 1, 1));
    EXPECT_EQ(set.aIndexInterestStartDate.GetMonth(), 1);
    // Text that is no date gives day number 0 instead of an exception.
    EXPECT_EQ(set.aDefaultDTIOrigThresholdDt.GetDayNumber(), 0);
    EXPECT_TRUE(set.aNHGAppliedOnCredit_WARR);
    // Cells 1 and 2 give three entries, with the 0 in front for the unused index 0.
    EXPECT_EQ(set.aNHGPDadj, (std::vector<double>{0, 0.8, 0.9}));
    // The two base members the Dutch hook sizes and fills.
    EXPECT_EQ(set.aSustitutionHit, (std::vector<double>{0, 1.1}));
    EXPECT_EQ(set.aPayoutRatio, (std::vector<double>{0, 0.9}));
    // First indexes 1 and 2 with second index 1 give three rows by two columns; row 0 and column 0
    // are zero.
    EXPECT_EQ(set.aInterestOnlyHit, (Matrix2D{{0, 0}, {0, 1.5}, {0, 2.0}}));
    EXPECT_EQ(set.GetAssumptionDatatype("aUnknownDutchName"), 0);
    // Read by name for the reports.
    ASSERT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aOtherClaimsRatio")));
    // `std::get` throws when the variant holds another alternative, so the assertion before it has
    // to stop the test first.
    EXPECT_EQ(*std::get<const double*>(set.FindAssumption("aOtherClaimsRatio")), 0.2);
    EXPECT_TRUE(std::holds_alternative<const std::vector<double>*>(set.FindAssumption("aNHGPDadj")));
    EXPECT_TRUE(std::holds_alternative<const Matrix2D*>(set.FindAssumption("aInterestOnlyHit")));
    EXPECT_TRUE(std::holds_alternative<const bool*>(set.FindAssumption("aNHGApply100CapForNHG")));
    EXPECT_TRUE(std::holds_alternative<const Date*>(set.FindAssumption("aNHGPayoutReductionDate")));
    // This name is in none of the Dutch lists, so the lookup must reach the base's members as
    // well.
    EXPECT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aMaxDTI")));
}

TEST_F(AssumptionsNEDTest, FlagsAreTrueOnlyForTheThreeSpellingsOfTrue) {
    // The blank around a value is no part of it: "TRUE " is TRUE.
    const std::pair<const char*, bool> cases[] = {{"TRUE", true}, {"True", true},  {"true", true},
                                                  {"yes", false}, {"1", false},    {"tRUE", false},
                                                  {"TRUE ", true}, {"FALSE", false}};
    // All cases write the same member in turn, so a false result after a true one, such as "yes"
    // after "true", shows that the value is overwritten and not just left at its initial false.
    for (const auto& [text, expected] : cases) {
        Value("aNHGApply100CapForNHG", "BOOLEAN", text);
        EXPECT_EQ(set.aNHGApply100CapForNHG, expected) << text;
    }
}

TEST_F(AssumptionsNEDTest, AnAVMAdj2IsStoredButIsNoStepInput) {
    Vector("aAVMAdj2", {{1, "0.5"}});
    EXPECT_EQ(set.aAVMAdj2, (std::vector<double>{0, 0.5}));
}

TEST_F(AssumptionsNEDTest, ASpectrumTableGetsOneSpectrumPerIndexFromZero) {
    // The cells of one spectrum share their IDX1: three bands for index 1 and two for index 2.
    Load("<Code>aAVMAdjNewBuild</Code><Datatype>MATRIX1DSPECTRUM</Datatype><Matrix1DSpectrum>"
         "<Cell><IDX1>1</IDX1><MinInclusive>0</MinInclusive><Value>0.9</Value></Cell>"
         "<Cell><IDX1>1</IDX1><MinInclusive>100000</MinInclusive><Value>0.8</Value></Cell>"
         "<Cell><IDX1>1</IDX1><MinInclusive>500000</MinInclusive><Value>0.7</Value></Cell>"
         "<Cell><IDX1>2</IDX1><MinInclusive>0</MinInclusive><Value>0.95</Value></Cell>"
         "<Cell><IDX1>2</IDX1><MinInclusive>200000</MinInclusive><Value>0.85</Value></Cell>"
         "</Matrix1DSpectrum>");
    // Indexes 1 and 2 plus the empty spectrum at 0. The assertion stops the test before the
    // subscripts below could read past the end.
    ASSERT_EQ(set.aAVMAdjNewBuild.size(), 3u);
    EXPECT_EQ(set.aAVMAdjNewBuild[0].BandCount(), 0);
    EXPECT_EQ(set.aAVMAdjNewBuild[1].BandCount(), 3);
    EXPECT_EQ(set.aAVMAdjNewBuild[2].BandCount(), 2);
    // 250000 lies from 100000 up to below 500000, so the second band applies. In a spectrum table
    // the band's Value, here 0.8, is what `GetBandID` returns.
    EXPECT_DOUBLE_EQ(set.aAVMAdjNewBuild[1].GetBandID(250000), 0.8);
}

TEST_F(AssumptionsNEDTest, TheInterestOnlySpectraAreKeptAsCopies) {
    set.SetSpectrum(config_test::Fragment(parser.ParseMemory("<?xml version=\"1.0\"?><Spectrum><Code>lstIORTMClass</Code><Items>"
                                       "<Item><Name>a</Name><ID>1</ID><MinInclusive>0</MinInclusive></Item>"
                                       "<Item><Name>b</Name><ID>2</ID><MinInclusive>120</MinInclusive></Item>"
                                       "</Items></Spectrum>",
                                       "s")
                        ->getDocumentElement()));
    ASSERT_NE(set.lstIORTMClass, nullptr);
    // 150 is at or above the lower bound 120, so the second item's ID is returned.
    EXPECT_EQ(set.lstIORTMClass->GetBandID(150), 2);
    // The code maps to the Dutch copy, registered after the base's.
    EXPECT_EQ(&set.GetSpectrum("lstIORTMClass"), set.lstIORTMClass);
    // One Spectrum element leaves two entries, the base's own and the Dutch copy.
    EXPECT_EQ(set.Spectra().size(), 2u);
    // A spectrum the configuration has not given stays null, so code that uses the member has to
    // allow for that.
    EXPECT_EQ(set.lstIOCLTVClass, nullptr);
}

TEST_F(AssumptionsNEDTest, CellsOutsideTheSizedTableEndWithTheMatrixIndexText) {
    // Indexes 1, 2, 5 size the vector to four entries: 5 lies outside.
    try {
        Vector("aNHGComplianceRatio", {{1, "0.95"}, {2, "0.95"}, {5, "0.9"}});
        FAIL();
    } catch (const std::out_of_range& e) {
        // Three distinct indexes give room for 0 to 3. The text names both the first gap, 3, and
        // the index that no longer fits, 5.
        EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aNHGComplianceRatio: no Cell gives IDX1 3:"
                               " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
    }
    try {
        // The same rule on the second index: columns 1, 2 and 4 size the table for 0 to 3, so
        // column 4 does not fit.
        Table("aInterestOnlyHit", {{1, 1, 1.0}, {1, 2, 1.0}, {1, 4, 1.0}});
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aInterestOnlyHit: no Cell gives IDX2 3:"
                               " the table is sized by the 3 values of IDX2 it gives, and IDX2 4 falls outside it");
    }
}

TEST_F(AssumptionsNEDTest, TheDerivationRefusesADefaultTimingTableWithoutRows1To31AndColumns1To3) {
    // These dates serve the last step of the test, on `set`; the small sets in the loop keep their
    // own defaults.
    set.aIndexStartDate = Date("2000-01-01");
    set.aIndexEndDate = Date("2030-01-01");
    set.aIndexEndDateLimit = Date("2020-06-30");
    // One row short, one column short, and a table with nothing but its unused row and column 0.
    for (auto [rows, columns] : {std::pair{30, 3}, std::pair{31, 2}, std::pair{0, 0}}) {
        AssumptionsNED small;
        // One more each way for index 0: 30 rows become a size of 31, which is not greater than
        // 31, so the check refuses it.
        small.aNHGDefaultDistribution = MakeMatrix2D(rows + 1, columns + 1);
        try {
            small.SetDerivedAssumptions();
            FAIL() << rows << "x" << columns;
        } catch (const std::out_of_range& e) {
            // The text is built from the required bounds, not from the table's size, so it is the
            // same for all three shapes.
            EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aNHGDefaultDistribution [31][3]");
        }
    }
    Distribution(31, 3);
    set.SetDerivedAssumptions();
    // The end date 2030-01-01 lies after the limit, so the derivation cuts it back to 2020-06-30.
    EXPECT_EQ(set.aIndexEndDate.GetDayNumber(), Date("2020-06-30").GetDayNumber());
}

}  // namespace
