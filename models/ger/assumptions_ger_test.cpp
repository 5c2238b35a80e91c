/*
 * Exercises the German assumption set by loading small XML fragments and CSV files into it and
 * reading back members, descriptions, findings and exception texts. The base fixture gives the set
 * two lookup lists, because region names and the report scenario are resolved against them at
 * load. A derived fixture adds a temporary folder of post-code files and covers direct reading as
 * well as the binary cache. Name findings are collected in one place shared by the tests, so a
 * test that compares them clears them first and again afterwards.
 */
#include "models/ger/assumptions_ger.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"
#include "core/spectrum.h"
#include "models/common/testing/assumption_loading.h"

namespace {

using assumptions_test::Fragments;
using assumptions_test::ListXml;
using assumptions_test::SpectrumXml;
using assumptions_test::TempFolder;

class AssumptionsGERTest : public modeltest::AssumptionLoading<AssumptionsGER> {
protected:
    // The IDs 4, 7 and 9 differ on purpose from the positions 0, 1 and 2, so a map that stored an
    // ID instead of 1 + the position would fail: Berlin must give 2, not 7 or 8. The lists have to
    // be in the set before a map or the report scenario is loaded.
    AssumptionsGERTest() {
        set.AddLookupList(xml.Parse(ListXml("lstRegionIndex", {{"Hamburg", 4}, {"Berlin", 7}, {"Munich", 9}})));
        set.AddLookupList(xml.Parse(ListXml("lstStressScenarios", {{"AAA", 1}, {"AA", 2}, {"A", 3}})));
    }
    // A Map1D element of (Key1, value) entries.
    void Map(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        // Entries are written in the order given and duplicates are kept, which lets a test give
        // the same post code twice. The texts go into the XML unescaped, so they must not contain
        // markup characters.
        std::string body = "<Code>" + name + "</Code><Datatype>MAP1D</Datatype><Map1D>";
        for (const auto& [key, value] : entries)
            body += "<KeyValue><Key1>" + key + "</Key1><Value>" + value + "</Value></KeyValue>";
        Load(body + "</Map1D>");
    }
    // The text of the exception a load throws; "" when it throws none.
    template <class Exception>
    std::string Failure(const std::function<void()>& load) {
        // Only the named exception type and types derived from it are caught; another type escapes
        // and fails the test. A caller thus checks the type along with the text, and comparing
        // with a non-empty text also fails when nothing was thrown.
        try {
            load();
        } catch (const Exception& e) {
            return e.what();
        }
        return "";
    }

