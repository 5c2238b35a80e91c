// How lumorun reads its tapes and override files, end to end on copies of
// the bundled examples: one version of each input for the whole run, and
// what the reading meets that the figures do not show (empty list cells,
// lines of another shape, empty override fields, borrowers of several
// tapes, an empty tape), each told on standard error and named in the debug
// log while the figures stay those of the reading rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/testing/file_rewrite_test_support.h"
#include "tests/background_run.h"
#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"
#include "tests/generated_examples.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::vector<std::string> kUkScenarios = {"AAA", "AA", "A", "BBB", "BB", "B", "EXP"};

// Sets the cell of `column` (a field definition of the example) on tape line
// `line` (from 1).
void SetCell(e2e::ExampleDeal& deal, const std::string& tape, int line, const std::string& column,
             const std::string& value) {
    std::vector<std::string> lines = SplitLines(ReadFile(deal.Folder() / tape));
    std::vector<std::string> cells = e2e::SplitCells(lines.at(static_cast<std::size_t>(line - 1)));
    cells.at(deal.Column(column)) = value;
    lines[static_cast<std::size_t>(line - 1)] = e2e::JoinCells(cells);
    std::string text;
    for (const std::string& kept : lines) text += kept + "\n";
    WriteFile(deal.Folder() / tape, text);
}

// The Warning records of the debug log that the tape reading writes, their
// texts alone.
std::vector<std::string> ReadingRecords(e2e::ExampleDeal& deal) {
    std::vector<std::string> records;
    const std::regex record(R"(^[0-9.e+-]+,Warning,DataManager::(ReadDataAll|IndexRezaDedi),\d+,(.*)$)");
    for (const std::string& line : deal.LogLines()) {
        std::smatch match;
        if (std::regex_match(line, match, record)) records.push_back(match[2]);
    }
    return records;
}

bool EndsOk(const std::string& log) { return log.size() >= 3 && log.compare(log.size() - 3, 3, ",OK") == 0; }

// ---- One version of each input per run --------------------------------------

