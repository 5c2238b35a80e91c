// Lumorun on broken and hostile input, on the small UK fixtures: refused
// configurations end the run before anything is written, blank tape lines are
// no loans, and a scenario the UK model has no row for is named.
#include <gtest/gtest.h>

#include <string>

#include "tests/lumorun_uk_support.h"

namespace {

using namespace uke2e;

class HostileInput : public UkRun {
protected:
    // The configuration template with `edit` applied where `anchor` stands.
    void EditConfig(const std::string& anchor, const std::string& replacement) {
        std::string config = e2e::ReadFile(kFixtures + "config.xml");
        const auto at = config.find(anchor);
        ASSERT_NE(at, std::string::npos) << anchor;
        config.replace(at, anchor.size(), replacement);
        config_ = config;
    }
    // One thread: the figures do not depend on it, and the runs are quicker.
    e2e::RunResult Run() { return e2e::RunOnConfig(LUMORUN_EXE, config_, settings, dir.path(), 1); }
    // Nothing but the log was written.
    void ExpectNothingWritten() {
        for (const char* name : {"deal.xml", "res_AAA.csv", "res_BBB.csv"})
            EXPECT_FALSE(fs::exists(dir / name)) << name;
    }
    std::string config_ = e2e::ReadFile(kFixtures + "config.xml");
};

// An internal entity once reached a list name and the deal result XML as a
// literal "&nm;" that no XML parser accepts; any DOCTYPE is now refused.
TEST_F(HostileInput, AConfigurationWithADoctypeIsRefused) {
    EditConfig("<LumoConfig>", "<!DOCTYPE LumoConfig [<!ENTITY nm \"North\">]><LumoConfig>");
    std::string config = config_;
    config.replace(config.find("<Name>North</Name>"), 18, "<Name>&nm;</Name>");
    config_ = config;
    ExpectError(Run(), "Cannot read the configuration document config.xml: it declares a DOCTYPE; DTDs and "
                       "entities are not accepted");
    ExpectNothingWritten();
}

// 100,000 elements nested in "Reports" once gave a 4 GB deal result XML and a
// stack overflow in its serialiser; 10,000 gave 200 MB.
TEST_F(HostileInput, ElementsNestedDeeperThan200LevelsAreRefused) {
    for (int levels : {10000, 100000}) {
        SCOPED_TRACE(levels);
        std::string nested;
        for (int i = 0; i < levels; ++i) nested += "<R>";
        for (int i = 0; i < levels; ++i) nested += "</R>";
        EditConfig("<Reports>", "<Reports><Nest>" + nested + "</Nest>");
        ExpectError(Run(), "Cannot read the configuration document config.xml: its elements nest deeper than 200 "
                           "levels");
        ExpectNothingWritten();
    }
}

// A tape that ends with blank lines, or lines of a carriage return alone,
// once gave a phantom loan with row number 0 and NaN cells, which spoilt the
// pool's weighted averages while the log said OK.
TEST_F(HostileInput, BlankTapeLinesAreNoLoans) {
    ExpectOk(Run());
    const std::string results[] = {Read("res_AAA.csv"), Read("res_BBB.csv"), Read("deal.xml")};
    ASSERT_EQ(e2e::SplitLines(results[0]).size(), 7u);
    const std::string tape = e2e::ReadFile(kFixtures + "tape.csv");
    for (const std::string& blank : {std::string("\n"), std::string("\r\n\r\n"), std::string("\n\r")}) {
        SCOPED_TRACE(e2e::SplitLines(blank).size());
        for (const char* name : {"res_AAA.csv", "res_BBB.csv", "deal.xml"}) fs::remove(dir / name);
        e2e::WriteFile(dir / "tape.csv", tape + blank);
        ExpectOk(Run());
        EXPECT_EQ(Read("res_AAA.csv"), results[0]);
        EXPECT_EQ(Read("res_BBB.csv"), results[1]);
        EXPECT_EQ(Read("deal.xml"), results[2]);
        EXPECT_EQ(Read("deal.xml").find("nan"), std::string::npos);
    }
}

// The UK tables and pool figures have rows for the scenarios 0 to 7; a notched
// scenario of value 8 once ended with "invalid vector<T> subscript".
TEST_F(HostileInput, ANotchedScenarioWithoutAUKRowEndsTheRunNamingIt) {
    EditConfig("<Code>BBB</Code><Value>4</Value>", "<Code>BBB_PLS</Code><Value>8</Value>");
    // A scenario list with the notched scenarios admits the Value: the UK
    // model's own figures, rows 0 to 7, refuse it before the first loan.
    const std::string last = "<Item><Name>EXP</Name><ID>7</ID></Item>";
    config_.replace(config_.find(last), last.size(), last + "<Item><Name>AA_PLS</Name><ID>8</ID></Item>");
    settings["@AAARUN@"] = "FALSE";
    ExpectError(Run(), "CONFIG,Country UK, RunOptions/StressScenarios/StressScenario BBB_PLS: Value 8 has no figures "
                       "in the model, whose per-scenario figures hold the Values up to 7: the run would stop at it "
                       "once every loan is through; set that StressScenario's Run to FALSE");
}

}  // namespace
