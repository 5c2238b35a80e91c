#include "models/aus/assumptions_aus.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"
#include "core/dates.h"
#include "core/spectrum.h"
#include "models/aus/testing/aus_test_support.h"
#include "results/result_functor_assumption.h"

namespace {

using assumptions_test::ListXml;

std::string Scalar(const std::string& code, const std::string& type, const std::string& value,
                   const std::string& listCode = "") {
    const std::string list = listCode.empty() ? "" : "<ListCode>" + listCode + "</ListCode>";
    return "<Assumption><Code>" + code + "</Code><Datatype>" + type + "</Datatype>" + list + "<Value>" + value +
           "</Value></Assumption>";
}

std::string Vector(const std::string& code, const std::vector<std::pair<int, std::string>>& cells) {
    std::string xml = "<Assumption><Code>" + code + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>";
    for (const auto& [index, value] : cells)
        xml += "<Cell><IDX1>" + std::to_string(index) + "</IDX1><Value>" + value + "</Value></Cell>";
    return xml + "</Matrix1D></Assumption>";
}

std::string Table(const std::string& code, const std::vector<std::array<std::string, 3>>& cells) {
    std::string xml = "<Assumption><Code>" + code + "</Code><Datatype>MATRIX2D</Datatype><Matrix2D>";
    for (const auto& [i, j, value] : cells)
        xml += "<Cell><IDX1>" + i + "</IDX1><IDX2>" + j + "</IDX2><Value>" + value + "</Value></Cell>";
    return xml + "</Matrix2D></Assumption>";
}

std::string IndexMap(const std::string& code, const std::string& body) {
    return "<Assumption><Code>" + code + "</Code><Datatype>MAP2D</Datatype><Map2D><CellDatatype>DECIMAL</CellDatatype>" +
           body + "</Map2D></Assumption>";
}

class AssumptionsAUSTest : public ::testing::Test {
protected:
    void Load(const std::string& xml, bool overrideMode = false) {
        set.LoadAssumption(fragments.Parse(xml), overrideMode);
    }
    void AddList(const std::string& code, const std::vector<std::pair<std::string, int>>& items) {
        set.AddLookupList(fragments.Parse(ListXml(code, items)));
    }
    std::string Failure(const std::string& xml) {
        try {
            Load(xml);
        } catch (const std::out_of_range& e) {
            return std::string("out_of_range: ") + e.what();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }

    assumptions_test::Fragments fragments;
    AssumptionsAUS set;
};

TEST_F(AssumptionsAUSTest, ValuesReachTheirMembersByDataType) {
    AddList("lstHitOperator", {{"Multiply", 1}, {"Add", 2}});
    Load(Scalar("aEquilibriumRate", "DECIMAL", "0.04"));
    Load(Scalar("aBankBillSwapRate", "DECIMAL", "abc"));
    Load(Scalar("aRegionTopNumber", "INTEGER", "2"));
    Load(Scalar("aOther2HitOperator", "LIST", "Add", "lstHitOperator"));
    Load(Scalar("aWaffSentitivityTestApplicableIf", "BOOLEAN", "True"));
    Load(Scalar("aWaffSentitivityTestApplicableState", "BOOLEAN", "yes"));
    // The Australian decimals of names the base keeps as vectors.
    Load(Scalar("aOther1Hit", "DECIMAL", "0.1"));
    EXPECT_EQ(set.aEquilibriumRate, 0.04);
    EXPECT_EQ(set.aBankBillSwapRate, 0.0);  // no number: 0
    EXPECT_EQ(set.aRegionTopNumber, 2);
    EXPECT_EQ(set.aOther2HitOperator, 2);
    EXPECT_TRUE(set.aWaffSentitivityTestApplicableIf);
    EXPECT_FALSE(set.aWaffSentitivityTestApplicableState);
    EXPECT_EQ(set.aOther1Hit, 0.1);
    EXPECT_TRUE(set.Assumptions::aOther1Hit.empty());
    EXPECT_EQ(set.GetAssumptionDatatype("aEquilibriumRate"), 0);
}

TEST_F(AssumptionsAUSTest, AnOperatorTextTheListDoesNotKnowTakesTheFirstItemsValue) {
    AddList("lstHitOperator", {{"Add", 5}, {"Multiply", 7}});
    Load(Scalar("aOther2HitOperator", "LIST", "Divide", "lstHitOperator"));
    EXPECT_EQ(set.aOther2HitOperator, 5);
    // Without a list code the list recorded for the name decodes it.
    Load(Scalar("aOther2HitOperator", "LIST", "Multiply"));
    EXPECT_EQ(set.aOther2HitOperator, 7);
}

TEST_F(AssumptionsAUSTest, InsurerRatingNamesBecomeTheirCodesAndUnknownNamesRatingOne) {
    AddList("lstRatingsList", {{"AAA", 1}, {"AA", 3}, {"A", 6}});
    Load(Vector("aMortInsurerRating", {{1, "AA"}, {2, "A"}, {3, "Z"}, {4, "aa"}}));
    EXPECT_EQ(set.aMortInsurerRating, (std::vector<int>{0, 3, 6, 1, 1}));
    // Whole numbers of the other int vector and of "aConcentrationNoLoan".
    Load(Vector("aMVDRegionToCriteriaRegion", {{0, "0"}, {1, "2.9"}}));
    Load(Vector("aConcentrationNoLoan", {{1, "2.7"}, {2, "x"}}));
    Load(Vector("aMaxMVD", {{1, "0.5"}, {2, "0.45"}}));
    EXPECT_EQ(set.aMVDRegionToCriteriaRegion, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(set.aConcentrationNoLoan, (std::vector<double>{0, 2, 0}));
    EXPECT_EQ(set.aMaxMVD, (std::vector<double>{0, 0.5, 0.45}));
}

TEST_F(AssumptionsAUSTest, AVectorByJumboClassIsNotTheBaseTable) {
    Load(Vector("aJumboAdj", {{1, "1.0"}, {2, "0.98"}}));
    EXPECT_EQ(set.aJumboAdj, (std::vector<double>{0, 1.0, 0.98}));
    EXPECT_TRUE(set.Assumptions::aJumboAdj.empty());
    Load(Table("aLmiTable", {{{"0", "1", "0"}}, {{"1", "1", "0.9"}}, {{"1", "2", "1.2"}}}));
    EXPECT_EQ(set.aLmiTable, (Matrix2D{{0, 0, 0}, {0, 0.9, 1.2}, {0, 0, 0}}));
}

TEST_F(AssumptionsAUSTest, ACellOutsideTheSizedTableEndsTheLoadWithTheMatrixIndexText) {
    // Three distinct indexes give four entries: index 5 lies outside, and
    // the refusal names the index missing before it.
    EXPECT_EQ(Failure(Vector("aMaxMVD", {{1, "0.5"}, {2, "0.4"}, {5, "0.3"}})),
              "out_of_range: ASSUMPTION MatrixIndex,Assumption: aMaxMVD: no Cell gives IDX1 3: the table is sized by "
              "the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
    EXPECT_EQ(Failure(Vector("aMortInsurerRating", {{1, "AA"}, {4, "A"}})),
              "out_of_range: ASSUMPTION MatrixIndex,Assumption: aMortInsurerRating [4][0]");
    EXPECT_EQ(Failure(Table("aMinDefaultProbability", {{{"1", "1", "0.01"}}, {{"2", "6", "0.05"}}})),
              "out_of_range: ASSUMPTION MatrixIndex,Assumption: aMinDefaultProbability: no Cell gives IDX2 2: the table "
              "is sized by the 2 values of IDX2 it gives, and IDX2 6 falls outside it");
}

TEST_F(AssumptionsAUSTest, IndexTableEntriesAreFoundUnderAreaYearAndMonth) {
    Load(IndexMap("aIndexTableAustraliaH",
                  "<KeyValue><Key1>Perth</Key1><Key2>2011.03</Key2><Value>104.5</Value></KeyValue>"));
    Load(IndexMap("aIndexTableAustraliaU", "<KeyValue><Key1>Perth</Key1><Key2>2011.03</Key2><Value>99</Value>"
                                           "</KeyValue>"));
    EXPECT_EQ(set.aIndexTableAustraliaH.at("Perth.2011.03"), 104.5);
    EXPECT_EQ(set.aIndexTableAustraliaU.at("Perth.2011.03"), 99.0);
    Load("<Assumption><Code>aHighRiskPostcodeToZone</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>INTEGER"
         "</CellDatatype><KeyValue><Key1>6000</Key1><Value>1</Value></KeyValue><KeyValue><Key1>2600</Key1><Value>3"
         "</Value></KeyValue><KeyValue><Key1>6000</Key1><Value>2</Value></KeyValue></Map1D></Assumption>");
    EXPECT_EQ(set.aHighRiskPostcodeToZone, (IntIntMap{{6000, 2}, {2600, 3}}));
}

TEST_F(AssumptionsAUSTest, IndexTablesFromExternalFilesGoThroughTheBinaryCache) {
    assumptions_test::TempFolder folder("aus_index");
    folder.Write("house.csv", "Perth,2011.03,1.07\r\nSydney,2011.04,\"1.5\"\n");
    folder.Write("unit.csv", "Perth,2011.03,0.93\n");
    const auto external = [](const char* code, const char* file) {
        return std::string("<Assumption><Code>") + code + "</Code><Datatype>MAP2D</Datatype><Map2D><CellDatatype>"
               "DECIMAL</CellDatatype><ExternalSource><File>" + file + "</File></ExternalSource></Map2D></Assumption>";
    };
    set.largeAssumptionFilesPath_ = folder.Path();
    set.serializeLargeAssumptionsData_ = true;
    Load(external("aIndexTableAustraliaH", "house.csv"));
    Load(external("aIndexTableAustraliaU", "unit.csv"));
    EXPECT_EQ(set.aIndexTableAustraliaH, (TextDoubleMap{{"Perth.2011.03", 1.07}, {"Sydney.2011.04", 1.5}}));
    set.RegisterLargeAssumptions();
    EXPECT_EQ(set.LargeAssumptions().size(), 2u);
    set.serialise();

    AssumptionsAUS cached;
    cached.largeAssumptionFilesPath_ = folder.Path();
    cached.useBinaryLargeAssumptionsData_ = true;
    cached.LoadAssumption(fragments.Parse(external("aIndexTableAustraliaH", "house.csv")), false);
    cached.LoadAssumption(fragments.Parse(external("aIndexTableAustraliaU", "unit.csv")), false);
    EXPECT_TRUE(cached.aIndexTableAustraliaH.empty());
    cached.RegisterLargeAssumptions();
    cached.deserialise();
    EXPECT_EQ(cached.aIndexTableAustraliaH.at("Perth.2011.03"), 1.07);
    EXPECT_EQ(cached.aIndexTableAustraliaU, set.aIndexTableAustraliaU);
}

// An index file is read by the rule of every text: blanks around a cell are
// no part of it; a decimal comma (a fourth cell), a value that is not wholly
// a number, whatever its cell data type, and a key given again are named
// with the file and the line.
TEST_F(AssumptionsAUSTest, IndexFilesAreReadByTheRuleOfEveryTextAndTheirSlipsNamed) {
    assumptions_test::TempFolder folder("aus_slips");
    set.largeAssumptionFilesPath_ = folder.Path();
    const struct {
        const char* cellType;
        std::string lines;
        double value;
        // What the finding says after "<file>, line <n>: "; empty for none.
        std::string finding;
    } cases[] = {
        {"DECIMAL", " Sydney , 2020.12 ,\t260.79 \r\n", 260.79, ""},
        {"DECIMAL", "Sydney,2020.12,260,79\n", 260.0,
         "line 1: the line has 4 cells, and a line of a Map2D is key 1,key 2,value: 79 is ignored"},
        {"DECIMAL", "Sydney,2020.12,260x\n", 260.0, "line 1: the value 260x is not wholly a number: it is read as 260"},
        {"TEXT", "Sydney,2020.12,260.5x\n", 260.5, "line 1: the value 260.5x is not wholly a number: it is read as 260.5"},
        {"DECIMAL", "Sydney,2020.12,100\nSydney,2020.12,260\n", 260.0,
         "line 2: the keys Sydney,2020.12 of line 1 are given again, with another value: the last line is read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        folder.Write("house.csv", c.lines);
        set.aIndexTableAustraliaH.clear();
        name_findings::Clear();
        Load(std::string("<Assumption><Code>aIndexTableAustraliaH</Code><Datatype>MAP2D</Datatype><Map2D>"
                         "<CellDatatype>") + c.cellType +
             "</CellDatatype><ExternalSource><File>house.csv</File></ExternalSource></Map2D></Assumption>");
        EXPECT_EQ(set.aIndexTableAustraliaH, (TextDoubleMap{{"Sydney.2020.12", c.value}}));
        const std::string at = "assumption aIndexTableAustraliaH, file " + folder.File("house.csv") + ", ";
        EXPECT_EQ(name_findings::Texts(),
                  c.finding.empty() ? std::vector<std::string>{} : std::vector<std::string>{at + c.finding});
        name_findings::Clear();
    }
}

TEST_F(AssumptionsAUSTest, TheIndexEndDateIsClampedBetweenTheStartAndTheLimit) {
    const struct {
        const char* end;
        const char* expected;
    } cases[] = {
        {"2021-06-30", "2020-12-31"},  // after the limit: lowered to it
        {"1999-05-31", "2000-01-01"},  // before the start: raised to it
        {"2020-03-31", "2020-03-31"},
    };
    for (const auto& c : cases) {
        AssumptionsAUS fresh;
        fresh.LoadAssumption(fragments.Parse(Scalar("aIndexStartDate", "DATE", "2000-01-01")), false);
        fresh.LoadAssumption(fragments.Parse(Scalar("aIndexEndDateLimit", "DATE", "2020-12-31")), false);
        fresh.LoadAssumption(fragments.Parse(Scalar("aIndexEndDate", "DATE", c.end)), false);
        fresh.SetDerivedAssumptions();
        EXPECT_EQ(fresh.aIndexEndDate.GetDayNumber(), Date(c.expected).GetDayNumber()) << c.end;
        EXPECT_EQ(FormatDate(fresh.aIndexEndDate.GetDayNumber()), FormatDate(Date(c.expected).GetDayNumber()));
        EXPECT_EQ(fresh.aIndexEndDate.GetYear(), Date(c.expected).GetYear());
        EXPECT_EQ(fresh.aIndexEndDate.GetDay(), Date(c.expected).GetDay()) << c.end;
    }
}

TEST_F(AssumptionsAUSTest, DerivingStartsTheGlobalAdjustmentsAfresh) {
    set.adjustmentApplied_.fill(true);
    set.adjustmentFactor_.fill(1.3);
    set.globalDefaultMultiplier_ = 2;
    set.SetDerivedAssumptions();
    for (bool applied : set.adjustmentApplied_) EXPECT_FALSE(applied);
    for (double factor : set.adjustmentFactor_) EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(set.globalDefaultMultiplier_, 1.0);
}

TEST_F(AssumptionsAUSTest, EverySpectrumGetsASecondCopyAndTheAustralianOnesAreKept) {
    set.SetSpectrum(fragments.Parse(assumptions_test::SpectrumXml("lstCLTVClass", {{0, 1}, {0.6, 2}})));
    set.SetSpectrum(fragments.Parse(assumptions_test::SpectrumXml("lstOLTVClass", {{0, 1}, {0.7, 2}})));
    EXPECT_EQ(set.Spectra().size(), 4u);
    ASSERT_NE(set.lstCLTVClass, nullptr);
    EXPECT_EQ(set.lstCLTVClass->GetBandIDInt(0.7), 2);
    EXPECT_EQ(&set.GetSpectrum("lstCLTVClass"), set.lstCLTVClass);
    // The base keeps its binding to the first copy.
    ASSERT_NE(set.lstOLTVClass, nullptr);
    EXPECT_NE(&set.GetSpectrum("lstOLTVClass"), set.lstOLTVClass);
}

TEST(AssumptionsAUSFixture, TheFixtureConfigurationLoadsEveryKind) {
    const austest::LoadedSet loaded;
    const AssumptionsAUS& a = loaded.set;
    EXPECT_EQ(a.aBankBillSwapRate, 0.01);  // the deal's override
    EXPECT_TRUE(a.IsOverridden("aBankBillSwapRate"));
    EXPECT_EQ(a.aMortInsurerRating, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(a.aIndexTableAustraliaH.at("Perth.2020.03"), 110.0);
    EXPECT_EQ(a.aTypeOfCollateral_PRIME, 1);
    EXPECT_EQ(a.aTypeOfCollateral_NCPRIME, 2);
    EXPECT_EQ(a.aOther2HitOperator, 2);
    EXPECT_EQ(a.aMVDTable.at(2).at(6), 0.15);  // the base table
    EXPECT_EQ(a.aMonthsCarry.at(1), 18.0);
    EXPECT_EQ(a.aLmiTable.at(3).at(1), 0.9);
    EXPECT_EQ(a.aHighRiskPostcodeToZone.at(6000), 1);
#define LUMO_AUS_EXPECT_SPECTRUM(name) EXPECT_NE(a.name, nullptr) << #name;
    LUMO_AUS_SPECTRA(LUMO_AUS_EXPECT_SPECTRUM)
#undef LUMO_AUS_EXPECT_SPECTRUM
}

TEST(AssumptionsAUSFixture, ReportsReadTheRunValuesByTheirNames) {
    austest::LoadedSet loaded;
    AssumptionsAUS& a = loaded.set;
    a.poolTexts_ = {"", "Pool A", "Note"};
    a.worstInsurerRatingName_ = "A";
    a.genworthRating_ = 17;
    a.adjustmentApplied_ = {true, false, false, false, false};
    a.adjustmentFactor_ = {1.05, 1, 1, 1, 1};
    a.globalDefaultMultiplier_ = 1.05;
    a.acGeographicHit = {0, 1, 1.1};
    a.acTopPostcodeString = {"", "PER (6000)"};
    const auto text = [&a](const char* name) { return ResultFunctorAssumption(&a, name).GetTextResult(); };
    const auto number = [&a](const char* name) { return ResultFunctorAssumption(&a, name).GetResult(); };
    EXPECT_EQ(text("aCustomText2"), "Pool A");
    EXPECT_EQ(text("aCustomText3"), "Note");
    EXPECT_EQ(text("aTPCProviderLowerRating"), "A");
    EXPECT_EQ(text("aEmploymentDataSuppliedString"), "On");
    EXPECT_EQ(text("aFTBIdentifiedFinalString"), "Off");
    // (17 + 3) modulo 19 = 1.
    EXPECT_EQ(text("aSensitivityGenworth3"), "AAA");
    EXPECT_EQ(text("aSensitivityGenworthOrig"), "CCC");
    EXPECT_EQ(number("aEmploymentDataSuppliedFinalAdj"), 1.05);
    EXPECT_EQ(number("acTotalDefaultGlobalMultiplier"), 1.05);
    EXPECT_EQ(ResultFunctorAssumption(&a, "aRegionPenalty").GetResultAt(0), 1.5);
    EXPECT_EQ(ResultFunctorAssumption(&a, "acGeographicHit").GetResultAt(2), 1.1);
    EXPECT_EQ(ResultFunctorAssumption(&a, "acTopPostcodeString").GetTextResultAt(1), "PER (6000)");
    EXPECT_EQ(ResultFunctorAssumption(&a, "acTopPostcodeString").GetTextResultAt(2), " ");
    EXPECT_EQ(ResultFunctorAssumption(&a, "aMortInsurerRating").GetTextResultAt(1), "AA");
}

std::string Zones(const std::string& entries, bool deal = false) {
    return "<Assumption><Code>aHighRiskPostcodeToZone</Code>" +
           std::string(deal ? "<IsOverridden>TRUE</IsOverridden>" : "<Datatype>MAP1D</Datatype>") +
           "<Map1D><CellDatatype>INTEGER</CellDatatype>" + entries + "</Map1D></Assumption>";
}

std::string Zone(const std::string& key, const std::string& zone) {
    return "<KeyValue><Key1>" + key + "</Key1><Value>" + zone + "</Value></KeyValue>";
}

TEST_F(AssumptionsAUSTest, HighRiskZonesNameKeysAndZonesThatAreNoNumbersAndAPostcodeGivenTwice) {
    name_findings::Clear();
    Load(Zones(Zone("6000", "1") + Zone(" ", "2") + Zone("6001", "") + Zone("6002", "2.5") + Zone("06000", "3") +
               Zone("6000", "0")));
    // What the map holds is what it always held: the whole number each text
    // starts with, the later zone of a postcode.
    EXPECT_EQ(set.aHighRiskPostcodeToZone, (IntIntMap{{0, 2}, {6000, 0}, {6001, 0}, {6002, 2}}));
    // A deal's override of a postcode is no second zone of the element.
    Load(Zones(Zone("6002", "1"), true), true);
    EXPECT_EQ(set.aHighRiskPostcodeToZone.at(6002), 1);
    const std::string place = "assumption aHighRiskPostcodeToZone";
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  // The Key1 of blanks is an empty key once read.
                  place + ": a KeyValue's Key1 is empty: it is read as postcode 0",
                  place + ", postcode 6001: its Value is empty: it is read as zone 0: the postcode is not high-risk",
                  place + ", postcode 6002: <Value>2.5</Value> is not a whole number: it is read as 2",
                  place + ", postcode 6000: it is given again: the later zone, <Value>3</Value>, is read in place of "
                          "<Value>1</Value>",
                  place + ", postcode 6000: it is given again: the later zone, <Value>0</Value>, is read in place of "
                          "<Value>3</Value>",
              }));
    name_findings::Clear();
}

TEST_F(AssumptionsAUSTest, AnInsurerRatingOfNoItemIsReadAsRatingOneAndNamed) {
    name_findings::Clear();
    Load(Vector("aMortInsurerRating", {{1, "A"}}));
    AddList("lstRatingsList", {{"AAA", 1}, {"AA", 2}, {"A", 3}});
    Load(Vector("aMortInsurerRating", {{1, "A"}, {2, "a"}, {3, "Baa1"}}));
    EXPECT_EQ(set.aMortInsurerRating, (std::vector<int>{0, 3, 1, 1}));
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "assumption aMortInsurerRating, Cell [1]: <Value>A</Value> is read as rating 1: Lists holds no list "
                  "lstRatingsList to name it",
                  "assumption aMortInsurerRating, Cell [2]: <Value>a</Value> names no item of lstRatingsList: it is "
                  "read as rating 1, AAA (the item A differs only in letter case)",
                  "assumption aMortInsurerRating, Cell [3]: <Value>Baa1</Value> names no item of lstRatingsList: it "
                  "is read as rating 1, AAA",
              }));
    name_findings::Clear();
}

}  // namespace
