// The reading frame (failure texts, unsafe documents), the field position
// helpers and the run-options reader.

#include "config/testing/config_fragment.h"
#include "config/config_parser.h"

#include <gtest/gtest.h>

#include "config/name_findings.h"
#include "config/testing/config_test_support.h"
#include "core/codes.h"
#include "core/xml_dom.h"

namespace {

using configtest::FixturePath;
using configtest::ScratchDir;

// Runs the run-options reader and returns what it wrote on standard error;
// `error` receives the text of the ConfigReadError it ended with ("" for none).
std::string ReadRunOptionsCapturingErrors(const std::string& path, RunSelection& selection, std::string& error) {
    // The capture opens before the parser is made, so text written while constructing it is caught
    // as well as text written while reading.
    testing::internal::CaptureStderr();
    error.clear();
    try {
        ConfigParser(path).ReadRunOptions(selection);
    } catch (const ConfigReadError& e) {
        error = e.what();
    }
    // Reached after a failure as well as after a read. It closes the capture, which has to happen
    // before the next call because gtest allows one standard error capture at a time.
    return testing::internal::GetCapturedStderr();
}

TEST(ConfigReadingFrame, UnreadableDocumentsWriteTheParseTextAndEndTheRun) {
    ScratchDir dir;
    // Nine further entities follow a0, each of them ten references to the one before, so a9 stands
    // for 10^9 copies of "lol", about three billion characters. A parser that expanded it would
    // exhaust memory instead of giving the expected refusal.
    std::string billion = "<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        billion += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) billion += "&a" + std::to_string(i - 1) + ";";
        billion += "\">";
    }
    // The file really exists and holds a Country's Code. Were the external entity followed, the
    // Country would become UK with a selected scenario, and the checks for an empty selection
    // below would fail.
    const std::string secret = dir.Write("secret.txt", "<Code>UK</Code>");
    const std::string kDoctype = "it declares a DOCTYPE; DTDs and entities are not accepted";
    // A scenario that does run, put into the refused documents so that a read which went ahead in
    // spite of the refusal would leave its value in the selection.
    const std::string kScenario =
        "<RunOptions><StressScenarios><StressScenario><Value>1</Value><Run>TRUE</Run></StressScenario>"
        "</StressScenarios></RunOptions>";
    // Root is level 1, Country 2 and Reports 3, so the 197 open R elements take levels 4 to 200.
    // Code and scenario stand ahead of them: a reader that started before the depth was known
    // would already have chosen UK.
    std::string deep = "<Root><Country><Code>UK</Code>" + kScenario + "<Reports>";
    for (int i = 0; i < 197; ++i) deep += "<R>";  // the 198th R is level 201
    deep += "<R/>";
    for (int i = 0; i < 197; ++i) deep += "</R>";
    deep += "</Reports></Country></Root>";
    // Positions in the reasons count from 1. In malformed.xml the tags and UK fill columns 1 to 23
    // and "</" columns 24 and 25, so the wrong name is met at column 26. empty.xml holds one blank
    // because empty content here means that no file is written.
    const struct {
        const char* name;
        std::string content;  // empty: the file does not exist
        std::string reason;   // what the error says after the document's name
    } cases[] = {
        {"missing.xml", "", "unable to open primary document entity"},
        {"malformed.xml", "<Root><Country><Code>UK</Country></Root>",
         "line 1, column 26: expected end of tag 'Code'"},
        {"empty.xml", " ", "line 1, column 2: invalid document structure"},
        {"billion_laughs.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE r [" + billion + "]><r><Country><Code>&a9;</Code></Country></r>",
         kDoctype},
        {"external_entity.xml", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret +
                                    "\">]><r><Country>&x;" + kScenario + "</Country></r>",
         kDoctype},
        {"internal_entity.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY nm \"UK\">]><r><Country><Code>&nm;</Code>" + kScenario +
             "</Country></r>",
         kDoctype},
        {"deep.xml", deep, "its elements nest deeper than 200 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For empty content only the path is formed, so the parser is given a name with no file
        // behind it.
        const std::string path = c.content.empty() ? dir.File(c.name) : dir.Write(c.name, c.content);
        RunSelection selection;
        std::string error;
        const std::string errors = ReadRunOptionsCapturingErrors(path, selection, error);
        // What goes to standard error is the same fixed text for each case; the reason travels
        // only in the exception.
        EXPECT_EQ(errors, "An error occurred during parsing\n \n");
        // rfind with start position 0 can match only at the beginning, so this checks a prefix:
        // the message must open with the document's full path.
        EXPECT_EQ(error.rfind("Cannot read the configuration document " + path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Nothing of the document reached the run.
        EXPECT_TRUE(selection.countryCodes.empty());
        EXPECT_TRUE(selection.scenarioValues.empty());
    }
    // The same document nested 200 levels deep is read.
    deep.replace(deep.find("<R/>"), 4, "");
    RunSelection selection;
    std::string error;
    ReadRunOptionsCapturingErrors(dir.Write("deep.xml", deep), selection, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(selection.countryCodes.size(), 1u);
}

TEST(ConfigReadingFrame, FailureNamesTheDocument) {
    testing::internal::CaptureStderr();
    try {
        // The selection is a temporary that lives until the end of the whole statement, so the
        // reference handed to the reader stays valid for the call.
        ConfigParser("/no/such/folder/run.xml").ReadRunOptions(*std::make_unique<RunSelection>());
        FAIL() << "no failure";
    } catch (const ConfigReadError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/folder/run.xml"), std::string::npos);
    }
    // Closes the capture and drops its text, which the test above already compares.
    testing::internal::GetCapturedStderr();
}

TEST(RunOptionsReader, TakesTheFirstCountryThatSelectsAScenario) {
    RunSelection selection;
    ConfigParser(FixturePath("run_config.xml")).ReadRunOptions(selection);
    // A single code is expected although the fixture holds more than one Country: reading stops
    // choosing at the first one with a scenario to run.
    EXPECT_EQ(selection.countryCodes, std::vector<int>{CountryModelCode("IRL")});
    ASSERT_EQ(selection.selectedScenarios.size(), 1u);
    // AA with 2 is in the table below but not here, so the table also keeps the scenarios of the
    // chosen Country that do not run.
    EXPECT_EQ(selection.selectedScenarios[0], (std::vector<int>{0, 8, 16}));
    EXPECT_EQ(selection.highestScenarioValue, 16);
    // Scenarios of the passed-over country leave the table ("A" with 5 is
    // none of the run's): a Code of it would place the run's result file.
    const std::map<std::string, int> expected{{"AA", 2}, {"AAA", 0}, {"BBB", 8}, {"EXP", 16}};
    EXPECT_EQ(selection.scenarioValues, expected);
    // Only the audit settings of the country that runs are read.
    EXPECT_EQ(selection.auditFilePath, "/data/irl/irl_audit.csv");
    EXPECT_EQ(selection.loansSelected, "12");
}

// Writes the given Country elements into a whole document and reads it. The document opens with a
// General that has a Code of its own, which belongs to no Country; the LoansSelected cases expect
// no finding about it. Calls on the same folder use the same file name, so each replaces the
// document before it.
RunSelection ReadRunOptionsOf(const ScratchDir& dir, const std::string& countries) {
    RunSelection selection;
    ConfigParser(dir.Write("run.xml", "<Root><General><Code>UK</Code></General>" + countries + "</Root>"))
        .ReadRunOptions(selection);
    return selection;
}

std::string Scenarios(const std::string& inner) { return "<StressScenarios>" + inner + "</StressScenarios>"; }
// The three texts go in as they are, without escaping or checking, which lets a test pass values
// such as " 16", "3rd" or "true".
std::string Scenario(const std::string& code, const std::string& value, const std::string& run) {
    return "<StressScenario><Code>" + code + "</Code><Value>" + value + "</Value><Run>" + run +
           "</Run></StressScenario>";
}

TEST(RunOptionsReader, EdgeCases) {
    ScratchDir dir;
    {
        SCOPED_TRACE("RunOptions before Code: the Country's Code decides wherever it stands");
        // UK is chosen by a Code that follows its RunOptions, and the reading ends there: the
        // second Country also has a scenario to run, yet neither NED nor its AA reaches the
        // selection.
        const auto s = ReadRunOptionsOf(
            dir, "<Country><RunOptions>" + Scenarios(Scenario("AAA", "0", "TRUE")) +
                     "</RunOptions><Code>UK</Code></Country><Country><Code>NED</Code><RunOptions>" +
                     Scenarios(Scenario("AA", "2", "TRUE")) + "</RunOptions></Country>");
        EXPECT_EQ(s.countryCodes, std::vector<int>{CountryModelCode("UK")});
        EXPECT_EQ(s.countryCodeTexts, std::vector<std::string>{"UK"});
        EXPECT_EQ(s.scenarioValues.count("AA"), 0u);
    }
    {
        SCOPED_TRACE("a Country without Code runs under the previous Code");
        // The first Country has no RunOptions and so selects nothing, but its Code stays in force
        // for the one after it.
        const auto s = ReadRunOptionsOf(dir, "<Country><Code>NED</Code></Country><Country><RunOptions>" +
                                                 Scenarios(Scenario("AAA", "0", "TRUE")) + "</RunOptions></Country>");
        EXPECT_EQ(s.countryCodes, std::vector<int>{CountryModelCode("NED")});
    }
    {
        SCOPED_TRACE("Run written as true selects nothing");
        // Neither "true" nor "1" counts as TRUE, so the Country is passed over. The value 5 must
        // not survive as the highest either.
        const auto s = ReadRunOptionsOf(dir, "<Country><Code>UK</Code><RunOptions>" +
                                                 Scenarios(Scenario("AAA", "0", "true") + Scenario("A", "5", "1")) +
                                                 "</RunOptions></Country>");
        EXPECT_TRUE(s.countryCodes.empty());
        // A Country passed over leaves no scenario in the table.
        EXPECT_EQ(s.highestScenarioValue, 0);
        EXPECT_TRUE(s.scenarioValues.empty());
    }
    {
        SCOPED_TRACE("two StressScenarios elements are read whole, as one");
        // The values 0 from the first element and 5 and 14 from the second must end up in one
        // inner list; a list per element would give two.
        const auto s = ReadRunOptionsOf(
            dir, "<Country><Code>ITA</Code><RunOptions>" + Scenarios(Scenario("AAA", "0", "TRUE")) +
                     Scenarios(Scenario("A", "5", "TRUE") + Scenario("B", "14", "TRUE")) + "</RunOptions></Country>");
        EXPECT_EQ(s.countryCodes, (std::vector<int>{3}));
        EXPECT_EQ(s.selectedScenarios, (std::vector<std::vector<int>>{{0, 5, 14}}));
    }
    {
        SCOPED_TRACE("AuditMode before FilesPath: the file is in FilesPath all the same");
        // "/f" and "a.csv" are joined with a slash once both are known. Because this AuditMode has
        // no LoansSelected, the choice of loans stays at ALL.
        const auto s = ReadRunOptionsOf(dir,
                                        "<Country><Code>UK</Code><RunOptions><AuditMode><FileNameAudit>a.csv"
                                        "</FileNameAudit></AuditMode><FilesPath>/f</FilesPath>" +
                                            Scenarios(Scenario("AAA", "0", "TRUE")) + "</RunOptions></Country>");
        EXPECT_EQ(s.auditFilePath, "/f/a.csv");
        EXPECT_EQ(s.loansSelected, "ALL");
    }
    {
        SCOPED_TRACE("an empty FileNameAudit element reads as empty text");
        // An element that is present but empty differs from one that is absent: here the path
        // becomes "/f/" and the loans "", while without an AuditMode they are "" and "ALL".
        const auto s = ReadRunOptionsOf(dir, "<Country><Code>UK</Code><RunOptions><FilesPath>/f</FilesPath>"
                                             "<AuditMode><FileNameAudit/><LoansSelected/></AuditMode>" +
                                                 Scenarios(Scenario("AAA", "0", "TRUE")) + "</RunOptions></Country>");
        EXPECT_EQ(s.auditFilePath, "/f/");
        EXPECT_EQ(s.loansSelected, "");
    }
}

// A Country passed over changes nothing: its AuditMode once chose the loans
// of the Country that runs.
TEST(RunOptionsReader, TheAuditModeOfACountryPassedOverIsNotRead) {
    ScratchDir dir;
    // NED has only a scenario with FALSE, so UK runs. Settings carried over from NED would show as
    // "5" and "/n/a.csv" instead of the values that hold without an AuditMode.
    const auto s = ReadRunOptionsOf(
        dir, "<Country><Code>NED</Code><RunOptions><FilesPath>/n</FilesPath>" + Scenarios(Scenario("AAA", "1", "FALSE")) +
                 "<AuditMode><FileNameAudit>a.csv</FileNameAudit><LoansSelected>5</LoansSelected></AuditMode>"
                 "</RunOptions></Country><Country><Code>UK</Code><RunOptions><FilesPath>/u</FilesPath>" +
                 Scenarios(Scenario("AAA", "1", "TRUE")) + "</RunOptions></Country>");
    EXPECT_EQ(s.countryCodes, std::vector<int>{CountryModelCode("UK")});
    EXPECT_EQ(s.loansSelected, "ALL");
    EXPECT_EQ(s.auditFilePath, "");
}

// LoansSelected is a tape line's number, read as the run options' whole
// numbers are: what it is not read as is named, and a text that starts with
// no number, which cannot say which loans run, is refused.
TEST(RunOptionsReader, LoansSelectedIsReadAsAWholeNumber) {
    ScratchDir dir;
    const std::string place = "Country UK, RunOptions/AuditMode: ";
    // Blanks, a plus sign and leading zeros are dropped without a finding, so " +05 " gives 5.
    // Text after a number is cut and named, as in "2,50", which gives 2. Numbers below 1 are kept
    // as read and named, since no tape line matches them.
    const struct {
        const char* text;
        const char* read;  // null: refused
        std::string finding;
    } cases[] = {
        {"5", "5", ""},
        {" +05 ", "5", ""},
        {"ALL", "ALL", ""},
        {"", "", ""},
        {"all", "ALL",
         place + "<LoansSelected>all</LoansSelected> is read as ALL, which it differs from only in letter case: every "
                 "loan runs"},
        {"2,50", "2",
         place + "<LoansSelected>2,50</LoansSelected> is not a whole number: it is read as 2: only tape line 2 runs"},
        {"5th", "5",
         place + "<LoansSelected>5th</LoansSelected> is not a whole number: it is read as 5: only tape line 5 runs"},
        {"-5", "-5",
         place + "<LoansSelected>-5</LoansSelected> names no tape line (they are counted from 1): every loan runs"},
        {"0", "0",
         place + "<LoansSelected>0</LoansSelected> names no tape line (they are counted from 1): every loan runs"},
        {"line 5", nullptr, ""},
        {"#5", nullptr, ""},
        {"SELECTED", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Findings gather in a store shared by the whole program, so those of the case before
        // would otherwise be counted in this one.
        name_findings::Clear();
        // Held as a function because a refused text throws: the same call then runs either inside
        // the try below or in the plain comparison.
        const auto read = [&] {
            return ReadRunOptionsOf(dir, "<Country><Code>UK</Code><RunOptions>" + Scenarios(Scenario("AAA", "1", "TRUE")) +
                                             "<AuditMode><LoansSelected>" + c.text + "</LoansSelected></AuditMode>"
                                             "</RunOptions></Country>");
        };
        if (c.read == nullptr) {
            try {
                read();
                ADD_FAILURE() << "not refused";
            } catch (const std::runtime_error& e) {
                // The whole message is compared, including the place and the text as it was
                // written, since that is what leads the user to the element to correct.
                EXPECT_EQ(std::string(e.what()),
                          "CONFIG," + place + "<LoansSelected>" + c.text +
                              "</LoansSelected> is neither ALL nor a tape line number: the run cannot tell which "
                              "loans to run; write ALL to run every loan, or the number (from 1) of the tape line to "
                              "run");
            }
            continue;
        }
        // The read has to come before the look at the findings, because it is what produces them.
        EXPECT_EQ(read().loansSelected, c.read);
        EXPECT_EQ(name_findings::Texts(), c.finding.empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.finding});
    }
    name_findings::Clear();
}

// A scenario without Run does not run, and a Value with more after its number
// runs the scenario of the number: both are named.
TEST(StressScenarios, AScenarioWithoutRunOrWithMoreAfterItsValueIsNamed) {
    xmldom::SafeParser parser;
    name_findings::Clear();
    RunSelection s;
    // The element is read directly, without a Country around it, so the place that opens each
    // finding is handed in as the last argument.
    s.ReadStressScenarios(
        config_test::Fragment(parser.ParseMemory(Scenarios("<StressScenario><Code>AAA</Code><Value>1</Value>"
                                                           "</StressScenario>" +
                                                           Scenario("AA", "2.5", "TRUE") + Scenario("A", "3rd", "FALSE")),
                                                 "t")
                                  ->getDocumentElement()),
        0, "Country UK");
    // Only AA runs, under 2. AAA has no Run and A says FALSE, but both are still named below, in
    // document order: a scenario's Value is checked whether it runs or not.
    EXPECT_EQ(s.selectedScenarios, (std::vector<std::vector<int>>{{2}}));
    const std::string place = "Country UK, RunOptions/StressScenarios/StressScenario ";
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{place + "AAA: it has no Run: it is read as FALSE, the scenario does not run",
                                        place + "AA: <Value>2.5</Value> is not a whole number: it is read as 2",
                                        place + "A: <Value>3rd</Value> is not a whole number: it is read as 3"}));
    name_findings::Clear();
}

TEST(StressScenarios, SelectionHighestValueAndTable) {
    xmldom::SafeParser parser;
    // Leaves the place argument out, as these checks look at the values only. The selection is
    // passed by reference so that several elements can be read into one, one after another.
    const auto read = [&parser](RunSelection& s, const std::string& xml, int code) {
        s.ReadStressScenarios(config_test::Fragment(parser.ParseMemory(Scenarios(xml), "t")->getDocumentElement()), code);
    };
    RunSelection s;
    // The blank before 16 does not stop the conversion. AA does not run but still enters the
    // table, which is why three entries are expected against two selected values.
    read(s, Scenario("AAA", "0", "TRUE") + Scenario("AA", "2", "FALSE") + Scenario("EXP", " 16", "TRUE"), 9);
    EXPECT_EQ(s.selectedScenarios, (std::vector<std::vector<int>>{{0, 16}}));
    EXPECT_EQ(s.highestScenarioValue, 16);
    EXPECT_EQ(s.scenarioValues.size(), 3u);
    // A later element keeps the first Value of a Code; its highest value
    // starts again from 0, so only a positive value replaces 16.
    read(s, Scenario("AAA", "7", "FALSE") + Scenario("B", "-3", "FALSE"), 9);
    EXPECT_EQ(s.scenarioValues.at("AAA"), 0);
    EXPECT_EQ(s.scenarioValues.at("B"), -3);
    // The 7 counts although its scenario does not run and although the table kept 0 for its Code;
    // the -3 cannot lower the start value of 0.
    EXPECT_EQ(s.highestScenarioValue, 7);
    // A Run before the Value of its scenario selects that Value: the
    // scenario is read whole.
    RunSelection fresh;
    read(fresh, "<StressScenario><Code>AAA</Code><Run>TRUE</Run><Value>4</Value></StressScenario>", 9);
    EXPECT_EQ(fresh.selectedScenarios, (std::vector<std::vector<int>>{{4}}));
    // A scenario without a Value before any has one converts the empty text.
    EXPECT_THROW(read(fresh, "<StressScenario><Code>AA</Code><Run>TRUE</Run></StressScenario>", 9),
                 std::invalid_argument);
    // The Value is converted even when Run is FALSE, so a text without a number ends the reading
    // for a scenario that would not run.
    EXPECT_THROW(read(fresh, Scenario("AAA", "x", "FALSE"), 9), std::invalid_argument);
}

}  // namespace