    Fragments xml;
};

TEST_F(AssumptionsGERTest, ScalarsAreStoredOnlyUnderTheirDataTypeButThreeWhateverTheType) {
    // Pairing each name with a pointer to its member lets one loop check that the name is bound to
    // that very member and not to a neighbour.
    const struct {
        const char* name;
        double AssumptionsGER::*member;
    } decimals[] = {
        {"aPriorChargeThres", &AssumptionsGER::aPriorChargeThres}, {"aPriorChargeHit", &AssumptionsGER::aPriorChargeHit},
        {"aJumboHit", &AssumptionsGER::aJumboHit},                 {"aJumboThres", &AssumptionsGER::aJumboThres},
        {"aRRUCap", &AssumptionsGER::aRRUCap},                     {"aWassFF", &AssumptionsGER::aWassFF},
    };
    for (const auto& scalar : decimals) {
        // The DECIMAL load has to come first: the 1.25 it leaves is what shows that the INTEGER 7
        // after it was ignored and did not reset the member to 0.
        Value(scalar.name, "DECIMAL", "1.25");
        EXPECT_EQ(set.*scalar.member, 1.25) << scalar.name;
        Value(scalar.name, "INTEGER", "7");
        EXPECT_EQ(set.*scalar.member, 1.25) << scalar.name;  // another data type is ignored
        const AssumptionMember found = set.FindAssumption(scalar.name);
        // The assertion guards the std::get below, which would throw std::bad_variant_access if
        // the name were bound as another kind of member.
        ASSERT_TRUE(std::holds_alternative<const double*>(found)) << scalar.name;
        EXPECT_EQ(*std::get<const double*>(found), 1.25);
    }
    // The valuation divisor and the two stored-only values take any type,
    // even a LIST, as the number of their text.
    const struct {
        const char* name;
        double AssumptionsGER::*member;
    } anyType[] = {{"aDTIDefault", &AssumptionsGER::aDTIDefault},
                   {"aLVPercentMV", &AssumptionsGER::aLVPercentMV},
                   {"aJumboProp", &AssumptionsGER::aJumboProp}};
    for (const auto& scalar : anyType) {
        // The text 0.8 is no item of lstStressScenarios, yet the number is stored: for these three
        // names the list plays no part. The TEXT load then replaces 0.8 with 0.75, so both types
        // are seen to write.
        Value(scalar.name, "LIST", "0.8", "lstStressScenarios");
        EXPECT_EQ(set.*scalar.member, 0.8) << scalar.name;
        Value(scalar.name, "TEXT", "0.75");
        EXPECT_EQ(set.*scalar.member, 0.75) << scalar.name;
    }
    // Not the base's "aDefaultDTI".
    EXPECT_EQ(set.aDefaultDTI, 0.0);

    Value("aMinValuationDate", "DATE", "2016-06-30");
    EXPECT_EQ(set.aMinValuationDate.GetDayNumber(), Date("2016-06-30").GetDayNumber());
}

TEST_F(AssumptionsGERTest, SwitchesAreTrueOnlyForTheThreeSpellingsOfTrue) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"TRUE", true}, {"True", true}, {"true", true}, {"yes", false}, {"1", false}, {"FALSE", false}};
    for (const char* name : {"aForeclosureCostBool", "aCarryIRSecureBool", "aCarryIRPriorChargeBool",
                             "aCarryIRPriorLienBool", "aInternal"}) {
        // The order of the cases matters. "yes" follows "true", so the flag must really be written
        // back to false; a binder that merely skipped unknown spellings would leave it true and
        // fail here.
        for (const auto& c : cases) {
            Value(name, "BOOLEAN", c.text);
            const AssumptionMember found = set.FindAssumption(name);
            ASSERT_TRUE(std::holds_alternative<const bool*>(found)) << name;
            EXPECT_EQ(*std::get<const bool*>(found), c.expected) << name << " " << c.text;
        }
    }
    Value("aInternal", "BOOLEAN", "yes");
    EXPECT_FALSE(set.aInternal);
}

TEST_F(AssumptionsGERTest, TheReportScenarioIsTheValueCodeOfAnItemOfItsList) {
    // The list code given here is remembered by the set, and the later loads of this test, which
    // give none, depend on it.
    Value("aRptStressScenario", "LIST", "AA", "lstStressScenarios");
    EXPECT_EQ(set.aRptStressScenario, 2);
    // Without a list code the list recorded before is used; an unknown name
    // gives the first item's code.
    Value("aRptStressScenario", "LIST", "A");
    EXPECT_EQ(set.aRptStressScenario, 3);
    name_findings::Clear();
    // The value before this load is 3, so a result of 1 shows that an unknown name selects the
    // first item, AAA, and does not keep the old value. "aa" below gives 1 and not 2 because names
    // are matched with their letter case.
    Value("aRptStressScenario", "LIST", "BBB");
    EXPECT_EQ(set.aRptStressScenario, 1);
    Value("aRptStressScenario", "LIST", "aa");
    EXPECT_EQ(set.aRptStressScenario, 1);
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "assumption aRptStressScenario: <Value>BBB</Value> names no item of lstStressScenarios: it is read "
                  "as its first item, AAA",
                  "assumption aRptStressScenario: <Value>aa</Value> names no item of lstStressScenarios: it is read as "
                  "its first item, AAA (the item AA differs only in letter case)",
              }));
    name_findings::Clear();
}

