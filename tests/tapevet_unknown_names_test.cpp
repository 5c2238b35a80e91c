// Names in Tapevet's configuration that take no effect, seen from outside: a
// misspelt check is named with its field and element in the log and on
// standard error and the run goes on without it; a transformation rule that
// does not exist ends the run, its log line naming the field and the line; a
// configuration without such names runs as it always did.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

#ifdef TAPEVET_EXE

namespace tapevet_unknown_names {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

const std::string kExe = TAPEVET_EXE;

// Line numbers matter: the messages give them.
const std::string kConfig =
    "<?xml version=\"1.0\"?>\n"                                                                         // 1
    "<Config>\n"                                                                                         // 2
    "  <FieldsAndBaseValidation>\n"                                                                      // 3
    "    <Field><Code>loanID</Code><Datatype>TEXT</Datatype></Field>\n"                                  // 4
    "    <Field><Code>arrears</Code><Datatype>DECIMAL</Datatype>\n"                                      // 5
    "      <ValidationWarning><MaxInclusive>12</MaxInclusive></ValidationWarning></Field>\n"             // 6
    "    <Field><Code>dateOrig</Code><Datatype>DATE</Datatype>\n"                                        // 7
    "      <Transformation><RuleDateDefaultNull>TRUE</RuleDateDefaultNull></Transformation></Field>\n"   // 8
    "  </FieldsAndBaseValidation>\n"                                                                     // 9
    "</Config>\n";
// Rows 2 and 3 are above the arrears bound; row 1's date is rewritten.
const std::string kTape = "L1,3,15/03/2012\nL2,14,2013-01-05\nL3,20.5,2014-02-01\n";
const std::string kNormalised = "L1,3,2012-03-15\nL2,14,2013-01-05\nL3,20.5,2014-02-01\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The log with every time stamp at the start of a line as "TS".
std::string Masked(const std::string& log) {
    return std::regex_replace(log, std::regex(e2e::kTimestamp + ","), "TS,");
}

// The result document without the blanks between tags.
std::string Compact(const std::string& xml) { return std::regex_replace(xml, std::regex(R"(\s*\n\s*)"), ""); }

class TapevetUnknownNames : public ::testing::Test {
protected:
    e2e::RunResult Run(const std::string& config) {
        WriteFile(dir / "config.xml", config);
        WriteFile(dir / "tape.csv", kTape);
        return e2e::Run(kExe, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir.path());
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchDir dir;
};

TEST_F(TapevetUnknownNames, ConfigurationWithoutUnknownNamesKeepsItsOneLineLogAndQuietStandardError) {
    const e2e::RunResult run = Run(kConfig);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Masked(ReadFile(dir / "log.csv")), "TS,OK\n");
    EXPECT_EQ(ReadFile(dir / "tapeNorm.csv"), kNormalised);
    EXPECT_NE(Compact(ReadFile(dir / "result.xml"))
                  .find("<MaxInclusive>12<Count>2</Count><RowNumber>2</RowNumber><RowNumber>3</RowNumber>"
                        "</MaxInclusive>"),
              std::string::npos);
}

// The shipped configurations hold no unknown name: their runs keep the log
// of one line and say nothing on standard error (the tape need not fit). The
// validation fixture's business section holds a remark, which is no rule,
// its text named once.
TEST_F(TapevetUnknownNames, ShippedConfigurationsGiveNoWarning) {
    const fs::path examples = EXAMPLES_DIR;
    const fs::path fixtures = FIXTURES_DIR;
    const std::string remark = "BusinessValidationErrors/Remark: the text An element without Code is no rule and "
                               "takes no results. is not read: it holds no Code, fields or parameters: it is no "
                               "rule, it is ignored";
    for (const auto& [config, warning] : std::vector<std::pair<fs::path, std::string>>{
             {examples / "tapevet" / "config.xml", ""},
             {examples / "uk" / "tapevet.xml", ""},
             {fixtures / "tapevet" / "validation_config.xml", remark},
             {fixtures / "tapevet_transform" / "config.xml", ""}}) {
        SCOPED_TRACE(config.string());
        const e2e::RunResult run = Run(ReadFile(config));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, warning.empty() ? "" : "Warning: " + warning + "\n");
        EXPECT_EQ(Masked(ReadFile(dir / "log.csv")), (warning.empty() ? "" : "TS,Warning," + warning + "\n") + "TS,OK\n");
    }
}

