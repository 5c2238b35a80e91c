/*
 * Checks how a set of assumptions takes in named values given as text, with a numeric code for the
 * kind, and how it answers for them afterwards. RecordingAssumptions is driven through the setters
 * and its members are then read directly, while its calls list shows what the setters passed on to
 * the hook. List values depend on lookup lists added beforehand, and their order matters because
 * the first one is the fallback. Table cells need tables sized beforehand. Spectra are bound to
 * members by code, and FindAssumption gives back pointers to the members themselves.
 */
#include "config/assumptions.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/testing/assumptions_test_support.h"

namespace {

using namespace assumptions_test;

// The names and IDs of this list and the next do not overlap, so a decoded number tells which list
// was used: 2 can only come from B here, 8 only from Y in the other.
const char* kListA =
    "<List><Code>lstA</Code><Items>"
    "<Item><Name>A</Name><ID>1</ID></Item><Item><Name>B</Name><ID>2</ID></Item>"
    "</Items></List>";
const char* kListB =
    "<List><Code>lstB</Code><Items>"
    "<Item><Name>X</Name><ID>7</ID></Item><Item><Name>Y</Name><ID>8</ID></Item>"
    "</Items></List>";
// The IDs 1 and 3 leave a gap, so that the ID of Weak (3) cannot be mistaken for its position (1).
const char* kServicerList =
    "<List><Code>lstServicerRatingsList</Code><Items>"
    "<Item><Name>Strong</Name><ID>1</ID></Item><Item><Name>Weak</Name><ID>3</ID></Item>"
    "</Items></List>";

// Only the code and the name of the lower band vary. The bands start at 0 and 50, so asking for
// the band name at 10 gives back firstName and tells apart two spectra of the same code.
std::string SpectrumXml(const std::string& code, const std::string& firstName) {
    return "<Spectrum><Code>" + code + "</Code><Items>" + "<Item><Name>" + firstName +
           "</Name><ID>1</ID><MinInclusive>0</MinInclusive></Item>"
           "<Item><Name>high</Name><ID>2</ID><MinInclusive>50</MinInclusive></Item></Items></Spectrum>";
}

// What the exception of a call says; empty when it throws nothing.
template <class Exception>
std::string ThrownAssumptionText(const std::function<void()>& call) {
    try {
        // Only Exception and types derived from it are caught. Another type leaves this helper and
        // fails the test, so the template argument checks the type as well as the text.
        call();
    } catch (const Exception& error) {
        return error.what();
    }
    return "";
}

TEST(AssumptionsConstruction, StartValues) {
    RecordingAssumptions set;
    EXPECT_FALSE(set.aTest);
    EXPECT_FALSE(set.aRptLogicalGroup);
    EXPECT_EQ(set.aScenario, 0);
    EXPECT_EQ(set.runMode_, 0);
    EXPECT_FALSE(set.serializeBinaryLoanData_ || set.useBinaryLoanData_ || set.serializeLargeAssumptionsData_ ||
                 set.useBinaryLargeAssumptionsData_ || set.filterPreLoanEnable_);
    EXPECT_TRUE(set.largeAssumptionFilesPath_.empty());
    // Day number 0 is the start value of a date, and also what a date text that cannot be read
    // leaves behind in the next test.
    EXPECT_EQ(set.aDateRun.GetDayNumber(), 0);
    EXPECT_EQ(set.aLoanDateOrigDef.GetDayNumber(), 0);
    EXPECT_TRUE(set.aDefaultTable.empty() && set.aJRegions.empty() && set.aCertificationTypeHit.empty());
    EXPECT_EQ(set.lstDTIClass, nullptr);
}

TEST(SetValueAssumption, StoresBaseNamesOfTheirOwnDataTypeOnly) {
    struct Case {
        std::string name;
        int code;
        std::string text;
        // Returning double lets members of type double, int and Date share one table and one
        // comparison.
        std::function<double(const Assumptions&)> read;
        double expected;
    };
    // Numbers are read from the leading part of the text: "0.85abc" gives 0.85, " 360 months"
    // gives 360 and "abc" gives 0. A value is stored only if the code fits the member, so aMaxCLTV
    // with code 1 keeps its -1. A date in another layout is not skipped but overwrites the member
    // with 0.
    const std::vector<Case> cases = {
        {"aMaxCLTV", 0, "0.85abc", [](const Assumptions& a) { return a.aMaxCLTV; }, 0.85},
        {"aMaxCLTV", 0, "  -1.5e2", [](const Assumptions& a) { return a.aMaxCLTV; }, -150.0},
        {"aMaxCLTV", 0, "abc", [](const Assumptions& a) { return a.aMaxCLTV; }, 0.0},
        {"aMaxCLTV", 1, "7", [](const Assumptions& a) { return a.aMaxCLTV; }, -1.0},  // wrong kind: untouched
        {"aLoanTermOrigDef", 1, " 360 months", [](const Assumptions& a) { return a.aLoanTermOrigDef; }, 360},
        {"aLoanTermOrigDef", 0, "360", [](const Assumptions& a) { return a.aLoanTermOrigDef; }, -1},
        {"aDateRun", 2, "2020-01-05", [](const Assumptions& a) { return a.aDateRun.GetDayNumber(); }, 2458854},
        {"aDateRun", 2, "05/01/2020", [](const Assumptions& a) { return a.aDateRun.GetDayNumber(); }, 0},
        {"aDateRun", 0, "2020-01-05", [](const Assumptions& a) { return a.aDateRun.GetDayNumber(); }, 11},
        {"aCarryCostRateLS", 0, "0.07", [](const Assumptions& a) { return a.aCarryCostRateLS; }, 0.07},
        {"aRemortgageIDX", 1, "-3", [](const Assumptions& a) { return a.aRemortgageIDX; }, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " code " + std::to_string(c.code) + " text " + c.text);
        RecordingAssumptions set;
        // These start values differ from what a stored text would give, so a member left untouched
        // can be told from one set to 0.
        set.aMaxCLTV = -1.0;
        set.aLoanTermOrigDef = -1;
        set.aDateRun.SetDayNumber(11);
        set.SetValueAssumption(c.name, c.code, c.text, "");
        EXPECT_DOUBLE_EQ(c.read(set), c.expected);
        // The code is recorded even when it does not fit the member and nothing was stored.
        EXPECT_EQ(set.GetAssumptionDatatype(c.name), c.code);
        // The hook text is the value, a bar and the list code, which is empty here; it arrives for
        // the mismatched codes too.
        EXPECT_EQ(set.calls, (std::vector<HookCall>{{"value", c.name, c.code, c.text + "|"}}));
    }
}

TEST(SetValueAssumption, BooleanTexts) {
    // Three spellings give true. The comparison is exact, so "1", "yes" and "TRUE " with its
    // trailing blank all give false.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"TRUE", true}, {"True", true}, {"true", true},  {"1", false},
        {"yes", false}, {"TRUE ", false}, {"", false}, {"FALSE", false}};
    for (const auto& [text, expected] : cases) {
        RecordingAssumptions set;
        // Starting from the opposite value shows that false is really written and not just left
        // over.
        set.aRptLogicalGroup = !expected;
        set.SetValueAssumption("aRptLogicalGroup", 5, text, "");
        EXPECT_EQ(set.aRptLogicalGroup, expected) << "text '" << text << "'";
    }
}