// Runs lumorun on the configuration of `folder`, paused by the fault library
// right after its first write to a file whose name holds `written`, while
// `replace` runs.
template <class Replace>
void RunPausedAfterWriting(const fs::path& folder, const std::string& written, Replace replace) {
    const fs::path paused = folder / "paused";
    const fs::path go = folder / "go";
    const e2e::Environment settings = {{"LD_PRELOAD", FAULT_SHIM},
                                       {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                                       {"LUMO_FAULT_PAUSE_WRITE_MATCH", written},
                                       {"LUMO_FAULT_PAUSE_NOTE", paused.string()},
                                       {"LUMO_FAULT_PAUSE_UNTIL", go.string()}};
    for (const auto& [name, value] : settings) ::setenv(name.c_str(), value.c_str(), 1);
    background_run::Background run(LUMORUN_EXE, {"config.xml", "log.csv"}, folder);
    for (const auto& [name, value] : settings) ::unsetenv(name.c_str());
    while (!fs::exists(paused) && !run.Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(paused)) << "the run ended before its first rows";
    replace();
    WriteFile(go, "");
    EXPECT_EQ(run.Wait(), 0);
    fs::remove(paused);
    fs::remove(go);
}

// The UK example in chunks of 10 loans is paused after the first rows of its
// second pass are written, while the tape is replaced: a new file moved over
// it is not seen (the run's figures are the first tape's, byte for byte), a
// file written over in place ends the run with an error naming it.
class TapeReplacedDuringTheRun : public ::testing::Test {
protected:
    TapeReplacedDuringTheRun() : deal_("uk", 50) {
        deal_.Replace("<PoolSizeThresholdGUI>50000</PoolSizeThresholdGUI>",
                      "<PoolSizeThresholdGUI>10</PoolSizeThresholdGUI>");
        first_ = ReadFile(Tape());
        // Another tape of the same line lengths: every current balance's
        // first digit turned.
        const std::size_t balance = deal_.Column("loanBalCurr");
        for (const std::string& line : SplitLines(first_)) {
            std::vector<std::string> cells = e2e::SplitCells(line);
            cells.at(balance)[0] = cells.at(balance)[0] == '9' ? '1' : static_cast<char>(cells.at(balance)[0] + 1);
            second_ += e2e::JoinCells(cells) + "\n";
        }
    }
    fs::path Tape() const { return deal_.Folder() / "Pool_UKExample.csv"; }
    std::map<std::string, std::string> Results() const {
        std::map<std::string, std::string> results;
        for (const std::string& s : kUkScenarios) {
            const fs::path file = deal_.Folder() / ("Result_UKExample_" + s + ".csv");
            results[s] = fs::exists(file) ? ReadFile(file) : "(none)";
        }
        return results;
    }
    // Runs paused after the first write of the AAA rows; `replace` runs
    // meanwhile.
    template <class Replace>
    void RunReplacing(Replace replace) {
        RunPausedAfterWriting(deal_.Folder(), "Result_UKExample_AAA.csv.partial", replace);
    }

    e2e::ExampleDeal deal_;
    std::string first_;
    std::string second_;
};

TEST_F(TapeReplacedDuringTheRun, ANewFileMovedOverTheTapeIsNotSeen) {
    ASSERT_TRUE(EndsOk(ReadFile((deal_.Run(false), deal_.Folder() / "log.csv"))));
    const auto expected = Results();
    for (const std::string& s : kUkScenarios) fs::remove(deal_.Folder() / ("Result_UKExample_" + s + ".csv"));
    RunReplacing([&] {
        WriteFile(deal_.Folder() / "t", second_);
        fs::rename(deal_.Folder() / "t", Tape());
    });
    EXPECT_TRUE(EndsOk(ReadFile(deal_.Folder() / "log.csv"))) << ReadFile(deal_.Folder() / "log.csv");
    EXPECT_EQ(Results(), expected);
}

TEST_F(TapeReplacedDuringTheRun, ATapeWrittenOverInPlaceEndsTheRunNamingIt) {
    deal_.Run(false);  // writes the configuration
    for (const std::string& s : kUkScenarios) fs::remove(deal_.Folder() / ("Result_UKExample_" + s + ".csv"));
    fs::remove(deal_.Folder() / "log.csv");
    // One line more: the same file, another size.
    RunReplacing([&] { WriteFile(Tape(), second_ + SplitLines(second_).front() + "\n"); });
    const std::vector<std::string> log = SplitLines(ReadFile(deal_.Folder() / "log.csv"));
    ASSERT_FALSE(log.empty());
    const std::string bytes = std::to_string(first_.size());
    const std::string now = std::to_string(second_.size() + SplitLines(second_).front().size() + 1);
    EXPECT_NE(log.back().find(",Error,Input file ./Pool_UKExample.csv was changed while the run read it (" + bytes +
                              " bytes when first read, " + now + " bytes now): run again once it is written"),
              std::string::npos)
        << log.back();
    for (const auto& [scenario, text] : Results()) EXPECT_EQ(text, "(none)") << scenario;
}

// The tape written over in place with its time of last modification put
// back (rsync --inplace -t, cp -p, touch -r): the same size and time, new
// bytes. The inode's change time finds it, and the run ends before a chunk
// of the new tape is run.
TEST_F(TapeReplacedDuringTheRun, ATapeWrittenOverInPlaceWithItsTimePutBackEndsTheRunNamingIt) {
    deal_.Run(false);  // writes the configuration
    for (const std::string& s : kUkScenarios) fs::remove(deal_.Folder() / ("Result_UKExample_" + s + ".csv"));
    fs::remove(deal_.Folder() / "log.csv");
    ASSERT_EQ(second_.size(), first_.size());
    RunReplacing([&] { file_rewrite::RewriteInPlaceKeepingTime(Tape(), second_); });
    const std::vector<std::string> log = SplitLines(ReadFile(deal_.Folder() / "log.csv"));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(",Error,Input file ./Pool_UKExample.csv was changed while the run read it (" +
                              std::to_string(first_.size()) +
                              " bytes when first read, written again since): run again once it is written"),
              std::string::npos)
        << log.back();
    for (const auto& [scenario, text] : Results()) EXPECT_EQ(text, "(none)") << scenario;
}

