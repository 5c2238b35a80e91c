// Tapevet's transformation rules seen from outside: the normalised tape, the
// SubRule results in the result document, removed rows, the shared automatic
// number, a cell as long as a tape line holds, and the HTML documentation.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

#ifdef TAPEVET_EXE

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

// Both paths come from macros that the build sets; without TAPEVET_EXE the tests below are
// compiled out and FIXTURES_DIR is not needed.
const std::string kTransformTapevet = TAPEVET_EXE;
const fs::path kTransformFixtures = fs::path(FIXTURES_DIR) / "tapevet_transform";

// The result document with the blanks between tags removed, so that element
// sequences can be compared whatever the serialiser's indentation.
std::string Compact(const std::string& xml) {
    // Blanks go only where they surround a line break, so a value that is a single blank, such as
    // the TargetPattern " " of the list rule, stays intact and can be compared.
    return std::regex_replace(xml, std::regex(R"(\s*\n\s*)"), "");
}

// The names are relative and the scratch directory is the working directory, so the outputs land
// there. The normalised tape takes its name from the tape: long.csv gives longNorm.csv.
e2e::RunResult RunTapevet(const ScratchDir& dir, const std::string& tape = "tape.csv") {
    return e2e::Run(kTransformTapevet, {"config.xml", tape, "result.xml", "log.csv"}, dir.path());
}

// Needs a directory that holds neither file yet: copy_file without options throws when the target
// exists.
void CopyFixtures(const ScratchDir& dir) {
    fs::copy_file(kTransformFixtures / "config.xml", dir / "config.xml");
    fs::copy_file(kTransformFixtures / "tape.csv", dir / "tape.csv");
}

// Builds the exact text expected for one SubRule in a compacted document. Arguments are inserted
// as they stand, so a "<" must be passed as "&lt;", and an empty argument expects an opening and a
// closing tag. `count` is separate from `rows` because the document counts more rows than it
// lists: three removed loans, but rows 2 and 3 named.
std::string SubRule(int position, const std::string& count, const std::string& search, const std::string& match,
                    const std::string& source, const std::string& target, const std::string& sourceExample,
                    const std::string& targetExample, const std::vector<int>& rows) {
    auto element = [](const std::string& name, const std::string& text) {
        return "<" + name + ">" + text + "</" + name + ">";
    };
    // The element order is part of the expectation, since the result is searched for as one
    // string.
    std::string xml = "<SubRule" + std::to_string(position) + ">" + element("Count", count) +
                      element("SearchPatternRegEx", search) + element("MatchPatternRegEx", match) +
                      element("SourcePattern", source) + element("TargetPattern", target) +
                      element("SourceValueExample", sourceExample) + element("TargetValueExample", targetExample);
    for (int row : rows) xml += element("RowNumber", std::to_string(row));
    return xml + "</SubRule" + std::to_string(position) + ">";
}