TEST(SetValueAssumption, UnknownNamesChangeNothingButReachTheHook) {
    RecordingAssumptions set;
    set.SetValueAssumption("aNobodyKnowsMe", 0, "3.5", "lstX");
    set.SetValueAssumption("aNobodyKnowsMe", 3, "text", "");
    EXPECT_EQ(set.CallsOf("value").size(), 2u);
    // The later call replaces the recorded code 0 with 3, while a name that was never set answers
    // -1.
    EXPECT_EQ(set.GetAssumptionDatatype("aNobodyKnowsMe"), 3);
    EXPECT_EQ(set.GetAssumptionDatatype("aNeverSet"), -1);
}

// Adds lstA before lstB, so lstA is the first list, the one used when no other applies. GoogleTest
// builds a new fixture for each test, so a list choice or an entered item does not carry over.
// Since xml is declared before set, it is destroyed after it.
class ListValues : public ::testing::Test {
protected:
    void SetUp() override {
        set.AddLookupList(xml.Parse(kListA));
        set.AddLookupList(xml.Parse(kListB));
    }
    Fragments xml;
    RecordingAssumptions set;
};

TEST_F(ListValues, EmptyListCodeNeverSetUsesTheFirstList) {
    set.SetValueAssumption("aTypeOfCollateral", 4, "B", "");
    EXPECT_EQ(set.aTypeOfCollateral, 2);
}

