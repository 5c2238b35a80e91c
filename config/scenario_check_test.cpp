// The rating scenarios refused before any loan is read, and the Codes that
// name no result file.

#include "config/scenario_check.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "config/name_findings.h"
#include "config/run_selection.h"
#include "config/testing/assumptions_test_support.h"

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
    const xercesc::DOMElement* first = fragments.Parse(
        "<StressScenarios><StressScenario><Code>AAA</Code><Value>1</Value><Run>FALSE</Run></StressScenario>"
        "<StressScenario><Code>AA</Code><Value>1</Value><Run>FALSE</Run></StressScenario></StressScenarios>");
    const xercesc::DOMElement* second = fragments.Parse(
        "<StressScenarios><StressScenario><Code>AAA</Code><Value>1</Value><Run>TRUE</Run></StressScenario>"
        "</StressScenarios>");
    RunSelection selection;
    selection.ReadStressScenarios(first, 0, "Country UK");
    selection.ReadStressScenarios(second, 0, "Country UK");
    ASSERT_EQ(selection.scenarioEntries.size(), 1u);
    EXPECT_EQ(Refusal(selection, 2), "");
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

}  // namespace
