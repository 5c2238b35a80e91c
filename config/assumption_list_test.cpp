#include "config/assumption_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "config/assumption_binding.h"
#include "config/name_findings.h"

namespace {

// A model's set: names of its own, a list that also reads base names.
class ListedSet : public BoundAssumptions<ListedSet> {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    static const AssumptionBinder<ListedSet>& Binder() {
        static const AssumptionBinder<ListedSet> binder(
            {LUMO_BIND(ListedSet, Decimal, ownRate), LUMO_BIND(ListedSet, Table, ownTable),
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
                  "Country XX: assumption aMVDTable is not in the configuration: the model works it out: it is an "
                  "empty table",
              }));
    // What the model works out itself is not counted; names of the
    // configuration that take no effect are none here.
    EXPECT_EQ(name_findings::Count(), 0u);
    EXPECT_EQ(name_findings::CountAbsent(), 3u);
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
        {{"aMVDTable", "IDX1 region", WhenAbsent::kEndsRun}, "an empty table",
         "it is an empty table: the run ends at its first read, naming it"},
        {{"aSustainableDiscount", "IDX1 region", WhenAbsent::kModelSets}, "a table of 13 entries as the model made it",
         "the model works it out: it is a table of 13 entries as the model made it"},
        {{"aTestAVM", "", WhenAbsent::kNotRead}, "FALSE", "no step reads it"},
        {{"aLIBOR", "", WhenAbsent::kHeld, "entry 3 of aInterestRateIndexRate sets it"}, "0",
         "it is 0, entry 3 of aInterestRateIndexRate sets it"},
        // A map that a hook takes: the binder holds no value text for it.
        {{"aHighRiskPostcodeToZone", "Key1 postcode", WhenAbsent::kHeld, "", "MAP1D"}, "", "it is an empty map"},
    };
    for (const Case& c : cases) EXPECT_EQ(AssumptionList::AbsentText(c.entry, c.held), c.text) << c.entry.name;
}

}  // namespace