// The same for an override file: the Belgian calculated override file, one
// digit of a later line turned while the run is paused.
TEST(OverrideFileReplacedDuringTheRun, AnOverrideFileWrittenOverInPlaceWithItsTimePutBackEndsTheRun) {
    e2e::ExampleDeal deal("bel", 50);
    deal.Replace("<PoolSizeThresholdGUI>20000</PoolSizeThresholdGUI>",
                 "<PoolSizeThresholdGUI>10</PoolSizeThresholdGUI>");
    deal.Run(false);
    ASSERT_TRUE(EndsOk(ReadFile(deal.Folder() / "log.csv")));
    fs::remove(deal.Folder() / "log.csv");
    const fs::path file = deal.Folder() / "Override_BelgianExample.csv";
    const std::string first = ReadFile(file);
    std::string second = first;
    const std::size_t digit = second.find_first_of("0123456789", second.size() / 2);
    ASSERT_NE(digit, std::string::npos);
    second[digit] = second[digit] == '9' ? '1' : static_cast<char>(second[digit] + 1);
    RunPausedAfterWriting(deal.Folder(), "Result_BelgianExample_AAA.csv.partial",
                          [&] { file_rewrite::RewriteInPlaceKeepingTime(file, second); });
    const std::vector<std::string> log = SplitLines(ReadFile(deal.Folder() / "log.csv"));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(",Error,Input file ./Override_BelgianExample.csv was changed while the run read it (" +
                              std::to_string(first.size()) +
                              " bytes when first read, written again since): run again once it is written"),
              std::string::npos)
        << log.back();
}

// ---- What the reading meets, told and named ---------------------------------

// Brazil: empty list cells without a value by omission read as no item
// (code 0); the run counts them per column and names their lines.
TEST(TapeReadingFindings, EmptyListCellsAreCountedPerColumnAndNamed) {
    e2e::ExampleDeal deal("bra", 30);
    SetCell(deal, "Pool_BRAExample.csv", 19, "loanPrimaryServicer", "");
    SetCell(deal, "Pool_BRAExample.csv", 7, "PropCountryState", "");
    SetCell(deal, "Pool_BRAExample.csv", 5, "PropCountryState", "");
    const e2e::RunResult plain = deal.Run(false);
    EXPECT_TRUE(EndsOk(ReadFile(deal.Folder() / "log.csv")));
    // A loan without a state is in region 0, which the region tables' Cells
    // do not give: it reads them as 0, as a loan without a code does, and its
    // empty cell is counted once, with the empty list cells. The tape's loan
    // originated before the indexator's first year reads that year's row,
    // and is counted as such.
    EXPECT_EQ(plain.err,
              "./Pool_BRAExample.csv: empty cells of list columns read as no item: loanPrimaryServicer in 1 loan, "
              "PropCountryState in 2 loans: run with -dlog true to list them\n"
              "1 loan leads to an item or key a list or map of the configuration lacks, read as the model reads it "
              "then: run with -dlog true to list it\n");
    const std::string results = ReadFile(deal.Folder() / "Result_BRAExample_AAA.csv");
    const e2e::RunResult debug = deal.Run(true);
    EXPECT_EQ(debug.err, "");
    EXPECT_EQ(ReadingRecords(deal),
              (std::vector<std::string>{
                  "./Pool_BRAExample.csv: the list column loanPrimaryServicer is empty in 1 loan, where it reads as "
                  "no item (code 0, marked missing): line 19",
                  "./Pool_BRAExample.csv: the list column PropCountryState is empty in 2 loans, where it reads as no "
                  "item (code 0, marked missing): lines 5 and 7"}));
    const std::string log = ReadFile(deal.Folder() / "log.csv");
    EXPECT_EQ(log.find("is a slot no Cell gives"), std::string::npos);
    EXPECT_EQ(ReadFile(deal.Folder() / "Result_BRAExample_AAA.csv"), results);
}

// Belgium: an empty mortgage type still ends the run as the reading rules
// make it, and the run says why.
TEST(TapeReadingFindings, AnEmptyListCellIsToldWhenTheRunFails) {
    e2e::ExampleDeal deal("bel", 30);
    SetCell(deal, "Pool_BelgianExample.csv", 3, "loanMortgageType", "");
    const e2e::RunResult plain = deal.Run(false);
    EXPECT_NE(ReadFile(deal.Folder() / "log.csv").find(",Error,CALC,cFoFHitTotal<=0,Loan: 2,tape row 3"),
              std::string::npos);
    EXPECT_EQ(plain.err,
              "./Pool_BelgianExample.csv: empty cells of list columns read as no item: loanMortgageType in 1 loan: "
              "run with -dlog true to list it\n");
    deal.Run(true);
    EXPECT_EQ(ReadingRecords(deal),
              (std::vector<std::string>{"./Pool_BelgianExample.csv: the list column loanMortgageType is empty in 1 "
                                        "loan, where it reads as no item (code 0, marked missing): line 3"}));
}

