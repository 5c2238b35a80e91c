// Figures a model leaves at 0 for what the configuration lacks are said:
// an LTM region whose ID lies beyond its list (the loan counts in no
// region's share of the concentration), and Australian index keys that a
// loan's dates need and the tables lack (the index reads 0). Each is a
// Warning record of the debug log naming the table or list, the key and the
// first loans by their tape rows, and a line of standard error that counts
// them; the figures stay as the model makes them. LTM scenarios written
// after the one that fills the rating scale run before it, as their Values
// say, and leave nothing at 0.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace lumorun_silent_zeros {
namespace {

using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kLumorun = e2e::TestedLumorun();

// The texts of the Warning records of `function`.
std::vector<std::string> Warnings(e2e::ExampleDeal& deal, const std::string& function) {
    std::vector<std::string> texts;
    const std::regex record("^[0-9.e+-]+,Warning," + function + ",\\d+,(.*)$");
    for (const std::string& line : deal.LogLines()) {
        std::smatch match;
        if (std::regex_match(line, match, record)) texts.push_back(match[1]);
    }
    return texts;
}

bool EndsOk(e2e::ExampleDeal& deal) {
    const std::vector<std::string> log = deal.LogLines();
    return !log.empty() && log.back().ends_with(",OK");
}

// "tape row 4" or "tape rows 4, 9 and 11", the first five and how many more.
std::string TapeRows(const std::vector<std::string>& rows) {
    std::string text = rows.size() == 1 ? "tape row " : "tape rows ";
    const std::size_t named = std::min<std::size_t>(rows.size(), 5);
    for (std::size_t k = 0; k < named; ++k)
        text += (k == 0 ? "" : k + 1 == named && rows.size() == named ? " and " : ", ") + rows[k];
    if (rows.size() > named) text += " and " + std::to_string(rows.size() - named) + " more";
    return text;
}

// LTM: the region Sur given ID 9 in a list of four items lies beyond the
// regions 1 to 4 that the concentration reads.
TEST(LumorunSilentZeros, AnLtmRegionBeyondItsListIsNamedWithItsLoans) {
    e2e::ExampleDeal deal("ltm", 30);
    deal.Replace("<Item><Name>Sur</Name><ID>4</ID></Item>", "<Item><Name>Sur</Name><ID>9</ID></Item>");
    // The loans of Sur not in default (arrears code 7), by their row numbers.
    std::vector<std::string> rows;
    for (const std::string& line : SplitLines(ReadFile(deal.Folder() / "Pool_LTMExample.csv"))) {
        const std::vector<std::string> cells = e2e::SplitCells(line);
        if (cells.at(deal.Column("iRegion")) == "Sur" && cells.at(deal.Column("iDaysInArrears")) != "7")
            rows.push_back(cells.at(0));
    }
    ASSERT_GE(rows.size(), 2u);
    const std::string loans = std::to_string(rows.size()) + " loans";
    EXPECT_EQ(deal.Run(false, kLumorun).err,
              loans + " have a region beyond the 4 items of lstPropRegion, in no region's share of the "
                      "concentration: run with -dlog true to list them\n");
    EXPECT_TRUE(EndsOk(deal));
    deal.Run(true, kLumorun);
    EXPECT_EQ(Warnings(deal, "AlgoCountryBaseLTM::PreparePropertyGroup"),
              std::vector<std::string>{"Country MXI, iRegion: the region of ID 9 lies beyond the 4 items of "
                                       "lstPropRegion, which the concentration reads as regions 1 to 4: the loan "
                                       "counts among the pool's properties and in no region's share "
                                       "(aPopulationDistrib): " +
                                       TapeRows(rows)});
}

// LTM: the scenario of Value 17 fills the complete rating scale from the
// scenarios run before it. The scenarios run in the order of their Values:
// BB and B written after it run before it all the same, and the run's
// files are those of the scenarios written in order, with nothing to say.
TEST(LumorunSilentZeros, LtmScenariosWrittenAfterTheOneThatFillsTheScaleRunBeforeIt) {
    e2e::ExampleDeal inOrder("ltm", 30);
    e2e::ExampleDeal moved("ltm", 30);
    const std::string exp = "<StressScenario><Code>EXP</Code><Value>17</Value><Run>TRUE</Run></StressScenario>";
    moved.Replace(exp, "");
    moved.Replace("<StressScenario><Code>BB</Code>", exp + "<StressScenario><Code>BB</Code>");
    EXPECT_EQ(inOrder.Run(false, kLumorun).err, "");
    EXPECT_EQ(moved.Run(false, kLumorun).err, "");
    EXPECT_TRUE(EndsOk(moved));
    const std::vector<std::string> files = inOrder.ResultFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(moved.ResultFiles(), files);
    for (const std::string& file : files)
        EXPECT_EQ(ReadFile(moved.Folder() / file), ReadFile(inOrder.Folder() / file)) << file;
    moved.Run(true, kLumorun);
    EXPECT_TRUE(Warnings(moved, "AlgoCountryBaseLTM::CheckRequiredAssumptions").empty());
}

// Australia: index keys written with a one-digit month ("2011.3"), and an
// index without the month the loans are valued at on closing, read as 0.
TEST(LumorunSilentZeros, AustralianIndexKeysTheLoansNeedAndTheTablesLackAreNamed) {
    const std::string summary = "the index tables lack \\d+ keys that the loans' dates need, each read as an index "
                                "of 0: run with -dlog true to list them\n";
    const std::string reading = ", which the index of a loan's valuation or closing date reads: the index reads 0 "
                                "there, and the loan's property is valued from it \\(at 0, or at no number for an "
                                "index of 0 at the valuation\\): tape rows? [0-9, and more]+";
    {
        SCOPED_TRACE("one-digit months");
        e2e::ExampleDeal deal("aus", 30);
        const std::string index = ReadFile(deal.Folder() / "index_house.csv");
        WriteFile(deal.Folder() / "index_house.csv", std::regex_replace(index, std::regex(R"(\.0([1-9]),)"), ".$1,"));
        const e2e::RunResult plain = deal.Run(false, kLumorun);
        EXPECT_TRUE(std::regex_search(plain.err, std::regex("(^|\n)" + summary))) << plain.err;
        EXPECT_TRUE(EndsOk(deal));
        deal.Run(true, kLumorun);
        const std::vector<std::string> records = Warnings(deal, "AlgoAUS::CalcPropIndex");
        EXPECT_FALSE(records.empty());
        for (const std::string& record : records)
            EXPECT_TRUE(std::regex_match(record, std::regex(R"(Country AUS, aIndexTableAustraliaH has no key (\w+)\.(\d{4})\.0([1-9]) \(it has \1\.\2\.\3: the month of a key takes two digits\))" + reading)))
                << record;
    }
    {
        SCOPED_TRACE("a month left out");
        e2e::ExampleDeal deal("aus", 30);
        // Every loan's closing index is read at the index's last month (the
        // run date lies after it).
        for (const char* file : {"index_house.csv", "index_unit.csv"}) {
            std::string kept;
            for (const std::string& line : SplitLines(ReadFile(deal.Folder() / file)))
                if (line.find(",2020.12,") == std::string::npos) kept += line + "\n";
            WriteFile(deal.Folder() / file, kept);
        }
        const e2e::RunResult plain = deal.Run(false, kLumorun);
        EXPECT_TRUE(std::regex_search(plain.err, std::regex("(^|\n)" + summary))) << plain.err;
        deal.Run(true, kLumorun);
        long long loans = 0;
        const std::regex closing("Country AUS, aIndexTableAustralia[HU] has no key \\w+\\.2020\\.12" + reading);
        const std::regex counted(R"(: tape rows? ([0-9, and]+?)(?: and (\d+) more)?$)");
        for (const std::string& record : Warnings(deal, "AlgoAUS::CalcPropIndex")) {
            if (!std::regex_match(record, closing)) continue;
            std::smatch match;
            ASSERT_TRUE(std::regex_search(record, match, counted)) << record;
            const std::string named = match[1];
            loans += 1 + static_cast<long long>(std::count(named.begin(), named.end(), ',')) +
                     (named.find(" and ") != std::string::npos ? 1 : 0);
            if (match[2].matched) loans += std::stoll(match[2]);
        }
        // Each of the 30 loans, under the key of its area.
        EXPECT_EQ(loans, 30);
    }
}

}  // namespace
}  // namespace lumorun_silent_zeros