TEST_F(AssumptionsGERTest, TheNamesTheHooksTakeAreDescribedWithWhatTheyHold) {
    // The binder knows neither type nor value of a map or of the report
    // scenario: the list gives the type, the set the value.
    const auto described = [this](const char* name) {
        // A name without a description yields a marker text, so that a missing description shows
        // up as a readable mismatch and the empty optional is not dereferenced.
        const auto description = set.DescribeAssumption(name);
        return description ? description->value : std::string("(not described)");
    };
    // Both names are described before anything has been loaded for them: the empty map and the
    // code 0 are the members' initial states.
    EXPECT_EQ(described("aMapZipToHPI"), "an empty map");
    EXPECT_EQ(described("aRptStressScenario"), "the list value 0");
    Map("aMapZipToPPI", {{"01067", "2"}, {"20095", "3"}});
    Value("aRptStressScenario", "LIST", "AA", "lstStressScenarios");
    EXPECT_EQ(described("aMapZipToPPI"), "a map of 2 post codes");
    EXPECT_EQ(described("aRptStressScenario"), "the list value 2");
    EXPECT_EQ(AssumptionsGER::List().Find("aMapZipToPPI")->datatype, "MAP1D");
    EXPECT_EQ(AssumptionsGER::List().Find("aRptStressScenario")->datatype, "LIST");
    // A name of the binder's own keeps the binder's description.
    Value("aJumboHit", "DECIMAL", "1.1");
    EXPECT_EQ(set.DescribeAssumption("aJumboHit")->datatype, "DECIMAL");
    EXPECT_EQ(described("aJumboHit"), "1.1");
}