// head.csv, which the UK generator writes for "1 head.csv --header" (a loan
// below the column names), into `folder`, from the suite's generated
// examples (tests/generated_examples.h).
::testing::AssertionResult HeadLineInto(const fs::path& folder) {
    e2e::ScratchDir scratch;
    const int code = e2e::CopyGeneratedExample("uk", {"1", "head.csv", "--header"}, scratch / "uk");
    if (code != 0) return ::testing::AssertionFailure() << "generate_tape.py 1 head.csv --header: exit code " << code;
    fs::copy_file(scratch / "uk" / "head.csv", folder / "head.csv", fs::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess();
}

// UK: a tape separated by semicolons, a header line and decimal commas are
// read as the rules read them (loans, cells empty or shifted), and counted.
TEST(TapeReadingFindings, LinesOfAnotherShapeAndHeaderLinesAreCounted) {
    e2e::ExampleDeal deal("uk", 6);
    const fs::path tape = deal.Folder() / "Pool_UKExample.csv";
    const std::string text = ReadFile(tape);
    ASSERT_TRUE(HeadLineInto(deal.Folder()));
    const std::string header = SplitLines(ReadFile(deal.Folder() / "head.csv")).front();
    const std::vector<std::string> lines = SplitLines(text);

    std::string semicolons = text;
    for (char& c : semicolons)
        if (c == ',') c = ';';
    std::string commas;  // lines 2 and 5 with a decimal comma in their rate
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<std::string> cells = e2e::SplitCells(lines[k]);
        if (k == 1 || k == 4) cells.at(deal.Column("loanCurrCoupon")) = "0,0261";
        commas += e2e::JoinCells(cells) + "\n";
    }
    const struct {
        std::string tape;
        std::string err;
        std::vector<std::string> records;
        bool ok = true;
    } cases[] = {
        {semicolons,
         "./Pool_UKExample.csv: 6 lines have fewer fields than the 125 field definitions: run with -dlog true to "
         "list them\n",
         {"./Pool_UKExample.csv: 6 lines have fewer fields than the 125 field definitions; the columns without a "
          "field read as empty cells: lines 1, 2, 3, 4, 5 and 1 more"}},
        {header + "\n" + text,
         "./Pool_UKExample.csv: 1 header line (its cells name the fields) is read as a loan: run with -dlog true "
         "to list it\n",
         {"./Pool_UKExample.csv: 1 header line (its cells name the fields) is read as a loan: line 1"}},
        {commas,
         "./Pool_UKExample.csv: 2 lines have more fields than the 125 field definitions: run with -dlog true to "
         "list them\n",
         {"./Pool_UKExample.csv: 2 lines have more fields than the 125 field definitions; the fields after the "
          "last column are not read: lines 2 and 5"}},
    };
    for (const auto& c : cases) {
        WriteFile(tape, c.tape);
        const e2e::RunResult plain = deal.Run(false);
        // The pool figures the lines spoil, and the empty list cells of the
        // semicolon tape, are told too.
        EXPECT_NE(plain.err.find(c.err), std::string::npos) << plain.err;
        deal.Run(true);
        const std::vector<std::string> records = ReadingRecords(deal);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.front(), c.records.front());
    }
}

