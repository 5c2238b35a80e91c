/*
 * Loads small XML fragments into the French assumption set and checks what lands in its members,
 * which texts and exception types a bad element ends in, and what the set reports by name. Each
 * test takes a fresh set from the fixture, turns text into an element with the fragment parser and
 * passes it to LoadAssumption, so later loads in a test build on earlier ones. Order matters in
 * several places: percentiles come before a jumbo cell, the run date before the derived values,
 * and registration before the binary cache is written or read. The second fixture adds a lookup
 * list and collects the findings on region names from a list that outlives a single test.
 */
#include "models/fra/assumptions_fra.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "config/name_findings.h"
#include "core/spectrum.h"
#include "models/fra/testing/fra_test_support.h"
#include "results/result_functor_assumption.h"

namespace {

using fratest::Cell2;
using fratest::Key2;

// GoogleTest builds a new object for each test, so `set` starts with nothing loaded and no test
// depends on the order they run in. Within a test the loads add up, and a repeated name replaces
// what the earlier load stored.
class AssumptionsFRATest : public ::testing::Test {
protected:
    void Load(const std::string& xml, bool overrideMode = false) {
        set.LoadAssumption(fragments.Parse(xml), overrideMode);
    }
    // The failure text of loading an element, and whether it was out_of_range.
    std::string Failure(const std::string& xml, bool* outOfRange = nullptr) {
        // std::out_of_range derives from std::logic_error, not std::runtime_error, so the two
        // handlers never compete and the flag tells which kind was thrown. When nothing is thrown
        // the flag keeps the caller's value, so a caller should start it at the opposite of what
        // it expects. An exception of neither type passes through and fails the test.
        try {
            Load(xml);
        } catch (const std::out_of_range& e) {
            if (outOfRange) *outOfRange = true;
            return e.what();
        } catch (const std::runtime_error& e) {
            if (outOfRange) *outOfRange = false;
            return e.what();
        }
        return "no failure";
    }
    // Takes {IDX1, IDX2, IDX3} triples and gives each cell the value 42. For a cell at [1][1][1]
    // the rebuild yields 11, so a stored 42 would show there. Elsewhere 42 proves nothing, as it
    // is also scenario 4, rank 2 of the figures Percentiles loads.
    static std::string Jumbo3D(const std::vector<std::array<int, 3>>& cells) {
        std::string xml = "<Assumption><Code>aJumboHits3DFRA</Code><Datatype>MATRIX3D</Datatype><Matrix3D>";
        for (const auto& [i, j, k] : cells)
            xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><IDX3>" +
                   std::to_string(k) + "</IDX3><Value>42</Value></Cell>";
        return xml + "</Matrix3D></Assumption>";
    }
    // Fills scenarios 1 to `scenarios` with four ranks each. The value carries both indexes, so a
    // swapped or shifted lookup shows at once: scenario 6, rank 4 holds 64 and scenario 4, rank 2
    // holds 42.
    void Percentiles(int scenarios) {
        std::vector<Cell2> cells;
        for (int s = 1; s <= scenarios; ++s)
            for (int rank = 1; rank <= 4; ++rank) cells.push_back({s, rank, std::to_string(s * 10 + rank)});
        Load(fratest::Table("aRatingScenarioPercentile", cells));
    }

