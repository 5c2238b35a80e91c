// The rating scenarios refused before any loan is read, their list, and the
// Codes that name no result file.

#include "config/scenario_check.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/name_findings.h"
#include "config/run_selection.h"
#include "config/testing/assumptions_test_support.h"
#include "core/lookup_list.h"

namespace {

// The selection a StressScenarios element of `scenarios` (Code, Value, Run
// triples) makes for the UK.
RunSelection Select(const std::vector<std::vector<std::string>>& scenarios) {
    std::string xml = "<StressScenarios>";
    for (const auto& s : scenarios)
        xml += "<StressScenario><Code>" + s[0] + "</Code><Value>" + s[1] + "</Value><Run>" + s[2] +
               "</Run></StressScenario>";
    xml += "</StressScenarios>";
    assumptions_test::Fragments fragments;
    RunSelection selection;
    selection.ReadStressScenarios(fragments.Parse(xml), 0, "Country UK");
    return selection;
}

// The text CheckScenarioValues ends with; empty when it accepts.
std::string Refusal(const RunSelection& selection, int scenarioCount) {
    try {
        CheckScenarioValues(selection, scenarioCount);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(ScenarioCheck, TwoScenariosOfOneValueAndAValueWithoutFiguresAreRefused) {
    const std::string place = "CONFIG,Country UK, RunOptions/StressScenarios";
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> scenarios;
        int scenarioCount;  // items of lstStressScenarios, -1: no list
        std::string refusal;
    };
    const Case cases[] = {
        {"seven scenarios of their own Values", {{"AAA", "1", "TRUE"}, {"B", "6", "TRUE"}, {"EXP", "7", "TRUE"}}, 7,
         ""},
        {"two that run at one Value", {{"AAA", "1", "TRUE"}, {"B", "6", "TRUE"}, {"EXP", "6", "TRUE"}}, 7,
         place + ": StressScenario B and StressScenario EXP have the same Value 6: each scenario needs a Value of "
                 "its own"},
        {"one of them runs", {{"AAA", "1", "TRUE"}, {"AA_PLS", "1", "FALSE"}}, 7,
         place + ": StressScenario AAA and StressScenario AA_PLS have the same Value 1: each scenario needs a Value "
                 "of its own"},
        {"three at one Value", {{"AAA", "2", "TRUE"}, {"AA", "2", "FALSE"}, {"A", "2", "FALSE"}}, 7,
         place + ": StressScenario AAA, StressScenario AA and StressScenario A have the same Value 2: each scenario "
                 "needs a Value of its own"},
        {"neither of them runs", {{"AAA", "1", "TRUE"}, {"AA_PLS", "8", "FALSE"}, {"AA_MNS", "8", "FALSE"}}, 7, ""},
        // A scenario or the whole list written twice says so: "StressScenario
        // AAA and StressScenario AAA" would not say where the second comes
        // from.
        {"the list written twice",
         {{"AAA", "1", "TRUE"}, {"AA", "2", "TRUE"}, {"A", "3", "FALSE"},
          {"AAA", "1", "TRUE"}, {"AA", "2", "TRUE"}, {"A", "3", "FALSE"}}, 7,
         place + ": the list of scenarios is written twice (its 3 scenarios, StressScenario AAA to StressScenario A, "
                 "stand again after them): each scenario is written once, with a Value of its own"},
        // The copy need not run what the first runs: the list is the same.
        {"the list written twice, the copy running other scenarios",
         {{"AAA", "1", "TRUE"}, {"AA", "2", "FALSE"}, {"AAA", "1", "FALSE"}, {"AA", "2", "TRUE"}}, 7,
         place + ": the list of scenarios is written twice (its 2 scenarios, StressScenario AAA to StressScenario AA, "
                 "stand again after them): each scenario is written once, with a Value of its own"},
        {"one scenario written twice", {{"AAA", "1", "TRUE"}, {"AA", "2", "TRUE"}, {"AAA", "1", "FALSE"}}, 7,
         place + ": StressScenario AAA of Value 1 is written twice: each scenario is written once, with a Value of "
                 "its own"},
        {"a list of one scenario written twice", {{"B", "6", "TRUE"}, {"B", "6", "TRUE"}}, 7,
         place + ": StressScenario B of Value 6 is written twice: each scenario is written once, with a Value of its "
                 "own"},
        {"one scenario written three times", {{"B", "6", "TRUE"}, {"B", "6", "FALSE"}, {"B", "6", "FALSE"}}, 7,
         place + ": StressScenario B of Value 6 is written 3 times: each scenario is written once, with a Value of "
                 "its own"},
        // Halves that differ in a Value are no list written twice.
        {"a second half of other Values", {{"AAA", "1", "TRUE"}, {"AA", "2", "TRUE"}, {"AAA", "1", "TRUE"},
                                           {"AA", "3", "TRUE"}}, 7,
         place + ": StressScenario AAA of Value 1 is written twice: each scenario is written once, with a Value of "
                 "its own"},
        {"Value 0", {{"AAA", "1", "TRUE"}, {"EXP", "0", "TRUE"}}, 7,
         place + "/StressScenario EXP: Value 0 has no figures: the per-scenario tables and reports hold the Values 1 "
                 "to 7, the items of lstStressScenarios"},
        {"a negative Value", {{"AAA", "-1", "TRUE"}}, 7,
         place + "/StressScenario AAA: Value -1 has no figures: the per-scenario tables and reports hold the Values "
                 "1 to 7, the items of lstStressScenarios"},
        {"a Value beyond the list", {{"AAA", "1", "TRUE"}, {"AA_PLS", "8", "TRUE"}}, 7,
         place + "/StressScenario AA_PLS: Value 8 has no figures: the per-scenario tables and reports hold the "
                 "Values 1 to 7, the items of lstStressScenarios"},
        {"the last Value of the list", {{"EXP", "7", "TRUE"}}, 7, ""},
        {"a Value beyond the list that does not run", {{"AAA", "1", "TRUE"}, {"AA_PLS", "8", "FALSE"}}, 7, ""},
        {"no list to bound the Values", {{"AAA", "0", "TRUE"}, {"EXP", "16", "TRUE"}}, -1, ""},
        // A clash of Values is told before a Value without figures.
        {"both", {{"AAA", "0", "TRUE"}, {"EXP", "0", "TRUE"}}, 7,
         place + ": StressScenario AAA and StressScenario EXP have the same Value 0: each scenario needs a Value of "
                 "its own"},
        // One Code: the result-file key of the Code places one file, at the
        // first Value of the Code.
        {"two of one Code, one running", {{"AAA", "1", "TRUE"}, {"AA", "3", "FALSE"}, {"AA", "2", "TRUE"}}, 7,
         place + ": StressScenario AA of Value 3 and StressScenario AA of Value 2 have the same Code AA: each "
                 "scenario needs a Code of its own"},
        {"three of one Code", {{"B", "6", "TRUE"}, {"B", "5", "TRUE"}, {"B", "4", "FALSE"}}, 7,
         place + ": StressScenario B of Value 6, StressScenario B of Value 5 and StressScenario B of Value 4 have "
                 "the same Code B: each scenario needs a Code of its own"},
        {"two of one Code that do not run", {{"AAA", "1", "TRUE"}, {"AA", "2", "FALSE"}, {"AA", "3", "FALSE"}}, 7,
         ""},
        // A clash of Values is told before a clash of Codes, and that before
        // a Value without figures.
        {"a clash of Codes and a Value without figures", {{"AAA", "1", "TRUE"}, {"AAA", "9", "TRUE"}}, 7,
         place + ": StressScenario AAA of Value 1 and StressScenario AAA of Value 9 have the same Code AAA: each "
                 "scenario needs a Code of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(Select(c.scenarios), c.scenarioCount), c.refusal);
    }
}

TEST(ScenarioCheck, OnlyTheStressScenariosThatSelectAScenarioAreChecked) {
    // The first element selects nothing and runs nothing: its clash is none
    // of the run's.
    assumptions_test::Fragments fragments;
    const config_test::Fragment first = fragments.Parse(
        "<StressScenarios><StressScenario><Code>AAA</Code><Value>1</Value><Run>FALSE</Run></StressScenario>"
        "<StressScenario><Code>AA</Code><Value>1</Value><Run>FALSE</Run></StressScenario></StressScenarios>");
    const config_test::Fragment second = fragments.Parse(
        "<StressScenarios><StressScenario><Code>AAA</Code><Value>1</Value><Run>TRUE</Run></StressScenario>"
        "</StressScenarios>");
    RunSelection selection;
    selection.ReadStressScenarios(first, 0, "Country UK");
    selection.ReadStressScenarios(second, 0, "Country UK");
    ASSERT_EQ(selection.scenarioEntries.size(), 1u);
    EXPECT_EQ(Refusal(selection, 2), "");
}

TEST(ScenarioCheck, AStressScenariosElementWrittenTwiceIsReadWholeAndSaidWrittenTwice) {
    // Two StressScenarios elements of one RunOptions are one section read
    // whole: the run sees each scenario twice, and says the list is.
    assumptions_test::Fragments fragments;
    const std::string list =
        "<StressScenarios><StressScenario><Code>AAA</Code><Value>1</Value><Run>TRUE</Run></StressScenario>"
        "<StressScenario><Code>B</Code><Value>6</Value><Run>TRUE</Run></StressScenario></StressScenarios>";
    const ConfigElement options =
        fragments.Read("<RunOptions>" + list + list + "</RunOptions>", "Country/RunOptions", "Country US, RunOptions");
    RunSelection selection;
    selection.ReadStressScenarios(options.Child("StressScenarios"), 0, "Country US");
    ASSERT_EQ(selection.scenarioEntries.size(), 1u);
    EXPECT_EQ(selection.scenarioEntries[0].size(), 4u);
    EXPECT_EQ(Refusal(selection, 7),
              "CONFIG,Country US, RunOptions/StressScenarios: the list of scenarios is written twice (its 2 scenarios, "
              "StressScenario AAA to StressScenario B, stand again after them): each scenario is written once, with "
              "a Value of its own");
}

TEST(ScenarioCheck, AScenarioWithoutACodeOfItsOwnSharesTheOneBeforeIt) {
    // The Code carries over from the scenario before.
    assumptions_test::Fragments fragments;
    RunSelection selection;
    selection.ReadStressScenarios(
        fragments.Parse("<StressScenarios><StressScenario><Code>AAA</Code><Value>1</Value><Run>TRUE</Run>"
                        "</StressScenario><StressScenario><Value>2</Value><Run>FALSE</Run></StressScenario>"
                        "</StressScenarios>"),
        0, "Country UK");
    EXPECT_EQ(Refusal(selection, 7),
              "CONFIG,Country UK, RunOptions/StressScenarios: StressScenario AAA of Value 1 and StressScenario AAA "
              "of Value 2 (no Code of its own: the one before it carries over) have the same Code AAA: each "
              "scenario needs a Code of its own");
}

// The refusal CheckScenarioList ends with for the scenarios and the list
// items (Name, ID pairs); empty when it accepts.
std::string ListRefusal(const std::vector<std::vector<std::string>>& scenarios,
                        const std::vector<std::pair<std::string, int>>& items) {
    assumptions_test::Fragments fragments;
    const LookupList list(fragments.Parse(assumptions_test::ListXml("lstStressScenarios", items)));
    try {
        CheckScenarioList(Select(scenarios), &list);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(ScenarioCheck, AScenarioThatRunsMustHaveItsCodeAtItsValueInTheList) {
    name_findings::Clear();
    const std::vector<std::pair<std::string, int>> inStep = {{"AAA", 1}, {"AA", 2}, {"A", 3}, {"BBB", 4},
                                                             {"BB", 5},  {"B", 6},  {"EXP", 7}};
    // IDs 1, 2, 3, 5, 6, 7, 8: BBB's figures would stand under 4, which no
    // item has, and the list would call BB's figures BBB's.
    const std::vector<std::pair<std::string, int>> skipsFour = {{"AAA", 1}, {"AA", 2}, {"A", 3}, {"BBB", 5},
                                                                {"BB", 6},  {"B", 7},  {"EXP", 8}};
    const std::string place = "CONFIG,Country UK, Lists/List lstStressScenarios: ";
    const std::string because = ", and the deal result XML names the per-scenario figures by these IDs: ";
    const std::string fix = "; give each item the ID of its scenario's Value";
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> scenarios;
        std::vector<std::pair<std::string, int>> items;
        std::string refusal;
    };
    const Case cases[] = {
        {"in step", {{"AAA", "1", "TRUE"}, {"BBB", "4", "TRUE"}, {"EXP", "7", "TRUE"}}, inStep, ""},
        {"a list of more scenarios than run", {{"AAA", "1", "TRUE"}}, inStep, ""},
        {"a scenario the list does not hold, beyond its IDs, that does not run",
         {{"AAA", "1", "TRUE"}, {"AA_PLS", "8", "FALSE"}}, inStep, ""},
        {"the list skips an ID", {{"AAA", "1", "TRUE"}, {"BBB", "4", "TRUE"}}, skipsFour,
         place + "item BBB has ID 5, but StressScenario BBB (RunOptions/StressScenarios) has Value 4" + because +
             "BBB's figures would stand under ID 4, which no item has" + fix},
        {"two items swapped", {{"AAA", "1", "TRUE"}, {"AA", "2", "TRUE"}}, {{"AA", 1}, {"AAA", 2}},
         place + "item AAA has ID 2, but StressScenario AAA (RunOptions/StressScenarios) has Value 1" + because +
             "AAA's figures would stand under ID 1, the item AA" + fix},
        // The Value named with the Code of another scenario of the element.
        {"a Value the list gives another scenario's Code", {{"AAA", "1", "TRUE"}, {"AA", "2", "TRUE"}},
         {{"AA", 1}, {"A", 2}},
         place + "no item is named AAA, the Code of StressScenario AAA (RunOptions/StressScenarios) of Value 1" +
             because + "AAA's figures would stand under ID 1, the item AA, the Code of StressScenario AA of Value 2" +
             fix},
        // Named otherwise or not at all: no other scenario's name on its
        // figures; named below.
        {"a Code the list does not hold, at an ID it names otherwise", {{"AA_PLS", "2", "TRUE"}}, inStep, ""},
        {"a Code and a Value the list holds neither of", {{"AA_PLS", "4", "TRUE"}},
         {{"AAA", 1}, {"AA", 2}, {"A", 3}, {"BBB", 5}}, ""},
        // A Code that is none of the seventeen is named as such elsewhere.
        {"a misspelt Code at its Value", {{"Aaa", "1", "TRUE"}}, inStep, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ListRefusal(c.scenarios, c.items), c.refusal);
    }
    const std::string list = "Country UK, Lists/List lstStressScenarios: ";
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  list + "no item is named AA_PLS, the Code of StressScenario AA_PLS (RunOptions/StressScenarios) of "
                         "Value 2: in the deal result XML, AA_PLS's figures would stand under ID 2, the item AA",
                  list + "no item is named AA_PLS or has ID 4, the Code and Value of StressScenario AA_PLS "
                         "(RunOptions/StressScenarios): in the deal result XML, AA_PLS's figures would stand under "
                         "ID 4, which no item has"}));
    name_findings::Clear();

    // Out of step for a scenario that does not run: no figures stand under
    // another name, and the slip is named.
    EXPECT_EQ(ListRefusal({{"AAA", "1", "TRUE"}, {"BBB", "5", "FALSE"}}, inStep), "");
    EXPECT_EQ(name_findings::Texts(),
              std::vector<std::string>{
                  "Country UK, Lists/List lstStressScenarios: item BBB has ID 4, but StressScenario BBB "
                  "(RunOptions/StressScenarios) has Value 5: the list and the scenarios are out of step (the "
                  "scenario does not run)"});
    name_findings::Clear();
    // Without the list nothing is checked.
    EXPECT_NO_THROW(CheckScenarioList(Select({{"AAA", "9", "TRUE"}}), nullptr));
}

TEST(ScenarioCheck, ACodeNoResultFileKeyNamesIsReported) {
    name_findings::Clear();
    ReportUnknownScenarioCodes(Select({{"AAA", "1", "TRUE"}, {"Exp", "2", "TRUE"}, {"B_PLS", "3", "FALSE"}}));
    EXPECT_EQ(name_findings::Texts(),
              std::vector<std::string>{
                  "Country UK, RunOptions/StressScenarios/StressScenario Exp: the Code is none of AAA, AA_PLS, AA, "
                  "AA_MNS, A_PLS, A, A_MNS, BBB_PLS, BBB, BBB_MNS, BB_PLS, BB, BB_MNS, B_PLS, B, B_MNS, EXP: no "
                  "result-file key names the scenario, it writes no result file"});
    name_findings::Clear();
}

// A scenario of a Value beyond the model's per-scenario figures is refused
// before the first loan, not where the model meets it after the loans.
TEST(ScenarioCheck, AValueBeyondTheModelsFiguresIsRefused) {
    const auto refusal = [](const RunSelection& selection, int values) -> std::string {
        try {
            CheckScenarioValuesOfModel(selection, values);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    };
    // The UK model's figures hold the Values 0 to 7.
    const RunSelection eighth = Select({{"AAA", "1", "TRUE"}, {"AA_PLS", "8", "TRUE"}, {"EXP", "7", "TRUE"}});
    EXPECT_EQ(refusal(eighth, 8),
              "CONFIG,Country UK, RunOptions/StressScenarios/StressScenario AA_PLS: Value 8 has no figures in the "
              "model, whose per-scenario figures hold the Values up to 7: the run would stop at it once every loan is "
              "through; set that StressScenario's Run to FALSE");
    // Switched off, or in a model without such figures, it is no matter.
    EXPECT_EQ(refusal(Select({{"AAA", "1", "TRUE"}, {"AA_PLS", "8", "FALSE"}}), 8), "");
    EXPECT_EQ(refusal(eighth, 0), "");
    EXPECT_EQ(refusal(eighth, 9), "");
}

}  // namespace