TEST_F(ListValues, ListCodeIsRecordedForLaterValuesWithoutOne) {
    set.SetValueAssumption("aTypeOfCollateral", 4, "Y", "lstB");
    EXPECT_EQ(set.aTypeOfCollateral, 8);
    // X exists only in lstB, so 7 shows that the list recorded by the call above is used again and
    // not the first list.
    set.SetValueAssumption("aTypeOfCollateral", 4, "X", "");
    EXPECT_EQ(set.aTypeOfCollateral, 7);
    EXPECT_EQ(set.LookupListOfAssumption("aTypeOfCollateral")->GetCode(), "lstB");
}

TEST_F(ListValues, UnknownListCodeFallsToTheFirstList) {
    set.SetValueAssumption("aAuditMode", 4, "B", "lstNone");
    EXPECT_EQ(set.aAuditMode, 2);
    // The recorded choice is a position in the order of adding: 0 is lstA, the list fallen back
    // to.
    EXPECT_EQ(set.assumptionListIndex_.at("aAuditMode"), 0);
    EXPECT_EQ(set.FindLookupList("lstNone"), nullptr);  // the registry is not changed
}

TEST_F(ListValues, UnknownItemGivesTheFirstItemsCodeAndIsEntered) {
    // Q is not in lstB, so the value becomes 7, the ID of its first item X. Afterwards Q is found
    // at index 0, the position of X, and not as a third item.
    set.SetValueAssumption("aAuditMode", 4, "Q", "lstB");
    EXPECT_EQ(set.aAuditMode, 7);
    EXPECT_EQ(set.GetLookupList("lstB").GetIndex("Q", -1), 0);
}

TEST_F(ListValues, ChoiceIsRecordedAlsoForNamesOnlyACountryKnows) {
    // The base has no member of this name to store into, but the list choice must still be kept
    // for a derived set that does.
    set.SetValueAssumption("aCountryOnlyList", 4, "Y", "lstB");
    EXPECT_EQ(set.LookupListOfAssumption("aCountryOnlyList")->GetCode(), "lstB");
}

TEST(SetValueAssumptionWithoutLists, BaseListNameThrowsNamingTheAssumption) {
    RecordingAssumptions set;
    // With no list added there is not even a first one to fall back to, so a list value the base
    // decodes itself throws, and the text carries the name of the assumption.
    EXPECT_EQ(ThrownAssumptionText<std::runtime_error>(
                  [&] { set.SetValueAssumption("aTypeOfCollateralUK", 4, "Prime", ""); }),
              "ASSUMPTION Loading,Assumption:: aTypeOfCollateralUK");
    // A name the base does not decode needs no list.
    EXPECT_NO_THROW(set.SetValueAssumption("aCountryOnlyList", 4, "Prime", "lstX"));
}

TEST(SetMatrixCell, StoresInsideTheSizedTablesAndThrowsOutside) {
    RecordingAssumptions set;
    // The setter does not grow tables, so they are sized first. Indexes count from 0: with four
    // entries, 3 is the last valid one.
    set.aDefaultScen.assign(4, 0.0);
    set.aDefaultTable = Matrix2D(4, std::vector<double>(3, 0.0));
    set.aCertificationTypeHit = Matrix3D(2, Matrix2D(2, std::vector<double>(3, 0.0)));

    // Codes 6, 7 and 8 go with one, two and three dimensions; the unused indexes are passed as 0.
    // The cell text is read by its leading number, so "1.5x" stores 1.5.
    set.SetMatrixCell("aDefaultScen", 6, "0.25", 3, 0, 0);
    set.SetMatrixCell("aDefaultTable", 7, "1.5x", 3, 2, 0);
    set.SetMatrixCell("aCertificationTypeHit", 8, "2", 1, 1, 2);
    EXPECT_EQ(set.aDefaultScen, (std::vector<double>{0, 0, 0, 0.25}));
    EXPECT_EQ(set.aDefaultTable[3][2], 1.5);
    EXPECT_EQ(set.aCertificationTypeHit[1][1][2], 2.0);

    struct Case {
        std::string name;
        int code, idx1, idx2, idx3;
        std::string text;
    };
    // A one-dimensional table still reports two indexes, as in [5][0], and a three-dimensional one
    // reports three. The three UK vectors are not sized here, so even index 0 is outside, and they
    // throw a fixed text without name or index.
    const std::vector<Case> outside = {
        {"aDefaultScen", 6, 5, 0, 0, "ASSUMPTION MatrixIndex,Assumption: aDefaultScen [5][0]"},
        {"aDefaultScen", 6, -1, 0, 0, "ASSUMPTION MatrixIndex,Assumption: aDefaultScen [-1][0]"},
        {"aDefaultTable", 7, 4, 1, 0, "ASSUMPTION MatrixIndex,Assumption: aDefaultTable [4][1]"},
        {"aDefaultTable", 7, 1, 3, 0, "ASSUMPTION MatrixIndex,Assumption: aDefaultTable [1][3]"},
        {"aCertificationTypeHit", 8, 1, 1, 3, "ASSUMPTION MatrixIndex,Assumption: aCertificationTypeHit [1][1][3]"},
        {"aPriorMtgArrs1to6HitUK", 6, 0, 0, 0, "invalid vector<T> subscript"},
        {"aPriorMtgArrs7to12HitUK", 6, 2, 0, 0, "invalid vector<T> subscript"},
        {"aBOTimingHitUK", 6, 1, 0, 0, "invalid vector<T> subscript"},
    };
    for (const Case& c : outside) {
        EXPECT_EQ(ThrownAssumptionText<std::out_of_range>(
                      [&] { set.SetMatrixCell(c.name, c.code, "1", c.idx1, c.idx2, c.idx3); }),
                  c.text);
    }
    // A name given with the code of another kind is not stored, yet reaches the hook.
    set.calls.clear();
    EXPECT_NO_THROW(set.SetMatrixCell("aDefaultTable", 6, "9", 99, 0, 0));
    // Row 99 lies outside the four rows, yet nothing was thrown: the range matters only once name
    // and code fit together. The hook text is the value followed by the three indexes.
    EXPECT_EQ(set.calls, (std::vector<HookCall>{{"cell", "aDefaultTable", 6, "9|99|0|0"}}));
}

