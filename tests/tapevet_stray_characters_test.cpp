// Tapevet on tapes whose cells hold a control character (0x01, ESC, VT, a tab
// or carriage return between quotes) or whose inner lines start with a
// byte-order mark (tapes saved with one and joined): the run ends OK, the
// result document is written and names the row and field of each control
// character (shown as \x01, \t, ...) and the row of each mark, and the
// normalised tape holds each row as read (without the mark). A NUL is a
// control character like any other: its value is kept whole. Doubled quotes
// inside a quoted field are one quote of its value. With
// LUMO_TEST_TAPEVET another build of tapevet runs the same cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

const std::string kStrayTapevet = std::getenv("LUMO_TEST_TAPEVET") && *std::getenv("LUMO_TEST_TAPEVET")
                                       ? std::getenv("LUMO_TEST_TAPEVET")
                                       : TAPEVET_EXE;
using e2e::kTimestamp;

// A text field with an automatic list, a list field, a date field without
// and one with the date rule, a decimal field.
const std::string kStrayConfig =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<C>\n"
    "  <General><MaxDetailErrors>10</MaxDetailErrors></General>\n"
    "  <Lists><List><Code>lstType</Code><Items><Item><Name>IO</Name><ID>1</ID></Item><Item><Name>REPAY</Name>"
    "<ID>2</ID></Item></Items></List></Lists>\n"
    "  <FieldsAndBaseValidation>\n"
    "    <F><Code>loanID</Code><Datatype>TEXT</Datatype></F>\n"
    "    <F><Code>loanType</Code><ListCode>lstType</ListCode><Datatype>LIST</Datatype></F>\n"
    "    <F><Code>loanDate</Code><Datatype>DATE</Datatype></F>\n"
    "    <F><Code>loanDateOrig</Code><Datatype>DATE</Datatype>"
    "<Transformation><RuleDateDefaultNull>TRUE</RuleDateDefaultNull></Transformation></F>\n"
    "    <F><Code>loanBal</Code><Datatype>DECIMAL</Datatype></F>\n"
    "  </FieldsAndBaseValidation>\n"
    "  <AutoLists><FieldRef><Code>loanID</Code></FieldRef></AutoLists>\n"
    "</C>\n";

const std::string kGood = "L1,IO,2020-01-31,2019-02-01,100\n";
const std::string kNames = "loanID,loanType,loanDate,loanDateOrig,loanBal\n";
const std::string kMark = "\xEF\xBB\xBF";

// The finding of a value with one control character.
std::string Control(int row, const std::string& field, const std::string& value, const std::string& shown) {
    return "<ExceptionMessage>row " + std::to_string(row) + ": the " + field + " value '" + value +
           "' holds a control character (" + shown + "), written to the normalised tape as it is</ExceptionMessage>";
}

std::string Mark(int row) {
    return "<WarningMessage>row " + std::to_string(row) +
           " starts with a byte-order mark (U+FEFF), which belongs at the start of a file: the row is read and "
           "written to the normalised tape without it</WarningMessage>";
}

std::string Leaf(const std::string& tag, const std::string& text) { return "<" + tag + ">" + text + "</" + tag + ">"; }

// The lines of the result document that hold what the data pass found (each
// such element stands on a line of its own), as written.
std::vector<std::string> Findings(const std::string& xml) {
    static const std::set<std::string> kTags = {
        "Count", "RowNumber", "InvalidItem", "ExceptionMessage", "ExceptionMessageRowNumber", "WarningMessage",
        "WarningMessageRowNumber", "SourceValueExample", "TargetValueExample", "Item"};
    std::vector<std::string> found;
    for (std::string line : e2e::SplitLines(xml)) {
        line.erase(0, line.find_first_not_of(' '));
        if (line.empty() || line[0] != '<') continue;
        const std::size_t end = line.find_first_of(">/");
        if (end == std::string::npos) continue;
        const std::string tag = line.substr(1, end - 1);
        const bool leaf = line == "<" + tag + "/>" || line.ends_with("</" + tag + ">");
        if (leaf && kTags.count(tag)) found.push_back(line);
    }
    return found;
}

class TapevetStrayCharacters : public ::testing::Test {
protected:
    e2e::RunResult Tapevet(const std::string& tape) {
        WriteFile(dir / "config.xml", kStrayConfig);
        WriteFile(dir / "tape.csv", tape);
        return e2e::Run(kStrayTapevet, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir.path());
    }
    std::string Read(const std::string& name) { return ReadFile(dir / name); }
    ScratchDir dir;
};

