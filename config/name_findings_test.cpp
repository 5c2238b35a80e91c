/*
 * Checks the process-wide store of findings through its public functions: each test adds findings,
 * then compares the counts, the kept texts or the standard-error summary with literals. The store
 * outlives a single test, so the fixture empties it around each one, and the tests that build
 * summaries from a table empty it again before each row. The expected lines are written out in
 * full, so a change of wording, plural or punctuation in the summary has to be made here as well.
 */
#include "config/name_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Without this fixture a count or a summary would depend on which tests ran earlier in the same
// process.
class NameFindings : public ::testing::Test {
protected:
    void SetUp() override { name_findings::Clear(); }
    // Clearing afterwards too keeps the last findings from reaching a test that does not use this
    // fixture.
    void TearDown() override { name_findings::Clear(); }
};

TEST_F(NameFindings, KeepsEachTextOnceInTheOrderFirstFound) {
    // The configuration is read once per chunk of both passes: the same
    // finding arrives again and again.
    name_findings::Add("f", 1, "b");
    name_findings::Add("f", 2, "a");
    // Function and line take no part in the comparison: this "b" comes from another place than the
    // first and is still dropped.
    name_findings::Add("g", 3, "b");
    // Sameness goes by the text across the kinds of finding, and the first kind stays. Had this
    // call turned "a" into an absent name, Count would fall from 2 to 1.
    name_findings::AddAbsent("f", 4, "a");
    EXPECT_EQ(name_findings::Texts(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(name_findings::Count(), 2u);
}

TEST_F(NameFindings, TheSummaryCountsNamesThatTookNoEffectAndAssumptionsLeftOut) {
    EXPECT_EQ(name_findings::SummaryLine("config.xml"), "");
    // What the model works out itself is named in the log but not counted.
    name_findings::AddAbsent("f", 1, "Country UK: assumption aMVDTable is not in the configuration: the model works it out",
                             false);
    EXPECT_EQ(name_findings::SummaryLine("config.xml"), "");
    struct Case {
        int names;
        int absent;
        const char* line;
    };
    // The rows pair singular and plural on both sides. In {1, 1} each clause is singular, yet the
    // line ends in "list them", because two findings are told together.
    const Case cases[] = {
        {1, 0, "1 name in deal/config.xml took no effect: run with -dlog true to list it"},
        {3, 0, "3 names in deal/config.xml took no effect: run with -dlog true to list them"},
        {0, 1, "deal/config.xml leaves out 1 assumption the model reads: run with -dlog true to list it"},
        {0, 2, "deal/config.xml leaves out 2 assumptions the model reads: run with -dlog true to list them"},
        {1, 1, "1 name in deal/config.xml took no effect and it leaves out 1 assumption the model reads: run with "
               "-dlog true to list them"},
        {2, 5, "2 names in deal/config.xml took no effect and it leaves out 5 assumptions the model reads: run with "
               "-dlog true to list them"},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not once per row. Without this call the third row, which adds
        // no name, would still count the 3 names of the second.
        name_findings::Clear();
        // The number makes each text distinct; equal texts would be kept once and the count would
        // stop at 1.
        for (int i = 0; i < c.names; ++i) name_findings::Add("f", 1, "name " + std::to_string(i));
        for (int i = 0; i < c.absent; ++i) name_findings::AddAbsent("f", 1, "absent " + std::to_string(i));
        EXPECT_EQ(name_findings::Count(), static_cast<std::size_t>(c.names));
        EXPECT_EQ(name_findings::CountAbsent(), static_cast<std::size_t>(c.absent));
        EXPECT_EQ(name_findings::SummaryLine("deal/config.xml"), c.line);
    }
}

TEST_F(NameFindings, TapeColumnsLeftOutJoinTheAssumptionsAndFiguresThatAreNoNumbersHaveALineOfTheirOwn) {
    struct Case {
        int names;
        int absent;
        std::size_t columns;  // in one finding
        int figures;
        const char* text;
    };
    // One finding of 5 columns gives "5 tape columns" and "list them": number and plural follow
    // the columns, not the findings. In {2, 0, 0, 3} the figures get a second line with an ending
    // of its own, and no newline follows the last line.
    const Case cases[] = {
        {0, 0, 1, 0, "config.xml leaves out 1 tape column the model reads: run with -dlog true to list it"},
        {0, 0, 5, 0, "config.xml leaves out 5 tape columns the model reads: run with -dlog true to list them"},
        {0, 2, 1, 0,
         "config.xml leaves out 2 assumptions and 1 tape column the model reads: run with -dlog true to list them"},
        {1, 1, 3, 0,
         "1 name in config.xml took no effect and it leaves out 1 assumption and 3 tape columns the model reads: "
         "run with -dlog true to list them"},
        {0, 0, 0, 1,
         "1 pool figure of the deal result XML is not a finite number: run with -dlog true to list it"},
        {2, 0, 0, 3,
         "2 names in config.xml took no effect: run with -dlog true to list them\n"
         "3 pool figures of the deal result XML are not finite numbers: run with -dlog true to list them"},
    };
    for (const Case& c : cases) {
        name_findings::Clear();
        for (int i = 0; i < c.names; ++i) name_findings::Add("f", 1, "name " + std::to_string(i));
        for (int i = 0; i < c.absent; ++i) name_findings::AddAbsent("f", 1, "absent " + std::to_string(i));
        if (c.columns > 0) name_findings::AddAbsentColumns("f", 1, "columns", c.columns);
        for (int i = 0; i < c.figures; ++i) name_findings::AddNonFiniteFigure("f", 1, "figure " + std::to_string(i));
        // The same finding again, from the next chunk's reading, counts once.
        if (c.columns > 0) name_findings::AddAbsentColumns("f", 1, "columns", c.columns);
        // The finding was added twice, so a row of 5 columns would give 10 here if the repeat were
        // counted.
        EXPECT_EQ(name_findings::CountAbsentColumns(), c.columns);
        EXPECT_EQ(name_findings::CountNonFiniteFigures(), static_cast<std::size_t>(c.figures));
        // Columns and figures stay out of Count: the row {0, 0, 5, 0} expects 0.
        EXPECT_EQ(name_findings::Count(), static_cast<std::size_t>(c.names));
        EXPECT_EQ(name_findings::SummaryLine("config.xml"), c.text);
    }
}

TEST_F(NameFindings, ValuesNotReadAsWrittenHaveAClauseOfTheirOwnInTheOneLine) {
    struct Case {
        int names;
        int values;
        int absent;
        const char* line;
    };
    // The clauses keep a fixed order of names, values, assumptions, and only the first one carries
    // the path. Two clauses are joined by "and"; with three, as in {1, 2, 3}, a comma follows the
    // first.
    const Case cases[] = {
        {0, 1, 0, "1 value in config.xml is not read as written: run with -dlog true to list it"},
        {0, 3, 0, "3 values in config.xml are not read as written: run with -dlog true to list them"},
        {2, 1, 0, "2 names in config.xml took no effect and 1 value is not read as written: run with -dlog true to list "
                  "them"},
        {0, 2, 1, "2 values in config.xml are not read as written and it leaves out 1 assumption the model reads: run "
                  "with -dlog true to list them"},
        {1, 2, 3, "1 name in config.xml took no effect, 2 values are not read as written and it leaves out 3 "
                  "assumptions the model reads: run with -dlog true to list them"},
    };
    for (const Case& c : cases) {
        name_findings::Clear();
        for (int i = 0; i < c.names; ++i) name_findings::Add("f", 1, "name " + std::to_string(i));
        for (int i = 0; i < c.values; ++i) name_findings::AddValue("f", 1, "value " + std::to_string(i));
        for (int i = 0; i < c.absent; ++i) name_findings::AddAbsent("f", 1, "absent " + std::to_string(i));
        // Values have a count apart from names: {0, 3, 0} expects 3 here and 0 from Count.
        EXPECT_EQ(name_findings::CountValues(), static_cast<std::size_t>(c.values));
        EXPECT_EQ(name_findings::Count(), static_cast<std::size_t>(c.names));
        EXPECT_EQ(name_findings::SummaryLine("config.xml"), c.line);
    }
}

TEST_F(NameFindings, ASwitchTextMisleadsWhenItReadsOffAndIsNoFalse) {
    struct Case {
        const char* text;
        // The reader's verdict is passed in, not worked out from the text: "True" stands below
        // with both verdicts and misleads only where it reads as off.
        bool readsOn;
        bool misleads;
    };
    // Blanks are not trimmed before the comparison, so " FALSE" and "FALSE " both mislead.
    const Case cases[] = {
        {"TRUE", true, false},    {"True", true, false},  // a reader that takes it as true
        {"FALSE", false, false},  {"False", false, false}, {"false", false, false}, {"fAlSe", false, false},
        {"True", false, true},    {"true", false, true},   // a reader of "TRUE" alone
        {"1", false, true},       {"yes", false, true},    {"", false, true},
        {" FALSE", false, true},  {"FALSE ", false, true}, {"FALS", false, true},
    };
    for (const Case& c : cases) {
        // The text is printed in quotes on failure, so that a blank at either end, or an empty
        // text, can be seen.
        EXPECT_EQ(name_findings::SwitchTextMisleads(c.text, c.readsOn), c.misleads)
            << '"' << c.text << "\" " << c.readsOn;
    }
}

TEST_F(NameFindings, ASwitchFindingSaysWhatTheTextIsReadAs) {
    name_findings::CheckSwitch("f", 1, "Country UK, RunOptions/StressScenarios/StressScenario AAA", "Run", "True",
                               false, "the scenario does not run");
    // No consequence is given, so the expected text stops after "read as FALSE" without the comma
    // that the first finding has.
    name_findings::CheckSwitch("f", 1, "General", "UseBinaryLargeAssumptionsData", "1", false);
    // This call and the next keep nothing: "false" is a FALSE in another letter case, and "TRUE"
    // is read as on.
    name_findings::CheckSwitch("f", 1, "General", "SerializeLargeAssumptionsData", "false", false);
    name_findings::CheckSwitch("f", 1, "General", "SerializeLargeAssumptionsData", "TRUE", true);
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "Country UK, RunOptions/StressScenarios/StressScenario AAA: <Run>True</Run> is neither TRUE nor "
                  "FALSE: it is read as FALSE, the scenario does not run",
                  "General: <UseBinaryLargeAssumptionsData>1</UseBinaryLargeAssumptionsData> is neither TRUE nor "
                  "FALSE: it is read as FALSE"}));
}

// The lines other parts of the run tell end the summary, in the order their
// keys were first set, each key's last line; Clear forgets them.
TEST_F(NameFindings, OtherLinesEndTheSummaryByTheirKeys) {
    // "b" is set before "a" so that the order of setting differs from the alphabetical one; sorted
    // keys would fail the test.
    name_findings::SetSummaryLine("b", "tape line one");
    name_findings::AddNonFiniteFigure("f", 1, "figure");
    name_findings::SetSummaryLine("a", "tape line two");
    // The new text takes over the old place, so the line of "b" stays ahead of that of "a".
    name_findings::SetSummaryLine("b", "tape line one, again");
    EXPECT_EQ(name_findings::SummaryLine("c.xml"),
              "1 pool figure of the deal result XML is not a finite number: run with -dlog true to list it\n"
              "tape line one, again\ntape line two");
    name_findings::Clear();
    EXPECT_EQ(name_findings::SummaryLine("c.xml"), "");
    // A line that stands alone has no newline before it: the separator goes between lines only.
    name_findings::SetSummaryLine("a", "alone");
    EXPECT_EQ(name_findings::SummaryLine("c.xml"), "alone");
}

}  // namespace