TEST(SetMatrixCell, ServicerRatingsTakeTheValueCodeOfTheirList) {
    Fragments xml;
    RecordingAssumptions set;
    set.AddLookupList(xml.Parse(kListA));
    set.aServicerRating.assign(3, 0);
    // Without "lstServicerRatingsList" the first list decodes.
    set.SetMatrixCell("aServicerRating", 6, "B", 1, 0, 0);
    EXPECT_EQ(set.aServicerRating[1], 2);
    set.AddLookupList(xml.Parse(kServicerList));
    // Weak stores its ID 3. Unknown stores 1, the ID of the first item, over the 2 that lstA gave
    // before; entry 0 was never set and stays 0.
    set.SetMatrixCell("aServicerRating", 6, "Weak", 2, 0, 0);
    set.SetMatrixCell("aServicerRating", 6, "Unknown", 1, 0, 0);
    EXPECT_EQ(set.aServicerRating, (std::vector<int>{0, 1, 3}));

    RecordingAssumptions empty;
    empty.aPrimaryServicerRating.assign(2, 0);
    EXPECT_EQ(ThrownAssumptionText<std::runtime_error>(
                  [&] { empty.SetMatrixCell("aPrimaryServicerRating", 6, "B", 1, 0, 0); }),
              "ASSUMPTION Loading,Assumption:: aPrimaryServicerRating");
}

TEST(SetSpectrumCell, FillsTheReservedBandsOnly) {
    RecordingAssumptions set;
    // Region 0 has room for no band and region 1 for two.
    set.aJRegions.emplace_back(0);
    set.aJRegions.emplace_back(2);
    // An empty bound becomes -9999999, so 0.1 falls into band 1. The bound of band 2 is inclusive:
    // 0.6 itself already belongs to it.
    set.SetSpectrumCell("aJRegions", 9, "1", 1, "");
    set.SetSpectrumCell("aJRegions", 9, "2", 1, "0.6");
    EXPECT_EQ(set.aJRegions[1].GetBandIDInt(0.1), 1);
    EXPECT_EQ(set.aJRegions[1].GetBandIDInt(0.6), 2);
    EXPECT_EQ(set.aJRegions[1].GetLowerBound(0), -9999999.0);

    // The second index in the text is the number of bands the region already holds, not one
    // derived from the "3": 2 for the full region 1, 0 for region 0. Region 2 does not exist and
    // also reports 0.
    EXPECT_EQ(ThrownAssumptionText<std::out_of_range>([&] { set.SetSpectrumCell("aJRegions", 9, "3", 1, "0.8"); }),
              "ASSUMPTION MatrixIndex,Assumption: aJRegions [1][2]");
    EXPECT_EQ(ThrownAssumptionText<std::out_of_range>([&] { set.SetSpectrumCell("aJRegions", 9, "3", 0, "0.8"); }),
              "ASSUMPTION MatrixIndex,Assumption: aJRegions [0][0]");
    EXPECT_EQ(ThrownAssumptionText<std::out_of_range>([&] { set.SetSpectrumCell("aJRegions", 9, "3", 2, "0.8"); }),
              "ASSUMPTION MatrixIndex,Assumption: aJRegions [2][0]");
    // The refused band has left the two stored ones in place.
    EXPECT_EQ(set.aJRegions[1].BandCount(), 2);

    // Another code stores nothing, yet reaches the hook.
    set.calls.clear();
    set.SetSpectrumCell("aJRegions", 6, "5", 7, "1");
    EXPECT_EQ(set.calls, (std::vector<HookCall>{{"band", "aJRegions", 6, "5|7|1"}}));
}

