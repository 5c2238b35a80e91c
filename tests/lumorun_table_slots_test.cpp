// A table is sized by the indexes its Cells give plus one, so a table
// numbered from 0 keeps a slot past its last index that no Cell gives. A
// loan whose tape code falls on it ends the run as a code past that slot
// does, naming the table and the loan, instead of reading 0: on the Italian
// example, whose tables by region and province run from 0 to 20, and on the
// EDW example, whose foreign-borrower hit runs from 0 to 1. Every read of a
// table by a loan's code does so, in every model: the Australian issuer and
// property type, the UK county court judgements.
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

// The record up to what it says of the index read (": IDX1 21 of ...",
// which tests/lumorun_loan_value_reads_test.cpp checks), and whether it
// says it.
std::string BeforeIndexNamed(const std::string& record) { return record.substr(0, record.find(": IDX")); }
bool NamesTheIndex(const std::string& record) { return record.find(": IDX") != std::string::npos; }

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
            const std::string record = deal.Outcome();
            EXPECT_EQ(BeforeIndexNamed(record), c.error) << where;
            EXPECT_TRUE(NamesTheIndex(record)) << where << ": " << record;
        }
    }
}

// The record begins with `error` and what it says of the index read;
// what follows, if anything, is the list of the files a failure left
// incomplete.
void ExpectRecordOf(e2e::ExampleDeal& deal, const std::string& error, const std::string& where) {
    const std::string record = deal.Outcome();
    EXPECT_EQ(BeforeIndexNamed(record), error) << where;
    EXPECT_TRUE(NamesTheIndex(record)) << where << ": " << record;
    const std::size_t files = record.find(",incomplete files: ");
    EXPECT_TRUE(files == std::string::npos || files > error.size()) << where << ": " << record;
}

// The last of the UK example's bands of county court judgements (0 to 3),
// and the same followed by bands 4 and 5, which its hit table lacks.
const std::string kCcjBands = "<Item><Name>CCJTotalNumClass3</Name><ID>3</ID><MinInclusive>3</MinInclusive></Item>";
const std::string kCcjBandsTo5 = kCcjBands +
                                 "<Item><Name>CCJTotalNumClass4</Name><ID>4</ID><MinInclusive>4</MinInclusive></Item>"
                                 "<Item><Name>CCJTotalNumClass5</Name><ID>5</ID><MinInclusive>5</MinInclusive></Item>";

// A loan's code on a table's slot that no Cell gives is refused as one past
// the table, and both name the table, the loan's row in its chunk and its
// tape row. A model that quotes the runtime's own text for the read
// keeps it ("invalid vector<T> subscript") before the table and the loan;
// another words it as every assumption failure.
TEST(LumorunTableSlots, EveryReadByALoansCodeNamesTheTableTheLoanAndItsTapeRow) {
    struct Case {
        std::string example, tape, column;
        // An edit of the configuration that gives the codes (none: "").
        std::string from, to;
        // A column set to 0 beside, so that the code alone counts.
        std::string zeroed;
        std::string slot, past;
        std::string error;
    };
    const std::vector<Case> cases = {
        // The issuer's quality adjustment is given for issuers 0 to 3.
        {"aus", "Pool_AustraliaExample.csv", "loanLMIIssuer", "", "", "", "4", "7",
         "Error,invalid vector<T> subscript,assumption aIssuerLmiQaAdj,Loan: 0,tape row 1"},
        // The property type's decline hit for types 0 to 2; the list gains
        // types 3 and 4.
        {"aus", "Pool_AustraliaExample.csv", "propPropertyType", "<Item><Name>U</Name><ID>2</ID></Item>",
         "<Item><Name>U</Name><ID>2</ID></Item><Item><Name>V</Name><ID>3</ID></Item>"
         "<Item><Name>W</Name><ID>4</ID></Item>",
         "", "V", "W", "Error,invalid vector<T> subscript,assumption aPropTypeMVDHit,Loan: 0,tape row 1"},
        // The judgements' hit for bands 0 to 3; the bands gain 4 and 5.
        {"uk", "Pool_UKExample.csv", "borrCCJNo_unsatisfiedUK", kCcjBands, kCcjBandsTo5, "borrCCJNo_satisfiedUK", "4",
         "5", "Error,ASSUMPTION,aCCJTotalNumberHitUK,Loan: 0,tape row 1"},
    };
    for (const Case& c : cases) {
        for (const std::string& code : {c.slot, c.past}) {
            const std::string where = c.example + " " + c.column + " " + code;
            e2e::ExampleDeal deal(c.example, 16);
            if (!c.from.empty()) deal.Replace(c.from, c.to);
            if (!c.zeroed.empty()) SetFirstLoanCell(deal, c.tape, c.zeroed, "0");
            SetFirstLoanCell(deal, c.tape, c.column, code);
            const e2e::RunResult run = deal.Run(false);
            EXPECT_EQ(run.exitCode, 0) << where;
            const std::string record = deal.Outcome();
            EXPECT_EQ(BeforeIndexNamed(record), c.error) << where;
            EXPECT_TRUE(NamesTheIndex(record)) << where << ": " << record;
        }
    }
}

// In a run of two tapes the record names the loan's line and tape after
// its tape row: the UK example with a second tape of the first one's lines 2 and 3,
// a judgements count past the table on the first line of one of them.
TEST(LumorunTableSlots, InARunOfSeveralTapesTheRecordNamesTheLoansTape) {
    const struct {
        std::string tape, error;
    } cases[] = {
        {"Pool_UKExample.csv", "Error,ASSUMPTION,aCCJTotalNumberHitUK,Loan: 0,tape row 1 (line 1 of ./Pool_UKExample.csv)"},
        {"Pool_Second.csv", "Error,ASSUMPTION,aCCJTotalNumberHitUK,Loan: 0,tape row 2 (line 1 of ./Pool_Second.csv)"},
    };
    for (const auto& c : cases) {
        e2e::ExampleDeal deal("uk", 8);
        deal.Replace(kCcjBands, kCcjBandsTo5);
        deal.Replace("</DataFile>", "</DataFile><DataFile><FileNameInput>Pool_Second.csv</FileNameInput>"
                                    "<FileNameCalculatedResultAAA>Result_Second_AAA.csv</FileNameCalculatedResultAAA>"
                                    "</DataFile>");
        const std::vector<std::string> lines = SplitLines(ReadFile(deal.Folder() / "Pool_UKExample.csv"));
        ASSERT_GE(lines.size(), 3u);
        WriteFile(deal.Folder() / "Pool_Second.csv", lines[1] + "\n" + lines[2] + "\n");
        SetFirstLoanCell(deal, c.tape, "borrCCJNo_satisfiedUK", "0");
        SetFirstLoanCell(deal, c.tape, "borrCCJNo_unsatisfiedUK", "5");
        deal.Run(false);
        ExpectRecordOf(deal, c.error, c.tape);
    }
}

}  // namespace