// Belgium with an input override file of two columns and its calculated
// override file: an empty input field marks the cell missing and keeps the
// tape's value (a step that reads the number reads the tape's); an empty
// calculated field takes the column's value by omission, as a loan beyond
// the file's last line does. Each is named in the debug log.
TEST(TapeReadingFindings, EmptyOverrideFieldsAreReadAsThePageSaysAndNamed) {
    e2e::ExampleDeal deal("bel", 6);
    deal.Replace("<FileNameCalculatedOverride>",
                 "<FileNameInputOverride>Input_Override.csv</FileNameInputOverride><FileNameCalculatedOverride>");
    deal.Replace("<OverriddenFields>",
                 "<OverriddenFields><InputFields><Field><Code>borrPrimaryGrossIncome</Code></Field>"
                 "<Field><Code>loanPrimaryServicer</Code></Field></InputFields>");
    deal.Replace("<Field><Code>cDTIBorr</Code><IsVisible>TRUE</IsVisible></Field>",
                 "<Field><Code>cDTIBorr</Code><IsVisible>TRUE</IsVisible></Field>"
                 "<Field><Code>cNetPriBorrIncome</Code><IsVisible>TRUE</IsVisible></Field>"
                 "<Field><Code>cLoanEADOnNHG</Code><IsVisible>TRUE</IsVisible></Field>"
                 "<Field><Code>cBorrBKRHit</Code><IsVisible>TRUE</IsVisible></Field>");
    SetCell(deal, "Pool_BelgianExample.csv", 2, "loanPrimaryServicer", "4");
    // Lines of the key alone keep every cell; line 2 empties both fields.
    WriteFile(deal.Folder() / "Input_Override.csv", "K1\nK2,,\nK3\nK4\nK5\nK6\n");
    const fs::path calculated = deal.Folder() / "Override_BelgianExample.csv";
    std::vector<std::string> lines = SplitLines(ReadFile(calculated));
    std::vector<std::string> cells = e2e::SplitCells(lines.at(2));
    cells.at(6) = "";  // cLoanEADOnNHG
    cells.at(8) = "";  // cBorrBKRHit
    lines[2] = e2e::JoinCells(cells);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    WriteFile(calculated, text);
    const std::string income = e2e::SplitCells(SplitLines(ReadFile(deal.Folder() / "Pool_BelgianExample.csv")).at(1))
                                   .at(deal.Column("borrPrimaryGrossIncome"));

    const e2e::RunResult plain = deal.Run(false);
    EXPECT_TRUE(EndsOk(ReadFile(deal.Folder() / "log.csv")));
    EXPECT_EQ(plain.err, "");
    const std::vector<std::string> rows = SplitLines(ReadFile(deal.Folder() / "Result_BelgianExample_AAA.csv"));
    ASSERT_GE(rows.size(), 3u);
    // Row 2: the net income is the tape's gross income.
    EXPECT_EQ(e2e::SplitCells(rows[1]).at(2), income);
    // Row 3: the EAD on guarantee and the BKR hit take their defaults, 1.
    EXPECT_EQ(e2e::SplitCells(rows[2]).at(3), "1");
    EXPECT_EQ(e2e::SplitCells(rows[2]).at(4), "1");

    deal.Run(true);
    EXPECT_EQ(ReadingRecords(deal),
              (std::vector<std::string>{
                  "Input override file ./Input_Override.csv: the field of borrPrimaryGrossIncome is empty on 1 line, "
                  "where the cell is marked missing and keeps the value it held: line 2 (" + income + ")",
                  "Input override file ./Input_Override.csv: the field of loanPrimaryServicer is empty on 1 line, "
                  "where the cell is marked missing and keeps the value it held: line 2 (4)",
                  "Calculated override file ./Override_BelgianExample.csv: the field of cLoanEADOnNHG is empty on 1 "
                  "line, where the cell takes the column's value by omission: line 3 (1)",
                  "Calculated override file ./Override_BelgianExample.csv: the field of cBorrBKRHit is empty on 1 "
                  "line, where the cell takes the column's value by omission: line 3 (1)"}));
}

