#include "engine/step_reads_check.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "config/testing/config_fragment.h"
#include "core/spectrum.h"
#include "core/xml_dom.h"
#include "engine/loan_reads.h"
#include "engine/loan_reads_declared.h"

namespace step_reads_check_test {
namespace {

// The list of a model of these tests alone, whose readers follow.
const AssumptionList& SetList() {
    static const AssumptionList list({
        {"aDefaultScen", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aDefaultTable", "IDX1 band of lstX, IDX2 scenario value", WhenAbsent::kEndsRun, "read for a loan"},
        // Held or read by no step: never checked.
        {"aDefaultScenSub", "IDX1 scenario value", WhenAbsent::kHeld},
        // Described by the scenario, read by no reader that says so.
        {"aDefaultScenBTL", "IDX1 scenario value", WhenAbsent::kEndsRun},
    });
    return list;
}

// Two base tables read by scenario value: a vector, and a table with the
// scenario in IDX2.
namespace reads {
using namespace loan_read;
constexpr Scope kOwn = &SetList;
const SlotRead kDefaultScen{kOwn, "aDefaultScen", {ByScenario()}};
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cValue"), ByScenario()}};
const SlotRead kDefaultScenSub{kOwn, "aDefaultScenSub", {ByScenario()}};
}  // namespace reads

class Set : public Assumptions {
public:
    Set() {
        countryCode_ = "GRE";
        AddList("<List><Code>lstStressScenarios</Code><Items><Item><Name>AAA</Name><ID>1</ID></Item><Item><Name>"
                "B</Name><ID>6</ID></Item><Item><Name>EXP</Name><ID>7</ID></Item></Items></List>");
    }
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    const AssumptionList& ModelAssumptionList() const override { return SetList(); }
    void AddList(const std::string& xml) {
        xmldom::SafeParser parser;
        AddLookupList(config_test::Fragment(parser.ParseMemory(xml, "list")->getDocumentElement()));
    }
    void AddSpectrum(const std::string& code) {
        SpectrumDefinition definition{code, {}};
        RegisterSpectrum(std::make_unique<SpectrumClass>(definition));
    }
};

// The failure text of the check; empty when it passes.
std::string Failure(const Set& set, const StepReads& declared, const std::vector<int>& scenarios,
                    int scenarioValuesWithFigures = 0) {
    const loan_read::DeclaredTables tables(set.ModelAssumptionList());
    try {
        CheckStepReads(set, declared, scenarios, scenarioValuesWithFigures,
                       [&tables](std::string_view table) { return tables.ScenarioDimensions(table); });
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

const std::vector<int> kAll = {1, 6, 7};

TEST(StepReadsCheck, ADeclaredListOrSpectrumLeftOutIsRefusedWhereARunningScenarioReadsIt) {
    const StepReads declared = {{StepRead::Kind::kList, "lstScale", 0, 0, "the scale"},
                                {StepRead::Kind::kSpectrum, "lstYears", 7, 0, "the years"}};
    Set set;
    EXPECT_EQ(Failure(set, declared, kAll),
              "CONFIG,Country GRE, Lists: no List has the Code lstScale, which the model reads in the run of every "
              "scenario (the scale): the run stops before its first loan; give the List in Lists");
    set.AddList("<List><Code>lstscale</Code><Items><Item><Name>A</Name><ID>1</ID></Item></Items></List>");
    EXPECT_EQ(Failure(set, declared, kAll),
              "CONFIG,Country GRE, Lists: no List has the Code lstScale, which the model reads in the run of every "
              "scenario (the scale) (lstscale differs only in letter case): the run stops before its first loan; "
              "give the List in Lists");
    set.AddList("<List><Code>lstScale</Code><Items><Item><Name>A</Name><ID>1</ID></Item></Items></List>");
    // The spectrum is read in the run of value 7 only.
    EXPECT_EQ(Failure(set, declared, {1, 6}), "");
    set.AddList("<List><Code>lstYears</Code><Items><Item><Name>A</Name><ID>1</ID></Item></Items></List>");
    EXPECT_EQ(Failure(set, declared, kAll),
              "CONFIG,Country GRE, Lists: no Spectrum has the Code lstYears, which the model reads in the run of "
              "scenario EXP (Value 7), a scenario the run runs (the years): Lists gives a List of this Code, which "
              "is no Spectrum: the run stops before its first loan; give the Spectrum in Lists, or set that "
              "StressScenario's Run to FALSE");
    set.AddSpectrum("lstYears");
    EXPECT_EQ(Failure(set, declared, kAll), "");
}

TEST(StepReadsCheck, ATableByScenarioTheConfigurationGivesNeedsTheCellOfEveryRunningScenario) {
    Set set;
    // Left out: the run ends where a step first reads it, as before.
    EXPECT_EQ(Failure(set, {}, kAll), "");
    set.aDefaultScen = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6};  // IDX1 0 to 6
    EXPECT_EQ(Failure(set, {}, {1, 6}), "");
    EXPECT_EQ(Failure(set, {}, kAll),
              "ASSUMPTION,aDefaultScen: it has no cell of scenario EXP (Value 7), a scenario the run runs and whose "
              "steps read it: the run stops before its first loan; give <Cell><IDX1>7</IDX1><Value>...</Value>"
              "</Cell> in aDefaultScen, or set that StressScenario's Run to FALSE");
    set.aDefaultScen.push_back(0.7);
    set.aDefaultScenSub = {0, 1};
    EXPECT_EQ(Failure(set, {}, kAll), "");
    // A table no reader declares is read by no scenario's value, whatever
    // its description says: left to the steps that read it, as before.
    set.aDefaultScenBTL = {0, 1};
    EXPECT_EQ(Failure(set, {}, kAll), "");
    // The scenario in IDX2: every row lacks it.
    set.aDefaultTable = {std::vector<double>(7, 0.0), std::vector<double>(7, 0.0)};
    EXPECT_EQ(Failure(set, {}, kAll),
              "ASSUMPTION,aDefaultTable: it has no cell of scenario EXP (Value 7), a scenario the run runs and whose "
              "steps read it (read for a loan): the run stops before its first loan; give <Cell><IDX1>...</IDX1>"
              "<IDX2>7</IDX2><Value>...</Value></Cell> for each IDX1 in aDefaultTable, or set that StressScenario's "
              "Run to FALSE");
    // A value the scenario list does not name is named by its Value.
    set.aDefaultTable = {std::vector<double>(8, 0.0)};
    EXPECT_EQ(Failure(set, {}, {1, 9}).substr(0, 67),
              "ASSUMPTION,aDefaultScen: it has no cell of the scenario (Value 9), ");
    // A value the model's per-scenario figures do not hold is the model's
    // own refusal, not a cell to give.
    EXPECT_EQ(Failure(set, {}, {1, 9}, 8), "");
}

TEST(StepReadsCheck, ADeclaredTableIsReadEvenWhenTheConfigurationLeavesItOut) {
    Set set;
    const StepReads declared = {{StepRead::Kind::kTable, "aDefaultScenSub", 0, 0, "whose recovery reads it"}};
    EXPECT_EQ(Failure(set, declared, kAll),
              "ASSUMPTION,aDefaultScenSub: it has no cell of scenario AAA (Value 1), a scenario the run runs and "
              "whose recovery reads it: the run stops before its first loan; give <Cell><IDX1>1</IDX1><Value>..."
              "</Value></Cell> in aDefaultScenSub, or set that StressScenario's Run to FALSE");
    set.aDefaultScenSub = std::vector<double>(8, 0.0);
    EXPECT_EQ(Failure(set, declared, kAll), "");
}

}  // namespace
}  // namespace step_reads_check_test