TEST(SetSpectrum, BindsByCodeAndALaterSpectrumTakesTheCodeOver) {
    Fragments xml;
    RecordingAssumptions set;
    set.SetSpectrum(xml.Parse(SpectrumXml("lstDTIClass", "first")));
    set.SetSpectrum(xml.Parse(SpectrumXml("lstCountryOwn", "own")));
    set.SetSpectrum(xml.Parse(SpectrumXml("lstDTIClass", "second")));
    // A repeated code does not remove the earlier spectrum: all three stay registered, and only
    // the member and the lookup by code move on to the latest.
    ASSERT_EQ(set.Spectra().size(), 3u);
    ASSERT_NE(set.lstDTIClass, nullptr);
    EXPECT_EQ(set.lstDTIClass->GetBandName(10), "second");
    EXPECT_EQ(set.lstDTIClass, set.Spectra()[2].get());
    EXPECT_EQ(&set.GetSpectrum("lstDTIClass"), set.Spectra()[2].get());
    EXPECT_EQ(set.FindSpectrum("lstCountryOwn"), set.Spectra()[1].get());
    EXPECT_EQ(set.lstOLTVClass, nullptr);
    EXPECT_EQ(set.CallsOf("spectrum").size(), 3u);
}

TEST(Registries, ListOrSpectrumByAbsentCodeThrowsTheMapKeyText) {
    Fragments xml;
    RecordingAssumptions set;
    EXPECT_EQ(ThrownAssumptionText<std::out_of_range>([&] { set.GetLookupList("lstNone"); }), "invalid map<K, T> key");
    EXPECT_EQ(ThrownAssumptionText<std::out_of_range>([&] { set.GetSpectrum("lstNone"); }), "invalid map<K, T> key");
    // With no list at all this lookup gives null instead of throwing, so its callers have to
    // check; once a list is there, an absent code gives the first one.
    EXPECT_EQ(set.LookupListOrFirst("lstNone"), nullptr);
    set.AddLookupList(xml.Parse(kListA));
    set.AddLookupList(xml.Parse(kListB));
    EXPECT_EQ(set.LookupListOrFirst("lstNone")->GetCode(), "lstA");
    EXPECT_EQ(set.LookupListOrFirst("lstB")->GetCode(), "lstB");
    EXPECT_EQ(set.GetLookupList("lstB").GetValue("Y"), 8);
}

TEST(FillOperations, VectorRowsAndFromTheFifthEntry) {
    RecordingAssumptions set;
    std::vector<double> v(3, 1.0);
    set.FillVector(0.5, v);
    EXPECT_EQ(v, (std::vector<double>{0.5, 0.5, 0.5}));

    Matrix2D m(2, std::vector<double>(2, 0.0));
    // Row i is filled with value i. The surplus 3.0 is ignored because there are two rows, whereas
    // one value for two rows throws at row 1, the first without a value.
    set.FillMatrixRows({1.0, 2.0, 3.0}, m);
    EXPECT_EQ(m, (Matrix2D{{1, 1}, {2, 2}}));
    EXPECT_EQ(ThrownAssumptionText<std::out_of_range>([&] { set.FillMatrixRows({1.0}, m, "aJumboAdj"); }),
              "ASSUMPTION MatrixIndex,Assumption: aJumboAdj [1][0]");

    std::vector<double> scenarios(18, 1.0);
    // The fill runs from index 4 up to and including the scenario count. A count of 3 therefore
    // changes nothing, and 17 writes indexes 4 to 17, which needs 18 entries.
    set.stressScenarioCount_ = 3;
    set.FillVectorFromFifth(9.0, scenarios);
    EXPECT_EQ(scenarios, std::vector<double>(18, 1.0));
    set.stressScenarioCount_ = 17;
    set.FillVectorFromFifth(9.0, scenarios);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(scenarios[i], i < 4 ? 1.0 : 9.0) << i;

    std::vector<double> tooShort(17, 1.0);
    EXPECT_EQ(ThrownAssumptionText<std::out_of_range>([&] { set.FillVectorFromFifth(9.0, tooShort, "aMonthsCarry"); }),
              "ASSUMPTION MatrixIndex,Assumption: aMonthsCarry [17][0]");
    // The length is checked before the first write, so a vector that is too short stays wholly
    // unchanged.
    EXPECT_EQ(tooShort, std::vector<double>(17, 1.0));
}

