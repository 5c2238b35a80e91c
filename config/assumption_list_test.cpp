#include "config/assumption_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/assumption_binding.h"
#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"

namespace {

// A model's set: names of its own, a list that also reads base names.
class ListedSet : public BoundAssumptions<ListedSet> {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    static const AssumptionBinder<ListedSet>& Binder() {
        static const AssumptionBinder<ListedSet> binder({LUMO_BIND(ListedSet, Decimal, ownRate),
                                                         LUMO_BIND(ListedSet, Table, ownTable),
                                                         LUMO_BIND(ListedSet, Boolean, ownUnread)});
        return binder;
    }
    static const AssumptionList& List() {
        static const AssumptionList list({
            {"ownRate"},
            {"ownTable", "IDX1 region, IDX2 scenario value", WhenAbsent::kEndsRun},
            {"ownUnread", "", WhenAbsent::kNotRead},
            {"aTaxBasicRate"},
            {"aMVDTable", "IDX1 region, IDX2 scenario value", WhenAbsent::kModelSets},
        });
        return list;
    }
    double ownRate = 0.5;
    Matrix2D ownTable;
    bool ownUnread = false;
};

class ListedFindings : public ::testing::Test {
protected:
    void SetUp() override { name_findings::Clear(); }
    void TearDown() override { name_findings::Clear(); }
};

TEST_F(ListedFindings, EveryListedAssumptionLeftOutIsNamedWithWhatTheRunTakes) {
    ListedSet set;
    set.ReportNamesWithoutEffect("Country XX");
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "Country XX: assumption ownRate is not in the configuration: it is 0.5",
                  "Country XX: assumption ownTable is not in the configuration: it is an empty table: the run ends "
                  "at its first read, naming it",
                  "Country XX: assumption aTaxBasicRate is not in the configuration: it is 0",
              }));
    // What the model works out itself is neither named nor counted when left
    // out; names of the configuration that take no effect are none here.
    EXPECT_EQ(name_findings::Count(), 0u);
    EXPECT_EQ(name_findings::CountAbsent(), 3u);
}

TEST_F(ListedFindings, AGivenAssumptionTheModelWorksOutIsNamedAndNotCounted) {
    ListedSet set;
    assumptions_test::Fragments xml;
    set.LoadAssumption(xml.Parse("<Assumption><Code>aMVDTable</Code><Datatype>MATRIX2D</Datatype><Matrix2D><Cell>"
                                 "<IDX1>1</IDX1><IDX2>1</IDX2><Value>0.3</Value></Cell></Matrix2D></Assumption>"),
                       false);
    set.LoadAssumption(
        xml.Parse("<Assumption><Code>ownRate</Code><Datatype>DECIMAL</Datatype><Value>0.2</Value></Assumption>"),
        false);
    set.ReportNamesWithoutEffect("Country XX");
    const std::vector<std::string> texts = name_findings::Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Country XX: assumption aMVDTable is in the configuration, but the model works it out: its "
                        "value is not read"),
              texts.end());
    // A given name the model reads is not named; neither is counted.
    for (const std::string& text : texts) EXPECT_EQ(text.find("ownRate"), std::string::npos) << text;
    EXPECT_EQ(name_findings::Count(), 0u);
    EXPECT_EQ(name_findings::CountAbsent(), 2u);
}

TEST_F(ListedFindings, ABaseNameIsDescribedByTheBaseAndAnOwnTableNamedWhenReadPast) {
    ListedSet set;
    const auto base = set.DescribeAssumption("aTaxBasicRate");
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->datatype, "DECIMAL");
    const auto own = set.DescribeAssumption("ownTable");
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->datatype, "MATRIX2D");
    EXPECT_FALSE(set.DescribeAssumption("aNoSuchName").has_value());
    set.ownTable = {{1.0}};
    EXPECT_EQ(set.TableHolding(&set.ownTable[0]), "ownTable");
    EXPECT_EQ(set.TableHolding(&set.aMVDTable), "aMVDTable");
    EXPECT_EQ(set.ModelAssumptionList().Entries().size(), 5u);
}

// A set with no list of its own: every name of the base set counts.
class UnlistedSet : public BoundAssumptions<UnlistedSet> {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    static const AssumptionBinder<UnlistedSet>& Binder() {
        static const AssumptionBinder<UnlistedSet> binder({LUMO_BIND(UnlistedSet, Decimal, ownRate)});
        return binder;
    }
    double ownRate = 0.5;
};