// Belgium: the calculated override file's lines go with the tape's by
// number. A line left out of the tape (as the Tapevet loop's row dropping
// does), a header line or a blank line in the file, a file saved with CR
// line ends, a blank line added to the tape, a shorter file: each is told on
// standard error, one line a kind, and named in the debug log; the run goes
// on with the figures of the reading rules (the header line's names read as
// hits of 0, which end it). Blank lines at the end of the file go with no
// loan and are not counted.
TEST(TapeReadingFindings, AnOverrideFileOutOfLineWithItsTapeIsToldAndNamed) {
    e2e::ExampleDeal deal("bel", 6);
    const fs::path tape = deal.Folder() / "Pool_BelgianExample.csv";
    const fs::path file = deal.Folder() / "Override_BelgianExample.csv";
    const std::string tapeText = ReadFile(tape);
    const std::string fileText = ReadFile(file);
    const std::vector<std::string> tapeLines = SplitLines(tapeText);
    const std::vector<std::string> fileLines = SplitLines(fileText);
    ASSERT_EQ(tapeLines.size(), 6u);
    ASSERT_EQ(fileLines.size(), 6u);
    const auto join = [](const std::vector<std::string>& lines, const std::string& end) {
        std::string text;
        for (const std::string& line : lines) text += line + end;
        return text;
    };
    std::vector<std::string> withoutLine5 = tapeLines;
    withoutLine5.erase(withoutLine5.begin() + 4);
    std::vector<std::string> blankTapeLine3 = tapeLines;
    blankTapeLine3.insert(blankTapeLine3.begin() + 2, "");
    std::vector<std::string> blankFileLine3 = fileLines;
    blankFileLine3.insert(blankFileLine3.begin() + 2, "");
    const std::string header =
        "loanID,cPropValueLatestAdj,cOLTV,cCLTV,cCLTVIndexed,cEffectiveLoanIR,cLoanEADOnNHG,"
        "cTotalConstructionDepositBorr,cBorrBKRHit,cSustitutionHit,cPriorChargeIR,cOTMNotCapped";
    const std::string named = "Calculated override file ./Override_BelgianExample.csv";
    const std::string counts = named + " has ";
    const std::string partner = ": line n of the file goes with tape line n";
    const std::string apart = ", so a line left out of either file, or added, gives each later loan the values of "
                              "another loan's line; ";
    const std::string list = ": run with -dlog true to list the lines without a partner\n";
    const struct {
        std::string what;
        std::string tape;
        std::string file;
        std::string err;
        std::vector<std::string> records;
        bool ok = true;
    } cases[] = {
        {"tape line 5 left out", join(withoutLine5, "\n"), fileText,
         counts + "6 lines and its tape ./Pool_BelgianExample.csv 5" + partner + list,
         {counts + "6 lines and its tape ./Pool_BelgianExample.csv 5" + partner + apart +
          "line 6 goes with no tape line"}},
        {"a header line", tapeText, header + "\n" + fileText,
         counts + "7 lines and its tape ./Pool_BelgianExample.csv 6" + partner + list + named +
             ": 1 header line (its fields name the overridden columns) is read as values: run with -dlog true to "
             "list it\n",
         {counts + "7 lines and its tape ./Pool_BelgianExample.csv 6" + partner + apart + "line 7 goes with no tape line",
          named + ": 1 header line (its fields name the overridden columns) is read as values: line 1"},
         false},
        {"a blank line", tapeText, join(blankFileLine3, "\n"),
         counts + "7 lines and its tape ./Pool_BelgianExample.csv 6" + partner + list + named +
             ": 1 blank line overrides nothing of the loan of its tape line: run with -dlog true to list it\n",
         {counts + "7 lines and its tape ./Pool_BelgianExample.csv 6" + partner + apart + "line 7 goes with no tape line",
          named + ": 1 blank line overrides nothing of the loan of its tape line: line 3"}},
        // The last field of the one line runs into the next line's key.
        {"CR line ends", tapeText, join(fileLines, "\r"),
         counts + "1 line and its tape ./Pool_BelgianExample.csv 6" + partner + list + named +
             ": 1 line holds carriage returns without a line feed, which end no line (a file saved with CR line ends "
             "is one line): run with -dlog true to list it\n" + named +
             ": 1 field is not read as written: run with -dlog true to list it\n",
         {counts + "1 line and its tape ./Pool_BelgianExample.csv 6" + partner + apart +
              "tape lines 2 to 6 have no line of the file",
          named + ": 1 line holds carriage returns without a line feed, which end no line (a file saved with CR line "
                  "ends is one line): line 1",
          named + ": 1 field of the DECIMAL column cOTMNotCapped is not read as written, as a number is read up to "
                  "the first character that is not part of it, and as 0 without one: line 1 (\"" +
              e2e::SplitCells(fileLines[0]).back() + "\\r" + e2e::SplitCells(fileLines[1]).front() + "\" read as " +
              e2e::SplitCells(fileLines[0]).back() + ")"}},
        {"a blank tape line", join(blankTapeLine3, "\n"), fileText,
         counts + "6 lines and its tape ./Pool_BelgianExample.csv 7" + partner + list,
         {counts + "6 lines and its tape ./Pool_BelgianExample.csv 7" + partner + apart +
          "tape line 7 has no line of the file"}},
        {"a shorter file", tapeText, fileLines[0] + "\n" + fileLines[1] + "\n",
         counts + "2 lines and its tape ./Pool_BelgianExample.csv 6" + partner + list,
         {counts + "2 lines and its tape ./Pool_BelgianExample.csv 6" + partner + apart +
          "tape lines 3 to 6 have no line of the file"}},
        {"blank lines at the end, CR LF line ends", tapeText, join(fileLines, "\r\n") + "\r\n\n", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(tape, c.tape);
        WriteFile(file, c.file);
        const e2e::RunResult plain = deal.Run(false);
        EXPECT_EQ(EndsOk(ReadFile(deal.Folder() / "log.csv")), c.ok);
        EXPECT_EQ(plain.err, c.err);
        deal.Run(true);
        EXPECT_EQ(ReadingRecords(deal), c.records);
    }
}

// UK: a tape joined after another that was saved with a byte-order mark
// holds the mark at the start of an inner line. The line is read as if the
// mark were not there (its row number, its borrower, the header line it may
// be), and the mark is told.
TEST(TapeReadingFindings, AByteOrderMarkAtTheStartOfAnInnerLineIsReadAsIfNotThereAndTold) {
    e2e::ExampleDeal deal("uk", 6);
    const fs::path tape = deal.Folder() / "Pool_UKExample.csv";
    const std::string text = ReadFile(tape);
    const std::vector<std::string> lines = SplitLines(text);
    ASSERT_TRUE(HeadLineInto(deal.Folder()));
    const std::string header = SplitLines(ReadFile(deal.Folder() / "head.csv")).front();
    const std::string mark = "\xEF\xBB\xBF";
    ASSERT_TRUE(EndsOk(ReadFile((deal.Run(false), deal.Folder() / "log.csv"))));
    std::map<std::string, std::string> plain;
    for (const std::string& s : kUkScenarios) plain[s] = ReadFile(deal.Folder() / ("Result_UKExample_" + s + ".csv"));

    // Lines 1 and 2, then a tape of lines 3 to 6 saved with a mark.
    std::string joined = lines[0] + "\n" + lines[1] + "\n" + mark;
    for (std::size_t k = 2; k < lines.size(); ++k) joined += lines[k] + "\n";
    WriteFile(tape, mark + joined);
    const e2e::RunResult run = deal.Run(false);
    EXPECT_TRUE(EndsOk(ReadFile(deal.Folder() / "log.csv")));
    EXPECT_EQ(run.err, "./Pool_UKExample.csv: 1 line starts with a byte-order mark (a tape saved with one and joined "
                       "after another), read as if it were not there: run with -dlog true to list it\n");
    for (const std::string& s : kUkScenarios)
        EXPECT_EQ(ReadFile(deal.Folder() / ("Result_UKExample_" + s + ".csv")), plain[s]) << s;
    deal.Run(true);
    EXPECT_EQ(ReadingRecords(deal),
              (std::vector<std::string>{"./Pool_UKExample.csv: 1 line starts with a byte-order mark (a tape saved with "
                                        "one and joined after another), read as if it were not there: line 3"}));

    // A tape saved with a header line and a mark, joined after line 3: the
    // header line is counted, and so is the mark.
    WriteFile(tape, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + mark + header + "\n" + lines[3] + "\n" +
                        lines[4] + "\n" + lines[5] + "\n");
    const e2e::RunResult headed = deal.Run(false);
    EXPECT_NE(headed.err.find("./Pool_UKExample.csv: 1 header line (its cells name the fields) is read as a loan: run "
                              "with -dlog true to list it\n./Pool_UKExample.csv: 1 line starts with a byte-order mark"),
              std::string::npos)
        << headed.err;
    deal.Run(true);
    const std::vector<std::string> records = ReadingRecords(deal);
    EXPECT_NE(std::find(records.begin(), records.end(),
                        "./Pool_UKExample.csv: 1 header line (its cells name the fields) is read as a loan: line 4"),
              records.end());
}

// UK: two tapes of one run sharing borrower IDs are two pools of borrowers
// as the pages say; the IDs found in both are counted and named.
TEST(TapeReadingFindings, BorrowerIDsInSeveralTapesAreCountedAndNamed) {
    e2e::ExampleDeal deal("uk", 8);
    const std::vector<std::string> lines = SplitLines(ReadFile(deal.Folder() / "Pool_UKExample.csv"));
    // The second tape repeats the first three lines.
    WriteFile(deal.Folder() / "Pool_Second.csv", lines.at(0) + "\n" + lines.at(1) + "\n" + lines.at(2) + "\n");
    deal.Replace("</DataFile>", "</DataFile><DataFile><FileNameInput>Pool_Second.csv</FileNameInput>"
                                "<FileNameCalculatedResultAAA>Result_Second_AAA.csv</FileNameCalculatedResultAAA>"
                                "</DataFile>");
    // The IDs in the order the second tape first gives them.
    std::vector<std::string> ids;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string id = e2e::SplitCells(lines.at(k)).at(deal.Column("borrowerID"));
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    ASSERT_GE(ids.size(), 2u);
    std::string named;
    for (std::size_t k = 0; k < ids.size(); ++k)
        named += (k == 0 ? "" : k + 1 == ids.size() ? " and " : ", ") + ids[k] + " (./Pool_UKExample.csv)";
    const std::string count = std::to_string(ids.size());

    const e2e::RunResult plain = deal.Run(false);
    EXPECT_TRUE(EndsOk(ReadFile(deal.Folder() / "log.csv")));
    EXPECT_EQ(plain.err, count + " borrower IDs are found in more than one tape; each tape's loans of an ID are run "
                                 "as a borrower of their own: run with -dlog true to list them\n");
    deal.Run(true);
    EXPECT_EQ(ReadingRecords(deal),
              (std::vector<std::string>{"./Pool_Second.csv: " + count +
                                        " borrower IDs of this tape are found in an earlier tape of the run; each "
                                        "tape's loans of an ID are run as a borrower of their own: " + named}));
}

// ---- Tapevet stops the dates lumorun would read as others --------------------

// The UK example's Tapevet configuration on a tape whose latest valuation
// dates have a month outside 1 to 12 (the calendar would read 2023-13-04 as
// 2024-01-04 and 2023-00-13 as 2022-12-13) or a day outside their month: each
// is an Error finding of the DATE type; a date that exists is none.
TEST(TapevetDates, AMonthOrDayOutsideTheCalendarIsAnErrorFinding) {
    e2e::ExampleDeal deal("uk", 5);
    const char* dates[] = {"2023-13-04", "2023-00-13", "2023-02-29", "2023-12-31", "2024-02-29"};
    for (int line = 1; line <= 5; ++line)
        SetCell(deal, "Pool_UKExample.csv", line, "propValueDateLatest", dates[line - 1]);
    const e2e::RunResult r = e2e::Run(TAPEVET_EXE, {"tapevet.xml", "Pool_UKExample.csv", "result.xml", "log.csv"},
                                      deal.Folder());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string result = ReadFile(deal.Folder() / "result.xml");
    const std::regex field(R"(<Code>propValueDateLatest</Code>\s*<Name>[^<]*</Name>\s*<Datatype>DATE\s*<Count>(\d+)</Count>\s*((<RowNumber>\d+</RowNumber>\s*)*))");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(result, match, field)) << "no DATE finding of propValueDateLatest";
    EXPECT_EQ(match[1], "3");
    std::string rows = match[2];
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](char c) { return c == ' ' || c == '\n'; }), rows.end());
    EXPECT_EQ(rows, "<RowNumber>1</RowNumber><RowNumber>2</RowNumber><RowNumber>3</RowNumber>");
}

