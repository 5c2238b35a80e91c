// What a loan's value reads where it is not what was meant is said: a date
// whose month is 0, 13 or 14 (read as a day of another month) is counted as
// a cell not read as written; a read of a table on a slot no Cell gives
// (slot 0 of a table numbered from 1, a column a table holds beyond its
// element's, the slot past the last) ends the run naming the table, the
// loan, the index and the loan's cells behind it; a list a loan's value
// finds no item in is named with the item; and a text the steps compare
// with a word of their own, written in other letter case or with blanks,
// is counted. Each on the model where it was found and one more.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace lumorun_loan_value_reads {
namespace {

using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

// Writes `text` into the cell of `column` on tape line `line` (from 1).
void SetCell(e2e::ExampleDeal& deal, const std::string& tape, int line, const std::string& column,
             const std::string& text) {
    std::vector<std::string> lines = SplitLines(ReadFile(deal.Folder() / tape));
    std::vector<std::string> cells = e2e::SplitCells(lines.at(static_cast<std::size_t>(line - 1)));
    cells.at(deal.Column(column)) = text;
    lines[static_cast<std::size_t>(line - 1)] = e2e::JoinCells(cells);
    std::string joined;
    for (const std::string& each : lines) joined += each + "\n";
    WriteFile(deal.Folder() / tape, joined);
}

// The text of the log's last record after its seconds.
std::string LastRecord(e2e::ExampleDeal& deal) {
    const std::vector<std::string> log = deal.LogLines();
    if (log.empty()) return {};
    const std::size_t comma = log.back().find(',');
    return comma == std::string::npos ? log.back() : log.back().substr(comma + 1);
}

struct Edit {
    std::string from, to;
};
struct Cell {
    int line;
    std::string column, text;
};

// A date of month 0, 13 or 14 keeps the day it reads as, and is counted
// and listed with it as every other date not read whole; so is a word the
// steps compare, in other letter case or with blanks about it.
TEST(LumorunLoanValueReads, DatesOfNoMonthAndLooseWordsAreCountedAndNamed) {
    const struct Case {
        std::string example, tape;
        std::vector<Cell> cells;
        std::string err;
        std::string record;  // a Warning record -dlog writes
    } cases[] = {
        {"zaf", "Pool_ZAFExample.csv", {{5, "loanAdvDate", "2018-13-27"}},
         "./Pool_ZAFExample.csv: cells not read as written: loanAdvDate in 1 loan: run with -dlog true to list "
         "it\n",
         "line 5 (\"2018-13-27\" read as 2019-1-27, its month 13 rolled over into the year after)"},
        {"ltm", "Pool_LTMExample.csv", {{3, "iOrigDate", "2009-00-15"}},
         "./Pool_LTMExample.csv: cells not read as written: iOrigDate in 1 loan: run with -dlog true to list it\n",
         "line 3 (\"2009-00-15\" read as 2008-12-14, its month 0 rolled over into the year before)"},
        {"esp", "Pool_SpanishExample.csv", {{2, "borrNationality", "esp"}},
         "./Pool_SpanishExample.csv: cells not read as written: borrNationality in 1 loan: run with -dlog true to "
         "list it\n",
         "the steps compare its text with ESP as written, letter case and blanks included: line 2 (\"esp\" read "
         "as written, not as ESP)"},
        {"aus", "Pool_AustraliaExample.csv", {{2, "propPurposeType", "inv"}, {3, "propPurposeType", "INV "}},
         "./Pool_AustraliaExample.csv: cells not read as written: propPurposeType in 2 loans: run with -dlog true "
         "to list them\n",
         "the steps compare its text with INV or SMSF as written, letter case and blanks included: lines 2 "
         "(\"inv\" read as written, not as INV or SMSF) and 3 (\"INV \" read as written, not as INV or SMSF)"},
        {"fra", "Pool_FrenchExample.csv", {{2, "loanGuarantorID", " CL"}},
         "./Pool_FrenchExample.csv: cells not read as written: loanGuarantorID in 1 loan: run with -dlog true to "
         "list it\n",
         "line 2 (\" CL\" read as written, not as CL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        e2e::ExampleDeal deal(c.example, 12);
        for (const Cell& cell : c.cells) SetCell(deal, c.tape, cell.line, cell.column, cell.text);
        const e2e::RunResult plain = deal.Run(false);
        EXPECT_EQ(plain.err, c.err);
        EXPECT_TRUE(LastRecord(deal).ends_with("OK")) << LastRecord(deal);
        deal.Run(true);
        bool found = false;
        for (const std::string& line : deal.LogLines()) found = found || line.find(c.record) != std::string::npos;
        EXPECT_TRUE(found) << c.record;
    }
}

// A loan whose value falls on a slot no Cell gives, or names an item a list
// lacks, ends the run naming what to change.
TEST(LumorunLoanValueReads, AReadNoCellOrItemGivesEndsTheRunNamingTheIndexAndTheCells) {
    const struct Case {
        std::string example, tape;
        std::vector<Edit> edits;
        std::vector<Cell> cells;
        std::string error;
    } cases[] = {
        // A certification type of ID 4: the table has columns 1 to 3 and
        // one more, the model's.
        {"uk",
         "Pool_UKExample.csv",
         {{"<Item><Name>FASTTRACK</Name><ID>3</ID></Item>",
           "<Item><Name>FASTTRACK</Name><ID>3</ID></Item><Item><Name>NEWCERT</Name><ID>4</ID></Item>"}},
         {{1, "loanFlagBTL", "N"}, {1, "borrEmplType", "EMPLOYED"}, {1, "borrCertificationType", "NEWCERT"}},
         "Error,ASSUMPTION,aEmplCertifHitUK,Loan: 0,tape row 1: IDX2 4 of aEmplCertifHitUK is a slot no Cell "
         "gives; the loan's IDX2 is its certification type ID (lstCertificationType): borrCertificationType ID 4 "
         "(NEWCERT)"},
        // A region without its population share.
        {"uk",
         "Pool_UKExample.csv",
         {{"<Item><Name>0.04</Name><ID>1</ID></Item>", ""}},
         {},
         "Error,ASSUMPTION,lstRegionPopulation: lstRegionPopulation has no item of ID 1, the population share of "
         "region 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        e2e::ExampleDeal deal(c.example, 40);
        for (const Edit& edit : c.edits) deal.Replace(edit.from, edit.to);
        for (const Cell& cell : c.cells) SetCell(deal, c.tape, cell.line, cell.column, cell.text);
        deal.Run(false);
        const std::string record = LastRecord(deal);
        EXPECT_EQ(record.substr(0, c.error.size()), c.error) << record;
    }
}

}  // namespace
}  // namespace lumorun_loan_value_reads