// The base set binds the names of every model; one that the model's list
// does not hold takes no effect there and is named and counted like a name
// no set binds, in every model alike. It is still stored where the base
// binds it.
TEST_F(ListedFindings, ABaseNameTheModelsListDoesNotHoldTakesNoEffect) {
    const auto load = [](Assumptions& set, const std::string& name, const std::string& datatype = "DECIMAL",
                         const std::string& value = "0.2") {
        assumptions_test::Fragments xml;
        set.LoadAssumption(xml.Parse("<Assumption><Code>" + name + "</Code><Datatype>" + datatype +
                                     "</Datatype><Value>" + value + "</Value></Assumption>"),
                           false, "Country XX, Model/Assumptions");
    };
    ListedSet listed;
    for (const char* name : {"aTaxBasicRate", "aEURIBOR", "ownRate"}) load(listed, name);
    listed.ReportNamesWithoutEffect("Country XX");
    const std::vector<std::string> texts = name_findings::Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Country XX, Model/Assumptions, assumption aEURIBOR: the model reads no assumption of this "
                        "name: it is ignored"),
              texts.end());
    EXPECT_EQ(name_findings::Count(), 1u);
    EXPECT_EQ(listed.aEURIBOR, 0.2);
    EXPECT_EQ(listed.aTaxBasicRate, 0.2);

    // A name a report of the run reads takes effect through it, and one the
    // run reads for every model takes effect in every model.
    name_findings::Clear();
    ListedSet reported;
    reported.reportAssumptionNames_ = {"aEURIBOR"};
    load(reported, "aEURIBOR");
    load(reported, "aRptLogicalGroup", "BOOLEAN", "TRUE");
    reported.ReportNamesWithoutEffect("Country XX");
    EXPECT_EQ(name_findings::Count(), 0u);

    name_findings::Clear();
    UnlistedSet unlisted;
    load(unlisted, "aEURIBOR");
    unlisted.ReportNamesWithoutEffect("Country XX");
    EXPECT_EQ(name_findings::Count(), 0u);
}

TEST(AssumptionList, FindsItsEntriesAndRefusesANameListedTwice) {
    const AssumptionList list({{"aDateRun"}, {"aDefaultTable", "IDX1 SLTV band, IDX2 DTI class"}});
    ASSERT_NE(list.Find("aDefaultTable"), nullptr);
    EXPECT_EQ(list.Find("aDefaultTable")->indexes, "IDX1 SLTV band, IDX2 DTI class");
    EXPECT_EQ(list.Find("aMVDTable"), nullptr);
    EXPECT_TRUE(AssumptionList().Empty());
    EXPECT_THROW(AssumptionList({{"aDateRun"}, {"aDateRun"}}), std::logic_error);
}

TEST(AssumptionList, SaysWhatARunTakesForAnAbsentAssumption) {
    struct Case {
        AssumptionListEntry entry;
        std::string held;
        std::string text;
    };
    const Case cases[] = {
        {{"aTaxBasicRate"}, "0", "it is 0"},
        {{"aMVDTable", "IDX1 region", WhenAbsent::kEndsRun},
         "an empty table",
         "it is an empty table: the run ends at its first read, naming it"},
        {{"aSustainableDiscount", "IDX1 region", WhenAbsent::kModelSets},
         "a table of 13 entries as the model made it",
         "the model works it out: it is a table of 13 entries as the model made it"},
        {{"aTestAVM", "", WhenAbsent::kNotRead}, "FALSE", "no step reads it"},
        {{"aLIBOR", "", WhenAbsent::kHeld, "entry 3 of aInterestRateIndexRate sets it"},
         "0",
         "it is 0, entry 3 of aInterestRateIndexRate sets it"},
        // A map that a hook takes: the binder holds no value text for it.
        {{"aHighRiskPostcodeToZone", "Key1 postcode", WhenAbsent::kHeld, "", "MAP1D"}, "", "it is an empty map"},
    };
    for (const Case& c : cases) EXPECT_EQ(AssumptionList::AbsentText(c.entry, c.held), c.text) << c.entry.name;
}

// Two shared steps: one describes the run date and a table with a slot for
// what the model puts in its first index; the other reads the run date too.
const AssumptionFragment& AgeStep() {
    static const AssumptionFragment fragment(
        "Base::Age", {
                         {"aDateRun", "", WhenAbsent::kHeld, "every loan is aged from day 0"},
                         {"aAgeTable", "IDX1 age band ({band}), IDX2 scenario value", WhenAbsent::kEndsRun},
                         {"aAgeUnread", "", WhenAbsent::kNotRead},
                     });
    return fragment;
}
const AssumptionFragment& IndexStep() {
    static const AssumptionFragment fragment("Common::Index", {{"aIndexTable", "IDX1 month", WhenAbsent::kEndsRun}},
                                             {{"aDateRun", "the run month falls before aIndexTable"}});
    return fragment;
}