TEST(SetMapCell, OnlyHandsTheEntryToTheHook) {
    RecordingAssumptions set;
    set.SetMapCell("aMapZip", 11, 0, "0.5", "KA", "KB");
    // The hook text holds the index, the value and then both keys.
    EXPECT_EQ(set.calls, (std::vector<HookCall>{{"map", "aMapZip", 11, "0|0.5|KA|KB"}}));
}

TEST(FindAssumption, AnswersBaseMembersByName) {
    Fragments xml;
    RecordingAssumptions set;
    set.aEURIBOR = 0.03;
    set.aPayoutRatio = {0.1, 0.2};
    set.aDateRun.SetDayNumber(2458854);
    set.aRptMVDSensitivity = true;
    set.countryName_ = "Netherlands";

    // std::get throws when the variant holds another type, so these lines check the kind of
    // pointer as well. Comparing addresses shows that the member itself is returned and not a
    // copy.
    EXPECT_EQ(*std::get<const double*>(set.FindAssumption("aEURIBOR")), 0.03);
    EXPECT_EQ(std::get<const std::vector<double>*>(set.FindAssumption("aPayoutRatio")), &set.aPayoutRatio);
    EXPECT_EQ(std::get<const Date*>(set.FindAssumption("aDateRun"))->GetDayNumber(), 2458854);
    EXPECT_TRUE(*std::get<const bool*>(set.FindAssumption("aRptMVDSensitivity")));
    EXPECT_EQ(std::get<const Matrix2D*>(set.FindAssumption("aJumboAdj")), &set.aJumboAdj);
    EXPECT_EQ(std::get<const Matrix3D*>(set.FindAssumption("aCertificationTypeHit")), &set.aCertificationTypeHit);
    EXPECT_EQ(std::get<const std::vector<int>*>(set.FindAssumption("aServicerRating")), &set.aServicerRating);
    EXPECT_EQ(std::get<const int*>(set.FindAssumption("indexTableLast_")), &set.indexTableLast_);
    // The country name is asked for without the trailing underscore of its member, while
    // indexTableLast_ keeps it.
    EXPECT_EQ(*std::get<const std::string*>(set.FindAssumption("countryName")), "Netherlands");
    // An unbound spectrum answers like an unknown name, not with a null pointer, so a caller that
    // gets a SpectrumClass pointer can use it.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(set.FindAssumption("lstDTIClass")));  // not yet bound
    set.SetSpectrum(xml.Parse(SpectrumXml("lstDTIClass", "low")));
    EXPECT_EQ(std::get<const SpectrumClass*>(set.FindAssumption("lstDTIClass")), set.lstDTIClass);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(set.FindAssumption("aUnknown")));
    // Names are matched with their case.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(set.FindAssumption("aeuribor")));
}

// A country set answers for its own members and leaves the rest to the base.
class CountrySet : public RecordingAssumptions {
public:
    AssumptionMember FindAssumption(const std::string& name) const override {
        if (name == "aSmsfRate") return &aSmsfRate;
        // The qualified call is needed: an unqualified one would come back to this override and
        // never end.
        return Assumptions::FindAssumption(name);
    }
    double aSmsfRate = 0.4;
};

TEST(FindAssumption, ReachesCountryMembersThroughTheBase) {
    CountrySet country;
    // Asking through a reference to the base shows that the lookup is virtual: aSmsfRate is known
    // only to CountrySet.
    const Assumptions& base = country;
    EXPECT_EQ(*std::get<const double*>(base.FindAssumption("aSmsfRate")), 0.4);
    EXPECT_EQ(std::get<const double*>(base.FindAssumption("aBOHit")), &country.aBOHit);
}

}  // namespace
