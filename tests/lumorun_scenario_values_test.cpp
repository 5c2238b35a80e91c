// Rating scenarios whose figures cannot be right are refused before any loan
// is read, end to end on the small Irish deal (tests/fixtures/irl: BBB of
// Value 1 and AAA of Value 2, a scenario list of two): two scenarios of one
// Value (the list written twice among them), and a Value the per-scenario
// tables and reports have no figures for. The run's log holds its one Error
// record, and every file an earlier run left is as that run wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kIrishFiles = {"result_BBB.csv", "result_AAA.csv", "deal.xml"};

class LumorunScenarioValues : public e2e::ModelFixture {
protected:
    LumorunScenarioValues()
        : ModelFixture("irl", {"tape.csv"},
                       {{"@EURIBOR@", "-0.005"}, {"@DRAWN@", "FALSE"}, {"@FADVMAX@", "0"}, {"@REGION2@", "2"}}) {}

    // The names of the files in the run's folder.
    std::vector<std::string> Folder() {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(LumorunScenarioValues, AClashOfValuesIsRefusedBeforeAnyLoanAndWritesNothing) {
    const std::string clean = config;
    ExpectOk(Lumorun());
    const std::vector<std::string> earlier = ReadAll(kIrishFiles);
    const std::vector<std::string> folder = Folder();

    const std::string scenarios = "Country IRL, RunOptions/StressScenarios";
    // The fixture's StressScenarios element: written again after itself, it
    // is read with the first as one list that names each scenario twice.
    const std::string listEnd = "</StressScenarios>";
    const std::size_t listStart = clean.find("<StressScenarios>");
    ASSERT_NE(listStart, std::string::npos);
    const std::string list = clean.substr(listStart, clean.find(listEnd) + listEnd.size() - listStart);
    struct Case {
        std::string what;
        std::string from, to;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"two scenarios that run with one Value",
         "<Code>AAA</Code><Value>2</Value>",
         "<Code>AAA</Code><Value>1</Value>",
         "CONFIG," + scenarios + ": StressScenario BBB and StressScenario AAA have the same Value 1: each scenario "
                                 "needs a Value of its own"},
        {"a scenario that does not run, at the Value of one that does",
         "</StressScenarios>",
         "<StressScenario><Code>AA_PLS</Code><Value>2</Value><Run>FALSE</Run></StressScenario></StressScenarios>",
         "CONFIG," + scenarios + ": StressScenario AAA and StressScenario AA_PLS have the same Value 2: each "
                                 "scenario needs a Value of its own"},
        {"the StressScenarios element written twice", listEnd, listEnd + list,
         "CONFIG," + scenarios + ": the list of scenarios is written twice (its 2 scenarios, StressScenario BBB to "
                                 "StressScenario AAA, stand again after them): each scenario is written once, with a "
                                 "Value of its own"},
        {"Value 0",
         "<Code>AAA</Code><Value>2</Value>",
         "<Code>AAA</Code><Value>0</Value>",
         "CONFIG," + scenarios + "/StressScenario AAA: Value 0 has no figures: the per-scenario tables and reports "
                                 "hold the Values 1 to 2, the items of lstStressScenarios"},
        {"a Value beyond the scenario list",
         "<Code>AAA</Code><Value>2</Value>",
         "<Code>AAA</Code><Value>3</Value>",
         "CONFIG," + scenarios + "/StressScenario AAA: Value 3 has no figures: the per-scenario tables and reports "
                                 "hold the Values 1 to 2, the items of lstStressScenarios"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config = clean;
        const std::size_t at = config.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        config.replace(at, c.from.size(), c.to);
        const e2e::RunResult r = Lumorun();
        ExpectOnlyError(r, c.error);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(ReadAll(kIrishFiles) == earlier) << "a file of the earlier run changed";
        EXPECT_EQ(Folder(), folder);
    }

    // Two scenarios that do not run may share a Value: nothing runs at it.
    config = clean;
    const std::string end = "</StressScenarios>";
    config.replace(config.find(end), end.size(),
                   "<StressScenario><Code>AA_PLS</Code><Value>5</Value><Run>FALSE</Run></StressScenario>"
                   "<StressScenario><Code>AA_MNS</Code><Value>5</Value><Run>FALSE</Run></StressScenario>" + end);
    ExpectOk(Lumorun());
    EXPECT_TRUE(ReadAll(kIrishFiles) == earlier) << "a scenario that does not run changed the files";
}

}  // namespace