// With two automatic numbers per row, row r takes 2r-1 and 2r. Row 1 gets 1 and 2, row 4 gets 7
// and 8; the removed rows 2 and 3 used up 3 to 6.
TEST(TapevetTransform, NormalisedTapeDropsRemovedRowsAndSharesTheAutoNumber) {
    ScratchDir dir;
    CopyFixtures(dir);
    const e2e::RunResult run = RunTapevet(dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The exit code is also 0 when a rule error ends the run, so the log has to confirm the
    // outcome.
    EXPECT_NE(ReadFile(dir / "log.csv").find(",OK\n"), std::string::npos) << ReadFile(dir / "log.csv");
    // Rows 2, 3 and 5 have a balance of zero or less (0, -0.0, ND5) and are removed;
    // both automatic numbers draw from one sequence, removed rows included.
    EXPECT_EQ(ReadFile(dir / "tapeNorm.csv"),
              "1,2010-09-30,1000.5,Apartment,2010,2\n"
              "7,2000-01-01,250000,Other,2100,8\n");
}

TEST(TapevetTransform, ResultDocumentReportsEverySubRuleThatChangedValues) {
    ScratchDir dir;
    CopyFixtures(dir);
    ASSERT_EQ(RunTapevet(dir).exitCode, 0);
    const std::string xml = Compact(ReadFile(dir / "result.xml"));
    // Four of the five rows count as changed, starting with row 2, where "7" becomes 3, the first
    // number of that row. The second field counts all five, starting with "b" to 2 in row 1.
    const std::string auto1 = "<RuleGenerateAutoNumber>true" +
                              SubRule(1, "4", "", "", "Generated sequence of integer numbers", "Integer", "7", "3",
                                      {2, 3}) +
                              "</RuleGenerateAutoNumber>";
    const std::string auto2 = "<RuleGenerateAutoNumber>true" +
                              SubRule(1, "5", "", "", "Generated sequence of integer numbers", "Integer", "b", "2",
                                      {1, 2}) +
                              "</RuleGenerateAutoNumber>";
    // SubRules that matched nothing are left out, so 3, 4 and 6 must follow one another directly.
    // 36526 gives 2000-01-01 as a spreadsheet serial does, where day 1 is 1900-01-01 and 1900
    // counts as a leap year; adding 36526 days to that date would end two days later. A quarter
    // becomes its last day, and 99 is not below 70, hence 1999. Row 2 is reported although it is
    // removed later.
    const std::string dates =
        "<RuleDateDefaultNull>TRUE" +
        SubRule(3, "1", "^\\d{1,5}$", "", "Integer: between 1 and 5 digits", "1900-01-01 + INTEGER REPRESENTING #DAYS",
                "36526", "2000-01-01", {4}) +
        SubRule(4, "1", "^Q([1-4])-([1-2])(\\d){3}$", "^Q([1-4])-(\\d+)$", "QQ-YYYY", "YYYY-MM-DD", "Q3-2010",
                "2010-09-30", {1}) +
        SubRule(6, "1", "^(\\d){1,2}(/|-|[.])(\\d){1,2}(/|-|[.])(\\d){2}$", "^(\\d+)(/|-|[.])(\\d+)(/|-|[.])(\\d+)$",
                "DD/MM/YY WITH SEPARATOR [/, -, .]", "20YY-MM-DD IF YY &lt; 70 OTHERWISE 19YY-MM-DD", "31/12/99",
                "1999-12-31", {2}) +
        "</RuleDateDefaultNull>";
    // The rule's value keeps the spelling of the configuration ("True" here, "TRUE" for the
    // dates). The target example is empty because the loan itself goes.
    const std::string balance =
        "<RuleDecimalNull>false</RuleDecimalNull><RuleRemoveLoanIfLessEqualZero>True" +
        SubRule(1, "3", "((^[-])[0-9]*)|(^([-])?(0))+([.])?(0)*$|^ND.*$", "",
                "Loan removed: Current Balance is less than or equal to 0", "Loan Removed", "0", "", {2, 3}) +
        "</RuleRemoveLoanIfLessEqualZero>";
    const std::string list = "<RuleListLastElement>true" +
                             SubRule(1, "2", "", "", "Transformed unknown value to the last element of the list", " ",
                                     "Villa", "Other", {3, 4}) +
                             "</RuleListLastElement>";
    // The year 70 lies on the boundary: it is not below 70, so it becomes 1970. The empty values
    // of rows 3 and 4 fall through to the last SubRule and become 2100.
    const std::string years =
        "<RuleYearDefault2100>true" +
        SubRule(2, "1", "^(\\d){1,2}(/|-|[.])(\\d){1,2}(/|-|[.])(\\d){2}$", "^(\\d+)(/|-|[.])(\\d+)(/|-|[.])(\\d+)$",
                "DD/MM/YY with separator [/, -, .]", "20YY IF YY &lt; 70 OTHERWISE 19YY", "1/1/70", "1970", {5}) +
        SubRule(3, "1", "^(\\d){1,2}(/|-|[.])(\\d){1,2}(/|-|[.])([1-2])(\\d){3} .*", "^(\\d+)(/|-|[.])(\\d+)(/|-|[.])(\\d+) .*",
                "DD/MM/YYYY + &lt;TEXT&gt; with separator [/, -, .]", "YYYY", "01/02/2010 x", "2010", {2}) +
        SubRule(6, "2", "", "", "ANY CHARACTER", "2100", "", "2100", {3, 4}) + "</RuleYearDefault2100>";
    // Each block is looked up on its own, so the order of the fields in the document is not
    // checked.
    for (const std::string* expected : {&auto1, &dates, &balance, &list, &years, &auto2}) {
        EXPECT_NE(xml.find(*expected), std::string::npos) << *expected << "\n\nin\n\n" << xml;
    }
    // Removed rows still count as loans.
    EXPECT_NE(xml.find("<CountLoans>5</CountLoans>"), std::string::npos);
}

// A cell of 31,998 characters, the longest a tape line of the original
// program could hold, is transformed like a short one.
TEST(TapevetTransform, LongCellIsTransformed) {
    ScratchDir dir;
    fs::copy_file(kTransformFixtures / "config.xml", dir / "config.xml");
    // The prefix "01/02/2010 " has 11 characters, which with 31,987 gives 31,998. Row 1 has the
    // long cell in the date field and row 2 in the year field; the 31,998 sevens match no date
    // pattern, so that date comes out empty.
    const std::string longText(31987, 'x');
    WriteFile(dir / "long.csv", "x,01/02/2010 " + longText + ",1000,House,2010,b\n" + "x," + std::string(31998, '7') +
                                    ",1000,House," + "01/02/2010 " + longText + ",b\n");
    const e2e::RunResult run = RunTapevet(dir, "long.csv");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadFile(dir / "log.csv").find(",OK\n"), std::string::npos) << ReadFile(dir / "log.csv");
    EXPECT_EQ(ReadFile(dir / "longNorm.csv"),
              "1,2010-02-01,1000,House,2010,2\n"
              "3,,1000,House,2010,4\n");
}