TEST_F(AssumptionsGERTest, VectorsAndTablesAreSizedByTheirIndexesAndRefuseCellsOutsideThem) {
    // Three distinct indexes give a size of 3 + 1 = 4, since indexes count from 1 and entry 0
    // stays unused at 0. Code that reads such a vector can therefore use the configured index
    // directly.
    Vector("aDIAAdj", {{1, "1"}, {2, "1.5"}, {3, "1"}});
    EXPECT_EQ(set.aDIAAdj, (std::vector<double>{0, 1, 1.5, 1}));
    // One index gives size 2, so the former entries 2 and 3 are gone. Nothing of an earlier
    // element is merged into a later one.
    Vector("aDIAAdj", {{1, "2"}});
    EXPECT_EQ(set.aDIAAdj, (std::vector<double>{0, 2}));  // a second element sizes afresh
    Vector("aAmmortiser", {{1, "Annuity"}, {2, "Interest Only"}, {3, ""}});
    EXPECT_EQ(set.aAmmortiser, (std::vector<std::string>{"", "Annuity", "Interest Only", ""}));
    // Each dimension is sized on its own: IDX1 takes the two values 1 and 2 and gives three rows,
    // IDX2 takes the single value 1 and gives two columns. Row 0 and column 0 stay 0.
    Load("<Code>aMVDTableHouse</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>0.4</Value></Cell>"
         "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>0.45</Value></Cell></Matrix2D>");
    EXPECT_EQ(set.aMVDTableHouse, (Matrix2D{{0, 0}, {0, 0.4}, {0, 0.45}}));
    // None of these names has been loaded in this test. The kind of member found follows from the
    // binding alone, not from what the configuration has delivered.
    for (const char* name : {"aPropTypetoMap", "aLTAvgFFCurveMths", "aCarryIRPriorLienCap"})
        EXPECT_TRUE(std::holds_alternative<const std::vector<double>*>(set.FindAssumption(name))) << name;
    EXPECT_TRUE(std::holds_alternative<const Matrix2D*>(set.FindAssumption("aForeclosureTimingMFH")));
    EXPECT_TRUE(std::holds_alternative<const std::vector<std::string>*>(set.FindAssumption("aAmmortiser")));

    // Indexes 1, 2 and 5 size the vector to four entries: 5 lies outside.
    EXPECT_EQ(Failure<std::out_of_range>([&] { Vector("aCarryIRSecureCap", {{1, "0.05"}, {2, "0.05"}, {5, "0.06"}}); }),
              "ASSUMPTION MatrixIndex,Assumption: aCarryIRSecureCap: no Cell gives IDX1 3:"
              " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
    // Indexes 1, 3 and 4 give a size of 4, with valid positions 0 to 3. Index 3 still fits
    // although 2 is missing; 4 is the one refused, and the message names the first gap, 2.
    EXPECT_EQ(Failure<std::out_of_range>([&] { Vector("aAmmortiser", {{1, "Annuity"}, {3, "Linear"}, {4, "x"}}); }),
              "ASSUMPTION MatrixIndex,Assumption: aAmmortiser: no Cell gives IDX1 2:"
              " the table is sized by the 3 values of IDX1 it gives, and IDX1 4 falls outside it");
    EXPECT_EQ(Failure<std::out_of_range>([&] {
                  // The rows 1 and 2 are complete, so the fault lies in the columns alone: IDX2
                  // takes the two values 1 and 3, which gives positions 0 to 2, and 3 falls
                  // outside.
                  Load("<Code>aRTMHit</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
                       "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1.2</Value></Cell>"
                       "<Cell><IDX1>2</IDX1><IDX2>3</IDX2><Value>1.1</Value></Cell></Matrix2D>");
              }),
              "ASSUMPTION MatrixIndex,Assumption: aRTMHit: no Cell gives IDX2 2:"
              " the table is sized by the 2 values of IDX2 it gives, and IDX2 3 falls outside it");
}

TEST_F(AssumptionsGERTest, TheGermanTablesOfBaseNamesAreTheGermanSetsOwn) {
    Load("<Code>aSeasoningHit</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1.3</Value></Cell></Matrix2D>");
    EXPECT_EQ(set.aSeasoningHit, (Matrix2D{{0, 0}, {0, 1.3}}));
    // Member names are looked up by the static type, so the base reference reaches the base's
    // aSeasoningHit, which the German member of the same name hides when accessed through the set.
    const Assumptions& base = set;
    EXPECT_EQ(base.aSeasoningHit, (Matrix2D{{0, 0}, {0, 1.3}}));  // the base fills its own too
    // Comparing addresses is needed because both tables hold equal values at this point; only the
    // pointer tells that the lookup by name leads to the German one.
    EXPECT_EQ(std::get<const Matrix2D*>(set.FindAssumption("aSeasoningHit")), &set.aSeasoningHit);

    // The German spectrum pointers are null until a spectrum of their code is set, which is why
    // the assertions below come before the first dereference.
    for (const char* code : {"lstSeasoning", "lstRTM", "lstForeclosureTiming", "lstOLTVClass"})
        set.SetSpectrum(xml.Parse(SpectrumXml(code, {{0, 1}, {12, 2}})));
    ASSERT_NE(set.lstSeasoning, nullptr);
    ASSERT_NE(set.lstRTM, nullptr);
    ASSERT_NE(set.lstForeclosureTiming, nullptr);
    EXPECT_NE(set.lstSeasoning, base.lstSeasoning);  // a copy of its own
    // The argument counts from 0: 1 selects the second entry, the one that starts at 12.
    EXPECT_EQ(set.lstSeasoning->GetLowerBound(1), 12);
    EXPECT_EQ(&set.GetSpectrum("lstRTM"), set.lstRTM);
    EXPECT_EQ(std::get<const SpectrumClass*>(set.FindAssumption("lstSeasoning")), set.lstSeasoning);
}

TEST_F(AssumptionsGERTest, MapCellsAreKeyedByThePostCodeAsANumber) {
    // Keys lose their leading zero, so 01067 is stored as 1067 and a lookup must use the number.
    // Blanks and a plus sign in front are accepted, as std::stoi skips or reads them. Atlantis
    // ends up with the same 1 as Hamburg, so the map alone cannot tell an unknown region from the
    // first one.
    Map("aMapZipToHPI", {{"01067", "Berlin"}, {"20095", "Hamburg"}, {"80331", "Atlantis"}, {" +80333", "Munich"}});
    // 1 + the position of the name in "lstRegionIndex" (its ID does not
    // count); an unknown name counts as position 0.
    EXPECT_EQ(set.aMapZipToHPI, (IntIntMap{{1067, 2}, {20095, 1}, {80331, 1}, {80333, 3}}));
    Map("aMapZipToPPI", {{"01067", "2"}, {"01067", "4"}, {"20095", " 3"}});
    EXPECT_EQ(set.aMapZipToPPI, (IntIntMap{{1067, 4}, {20095, 3}}));  // a later cell replaces
    // std::stoi stops at the first character that is no digit, so 11x is read as 11. A text that
    // does not start with a number, such as x1 below, has nothing to read and throws.
    Map("aMapZipToState", {{"10115", "11x"}});
    EXPECT_EQ(set.aMapZipToState.at(10115), 11);
    Map("aMapZipToPPIBorr", {{"10115", "5"}});
    EXPECT_EQ(set.aMapZipToPPIBorr.at(10115), 5);

    const struct {
        const char* key;
        const char* value;
        const char* text;
    } failures[] = {
        {"abc", "1", "invalid stoi argument"},
        {"", "1", "invalid stoi argument"},
        {"10115", "x1", "invalid stoi argument"},
        {"99999999999", "1", "stoi argument out of range"},
        {"10115", "-2147483649", "stoi argument out of range"},
    };
    for (const auto& f : failures) {
        // The two numbers do not fit a 32-bit int: 99999999999 exceeds 2147483647, and -2147483649
        // is one below the minimum. They raise std::out_of_range where the other texts raise
        // std::invalid_argument, and Failure catches just the type it is given.
        const std::string text = std::string(f.key) == "99999999999" || std::string(f.value) == "-2147483649"
                                     ? Failure<std::out_of_range>([&] { Map("aMapZipToState", {{f.key, f.value}}); })
                                     : Failure<std::invalid_argument>([&] { Map("aMapZipToState", {{f.key, f.value}}); });
        EXPECT_EQ(text, f.text) << f.key << " " << f.value;
    }
}

// Adds post-code files on disk to the lookup lists of the base fixture. Tests may overwrite or
// remove a file, as each test gets a fixture object of its own.
class ExternalMaps : public AssumptionsGERTest {
protected:
    ExternalMaps() : folder("ger_maps") {
        // The region file mixes both line endings and ends with a row without a region, so that
        // one load covers a carriage return after a name and an empty name.
        folder.Write("hpi.csv", "10115,Berlin\r\n01067,Munich\n20095,\n");
        folder.Write("ppi.csv", "10115,2\n01067,3\n");
        folder.Write("state.csv", "10115,11\n01067,14\n");
        folder.Write("borr.csv", "10115,5\n");
    }
    static std::string External(const std::string& name, const std::string& cellType, const std::string& file) {
        return "<Code>" + name + "</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>" + cellType +
               "</CellDatatype><ExternalSource><File>" + file + "</File></ExternalSource></Map1D>";
    }
    // The borrowers' map is not a large table: a cached run cannot take it
    // from a file.
    void LoadMaps(AssumptionsGER& into, bool withBorrowers = true) {
        // The folder must be set before an element is loaded, since the elements give bare file
        // names that are resolved against it.
        into.largeAssumptionFilesPath_ = folder.Path();
        // The fixture's own set already has the region list, while sets created inside a test do
        // not. It has to be there before the region map is loaded, because names are turned into
        // positions while the rows are read.
        if (into.FindLookupList("lstRegionIndex") == nullptr)
            into.AddLookupList(xml.Parse(ListXml("lstRegionIndex", {{"Hamburg", 4}, {"Berlin", 7}, {"Munich", 9}})));
        std::vector<std::string> bodies = {External("aMapZipToHPI", "TEXT", "hpi.csv"),
                                           External("aMapZipToPPI", "INTEGER", "ppi.csv"),
                                           External("aMapZipToState", "TEXT", "state.csv")};
        if (withBorrowers) bodies.push_back(External("aMapZipToPPIBorr", "INTEGER", "borr.csv"));
        for (const std::string& body : bodies)
            into.LoadAssumption(xml.Parse("<Assumption>" + body + "</Assumption>"), false);
        // Registration makes the three large maps known to the set as large assumptions; the cache
        // test calls serialise() and deserialise() only after it.
        into.RegisterLargeAssumptions();
    }
    TempFolder folder;
};

// The first row ends in a carriage return, yet Berlin is found and gives 2: the line ending is not
// taken as part of the name.
TEST_F(ExternalMaps, RowsOfExternalTablesFillTheThreeLargeMaps) {
    LoadMaps(set);
    // A row without a region name looks up the empty name: 1.
    EXPECT_EQ(set.aMapZipToHPI, (IntIntMap{{10115, 2}, {1067, 3}, {20095, 1}}));
    EXPECT_EQ(set.aMapZipToPPI, (IntIntMap{{10115, 2}, {1067, 3}}));
    EXPECT_EQ(set.aMapZipToState, (IntIntMap{{10115, 11}, {1067, 14}}));  // text cells read as integers
    EXPECT_TRUE(set.aMapZipToPPIBorr.empty());                           // never from a file
    // Four elements were loaded but three are counted, as the borrowers' map is not registered as
    // a large assumption.
    EXPECT_EQ(set.LargeAssumptions().size(), 3u);
}

TEST_F(AssumptionsGERTest, ARegionNameOfNoItemIsNamedWhereItStandsOnce) {
    name_findings::Clear();
    // "berlin" stands at two post codes but is reported once, at 01067, where it came first. Both
    // post codes still take row 1. The place quotes the key as written, with its leading zero,
    // although the map stores 1067.
    Map("aMapZipToHPI", {{"01067", "berlin"}, {"20095", "Hamburg"}, {"80331", "Atlantis"}, {"80333", "berlin"}});
    EXPECT_EQ(set.aMapZipToHPI, (IntIntMap{{1067, 1}, {20095, 1}, {80331, 1}, {80333, 1}}));
    const std::string place = "assumption aMapZipToHPI, KeyValue ";
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  place + "<Key1>01067</Key1>: <Value>berlin</Value> names no item of lstRegionIndex: its post code "
                          "takes row 1 of the index tables, the row of the first item, Hamburg (the item Berlin "
                          "differs only in letter case)",
                  place + "<Key1>80331</Key1>: <Value>Atlantis</Value> names no item of lstRegionIndex: its post "
                          "code takes row 1 of the index tables, the row of the first item, Hamburg",
              }));
    name_findings::Clear();
}