// ---- An empty tape ----------------------------------------------------------

// A run on an empty tape writes its result files without rows and removes
// the model's own files of an earlier run: no earlier result stands beside
// its log.
TEST(EmptyTape, LeavesNoEarlierResultBesideItsLog) {
    e2e::ExampleDeal uk("uk", 5);
    ASSERT_TRUE(EndsOk((uk.Run(false), ReadFile(uk.Folder() / "log.csv"))));
    ASSERT_FALSE(ReadFile(uk.Folder() / "Result_UKExample_AAA.csv").empty());
    WriteFile(uk.Folder() / "Pool_UKExample.csv", "");
    uk.Run(false);
    EXPECT_TRUE(EndsOk(ReadFile(uk.Folder() / "log.csv")));
    for (const std::string& s : kUkScenarios) EXPECT_EQ(ReadFile(uk.Folder() / ("Result_UKExample_" + s + ".csv")), "") << s;

    e2e::ExampleDeal ned("ned", 5);
    ASSERT_TRUE(EndsOk((ned.Run(false), ReadFile(ned.Folder() / "log.csv"))));
    ASSERT_TRUE(fs::exists(ned.Folder() / "Result_NHG_LS.csv"));
    WriteFile(ned.Folder() / "Pool_DutchExample.csv", "");
    ned.Run(false);
    EXPECT_TRUE(EndsOk(ReadFile(ned.Folder() / "log.csv")));
    EXPECT_FALSE(fs::exists(ned.Folder() / "Result_NHG_LS.csv"));
    EXPECT_FALSE(fs::exists(ned.Folder() / "Result_NHG_RR.csv"));
}

}  // namespace