TEST(TapevetTransform, MarkerFileWritesTheDocumentationRulesFirst) {
    ScratchDir dir;
    CopyFixtures(dir);
    // An empty file is enough: its name in the working directory turns on the documentation for
    // analysts, and the one for developers must not appear.
    WriteFile(dir / "AUDIT_ANALYST", "");
    ASSERT_EQ(RunTapevet(dir).exitCode, 0);
    ASSERT_FALSE(fs::exists(dir / "Lumo Rezadedi AUTO DOCUMENTATION (for Developers) v0.01.html"));
    const std::vector<std::string> lines =
        e2e::SplitLines(ReadFile(dir / "Lumo Rezadedi AUTO DOCUMENTATION (for Analysts) v0.01.html"));
    // Guards the fixed indices below, which would otherwise read past the end of a short or
    // missing document.
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "<!DOCTYPE html><html>");
    EXPECT_EQ(lines[12], "<center><h1>AUDIT_ANALYST</h1></center><BR>");
    EXPECT_EQ(lines[17], "<h2>TRANSFORMATION RULE DEFINITIONS</h2>");
    auto position = [&](const std::string& line) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return i;
        // The line count stands for "not found", so the results must be checked against it before
        // they serve as an index.
        return lines.size();
    };
    const std::size_t fields = position("<h2>REZADEDI FIELDS AND APPLIED RULES</h2>");
    const std::size_t balance = position("<b><i>Field</b></i>: loanBalCurr<BR>");
    ASSERT_LT(fields, lines.size());
    ASSERT_LT(balance, lines.size());
    EXPECT_LT(fields, balance);
    // Configuration text is escaped; the rule names after it are written as they are.
    EXPECT_EQ(lines[balance + 1], "Name: Current balance &lt;EUR&gt;<BR>");
    EXPECT_EQ(lines[balance + 4], "RuleRemoveLoanIfLessEqualZero ");
}

TEST(TapevetTransform, NoMarkerFileNoDocumentation) {
    ScratchDir dir;
    CopyFixtures(dir);
    ASSERT_EQ(RunTapevet(dir).exitCode, 0);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".html") << entry.path();
}

TEST(TapevetTransform, UnknownRuleNameEndsTheRunWithTheRuleError) {
    ScratchDir dir;
    std::string config = ReadFile(kTransformFixtures / "config.xml");
    const std::string from = "<RuleDateDefaultNull>TRUE</RuleDateDefaultNull>";
    config.replace(config.find(from), from.size(), "<ruleDateDefaultNull>TRUE</ruleDateDefaultNull>");
    WriteFile(dir / "config.xml", config);
    fs::copy_file(kTransformFixtures / "tape.csv", dir / "tape.csv");
    // A configuration error still ends with exit code 0; only the log shows it.
    ASSERT_EQ(RunTapevet(dir).exitCode, 0);
    const std::string log = ReadFile(dir / "log.csv");
    EXPECT_TRUE(std::regex_search(
        log, std::regex(R"(^\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2},class TransformRuleException - With TransformationRule --> ruleDateDefaultNull is no transformation rule \(field loanDateOrig, line 27\) \(RuleDateDefaultNull differs only in letter case\)\n$)")))
        << log;
}

}  // namespace

#endif  // TAPEVET_EXE