TEST_F(ExternalMaps, ARegionNameOfNoItemInAFileIsNamedWithItsLine) {
    name_findings::Clear();
    folder.Write("hpi.csv", "10115,Berlin\n01067,munich\n20095,\n80331,munich\n");
    set.largeAssumptionFilesPath_ = folder.Path();
    // The maps are not registered here, and the rows are in the map all the same: an external file
    // is read during LoadAssumption.
    set.LoadAssumption(xml.Parse("<Assumption>" + External("aMapZipToHPI", "TEXT", "hpi.csv") + "</Assumption>"),
                       false);
    EXPECT_EQ(set.aMapZipToHPI, (IntIntMap{{10115, 2}, {1067, 1}, {20095, 1}, {80331, 1}}));
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "assumption aMapZipToHPI, file " + folder.Path() +
                  "/hpi.csv: 3 cells are not read as written: line 2: the value munich names no item of "
                  "lstRegionIndex: it is read as its first item, Hamburg (the item Munich differs only in letter "
                  "case); line 3: the value (empty) names no item of lstRegionIndex: it is read as its first item, "
                  "Hamburg; line 4: the value munich names no item of lstRegionIndex: it is read as its first item, "
                  "Hamburg (the item Munich differs only in letter case)"}));
    name_findings::Clear();
}

