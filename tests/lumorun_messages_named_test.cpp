// Messages that say what the run did and name what to change: a required
// date override read as no date, a run date before the index, a scenario a
// table every loan reads lacks, a second tape for the one-tape model, a
// missing deal result XML, a failing loan of a run of several tapes. A
// refusal that can be known before the first loan comes before it: no
// result file is begun. On the models where they were found and one more
// where there is one.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace lumorun_messages_named {
namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kLumorun = e2e::TestedLumorun();

struct Refusal {
    std::string example;
    std::vector<std::pair<std::string, std::string>> edits;
    std::string error;
};

// Refused before the first loan: the log holds the one error record, and
// no result file was begun.
TEST(LumorunMessagesNamed, RefusalsKnownBeforeTheFirstLoanComeBeforeItAndNameWhatToChange) {
    const std::string runDate =
        "ASSUMPTION,aDateRun: the run date is no date (day number 0), which lies before the first quarter of "
        "aIndexTable (that of aIndexStartDate ";
    const std::string runDateEnd =
        "), where every loan's index at the run date would be read: the run stops before its first loan; give "
        "aDateRun, year-month-day, in Model/Assumptions/ModelAssumptions";
    const std::string dealFile =
        "Cannot save the deal result XML : RunOptions names no ResultDealFile, so the run is refused before its "
        "first loan: name the file of the deal's results there (<ResultDealFile>Result_Deal.xml</ResultDealFile>)";
    const Refusal cases[] = {
        {"zaf",
         {{"<Assumption><Code>aDateRun</Code><Datatype>DATE</Datatype><Value>2024-06-30</Value></Assumption>", ""}},
         runDate + "2005-1-1" + runDateEnd},
        {"zaf",
         {{"<Code>aDateRun</Code><Datatype>DATE</Datatype><Value>2024-06-30</Value>",
           "<Code>aDateRun</Code><Datatype>DATE</Datatype><Value>30/06/2024</Value>"}},
         runDate + "2005-1-1" + runDateEnd},
        {"nor",
         {{"<Assumption><Code>aDateRun</Code><Datatype>DATE</Datatype><Value>2025-01-01</Value></Assumption>", ""}},
         runDate + "2015-1-1" + runDateEnd},
        {"zaf",
         {{"<Cell><IDX1>6</IDX1><Value>0.14</Value></Cell>", ""}},
         "ASSUMPTION,aMVDTable: it has no cell of scenario B (Value 6), a scenario the run runs and whose recovery "
         "every loan reads from it: the run stops before its first loan; give <Cell><IDX1>6</IDX1><Value>...</Value>"
         "</Cell> in aMVDTable, or set that StressScenario's Run to FALSE"},
        {"zaf", {{"<ResultDealFile>Result_ZAFExample_Deal.xml</ResultDealFile>", ""}}, dealFile},
        {"uk", {{"<ResultDealFile>Result_UKExample_Deal.xml</ResultDealFile>", ""}}, dealFile},
        {"aus",
         {{"</DataFile></DataFiles>",
           "</DataFile><DataFile><FileNameInput>second.csv</FileNameInput></DataFile></DataFiles>"}},
         "Cannot process more than one file: the model reads one tape, and RunOptions/DataFiles names 2 "
         "(./Pool_AustraliaExample.csv and ./second.csv): keep one DataFile, and run each tape with a "
         "configuration of its own"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.example + ": " + c.error);
        e2e::ExampleDeal deal(c.example, 30);
        for (const auto& [from, to] : c.edits) deal.Replace(from, to);
        if (c.example == "aus") fs::copy_file(deal.Folder() / "Pool_AustraliaExample.csv", deal.Folder() / "second.csv");
        const e2e::RunResult r = deal.Run(false, kLumorun);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(deal.Outcome(), "Error," + c.error);
        EXPECT_EQ(deal.ResultFiles(), std::vector<std::string>{});
    }
}

