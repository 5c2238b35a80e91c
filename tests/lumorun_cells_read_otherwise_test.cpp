// Tape cells that their column's type does not read whole (a number with
// more after it, a date that is no year-month-day, a flag outside its
// words, a text that names no item of its list) are read as the reading
// rules read them, and counted: one line of standard error per tape, one
// Warning record per column with -dlog, naming the first lines with each
// cell and what it is read as. The figures are those of the cells as read:
// the same as a tape with each cell written as it is read. On the South
// African, LTM and Australian examples, where the slips were found, and on
// the UK one.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace lumorun_cells_read_otherwise {
namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kLumorun = e2e::TestedLumorun();

// One cell of the tape: its line (from 1), its column, the text written,
// and a text the column reads whole as the same value (empty: none can be
// written, as for a date read as no date).
struct Cell {
    int line;
    std::string column;
    std::string text;
    std::string readAs;
};

struct Case {
    std::string example;
    std::string tape;
    std::vector<Cell> cells;
    std::string err;
    std::vector<std::string> records;
};

// Writes each cell's text (or its reading) into the tape.
void WriteCells(e2e::ExampleDeal& deal, const std::string& tape, const std::string& original,
                const std::vector<Cell>& cells, bool readings) {
    std::vector<std::string> lines = SplitLines(original);
    for (const Cell& cell : cells) {
        std::vector<std::string> cut = e2e::SplitCells(lines.at(static_cast<std::size_t>(cell.line - 1)));
        cut.at(deal.Column(cell.column)) = readings ? cell.readAs : cell.text;
        lines[static_cast<std::size_t>(cell.line - 1)] = e2e::JoinCells(cut);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    WriteFile(deal.Folder() / tape, text);
}

// The Warning records of the tape reading, their texts alone.
std::vector<std::string> ReadingRecords(e2e::ExampleDeal& deal) {
    std::vector<std::string> records;
    const std::regex record(R"(^[0-9.e+-]+,Warning,DataManager::ReadDataAll,\d+,(.*)$)");
    for (const std::string& line : deal.LogLines()) {
        std::smatch match;
        if (std::regex_match(line, match, record)) records.push_back(match[1]);
    }
    return records;
}

// The result files of the run, by name.
std::map<std::string, std::string> Results(const e2e::ExampleDeal& deal) {
    std::map<std::string, std::string> results;
    for (const auto& entry : fs::directory_iterator(deal.Folder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Result_", 0) == 0) results[name] = ReadFile(entry.path());
    }
    return results;
}

const std::string kNumber = "as a number is read up to the first character that is not part of it, and as 0 "
                            "without one";
const std::string kDate = "as a date is year-month-day with a four-digit year and any other text is no date (day "
                          "number 0)";
const std::string kFlag = "as a flag is read by its first character alone, true for 1, Y, y, S and s and false for "
                          "anything else, and its words are 1, Y, y, S, s, 0, N, n, F and f";

std::string ListRule(const std::string& list, const std::string& first) {
    return "as a text that names no item of " + list +
           " (by its name or an alias, in their letter case) is read as its first item, " + first;
}

TEST(LumorunCellsReadOtherwise, CellsNotReadWholeAreCountedPerColumnAndNamedWithWhatTheyReadAs) {
    const Case cases[] = {
        {"zaf",
         "Pool_ZAFExample.csv",
         {{3, "loanAdvDate", "15/03/2021", ""},
          {5, "loanFlagDebtReview", "TRUE", "N"},
          {6, "loanPurposeType", "Remortgage", "PURCHASE"},
          {7, "loanBalCurr", "\"1 750 000,00\"", "1"}},
         "./Pool_ZAFExample.csv: cells not read as written: loanBalCurr in 1 loan, loanPurposeType in 1 loan, "
         "loanAdvDate in 1 loan, loanFlagDebtReview in 1 loan: run with -dlog true to list them\n",
         {"./Pool_ZAFExample.csv: 1 cell of the DECIMAL column loanBalCurr is not read as written, " + kNumber +
              ": line 7 (\"1 750 000,00\" read as 1)",
          "./Pool_ZAFExample.csv: 1 cell of the LIST column loanPurposeType is not read as written, " +
              ListRule("lstPurpose", "PURCHASE") +
              ": line 6 (\"Remortgage\" read as PURCHASE, not REMORTGAGE, which it names in other letter case)",
          "./Pool_ZAFExample.csv: 1 cell of the DATE column loanAdvDate is not read as written, " + kDate +
              ": line 3 (\"15/03/2021\" read as no date)",
          "./Pool_ZAFExample.csv: 1 cell of the BOOLEAN column loanFlagDebtReview is not read as written, " + kFlag +
              ": line 5 (\"TRUE\" read as false)"}},
        {"ltm",
         "Pool_LTMExample.csv",
         {{2, "iOrigDate", "15/03/2009", ""},
          {3, "iOrigDate", "20090315", ""},
          {4, "iRegion", "CDMX", "Norte"},
          {5, "iOriginator", "Banco Pacifico", "FondoVivienda"},
          {6, "iTotalMonthlyIncome", "\"61250,5\"", "61250"}},
         "./Pool_LTMExample.csv: cells not read as written: iOrigDate in 2 loans, iRegion in 1 loan, iOriginator "
         "in 1 loan, iTotalMonthlyIncome in 1 loan: run with -dlog true to list them\n",
         {"./Pool_LTMExample.csv: 2 cells of the DATE column iOrigDate are not read as written, " + kDate +
              ": lines 2 (\"15/03/2009\" read as no date) and 3 (\"20090315\" read as no date)",
          "./Pool_LTMExample.csv: 1 cell of the LIST column iRegion is not read as written, " +
              ListRule("lstPropRegion", "Norte") + ": line 4 (\"CDMX\" read as Norte)",
          "./Pool_LTMExample.csv: 1 cell of the LIST column iOriginator is not read as written, " +
              ListRule("lstOriginator", "FondoVivienda") + ": line 5 (\"Banco Pacifico\" read as FondoVivienda)",
          "./Pool_LTMExample.csv: 1 cell of the DECIMAL column iTotalMonthlyIncome is not read as written, " +
              kNumber + ": line 6 (\"61250,5\" read as 61250)"}},
        {"aus",
         "Pool_AustraliaExample.csv",
         {{3, "loanConforming", "NCPRIME", "Prime"}, {5, "loanMIProvider", "Genworht", "Genworth"}},
         "./Pool_AustraliaExample.csv: cells not read as written: loanMIProvider in 1 loan, loanConforming in 1 "
         "loan: run with -dlog true to list them\n",
         {"./Pool_AustraliaExample.csv: 1 cell of the LIST column loanMIProvider is not read as written, " +
              ListRule("lstLoanMIProvider", "Genworth") + ": line 5 (\"Genworht\" read as Genworth)",
          "./Pool_AustraliaExample.csv: 1 cell of the TEXT column loanConforming is not read as written, " +
              ListRule("lstLoanConforming", "Prime") +
              ": line 3 (\"NCPRIME\" read as Prime, not NCPrime, which it names in other letter case)"}},
        {"uk",
         "Pool_UKExample.csv",
         {{2, "loanCurrCoupon", "0.035 p.a.", "0.035"},
          {4, "loanFlagFTB", "Yes", "Y"},
          {5, "loanTermOrig", "300.0", "300"}},
         "./Pool_UKExample.csv: cells not read as written: loanTermOrig in 1 loan, loanFlagFTB in 1 loan, "
         "loanCurrCoupon in 1 loan: run with -dlog true to list them\n",
         {"./Pool_UKExample.csv: 1 cell of the INTEGER column loanTermOrig is not read as written, as a whole "
          "number is read up to the first character that is not a digit, and as 0 without one: line 5 (\"300.0\" "
          "read as 300)",
          "./Pool_UKExample.csv: 1 cell of the BOOLEAN column loanFlagFTB is not read as written, " + kFlag +
              ": line 4 (\"Yes\" read as true)",
          "./Pool_UKExample.csv: 1 cell of the DECIMAL column loanCurrCoupon is not read as written, " + kNumber +
              ": line 2 (\"0.035 p.a.\" read as 0.035)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        e2e::ExampleDeal deal(c.example, 30);
        const std::string original = ReadFile(deal.Folder() / c.tape);
        WriteCells(deal, c.tape, original, c.cells, false);
        const e2e::RunResult plain = deal.Run(false, kLumorun);
        EXPECT_EQ(plain.err, c.err);
        const std::vector<std::string> log = deal.LogLines();
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(log.back().ends_with(",OK")) << log.back();
        const std::map<std::string, std::string> results = Results(deal);
        const e2e::RunResult debug = deal.Run(true, kLumorun);
        EXPECT_EQ(debug.err, "");
        EXPECT_EQ(ReadingRecords(deal), c.records);

        // The figures are those of the cells as read: a tape with each
        // cell written as it reads gives the same files, and tells nothing
        // (a date read as no date is left as it is).
        std::vector<Cell> readable;
        for (const Cell& cell : c.cells)
            if (!cell.readAs.empty()) readable.push_back(cell);
        WriteCells(deal, c.tape, original, readable, true);
        std::vector<Cell> dates;
        for (const Cell& cell : c.cells)
            if (cell.readAs.empty()) dates.push_back(cell);
        WriteCells(deal, c.tape, ReadFile(deal.Folder() / c.tape), dates, false);
        const e2e::RunResult read = deal.Run(false, kLumorun);
        EXPECT_EQ(Results(deal), results);
        if (dates.empty()) {
            EXPECT_EQ(read.err, "");
        }
    }
}

// Belgium with an input override file: its fields are read as the tape's
// cells, and a field not read whole is counted and named the same way.
TEST(LumorunCellsReadOtherwise, OverrideFieldsNotReadWholeAreCountedAndNamed) {
    e2e::ExampleDeal deal("bel", 6);
    deal.Replace("<FileNameCalculatedOverride>",
                 "<FileNameInputOverride>Input_Override.csv</FileNameInputOverride><FileNameCalculatedOverride>");
    deal.Replace("<OverriddenFields>",
                 "<OverriddenFields><InputFields><Field><Code>borrPrimaryGrossIncome</Code></Field></InputFields>");
    WriteFile(deal.Folder() / "Input_Override.csv", "K1,54500\nK2,\"54,500\"\nK3,54500\nK4\nK5\nK6\n");
    EXPECT_EQ(deal.Run(false, kLumorun).err,
              "Input override file ./Input_Override.csv: 1 field is not read as written: run with -dlog true to list "
              "it\n");
    deal.Run(true, kLumorun);
    EXPECT_EQ(ReadingRecords(deal),
              std::vector<std::string>{"Input override file ./Input_Override.csv: 1 field of the DECIMAL column "
                                       "borrPrimaryGrossIncome is not read as written, " + kNumber +
                                       ": line 2 (\"54,500\" read as 54)"});
}

}  // namespace
}  // namespace lumorun_cells_read_otherwise
