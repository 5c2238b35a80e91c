// A tape cell that a model step reads as a whole number and that holds none
// ends the run with an Error record that names the loan (its row in the
// chunk and its tape row) and the column and the cell, with or without the
// debug log: the US risk-retention tier and aggregator on a copy of the US
// example.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace {

using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

// Sets the cell of `column` on tape line `line` (from 1).
void SetCell(e2e::ExampleDeal& deal, int line, const std::string& column, const std::string& value) {
    const auto tape = deal.Folder() / "Pool_USExample.csv";
    std::vector<std::string> lines = SplitLines(ReadFile(tape));
    std::vector<std::string> cells = e2e::SplitCells(lines.at(static_cast<std::size_t>(line - 1)));
    cells.at(deal.Column(column)) = value;
    lines[static_cast<std::size_t>(line - 1)] = e2e::JoinCells(cells);
    std::string text;
    for (const std::string& kept : lines) text += kept + "\n";
    WriteFile(tape, text);
}

// The error text of the log's last record, after its time stamp and
// seconds.
std::string ErrorOf(e2e::ExampleDeal& deal) {
    const std::vector<std::string> log = deal.LogLines();
    if (log.empty()) return "(no log)";
    const std::size_t at = log.back().find(",Error,");
    return at == std::string::npos ? log.back() : log.back().substr(at + 7);
}

TEST(TapeCellErrors, ATierOrAggregatorThatIsNoWholeNumberNamesTheLoanItsRowAndTheColumn) {
    const struct {
        const char* column;
        int line;
        const char* cell;
        const char* error;
    } cases[] = {
        {"rw_Tier", 3, "",
         "CALC,rw_Tier is no whole number,Loan: 2,tape row 3: its cell reads \"\" (invalid stoi argument)"},
        {"rw_Tier", 3, " ",
         "CALC,rw_Tier is no whole number,Loan: 2,tape row 3: its cell reads \" \" (invalid stoi argument)"},
        {"rw_Tier", 3, "N/A",
         "CALC,rw_Tier is no whole number,Loan: 2,tape row 3: its cell reads \"N/A\" (invalid stoi argument)"},
        {"rw_Tier", 5, "first",
         "CALC,rw_Tier is no whole number,Loan: 4,tape row 5: its cell reads \"first\" (invalid stoi argument)"},
        {"rw_Tier", 2, "9999999999",
         "CALC,rw_Tier is beyond the 32-bit whole numbers,Loan: 1,tape row 2: its cell reads \"9999999999\" (stoi "
         "argument out of range)"},
        {"loanAggregatorRefills", 4, "H2001",
         "CALC,loanAggregatorRefills is no whole number,Loan: 3,tape row 4: its cell reads \"H2001\" (invalid stol "
         "argument)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.cell);
        e2e::ExampleDeal deal("us", 5);
        SetCell(deal, c.line, c.column, c.cell);
        for (const bool debug : {false, true}) {
            deal.Run(debug);
            EXPECT_EQ(ErrorOf(deal), c.error) << "debug log " << debug;
        }
    }
}

}  // namespace