TEST_F(ExternalMaps, TheThreeMapsRoundTripThroughTheBinaryCache) {
    AssumptionsGER writer;
    // The flag is set before the maps are loaded. The writer still fills its maps from the CSV
    // files, and serialise() then writes one .dat file per map into the same folder, where the
    // reader looks for them.
    writer.serializeLargeAssumptionsData_ = true;
    LoadMaps(writer, false);
    writer.serialise();
    for (const char* name : {"aMapZipToHPI", "aMapZipToPPI", "aMapZipToState"})
        EXPECT_TRUE(std::filesystem::exists(folder.File(std::string(name) + ".dat"))) << name;

    AssumptionsGER reader;
    reader.useBinaryLargeAssumptionsData_ = true;
    std::filesystem::remove(folder.File("hpi.csv"));  // the cache alone is read
    LoadMaps(reader, false);
    // The map is still empty after loading, which shows that the reader skipped the CSV file and
    // that the values compared below come from deserialise().
    EXPECT_TRUE(reader.aMapZipToHPI.empty());
    reader.deserialise();
    EXPECT_EQ(reader.aMapZipToHPI, writer.aMapZipToHPI);
    EXPECT_EQ(reader.aMapZipToPPI, writer.aMapZipToPPI);
    EXPECT_EQ(reader.aMapZipToState, writer.aMapZipToState);
}

