// A table is sized by the indexes its Cells give plus one, so a table
// numbered from 0 keeps a slot past its last index that no Cell gives. A
// loan whose tape code falls on it ends the run as a code past that slot
// does, naming the table and the loan, instead of reading 0: on the Italian
// example, whose tables by region and province run from 0 to 20, and on the
// EDW example, whose foreign-borrower hit runs from 0 to 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace {

using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

// Writes `code` into the cell of `column` of the first line of the tape.
void SetFirstLoanCell(e2e::ExampleDeal& deal, const std::string& tape, const std::string& column,
                      const std::string& code) {
    const std::size_t position = deal.Column(column);
    std::vector<std::string> lines = SplitLines(ReadFile(deal.Folder() / tape));
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = lines[0].find(',', start)) != std::string::npos; start = comma + 1)
        cells.push_back(lines[0].substr(start, comma - start));
    cells.push_back(lines[0].substr(start));
    ASSERT_LT(position, cells.size());
    cells[position] = code;
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) text += (c == 0 ? "" : ",") + cells[c];
    text += "\n";
    for (std::size_t l = 1; l < lines.size(); ++l) text += lines[l] + "\n";
    WriteFile(deal.Folder() / tape, text);
}

// The text of the log's last record after its seconds, or of its last line.
std::string LastRecord(e2e::ExampleDeal& deal) {
    const std::vector<std::string> log = deal.LogLines();
    if (log.empty()) return {};
    const std::string& last = log.back();
    const std::size_t comma = last.find(',');
    return comma == std::string::npos ? last : last.substr(comma + 1);
}

TEST(LumorunTableSlots, ACodeOnTheSlotPastATablesLastIndexEndsTheRunAsTheCodeAfterItDoes) {
    struct Case {
        std::string example, tape, column;
        // The code on the slot no Cell gives, and the one past the table.
        std::string slot, past;
        std::string error;
    };
    const std::vector<Case> cases = {
        // Provinces 0 to 20: province 21 read a decline hit of 0.
        {"ita", "Pool_ItalianExample.csv", "propRegion1", "21", "22",
         "Error,ASSUMPTION,aProvinceConcentrationMVDHit,Loan: 0,tape row 1"},
        // The property's region: the first of its tables is the jumbo region.
        {"ita", "Pool_ItalianExample.csv", "propRegion2", "21", "22",
         "Error,ASSUMPTION,aRegionsToJRegions,Loan: 0,tape row 1"},
        {"ita", "Pool_ItalianExample.csv", "borrRegion1", "21", "22",
         "Error,ASSUMPTION,aProvinceConcentrationPDHit,Loan: 0,tape row 1"},
        // The borrower's region: its macro region is the default beyond
        // the table, and its DTI class ends the run.
        {"ita", "Pool_ItalianExample.csv", "borrRegion2", "21", "22",
         "Error,ASSUMPTION,aRegCodeDTIClITA,Loan: 0,tape row 1"},
        // The foreign-borrower hit, 0 and 1.
        {"edw", "Pool_EDWExample.csv", "iForeign_national", "2", "3",
         "Error,ASSUMPTION,aForeignBorrowerHit,Loan: 0,tape row 1"},
    };
    for (const Case& c : cases) {
        for (const std::string& code : {c.slot, c.past}) {
            const std::string where = c.example + " " + c.column + " " + code;
            e2e::ExampleDeal deal(c.example, 16);
            SetFirstLoanCell(deal, c.tape, c.column, code);
            const e2e::RunResult run = deal.Run(false);
            EXPECT_EQ(run.exitCode, 0) << where;
            EXPECT_EQ(LastRecord(deal), c.error) << where;
        }
    }
}

}  // namespace