    assumptions_test::Fragments fragments;
    AssumptionsFRA set;
};

TEST_F(AssumptionsFRATest, FrenchScalarsLandInTheirMembersAndReportsReadThemByName) {
    // The pairs are written out rather than generated from LUMO_FRA_SCALARS, so a name bound to
    // the wrong member is caught. A scalar added to that macro is not covered until it gets a row
    // here.
    const struct {
        const char* name;
        const double AssumptionsFRA::*member;
    } scalars[] = {
        {"aForeclCost1", &AssumptionsFRA::aForeclCost1},
        {"aForeclCost2", &AssumptionsFRA::aForeclCost2},
        {"aUnderWritingCautions", &AssumptionsFRA::aUnderWritingCautions},
        {"aUnderWritingServicingQualityHit", &AssumptionsFRA::aUnderWritingServicingQualityHit},
        {"aEmployeeHit", &AssumptionsFRA::aEmployeeHit},
        {"aSelfEmployeeHit", &AssumptionsFRA::aSelfEmployeeHit},
        {"aCivilServantHit", &AssumptionsFRA::aCivilServantHit},
        {"aUnemployedHit", &AssumptionsFRA::aUnemployedHit},
        {"aForeignResidentHit", &AssumptionsFRA::aForeignResidentHit},
        {"aNocappedFloatersHit", &AssumptionsFRA::aNocappedFloatersHit},
        {"aIOHit", &AssumptionsFRA::aIOHit},
        {"aPaymentQuarterlyHit", &AssumptionsFRA::aPaymentQuarterlyHit},
        {"aPaymentSemiAnnualHit", &AssumptionsFRA::aPaymentSemiAnnualHit},
        {"aPaymentAnnualHit", &AssumptionsFRA::aPaymentAnnualHit},
        {"aFreeInterestRatesHit", &AssumptionsFRA::aFreeInterestRatesHit},
        {"aFirstLienMortgageHit", &AssumptionsFRA::aFirstLienMortgageHit},
        {"aSecondLienMortgageHit", &AssumptionsFRA::aSecondLienMortgageHit},
        {"aInsuranceGuaranteeHit", &AssumptionsFRA::aInsuranceGuaranteeHit},
        {"aFirstHomeHit", &AssumptionsFRA::aFirstHomeHit},
        {"aSecondHomeHit", &AssumptionsFRA::aSecondHomeHit},
        {"aInvestmentPropHit", &AssumptionsFRA::aInvestmentPropHit},
    };
    // The loop below asks for a report value only for names on this list. Requiring "aIOHit" first
    // makes sure that check runs for at least one scalar instead of being skipped for all of them.
    const std::vector<std::string> reportNames = ResultFunctorAssumption::Names(AssumptionGetter::Whole);
    ASSERT_NE(std::find(reportNames.begin(), reportNames.end(), "aIOHit"), reportNames.end());
    double value = 1.0;
    for (const auto& scalar : scalars) {
        // Steps of 0.125 are exact in binary and fit the six decimals std::to_string prints, so
        // the text reads back to the same double and plain equality holds. The first scalar loads
        // "1.125000x" and the last, the 21st, "3.625000x". A different value per scalar also
        // exposes two names sharing one member.
        value += 0.125;
        // The trailing "x" shows that the number at the start of the text is taken and the rest
        // ignored.
        Load(fratest::Scalar(scalar.name, "DECIMAL", std::to_string(value) + "x"));
        EXPECT_EQ(set.*scalar.member, value) << scalar.name;
        EXPECT_EQ(set.GetAssumptionDatatype(scalar.name), 0) << scalar.name;
        const AssumptionMember found = set.FindAssumption(scalar.name);
        ASSERT_TRUE(std::holds_alternative<const double*>(found)) << scalar.name;
        // Comparing addresses, not values, proves that the lookup hands out the set's own French
        // member. A copy with the same value would fail here.
        EXPECT_EQ(std::get<const double*>(found), &(set.*scalar.member)) << scalar.name;
        // The report leaf of a whole value, for the names it knows.
        if (std::find(reportNames.begin(), reportNames.end(), scalar.name) != reportNames.end()) {
            EXPECT_EQ(ResultFunctorAssumption(&set, scalar.name).GetResult(), value) << scalar.name;
        }
    }
    // A text that starts with no number reads 0.
    Load(fratest::Scalar("aIOHit", "DECIMAL", "high"));
    EXPECT_EQ(set.aIOHit, 0.0);
    // The same value in the reference-rate member the base binds.
    Load(fratest::Scalar("aEURIBOR", "DECIMAL", "0.003"));
    EXPECT_EQ(set.aEURIBOR, 0.003);
}

TEST_F(AssumptionsFRATest, DatesFlagsAndTheDerivedToday) {
    Load(fratest::Scalar("aDateRun", "DATE", "2020-01-01"));
    Load(fratest::Scalar("aIndexStartDate", "DATE", "2010-01-01"));
    Load(fratest::Scalar("aIndexEndDate", "DATE", "2019-12-31"));
    Load(fratest::Scalar("aMVDTriggerDate", "DATE", "2019-02-30"));
    EXPECT_EQ(set.aIndexStartDate.GetDayNumber(), Date("2010-01-01").GetDayNumber());
    // One load of "aIndexStartDate" fills both the French member and the base member it hides. The
    // base one can only be reached by its qualified name, and the steps kept from the base read
    // that one.
    EXPECT_EQ(set.Assumptions::aIndexStartDate.GetDayNumber(), Date("2010-01-01").GetDayNumber());
    EXPECT_EQ(set.aIndexEndDate.GetDayNumber(), Date("2019-12-31").GetDayNumber());
    EXPECT_EQ(set.aMVDTriggerDate.GetDayNumber(), 0);  // no such day
    // The run date alone does not give aToday here: this call copies it over, so it has to come
    // after the load of "aDateRun". The number checked next is the day number of 2020-01-01.
    set.SetDerivedAssumptions();
    EXPECT_EQ(set.aToday.GetDayNumber(), 2458850);

    const struct {
        const char* text;
        bool value;
    } flags[] = {{"TRUE", true}, {"True", true}, {"true", true}, {"yes", false}, {"1", false},
                 // The blank around a value is no part of it.
                 {"TRUE ", true}};
    // Each text goes into the same two flags in turn. "yes" follows "true", so its false result
    // shows that an unknown text overwrites an earlier true rather than leaving it, and the final
    // "TRUE " has to turn the flag back on from false.
    for (const auto& flag : flags) {
        Load(fratest::Scalar("aIndexingPropertyValueSystem", "BOOLEAN", flag.text));
        Load(fratest::Scalar("aMVDbyDistrictParis", "BOOLEAN", flag.text));
        EXPECT_EQ(set.aIndexingPropertyValueSystem, flag.value) << flag.text;
        EXPECT_EQ(set.aMVDbyDistrictParis, flag.value) << flag.text;
    }
}

TEST_F(AssumptionsFRATest, VectorsOfNumbersIntegersAndRegionNames) {
    Load(fratest::Vector("aFFHitsAssumptions", {{1, "1.5"}, {2, "2.5"}}));
    // Integer cells take the leading integer without rounding: "18.9" gives 18, "x" gives 0 and
    // "-4 months" gives -4.
    Load(fratest::Vector("aDelayForAccruedInterest", {{1, "18.9"}, {2, "x"}, {3, "-4 months"}}));
    Load(fratest::Vector("aMVDTableRegion", {{1, "Paris"}, {2, "Ile de France"}}));
    // Indexes start at 1, so two cells make three entries and position 0 keeps its default: 0 for
    // numbers, the empty string for region names.
    EXPECT_EQ(set.aFFHitsAssumptions, (std::vector<double>{0, 1.5, 2.5}));
    EXPECT_EQ(set.aDelayForAccruedInterest, (std::vector<int>{0, 18, 0, -4}));
    EXPECT_EQ(set.aMVDTableRegion, (std::vector<std::string>{"", "Paris", "Ile de France"}));
    // Read by name, as the reports do.
    EXPECT_EQ(ResultFunctorAssumption(&set, "aFFHitsAssumptions").GetResultAt(2), 2.5);
    EXPECT_TRUE(std::holds_alternative<const std::vector<std::string>*>(set.FindAssumption("aMVDTableRegion")));
    // A second element sizes the vector afresh.
    Load(fratest::Vector("aFFHitsAssumptions", {{1, "3"}}));
    // The 2.5 once held at position 2 is gone, because the size comes from the new element alone:
    // one index plus the unused position 0.
    EXPECT_EQ(set.aFFHitsAssumptions, (std::vector<double>{0, 3}));
}

// Two forms of refusal are pinned down. A gap names the first index no cell gives, in the
// dimension where it occurs, such as IDX2 for the arrears table with columns 1, 2 and 5. A
// negative index gives the plain pair instead, with 0 standing in for the second index of a
// one-dimensional table.
TEST_F(AssumptionsFRATest, AStoreOutsideTheSizedTableIsRefusedWithItsIndexes) {
    const struct {
        std::string xml;
        const char* text;
    } cases[] = {
        // A gap in the indexes: three distinct indexes size four entries.
        {fratest::Vector("aCreditGivenToCL", {{1, "1"}, {2, "1"}, {5, "1"}}),
         "ASSUMPTION MatrixIndex,Assumption: aCreditGivenToCL: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {fratest::Vector("aNumberIndexTable", {{1, "1"}, {2, "1"}, {5, "1"}}),
         "ASSUMPTION MatrixIndex,Assumption: aNumberIndexTable: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        // The region names are checked like every other store.
        {fratest::Vector("aMVDTableRegion", {{1, "Paris"}, {2, "Rhone"}, {7, "Autre"}}),
         "ASSUMPTION MatrixIndex,Assumption: aMVDTableRegion: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 7 falls outside it"},
        {fratest::Vector("aRatingScenarioMultiple", {{-1, "1"}}),
         "ASSUMPTION MatrixIndex,Assumption: aRatingScenarioMultiple [-1][0]"},
        {fratest::Table("aFFoFLoansInArrears", {{1, 1, "0.2"}, {1, 2, "0.3"}, {1, 5, "0.8"}}),
         "ASSUMPTION MatrixIndex,Assumption: aFFoFLoansInArrears: no Cell gives IDX2 3:"
         " the table is sized by the 3 values of IDX2 it gives, and IDX2 5 falls outside it"},
        {fratest::Table("aDefaultTable", {{1, 1, "0.2"}, {2, 1, "0.3"}, {6, 1, "0.8"}}),
         "ASSUMPTION MatrixIndex,Assumption: aDefaultTable: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 6 falls outside it"},
    };
    for (const auto& c : cases) {
        // Starting at false means only a caught std::out_of_range can satisfy the check below. All
        // cases load into one set, so a refused element must not stop the next from being judged
        // on its own.
        bool outOfRange = false;
        EXPECT_EQ(Failure(c.xml, &outOfRange), c.text);
        EXPECT_TRUE(outOfRange) << c.text;
    }
}

// The element's shape must match the member's: one index for a two-dimensional table, two for a
// vector and two for the three-dimensional jumbo table all fail. These give the "Loading" text and
// a std::runtime_error, unlike an index outside the table.
TEST_F(AssumptionsFRATest, ACellOfAnotherShapeThanItsTableCannotBeLoaded) {
    const struct {
        std::string xml;
        const char* text;
    } cases[] = {
        {fratest::Vector("aFFoFLoansInArrears", {{1, "0.2"}}),
         "ASSUMPTION Loading,Assumption:: aFFoFLoansInArrears"},
        {fratest::Table("aCreditGivenToCL", {{1, 1, "0.2"}}), "ASSUMPTION Loading,Assumption:: aCreditGivenToCL"},
        {"<Assumption><Code>aJumboHits3DFRA</Code><Datatype>MATRIX2D</Datatype><Matrix2D><Cell><IDX1>1</IDX1>"
         "<IDX2>1</IDX2><Value>1</Value></Cell></Matrix2D></Assumption>",
         "ASSUMPTION Loading,Assumption:: aJumboHits3DFRA"},
    };
    for (const auto& c : cases) {
        // Starts at true, the opposite of what is expected, so the check below passes only if the
        // runtime_error handler ran.
        bool outOfRange = true;
        EXPECT_EQ(Failure(c.xml, &outOfRange), c.text);
        EXPECT_FALSE(outOfRange) << c.text;
    }
}

TEST_F(AssumptionsFRATest, OneJumboCellRebuildsTheWholeTableFromThePercentiles) {
    // The percentiles have to be in place first, since storing the jumbo cell is what triggers the
    // rebuild that reads them.
    Percentiles(6);
    Load(Jumbo3D({{1, 1, 1}}));
    const Matrix3D& t = set.aJumboHits3DFRA;
    // The sizes are 13 bands, 3 columns and 6 scenarios, each plus the unused position 0. ASSERT
    // stops the test here, where EXPECT would go on to index past the end of a table that is too
    // small.
    ASSERT_GE(t.size(), 14u);
    ASSERT_GE(t[1].size(), 4u);
    ASSERT_GE(t[1][1].size(), 7u);
    // By jumbo column: the percentile rank (0 for 1.0) of bands 1 to 13.
    const int ranks[4][14] = {
        {},
        {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 2, 3, 4},
        {0, 1, 1, 0, 0, 0, 0, 0, 2, 3, 4, 4, 4, 4},
        {0, 1, 0, 0, 0, 2, 3, 4, 4, 4, 4, 4, 4, 4},
    };
    for (int column = 1; column <= 3; ++column)
        for (int band = 1; band <= 13; ++band)
            for (int s = 1; s <= 6; ++s) {
                // Rank 0 means the flat factor 1.0 and not a percentile. For column 1, band 11 has
                // rank 2, so scenario 6 must hold 62, while band 10 has rank 0 and holds 1.0 in
                // every scenario.
                const int rank = ranks[column][band];
                EXPECT_EQ(t[band][column][s], rank == 0 ? 1.0 : s * 10 + rank)
                    << "band " << band << " column " << column << " scenario " << s;
            }
    // Position 0 of each dimension stays 0; the cell's own value is nowhere.
    EXPECT_EQ(t[0][1][1], 0.0);
    EXPECT_EQ(t[1][0][1], 0.0);
    EXPECT_EQ(t[1][1][0], 0.0);
    EXPECT_TRUE(std::holds_alternative<const Matrix3D*>(set.FindAssumption("aJumboHits3DFRA")));
}

// The refusal text shows only the first two of the cell's three indexes, so {2, 3, 4} appears as
// [2][3].
TEST_F(AssumptionsFRATest, AJumboCellBeforeTheSixthScenarioOfPercentilesIsRefusedNamingThem) {
    // Nothing loaded yet (a configuration without the percentiles), then
    // only five scenarios: the cell's record, then the table it lacks.
    EXPECT_EQ(Failure(Jumbo3D({{2, 3, 4}})),
              "ASSUMPTION MatrixIndex,Assumption: aJumboHits3DFRA [2][3],assumption aRatingScenarioPercentile");
    // Five scenarios are still too few although the cell asks for scenario 1 only, because any
    // cell rebuilds the table for all six.
    Percentiles(5);
    bool outOfRange = false;
    EXPECT_EQ(Failure(Jumbo3D({{1, 1, 1}}), &outOfRange),
              "ASSUMPTION MatrixIndex,Assumption: aJumboHits3DFRA [1][1],assumption aRatingScenarioPercentile");
    EXPECT_TRUE(outOfRange);
    Percentiles(6);
    // Indexes 20 and 9 lie beyond the 13 bands and 6 scenarios, yet the load succeeds: a cell only
    // triggers the rebuild, so its indexes are not used to store.
    EXPECT_EQ(Failure(Jumbo3D({{1, 1, 1}, {20, 2, 9}})), "no failure");
    // A cell stores nothing at its own indexes.
    EXPECT_EQ(set.aJumboHits3DFRA.size(), 14u);
    // Band 13 of column 2 takes rank 4, so scenario 6 holds 6 * 10 + 4 = 64.
    EXPECT_EQ(set.aJumboHits3DFRA[13][2][6], 64.0);
}

TEST_F(AssumptionsFRATest, IndexTablesAreKeyedByTheTextsAsWritten) {
    // The key is the two texts joined by a dot, with no conversion to numbers, so "3" and "03"
    // make separate entries. The third cell repeats the first one's key and the later value, 2.5,
    // replaces 1.5.
    Load(fratest::Map("aIndexTable", {{"3", "12", "1.5"}, {"03", "12", "1.75"}, {"3", "12", "2.5"}}));
    Load(fratest::Map("aIndexTableParisCorseDomTom", {{"1", "5", "1.3"}}));
    // A map name the set does not know is passed over without a failure, and the two index tables
    // checked next are unaffected by it.
    Load(fratest::Map("aSomeOtherMap", {{"1", "5", "9"}}));
    EXPECT_EQ(set.aIndexTable, (TextDoubleMap{{"3.12", 2.5}, {"03.12", 1.75}}));
    EXPECT_EQ(set.aIndexTableParisCorseDomTom, (TextDoubleMap{{"1.5", 1.3}}));
    // The base table of the same name stays empty.
    EXPECT_TRUE(set.Assumptions::aIndexTable.empty());

    // Rows of an external table: numbers, integers and texts.
    set.SetCountryLargeAssumptionRow("aIndexTable", 11, 0, 1.25, "4", "1");
    // An integer value is stored as the double 2.0, and the text in the next row is read up to its
    // first character that is no part of a number, giving 0.75.
    set.SetCountryLargeAssumptionRow("aIndexTable", 11, 1, 2, "4", "2");
    set.SetCountryLargeAssumptionRow("aIndexTable", 11, 3, std::string("0.75x"), "4", "3");
    // This row differs in its code, 10 instead of 11, and must store nothing even though the
    // table's name is right. The count of 0 for "4.4" below confirms it.
    set.SetCountryLargeAssumptionRow("aIndexTable", 10, 0, 9.0, "4", "4");
    EXPECT_EQ(set.aIndexTable.at("4.1"), 1.25);
    EXPECT_EQ(set.aIndexTable.at("4.2"), 2.0);
    EXPECT_EQ(set.aIndexTable.at("4.3"), 0.75);
    EXPECT_EQ(set.aIndexTable.count("4.4"), 0u);
}

TEST_F(AssumptionsFRATest, TheIndexMapsAreDescribedWithWhatTheyHold) {
    // The hooks take the maps: the list gives their type, the set their size.
    EXPECT_EQ(set.DescribeAssumption("aIndexTable")->value, "an empty map");
    // The size in the description comes from the set and counts keys, so two cells with different
    // keys give 2.
    Load(fratest::Map("aIndexTableParisCorseDomTom", {{"1", "5", "1.3"}, {"2", "5", "1.4"}}));
    EXPECT_EQ(set.DescribeAssumption("aIndexTableParisCorseDomTom")->value, "a map of 2 keys");
    EXPECT_EQ(AssumptionsFRA::List().Find("aIndexTable")->datatype, "MAP2D");
    EXPECT_TRUE(set.DescribeAssumption("aEURIBOR").has_value());  // a base name of the list
}

TEST_F(AssumptionsFRATest, TheIndexTablesGoThroughTheBinaryCacheOfLargeTables) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lumo_fra_large";
    // Clears what a run that stopped early may have left behind, as the removal at the end of the
    // test is then never reached. A stale cache file could otherwise be read in place of the one
    // written here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Each row gives the two key parts and then the value. The line endings are mixed on purpose
    // of coverage: the row ending in "\r\n" must still read as 1.18. The temporary stream closes
    // at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(folder / "index.csv") << "2,3,1.05\n2,5,1.18\r\n";
    std::ofstream(folder / "paris.csv") << "1,5,1.3\n";
    const auto element = [](const char* code, const char* file) {
        return std::string("<Assumption><Code>") + code + "</Code><Datatype>MAP2D</Datatype><Map2D><CellDatatype>"
               "DECIMAL</CellDatatype><ExternalSource><File>" + file + "</File></ExternalSource></Map2D></Assumption>";
    };
    // The folder has to be set before the loads, because the elements give only bare file names.
    set.largeAssumptionFilesPath_ = folder.string();
    set.serializeLargeAssumptionsData_ = true;
    Load(element("aIndexTable", "index.csv"));
    Load(element("aIndexTableParisCorseDomTom", "paris.csv"));
    set.RegisterLargeAssumptions();
    EXPECT_EQ(set.LargeAssumptions().size(), 2u);
    EXPECT_EQ(set.aIndexTable, (TextDoubleMap{{"2.3", 1.05}, {"2.5", 1.18}}));
    // Writes the registered tables to the binary cache, so it must follow both the loads and the
    // registration.
    set.serialise();

    // A second set reads the cache back. With the binary flag on, loading the element leaves the
    // map empty although the CSV file is there, and deserialise fills it once the tables are
    // registered. Values found afterwards therefore come from the cache and not from the text
    // files.
    AssumptionsFRA cached;
    cached.largeAssumptionFilesPath_ = folder.string();
    cached.useBinaryLargeAssumptionsData_ = true;
    cached.LoadAssumption(fragments.Parse(element("aIndexTable", "index.csv")), false);
    cached.LoadAssumption(fragments.Parse(element("aIndexTableParisCorseDomTom", "paris.csv")), false);
    EXPECT_TRUE(cached.aIndexTable.empty());
    cached.RegisterLargeAssumptions();
    cached.deserialise();
    EXPECT_EQ(cached.aIndexTable, set.aIndexTable);
    EXPECT_EQ(cached.aIndexTableParisCorseDomTom, set.aIndexTableParisCorseDomTom);
    std::filesystem::remove_all(folder);
}

TEST_F(AssumptionsFRATest, TheFrenchSpectraAreSecondCopiesTheBaseDoesNotBind) {
    for (const std::string& spectrum : fratest::FixtureSpectra()) set.SetSpectrum(fragments.Parse(spectrum));
    // Eight configured, seven of them French: one copy each.
    EXPECT_EQ(set.Spectra().size(), 15u);
    // ASSERT guards the dereferences below: a null pointer would crash the whole test program
    // instead of failing this test.
    ASSERT_NE(set.lstOLTVClass, nullptr);
    ASSERT_NE(set.Assumptions::lstOLTVClass, nullptr);
    EXPECT_NE(set.lstOLTVClass, set.Assumptions::lstOLTVClass);
    // Lookup by name returns the French copy and not the one the base is bound to, though both
    // carry the same name.
    EXPECT_EQ(&set.GetSpectrum("lstOLTVClass"), set.lstOLTVClass);
    EXPECT_EQ(set.lstOLTVClass->GetBandID(0.8), 3);
    EXPECT_EQ(set.lstDateIndexClass->GetBandID(20180613), 3);
    // A spectrum that is not configured leaves its pointer null, so code reading one has to allow
    // for that.
    EXPECT_EQ(set.lstDateIndexParisClass, nullptr);
    EXPECT_EQ(std::get<const SpectrumClass*>(set.FindAssumption("lstFrenchJumboAndMiniFactorClass")),
              set.lstFrenchJumboAndMiniFactorClass);
}

}  // namespace