TEST(AssumptionList, SplicesASharedStepsEntriesWithTheModelsSlotsAndNotes) {
    const AssumptionList list({
        {"ownRate", "", WhenAbsent::kHeld},
        AssumptionSplice(AgeStep())
            .Only({"aDateRun", "aAgeTable"})
            .Slot("band", "lstAgeClass")
            .Note("aAgeTable", "its hit is no factor of the product"),
        IndexStep(),
        ReadOtherwise{{"aFXHit", "IDX1 currency", WhenAbsent::kEndsRun, "read by the model's own hit step"}},
    });
    std::vector<std::string> names;
    for (const AssumptionListEntry& entry : list.Entries()) names.emplace_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ownRate", "aDateRun", "aAgeTable", "aIndexTable", "aFXHit"}));
    // The run date is described by the step that ages the loans; the index
    // step adds what it does with a missing one.
    EXPECT_EQ(list.Find("aDateRun")->note, "every loan is aged from day 0, the run month falls before aIndexTable");
    EXPECT_EQ(list.Find("aAgeTable")->indexes, "IDX1 age band (lstAgeClass), IDX2 scenario value");
    EXPECT_EQ(list.Find("aAgeTable")->note, "its hit is no factor of the product");
    EXPECT_EQ(list.OriginOf(0).shared, nullptr);
    EXPECT_EQ(list.OriginOf(1).shared, &AgeStep());
    EXPECT_EQ(list.OriginOf(3).shared, &IndexStep());
    EXPECT_TRUE(list.OriginOf(4).readOtherwise);
    EXPECT_FALSE(list.OriginOf(0).readOtherwise);
    EXPECT_EQ(list.Fragments(), (std::vector<const AssumptionFragment*>{&AgeStep(), &IndexStep()}));

    // A slot no model fills reads as its name.
    const AssumptionList unfilled({AgeStep()});
    EXPECT_EQ(unfilled.Find("aAgeTable")->indexes, "IDX1 age band (band), IDX2 scenario value");
    EXPECT_EQ(unfilled.Find("aDateRun")->note, "every loan is aged from day 0");

    // A model that stops the run before the step would age a loan says so in
    // place of the step's note; the other steps' notes follow it.
    const AssumptionList stopping({
        AssumptionSplice(AgeStep()).Instead("aDateRun", "the run stops before its first loan"),
        IndexStep(),
    });
    EXPECT_EQ(stopping.Find("aDateRun")->note,
              "the run stops before its first loan, the run month falls before aIndexTable");
}

TEST(AssumptionList, RefusesAnAssumptionDescribedTwiceAndNotesOrSlotsThatStandForNothing) {
    const AssumptionFragment otherAge("Other::Age", {{"aDateRun", "", WhenAbsent::kHeld, "the run's day"}});
    struct Case {
        const char* what;
        std::function<void()> build;
    };
    const Case cases[] = {
        {"an own entry of a name a spliced step describes",
         [] {
             AssumptionList({{"aDateRun", "", WhenAbsent::kHeld}, AgeStep()});
         }},
        {"two steps that describe one name",
         [&] {
             AssumptionList({AgeStep(), otherAge});
         }},
        {"a step's note on a name the list does not hold", [] { AssumptionList({IndexStep()}); }},
        {"a model's note on a name the step does not read",
         [] { AssumptionList({AssumptionSplice(AgeStep()).Note("aIndexTable", "x")}); }},
        {"a model's note in place of the step's on a name the step does not read",
         [] { AssumptionList({AssumptionSplice(AgeStep()).Instead("aIndexTable", "x")}); }},
        {"a model's note on a name left out with Only",
         [] { AssumptionList({AssumptionSplice(AgeStep()).Only({"aDateRun"}).Note("aAgeTable", "x")}); }},
        {"a slot no text holds", [] { AssumptionList({AssumptionSplice(AgeStep()).Slot("region", "x")}); }},
        {"Only of a name the step does not read", [] { AssumptionSplice(AgeStep()).Only({"aMVDTable"}); }},
        {"a fragment that describes one name twice",
         [] {
             AssumptionFragment("S", {{"aX", "", WhenAbsent::kHeld}, {"aX", "", WhenAbsent::kHeld}});
         }},
        {"a fragment that describes and notes one name",
         [] {
             AssumptionFragment("S", {{"aX", "", WhenAbsent::kHeld}}, {{"aX", "y"}});
         }},
    };
    for (const Case& c : cases) EXPECT_THROW(c.build(), std::logic_error) << c.what;
}

}  // namespace