// LTM: a closing date override written day/month/year reads as no date, yet
// overrides: the run goes on (every loan then indexed from day 0), and the
// Warning says so; South Africa's run date given the same way in its
// definition, with no override to take its place, ends the run as above.
TEST(LumorunMessagesNamed, ARequiredDateOverrideReadAsNoDateSaysTheRunGoesOn) {
    e2e::ExampleDeal deal("ltm", 30);
    deal.Replace("<Code>aClosingDate</Code><IsOverridden>TRUE</IsOverridden><Value>2024-06-28</Value>",
                 "<Code>aClosingDate</Code><IsOverridden>TRUE</IsOverridden><Value>31/05/2024</Value>");
    EXPECT_EQ(deal.Run(false, kLumorun).err,
              "1 value in config.xml is not read as written: run with -dlog true to list it\n");
    EXPECT_EQ(deal.Outcome().substr(deal.Outcome().rfind(',') + 1), "OK");
    deal.Run(true, kLumorun);
    std::vector<std::string> warnings;
    const std::regex record(R"(^[0-9.e+-]+,Warning,Assumptions::ReportNamesWithoutEffect,\d+,(.*)$)");
    for (const std::string& line : deal.LogLines()) {
        std::smatch match;
        if (std::regex_match(line, match, record)) warnings.push_back(match[1]);
    }
    EXPECT_EQ(warnings,
              std::vector<std::string>{
                  "Country MXI, Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, assumption "
                  "aClosingDate: <Value>31/05/2024</Value> is not a date (year-month-day): it is read as no date (day "
                  "number 0): the override counts as given, so the run does not stop with UPDATE THESE ASSUMPTIONS "
                  "but goes on with day number 0 (1 January 4713 BC) as the date; write it year-month-day"});
}

// Belgium and the UK with a second tape whose row numbers go on from the
// first's: a failing loan of the second tape is named by its tape and line
// as well as its row number.
TEST(LumorunMessagesNamed, AFailingLoanOfASecondTapeIsNamedByItsTapeAndLine) {
    const struct {
        std::string example;
        std::string tape;
        std::string column;
        std::string cell;
        std::string error;
    } cases[] = {
        {"bel", "Pool_BelgianExample.csv", "loanMortgageType", "",
         "Error,CALC,cFoFHitTotal<=0,Loan: 0,tape row 31 (line 1 of ./second.csv),loan ID BE0000001b: "},
        {"uk", "Pool_UKExample.csv", "loanOriginator", "99",
         "Error,ASSUMPTION,aPropertyHaircutOLTV,Loan: 0,tape row 31 (line 1 of ./second.csv)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.example);
        e2e::ExampleDeal deal(c.example, 30);
        // The second data file: the first's, on the second tape, without
        // the first's override files and result names.
        const std::string config = ReadFile(deal.Folder() / "config.xml");
        std::smatch file;
        ASSERT_TRUE(std::regex_search(config, file, std::regex(R"(<DataFile>[\s\S]*?</DataFile>)")));
        std::string second = std::regex_replace(std::string(file[0]), std::regex("<FileNameCalculatedOverride>[^<]*"
                                                                                  "</FileNameCalculatedOverride>"),
                                                "");
        second = std::regex_replace(second, std::regex(c.tape), "second.csv");
        second = std::regex_replace(second, std::regex("Result_"), "Second_");
        deal.Replace("</DataFiles>", second + "</DataFiles>");
        // Its first five loans under keys of their own, the row numbers going
        // on from the first tape's, the first with the failing cell.
        std::string text;
        const std::vector<std::string> lines = SplitLines(ReadFile(deal.Folder() / c.tape));
        for (std::size_t k = 0; k < 5; ++k) {
            std::vector<std::string> cells = e2e::SplitCells(lines.at(k));
            cells.at(0) = std::to_string(31 + k);
            for (const char* key : {"loanID", "borrowerID", "propertyID"}) cells.at(deal.Column(key)) += "b";
            if (k == 0) cells.at(deal.Column(c.column)) = c.cell;
            text += e2e::JoinCells(cells) + "\n";
        }
        WriteFile(deal.Folder() / "second.csv", text);
        deal.Run(false, kLumorun);
        const std::string outcome = deal.Outcome();
        EXPECT_EQ(outcome.substr(0, c.error.size()), c.error) << outcome;
    }
}

}  // namespace
}  // namespace lumorun_messages_named
