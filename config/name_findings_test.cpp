#include "config/name_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NameFindings : public ::testing::Test {
protected:
    void SetUp() override { name_findings::Clear(); }
    void TearDown() override { name_findings::Clear(); }
};

TEST_F(NameFindings, KeepsEachTextOnceInTheOrderFirstFound) {
    // The configuration is read once per chunk of both passes: the same
    // finding arrives again and again.
    name_findings::Add("f", 1, "b");
    name_findings::Add("f", 2, "a");
    name_findings::Add("g", 3, "b");
    name_findings::AddAbsent("f", 4, "a");
    EXPECT_EQ(name_findings::Texts(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(name_findings::Count(), 2u);
}

TEST_F(NameFindings, TheSummaryCountsTheNamesOfTheConfigurationOnly) {
    EXPECT_EQ(name_findings::SummaryLine("config.xml"), "");
    // Names the model reads and the configuration lacks are no names of it.
    name_findings::AddAbsent("f", 1, "Country GER: assumption aJumboThres is not in the configuration: it is 0");
    EXPECT_EQ(name_findings::Count(), 0u);
    EXPECT_EQ(name_findings::SummaryLine("config.xml"), "");
    name_findings::Add("f", 1, "one");
    EXPECT_EQ(name_findings::SummaryLine("deal/config.xml"),
              "1 name in deal/config.xml took no effect: run with -dlog true to list it");
    name_findings::Add("f", 1, "two");
    name_findings::Add("f", 1, "three");
    EXPECT_EQ(name_findings::SummaryLine("config.xml"),
              "3 names in config.xml took no effect: run with -dlog true to list them");
}

TEST_F(NameFindings, ASwitchTextMisleadsWhenItReadsOffAndIsNoFalse) {
    struct Case {
        const char* text;
        bool readsOn;
        bool misleads;
    };
    const Case cases[] = {
        {"TRUE", true, false},    {"True", true, false},  // a reader that takes it as true
        {"FALSE", false, false},  {"False", false, false}, {"false", false, false}, {"fAlSe", false, false},
        {"True", false, true},    {"true", false, true},   // a reader of "TRUE" alone
        {"1", false, true},       {"yes", false, true},    {"", false, true},
        {" FALSE", false, true},  {"FALSE ", false, true}, {"FALS", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name_findings::SwitchTextMisleads(c.text, c.readsOn), c.misleads)
            << '"' << c.text << "\" " << c.readsOn;
    }
}

TEST_F(NameFindings, ASwitchFindingSaysWhatTheTextIsReadAs) {
    name_findings::CheckSwitch("f", 1, "Country UK, RunOptions/StressScenarios/StressScenario AAA", "Run", "True",
                               false, "the scenario does not run");
    name_findings::CheckSwitch("f", 1, "General", "UseBinaryLargeAssumptionsData", "1", false);
    name_findings::CheckSwitch("f", 1, "General", "SerializeLargeAssumptionsData", "false", false);
    name_findings::CheckSwitch("f", 1, "General", "SerializeLargeAssumptionsData", "TRUE", true);
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "Country UK, RunOptions/StressScenarios/StressScenario AAA: <Run>True</Run> is neither TRUE nor "
                  "FALSE: it is read as FALSE, the scenario does not run",
                  "General: <UseBinaryLargeAssumptionsData>1</UseBinaryLargeAssumptionsData> is neither TRUE nor "
                  "FALSE: it is read as FALSE"}));
}

}  // namespace
