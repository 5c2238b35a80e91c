// An Error record that names a loan by its row in the chunk's table ("Loan:
// 1") also gives the loan's row number in the tape, as its result rows carry
// it, so that a user can find the loan: chunks follow the borrowers, and the
// same row index stands for another loan in every chunk.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/lumorun_uk_support.h"

namespace {

using namespace uke2e;

// The originator of a loan (tape column 18) indexes the UK property
// haircuts; 999 lies beyond the table.
constexpr int kOriginator = 17;

class ErrorTapeRow : public UkRun {
protected:
    // Seven loans of seven borrowers, in chunks of three lines (the first
    // of one more): lines 1 to 4 and 5 to 7. The loan on `line` (from 1) has
    // an originator beyond the table.
    void WriteTapeFailingOn(int line) {
        std::vector<std::map<int, std::string>> loans(7);
        loans[static_cast<std::size_t>(line - 1)][kOriginator] = "999";
        WriteLoans(loans);
        settings["@CHUNK@"] = "3";
    }
};

TEST_F(ErrorTapeRow, AModelErrorNamesTheRowInTheChunkAndTheTapeRow) {
    // After the row, the index the originator's code led to.
    const std::string kIndex = ": IDX1 999 of aPropertyHaircutOLTV is past its last slot, 2; the loan's IDX1 is its originator (loanOriginator): loanOriginator 999";
    const struct {
        int line;
        std::string record;
    } cases[] = {
        {2, "ASSUMPTION,aPropertyHaircutOLTV,Loan: 1,tape row 2" + kIndex},  // the first chunk
        {6, "ASSUMPTION,aPropertyHaircutOLTV,Loan: 1,tape row 6" + kIndex},  // the second
        {7, "ASSUMPTION,aPropertyHaircutOLTV,Loan: 2,tape row 7" + kIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteTapeFailingOn(c.line);
        ExpectLoggedError(Lumorun(), c.record);
    }
}

// The row number is the tape's own first cell, not the line: a tape whose
// rows are numbered from 101 names 106 for its sixth line.
TEST_F(ErrorTapeRow, TheTapeRowIsTheLoansRowNumberCell) {
    std::vector<std::map<int, std::string>> loans(7);
    for (int i = 0; i < 7; ++i) loans[static_cast<std::size_t>(i)][0] = std::to_string(101 + i);
    loans[5][kOriginator] = "999";
    WriteLoans(loans);
    settings["@CHUNK@"] = "3";
    ExpectLoggedError(Lumorun(), "ASSUMPTION,aPropertyHaircutOLTV,Loan: 1,tape row 106: IDX1 999 of "
                                 "aPropertyHaircutOLTV is past its last slot, 2; the loan's IDX1 is its "
                                 "originator (loanOriginator): loanOriginator 999");
}

}  // namespace