TEST_F(TapevetStrayCharacters, EachIsNamedAndTheResultDocumentIsWritten) {
    struct Case {
        std::string what;
        std::string tape;
        std::string normalised;
        std::vector<std::string> findings;
    };
    const std::string lineWithoutMark = "L2,REPAY,2020-01-31,2019-02-01,100\n";
    const std::vector<Case> cases = {
        {"0x01 in a list cell", "L1,RE\x01PAY,2020-01-31,2019-02-01,100\n", "L1,RE\x01PAY,2020-01-31,2019-02-01,100\n",
         {Leaf("Count", "1"), Leaf("RowNumber", "1"), Leaf("InvalidItem", "RE\\x01PAY"),
          Control(1, "loanType", "RE\\x01PAY", "\\x01"), Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L1")}},
        {"ESC in a date cell", "L1,IO,2020\x1B-01-31,2019-02-01,100\n", "L1,IO,2020\x1B-01-31,2019-02-01,100\n",
         {Leaf("Count", "1"), Leaf("RowNumber", "1"), Control(1, "loanDate", "2020\\x1B-01-31", "\\x1B"),
          Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L1")}},
        // The date rule empties what it cannot read, and says so with the value.
        {"ESC in a date cell the date rule reads", "L1,IO,2020-01-31,2019\x1B-02-01,100\n",
         "L1,IO,2020-01-31,,100\n",
         {Leaf("Count", "1"), Leaf("SourceValueExample", "2019\\x1B-02-01"), Leaf("TargetValueExample", ""),
          Leaf("RowNumber", "1"),
          Leaf("ExceptionMessage",
               "row 1: RuleDateDefaultNull emptied the loanDateOrig value '2019\\x1B-02-01', which it does not read"),
          Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L1")}},
        {"VT in a number cell", "L1,IO,2020-01-31,2019-02-01,10\v0\n", "L1,IO,2020-01-31,2019-02-01,10\v0\n",
         {Leaf("Count", "1"), Leaf("RowNumber", "1"), Control(1, "loanBal", "10\\x0B0", "\\x0B"),
          Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L1")}},
        {"0x01 in a text cell", "L\x01" "1,IO,2020-01-31,2019-02-01,100\n",
         "L\x01" "1,IO,2020-01-31,2019-02-01,100\n",
         {Control(1, "loanID", "L\\x011", "\\x01"), Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L\\x011")}},
        {"a tab between quotes", "\"L\t1\",IO,2020-01-31,2019-02-01,100\n", "L\t1,IO,2020-01-31,2019-02-01,100\n",
         {Control(1, "loanID", "L\\t1", "\\t"), Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L\\t1")}},
        {"a carriage return between quotes", "\"L,\r1\",IO,2020-01-31,2019-02-01,100\r\n",
         "\"L,\r1\",IO,2020-01-31,2019-02-01,100\n",
         {Control(1, "loanID", "L,\\r1", "\\r"), Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L,\\r1")}},
        // A NUL is a byte of its value: the list value is none of the
        // list's, the number no number, the last value kept past it.
        {"a NUL in a list cell", "L1,IO\0X,2020-01-31,2019-02-01,100\n"s,
         "L1,IO\0X,2020-01-31,2019-02-01,100\n"s,
         {Leaf("Count", "1"), Leaf("RowNumber", "1"), Leaf("InvalidItem", "IO\\x00X"),
          Control(1, "loanType", "IO\\x00X", "\\x00"), Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L1")}},
        {"a NUL in the last cell", "L1,IO,2020-01-31,2019-02-01,10\0 0\n"s,
         "L1,IO,2020-01-31,2019-02-01,10\0 0\n"s,
         {Leaf("Count", "1"), Leaf("RowNumber", "1"), Control(1, "loanBal", "10\\x00 0", "\\x00"),
          Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L1")}},
        {"a NUL that starts a line", "\0L1,IO,2020-01-31,2019-02-01,100\n"s,
         "\0L1,IO,2020-01-31,2019-02-01,100\n"s,
         {Control(1, "loanID", "\\x00L1", "\\x00"), Leaf("ExceptionMessageRowNumber", "1"),
          Leaf("Item", "\\x00L1")}},
        {"several in one cell", "L\x7F\x01\x7F,IO,2020-01-31,2019-02-01,100\n",
         "L\x7F\x01\x7F,IO,2020-01-31,2019-02-01,100\n",
         {Leaf("ExceptionMessage", "row 1: the loanID value 'L\\x7F\\x01\\x7F' holds control characters (\\x7F, "
                                   "\\x01), written to the normalised tape as it is"),
          Leaf("ExceptionMessageRowNumber", "1"), Leaf("Item", "L\\x7F\\x01\\x7F")}},
        {"a byte-order mark before a data line", kGood + kMark + lineWithoutMark, kGood + lineWithoutMark,
         {Mark(2), Leaf("WarningMessageRowNumber", "2"), Leaf("Item", "L1"), Leaf("Item", "L2")}},
        // The repeated header line is checked as the row it is, the mark
        // left out: its names are no values of the fields' types.
        {"a byte-order mark before a repeated header line", kNames + kGood + kMark + kNames,
         kGood + "loanID,loanType,loanDate,,loanBal\n",
         {Leaf("Count", "1"), Leaf("RowNumber", "3"), Leaf("InvalidItem", "loanType"), Leaf("Count", "1"),
          Leaf("RowNumber", "3"), Leaf("Count", "1"), Leaf("SourceValueExample", "loanDateOrig"),
          Leaf("TargetValueExample", ""), Leaf("RowNumber", "3"), Leaf("Count", "1"), Leaf("RowNumber", "3"),
          Leaf("ExceptionMessage", "row 1 is a header line: its cells are the names of fields (loanID, loanType, "
                                   "loanDate, ...); it is not checked and not written to the normalised tape"),
          Leaf("ExceptionMessageRowNumber", "1"),
          Leaf("ExceptionMessage",
               "row 3: RuleDateDefaultNull emptied the loanDateOrig value 'loanDateOrig', which it does not read"),
          Leaf("ExceptionMessageRowNumber", "3"), Mark(3), Leaf("WarningMessageRowNumber", "3"), Leaf("Item", "L1"),
          Leaf("Item", "loanID")}},
        // A second mark before the first line: the header line is still one.
        {"a byte-order mark after the tape's own", kMark + kMark + kNames + kGood, kGood,
         {Leaf("ExceptionMessage", "row 1 is a header line: its cells are the names of fields (loanID, loanType, "
                                   "loanDate, ...); it is not checked and not written to the normalised tape"),
          Leaf("ExceptionMessageRowNumber", "1"), Mark(1), Leaf("WarningMessageRowNumber", "1"), Leaf("Item", "L1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Tapevet(c.tape);
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK\n"))) << Read("log.csv");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Read("tapeNorm.csv"), c.normalised);
        const std::string xml = Read("result.xml");
        EXPECT_EQ(Findings(xml), c.findings) << xml;
        // Nothing an XML document cannot hold: no control character but the
        // line ends of its lines.
        EXPECT_EQ(std::count_if(xml.begin(), xml.end(),
                                [](char byte) { return static_cast<unsigned char>(byte) < 0x20 && byte != '\n'; }),
                  0);
    }
}

// Two quotes in a row inside a quoted field are one quote of its value: the
// row has the fields it seems to have, and the normalised tape writes each
// value so that it reads back the same.
TEST_F(TapevetStrayCharacters, DoubledQuotesAreOneQuoteOfTheValue) {
    const auto r = Tapevet("\"BANK \"\"A\"\"\",IO,2020-01-31,2019-02-01,100\n"
                           "\"L \"\"2\"\", x\",REPAY,2020-01-31,2019-02-01,100\n");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK\n"))) << Read("log.csv");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Read("tapeNorm.csv"),
              "BANK \"A\",IO,2020-01-31,2019-02-01,100\n\"L \"\"2\"\", x\",REPAY,2020-01-31,2019-02-01,100\n");
    EXPECT_EQ(Findings(Read("result.xml")),
              (std::vector<std::string>{Leaf("Item", "BANK \"A\""), Leaf("Item", "L \"2\", x")}));
}

// A line that a mark begins is read as the same line without it: the same
// normalised tape and result document but for the warning, whatever the
// line holds.
TEST_F(TapevetStrayCharacters, ARowAMarkBeginsIsReadAsWithoutIt) {
    const std::vector<std::string> lines = {
        kNames, "L2,REPAY,2020-01-31,2019-02-01,100", "\"L3,x\",IO,2020-01-31,2019-02-01", "-9999",
        "", "L5,IO,2020-01-31,01/02/2019,-9999\r", "L\x01" "6,IO"};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        const std::string before = kNames + kGood;
        ASSERT_EQ(Tapevet(before + lines[k] + "\n" + kGood).exitCode, 0);
        const std::string normalised = Read("tapeNorm.csv");
        const std::vector<std::string> findings = Findings(Read("result.xml"));
        ASSERT_EQ(Tapevet(before + kMark + lines[k] + "\n" + kGood).exitCode, 0);
        EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK\n"))) << Read("log.csv");
        EXPECT_EQ(Read("tapeNorm.csv"), normalised);
        std::vector<std::string> marked = Findings(Read("result.xml"));
        const std::vector<std::string> warning = {Mark(3), Leaf("WarningMessageRowNumber", "3")};
        const auto at = std::search(marked.begin(), marked.end(), warning.begin(), warning.end());
        EXPECT_NE(at, marked.end()) << Read("result.xml");
        if (at != marked.end()) marked.erase(at, at + 2);
        EXPECT_EQ(marked, findings);
    }
}

// A mark alone on the tape's last line (a tape saved empty with one and
// joined last) is an empty row, as an empty line is.
TEST_F(TapevetStrayCharacters, AMarkAloneOnTheLastLineIsAnEmptyRow) {
    ASSERT_EQ(Tapevet(kGood + kMark).exitCode, 0);
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK\n"))) << Read("log.csv");
    EXPECT_EQ(Read("tapeNorm.csv"), kGood + ",,,,\n");
    EXPECT_EQ(Findings(Read("result.xml")),
              (std::vector<std::string>{Leaf("ExceptionMessage", "row 2 has 1 field; the definitions have 5"),
                                        Leaf("ExceptionMessageRowNumber", "2"), Mark(2),
                                        Leaf("WarningMessageRowNumber", "2"), Leaf("Item", "L1")}));
}

// The document lists the first warnings of rows, as many as
// MaxDetailWarnings, and says how many more there were.
TEST_F(TapevetStrayCharacters, RowWarningsKeepAsManyAsTheWarningLimit) {
    const std::string config = kStrayConfig;
    WriteFile(dir / "config.xml", std::regex_replace(config, std::regex("<MaxDetailErrors>10</MaxDetailErrors>"),
                                                     "<MaxDetailWarnings>1</MaxDetailWarnings>"));
    WriteFile(dir / "tape.csv", kGood + kMark + kGood + kMark + kGood + kMark + kGood);
    ASSERT_EQ(e2e::Run(kStrayTapevet, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir.path()).exitCode, 0);
    EXPECT_EQ(Findings(Read("result.xml")),
              (std::vector<std::string>{Mark(2), Leaf("WarningMessageRowNumber", "2"),
                                        Leaf("WarningMessage", "2 more row warnings not listed (MaxDetailWarnings 1)"),
                                        Leaf("Item", "L1")}));
    EXPECT_EQ(Read("tapeNorm.csv"), kGood + kGood + kGood + kGood);
}

// Rows are checked in ranges on all threads: the findings of control
// characters and marks come out in row order, the same on one thread as on
// eight, on a tape of two megabytes with both every few rows.
TEST_F(TapevetStrayCharacters, FindingsDoNotDependOnTheThreadCount) {
    std::string tape;
    for (int row = 1; row <= 50000; ++row) {
        if (row % 89 == 0) tape += kMark;
        const std::string id = "L" + std::to_string(row) + (row % 97 == 0 ? "\x01" : "");
        tape += id + (row % 101 == 0 ? ",RE\x1BPAY" : ",IO") + ",2020-01-31,2019-02-01," +
                (row % 103 == 0 ? "1\v" : "100") + "\n";
    }
    const std::string config = std::regex_replace(kStrayConfig, std::regex("<MaxDetailErrors>10</MaxDetailErrors>"),
                                                  "<MaxDetailErrors>5000</MaxDetailErrors>");
    std::string results[2];
    std::string normalised[2];
    for (const int threads : {1, 8}) {
        ScratchDir run;
        WriteFile(run / "config.xml", config);
        WriteFile(run / "tape.csv", tape);
        const auto r = e2e::Run("/usr/bin/env",
                                {"OMP_NUM_THREADS=" + std::to_string(threads), kStrayTapevet, "config.xml", "tape.csv",
                                 "result.xml", "log.csv"},
                                run.path());
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(ReadFile(run / "log.csv"), std::regex(kTimestamp + ",OK\n")));
        results[threads == 8] = ReadFile(run / "result.xml");
        normalised[threads == 8] = ReadFile(run / "tapeNorm.csv");
    }
    EXPECT_TRUE(results[0] == results[1]) << "result documents differ";
    EXPECT_TRUE(normalised[0] == normalised[1]) << "normalised tapes differ";
    // 50000 / 89 marks, 515 values of loanID, 495 of loanType, 485 of loanBal.
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = results[0].find(text); at != std::string::npos; at = results[0].find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<WarningMessageRowNumber>"), 561u);
    EXPECT_EQ(count("the loanID value"), 515u);
    EXPECT_EQ(count("the loanType value 'RE\\x1BPAY'"), 495u);
    EXPECT_EQ(count("the loanBal value '1\\x0B'"), 485u);
    EXPECT_NE(results[0].find(Mark(89) + "\n    " + Leaf("WarningMessageRowNumber", "89")), std::string::npos);
}

}  // namespace