// The files are read by the rule of every text: blanks around a cell are no
// part of it. The post codes are whole numbers, compared as such; a region
// in another letter case, a code that is not wholly a number and a post
// code given again are named with the file and the line, and a header line
// ends the load naming the file, the line and the cell.
TEST_F(ExternalMaps, TheFilesAreReadByTheRuleOfEveryTextAndTheirSlipsNamed) {
    set.largeAssumptionFilesPath_ = folder.Path();
    // Each row gives the file's lines and the map expected after them, with a finding for a slip
    // that is tolerated or an error for one that ends the load. The key 010115 equals 10115 as a
    // number, so Munich's 3 replaces Berlin's 2.
    const struct {
        const char* name;
        const char* cellType;
        std::string lines;
        IntIntMap map;
        // What the finding says after "<file>, line <n>: "; empty for none.
        std::string finding;
        std::string error;
    } cases[] = {
        {"aMapZipToHPI", "TEXT", "10115, Berlin \r\n 01067 ,\tMunich\n", {{10115, 2}, {1067, 3}}, "", ""},
        {"aMapZipToHPI", "TEXT", "10115,berlin\n", {{10115, 1}},
         "line 1: the value berlin names no item of lstRegionIndex: it is read as its first item, Hamburg (the item "
         "Berlin differs only in letter case)",
         ""},
        {"aMapZipToHPI", "TEXT", "10115,Berlin\n010115,Munich\n", {{10115, 3}},
         "line 2: the key 010115 of line 1 is given again, with another value: the last line is read", ""},
        {"aMapZipToHPI", "TEXT", "zip,region\n10115,Berlin\n", {}, "",
         "line 1: the key zip is not a whole number: aMapZipToHPI reads a whole number there, and the file of a "
         "table has no header line"},
        {"aMapZipToPPI", "INTEGER", "10115,2x\n", {{10115, 2}},
         "line 1: the value 2x is not a whole number: it is read as 2", ""},
        {"aMapZipToState", "TEXT", "10115,11\n01067,Saxony\n", {{10115, 11}}, "",
         "line 2: the value Saxony is not a whole number: aMapZipToState reads a whole number there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        folder.Write("table.csv", c.lines);
        // A new set for each case keeps rows of an earlier file out of the map, since the same
        // file name is rewritten every time.
        AssumptionsGER fresh;
        fresh.largeAssumptionFilesPath_ = folder.Path();
        fresh.AddLookupList(xml.Parse(ListXml("lstRegionIndex", {{"Hamburg", 4}, {"Berlin", 7}, {"Munich", 9}})));
        name_findings::Clear();
        const std::string at = "assumption " + std::string(c.name) + ", file " + folder.File("table.csv");
        const std::string error = Failure<std::runtime_error>(
            [&] { fresh.LoadAssumption(xml.Parse("<Assumption>" + External(c.name, c.cellType, "table.csv") +
                                                 "</Assumption>"), false); });
        EXPECT_EQ(error, c.error.empty() ? "" : "CONFIG," + at + ", " + c.error);
        const IntIntMap& map = std::string(c.name) == "aMapZipToHPI"   ? fresh.aMapZipToHPI
                               : std::string(c.name) == "aMapZipToPPI" ? fresh.aMapZipToPPI
                                                                       : fresh.aMapZipToState;
        EXPECT_EQ(map, c.map);
        EXPECT_EQ(name_findings::Texts(),
                  c.finding.empty() ? std::vector<std::string>{} : std::vector<std::string>{at + ", " + c.finding});
        name_findings::Clear();
    }
}

TEST_F(AssumptionsGERTest, APriorChargeThresholdNotAboveZeroIsRefusedAfterLoading) {
    // Loading accepts each of these texts without an exception; the refusal comes only from
    // SetDerivedAssumptions(), which therefore has to run before anything divides by the
    // threshold.
    for (const char* value : {"0", "-20000", "abc"}) {
        Value("aPriorChargeThres", "DECIMAL", value);
        EXPECT_EQ(Failure<std::runtime_error>([&] { set.SetDerivedAssumptions(); }),
                  "ASSUMPTION Loading,Assumption:: aPriorChargeThres")
            << value;
    }
    // The same set passes once the threshold is above 0, so a refusal leaves nothing behind that
    // would block a corrected value.
    Value("aPriorChargeThres", "DECIMAL", "20000");
    EXPECT_NO_THROW(set.SetDerivedAssumptions());
}

}  // namespace