namespace {

// Adds a run of the region-name check to the base fixture, with a list in which "Ile De France" is
// spelled with a capital D, unlike the Paris group's name.
class FrenchRegionNames : public AssumptionsFRATest {
protected:
    // The regions of the decline table's bands 1 to 4, with the run's
    // house-price indexation on or off.
    std::vector<std::string> Findings(const std::vector<std::string>& regions, bool indexing) {
        // The findings live outside the fixture, so they are cleared before the run to drop what
        // earlier loads left and again afterwards to keep them from reaching other tests.
        name_findings::Clear();
        set.AddLookupList(fragments.Parse(assumptions_test::ListXml(
            "lstRegionIndex", {{"Paris", 1}, {"Ile De France", 2}, {"Rhone", 3}, {"Autre", 4}})));
        Load("<Assumption><Code>aIndexingPropertyValueSystem</Code><Datatype>BOOLEAN</Datatype><Value>" +
             std::string(indexing ? "TRUE" : "FALSE") + "</Value></Assumption>");
        std::string cells;
        // Band indexes start at 1, so the first region goes to IDX1 1. That is the number the
        // findings show as "Cell [1]".
        for (std::size_t band = 0; band < regions.size(); ++band)
            cells += "<Cell><IDX1>" + std::to_string(band + 1) + "</IDX1><Value>" + regions[band] + "</Value></Cell>";
        Load("<Assumption><Code>aMVDTableRegion</Code><Datatype>MATRIX1D</Datatype><Matrix1D>" + cells +
             "</Matrix1D></Assumption>");
        // The check runs here, not while loading, because it needs the region list, the indexation
        // flag and the region table together.
        set.SetDerivedAssumptions();
        // Held as a separate vector, so the texts survive the Clear that follows.
        std::vector<std::string> texts = name_findings::Texts();
        name_findings::Clear();
        return texts;
    }
};

// Two comparisons, both sensitive to letter case, decide what is reported. A region missing from
// the list falls back to the ID of the first item, and with indexation on a region outside the
// Paris group reads the other index table. The two are independent: "Ile De France" passes the
// first and fails the second, while "Corse" does the reverse.
TEST_F(FrenchRegionNames, ARegionOfNoItemOrOutsideTheParisGroupByItsLetterCaseIsNamed) {
    // "Ile De France" is an item of this list, but not the Paris group's
    // "Ile de France": its loans take the index table of the other regions.
    EXPECT_EQ(Findings({"Paris", "Ile De France", "rhone", "Corse"}, true),
              (std::vector<std::string>{
                  "assumption aMVDTableRegion, Cell [2]: <Value>Ile De France</Value> is none of Paris, Ile de "
                  "France, Corse and DOM-TOM: its loans take the house-price index of the other regions (aIndexTable) "
                  "(Ile de France differs only in letter case)",
                  "assumption aMVDTableRegion, Cell [3]: <Value>rhone</Value> names no item of lstRegionIndex: its "
                  "loans take the ID of its first item, Paris (1), and the house-price index of the other regions "
                  "(aIndexTable) (the item Rhone differs only in letter case)",
                  // A name of the Paris group the list lacks keeps the Paris
                  // group's index table.
                  "assumption aMVDTableRegion, Cell [4]: <Value>Corse</Value> names no item of lstRegionIndex: its "
                  "loans take the ID of its first item, Paris (1), and the house-price index of Paris, Ile de France, "
                  "Corse and DOM-TOM (aIndexTableParisCorseDomTom)",
              }));
    // Without indexation only the ID is at stake.
    EXPECT_EQ(Findings({"Paris", "Ile De France", "rhone", "Autre"}, false),
              (std::vector<std::string>{
                  "assumption aMVDTableRegion, Cell [3]: <Value>rhone</Value> names no item of lstRegionIndex: its "
                  "loans take the ID of its first item, Paris (1) (the item Rhone differs only in letter case)",
              }));
    // Nothing is reported here: each name is an item of the list, none is a Paris group name in
    // other letter case, and giving "Autre" for two bands is allowed. "Rhone" lies outside the
    // group, but that alone is no finding.
    EXPECT_EQ(Findings({"Paris", "Rhone", "Autre", "Autre"}, true), std::vector<std::string>{});
}

}  // namespace