// An element of a business section with neither Code, fields nor parameters
// is a remark, no rule: one remark, one warning, which names its text when
// it holds one (not as the text of a section that holds elements).
TEST_F(TapevetUnknownNames, RemarkInBusinessSectionIsNamedOnce) {
    const std::string noRule = "it holds no Code, fields or parameters: it is no rule, it is ignored";
    for (const auto& [remark, warning] : std::vector<std::pair<std::string, std::string>>{
             {"<Remark>Checks to come.</Remark>", "the text Checks to come. is not read: " + noRule},
             {"<Remark/>", noRule},
             {"<Remark>\n   </Remark>", noRule},
             {"<Remark><!-- to come --></Remark>", noRule}}) {
        SCOPED_TRACE(remark);
        const e2e::RunResult run = Run(Replaced(
            kConfig, "</Config>", "<BusinessValidationWarnings>" + remark + "</BusinessValidationWarnings></Config>"));
        EXPECT_EQ(run.exitCode, 0);
        const std::string line = "BusinessValidationWarnings/Remark: " + warning;
        EXPECT_EQ(run.err, "Warning: " + line + "\n");
        EXPECT_EQ(Masked(ReadFile(dir / "log.csv")), "TS,Warning," + line + "\nTS,OK\n");
        EXPECT_EQ(ReadFile(dir / "tapeNorm.csv"), kNormalised);
    }
}

// "MaxInclusiv" for "MaxInclusive": the run ends OK without the check's two
// findings, as it did, but says so.
TEST_F(TapevetUnknownNames, MisspeltCheckIsNamedWithFieldAndElement) {
    const e2e::RunResult run = Run(Replaced(kConfig, "MaxInclusive", "MaxInclusiv"));
    ASSERT_EQ(run.exitCode, 0);
    const std::string warning =
        "FieldsAndBaseValidation/Field arrears/ValidationWarning: element MaxInclusiv is not read: it is ignored";
    EXPECT_EQ(run.err, "Warning: " + warning + "\n");
    EXPECT_EQ(Masked(ReadFile(dir / "log.csv")), "TS,Warning," + warning + "\nTS,OK\n");
    EXPECT_EQ(ReadFile(dir / "tapeNorm.csv"), kNormalised);
    EXPECT_NE(Compact(ReadFile(dir / "result.xml")).find("<MaxInclusiv>12</MaxInclusiv>"), std::string::npos);
}

// A transformation rule switched on that does not exist ends the run before
// any output is begun; the warnings read before it stay in the log.
TEST_F(TapevetUnknownNames, UnknownTransformationRuleEndsTheRunNamingFieldAndLine) {
    const e2e::RunResult run =
        Run(Replaced(Replaced(kConfig, "RuleDateDefaultNull", "RuleDateDefaultNul"), "MaxInclusive", "MaxInclusiv"));
    ASSERT_EQ(run.exitCode, 0);
    const std::string warning =
        "FieldsAndBaseValidation/Field arrears/ValidationWarning: element MaxInclusiv is not read: it is ignored";
    const std::string outcome =
        "TS,class TransformRuleException - With TransformationRule --> RuleDateDefaultNul is no "
        "transformation rule (field dateOrig, line 8)\n";
    EXPECT_EQ(Masked(ReadFile(dir / "log.csv")), "TS,Warning," + warning + "\n" + outcome);
    // The outcome line follows the warning on standard error.
    EXPECT_EQ(Masked(run.err), "Warning: " + warning + "\n" + outcome);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"config.xml", "log.csv", "tape.csv"}));
    EXPECT_EQ(ReadFile(dir / "tape.csv"), kTape);
}

}  // namespace tapevet_unknown_names

#endif  // TAPEVET_EXE
