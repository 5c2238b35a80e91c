// The deal result XML of a configuration that writes a report's matrix, its
// Reports or its Lists in parts, or takes its scenarios from a list file: the
// run ends OK, each cell is filled or dropped in the part that holds it, and
// a figure that is no number is named with the scenario the run read. On the
// UK example with a report of its own: CONVERTIF drops cell 2 of the vector
// 10, 20, 30.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace {

using e2e::ReadFile;

std::string Vals(const std::vector<std::string>& values) {
    std::string args;
    for (const std::string& value : values) args += "<Arg><Val>" + value + "</Val></Arg>";
    return args;
}

// A report whose cell i is the i-th of 10, 20, 30, and cell 2 dropped
// (its delete condition 0, 1, 0 above 0.5), written in the matrix parts
// `parts`.
std::string SplitReport(const std::string& parts) {
    return "<Result><Code>rSplit</Code><Run>TRUE</Run><Datatype>MATRIX1D</Datatype><Calculations>"
           "<ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>c</Code><Operator>CONVERTIF</Operator><Args>"
           "<Arg><Val>0</Val></Arg>"
           "<Arg><Operator>GT</Operator><Args><Arg><Operator>SCALARTOMATRIX1D</Operator><Args>" +
           Vals({"0", "1", "0"}) + "</Args></Arg><Arg><Val>0.5</Val></Arg></Args></Arg>"
           "<Arg><Operator>SCALARTOMATRIX1D</Operator><Args>" + Vals({"10", "20", "30"}) +
           "</Args></Arg></Args></Calculation></Calculations>" + parts + "</Result>";
}

// A figure of the last scenario that is no number: 1e308 squared.
const std::string kInfinite =
    "<Result><Code>rInfinite</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype><Calculations>"
    "<ExecuteFor>LastScenario</ExecuteFor><Calculation><Code>c</Code><Operator>*</Operator><Args>" +
    Vals({"1e308", "1e308"}) + "</Args></Calculation></Calculations><Value/></Result>";

std::string Cell(int idx1) { return "<Cell><IDX1>" + std::to_string(idx1) + "</IDX1><Value/></Cell>"; }
std::string Filled(int idx1) {
    return "<Cell><IDX1>" + std::to_string(idx1) + "</IDX1><Value>" + std::to_string(idx1 * 10) +
           ".0000000000</Value></Cell>";
}

const std::string kDecimal = "<CellDatatype>DECIMAL</CellDatatype>";

// What the deal result XML holds of a report, without white space between
// its elements and without its Calculations; empty when it has no report
// of that code.
std::string Compact(const std::string& deal, const std::string& code) {
    const std::size_t at = deal.find("<Code>" + code + "</Code>");
    if (at == std::string::npos) return {};
    const std::size_t begin = deal.rfind("<Result>", at);
    const std::size_t end = deal.find("</Result>", at) + 9;
    std::string text = std::regex_replace(deal.substr(begin, end - begin), std::regex(">\\s+<"), "><");
    return std::regex_replace(text, std::regex("<Calculations>.*</Calculations>"), "");
}

// The texts of the Warning records that name figures.
std::vector<std::string> FigureWarnings(const std::vector<std::string>& log) {
    std::vector<std::string> texts;
    const std::regex record(R"(^[^,]*,Warning,ConfigParser::WriteDealResults,\d+,(.*)$)");
    for (const std::string& line : log) {
        std::smatch match;
        if (std::regex_match(line, match, record)) texts.push_back(match[1]);
    }
    return texts;
}

TEST(LumorunDealResultParts, EachPartIsFilledWhereItStandsAndTheScenariosAreTheRunsOwn) {
    const std::string stressItems =
        "<Items><Item><Name>AAA</Name><ID>1</ID></Item><Item><Name>AA</Name><ID>2</ID></Item><Item><Name>A</Name>"
        "<ID>3</ID></Item><Item><Name>BBB</Name><ID>4</ID></Item><Item><Name>BB</Name><ID>5</ID></Item><Item>"
        "<Name>B</Name><ID>6</ID></Item><Item><Name>EXP</Name><ID>7</ID></Item></Items>";
    const std::string stressList = "<List><Code>lstStressScenarios</Code>" + stressItems + "</List>";
    const std::string infinite = "Pool figure rInfinite of ./Result_UKExample_Deal.xml, scenario EXP (ExecuteFor "
                                 "LastScenario): inf, not a finite number";
    struct Case {
        std::string what;
        void (*edit)(e2e::ExampleDeal& example, const std::string& stressList, const std::string& stressItems);
        std::string split;
    };
    const std::vector<Case> cases = {
        {"a Matrix1D in two parts, the dropped cell in the first",
         [](e2e::ExampleDeal& example, const std::string&, const std::string&) {
             example.Replace("<MainResults>", "<MainResults>" + SplitReport("<Matrix1D>" + kDecimal + Cell(1) +
                                                                            Cell(2) + "</Matrix1D><Matrix1D>" +
                                                                            Cell(3) + "</Matrix1D>") +
                                                  kInfinite);
         },
         "<Matrix1D>" + kDecimal + Filled(1) + "</Matrix1D><Matrix1D>" + Filled(3) + "</Matrix1D>"},
        {"a Matrix1D in three parts, the dropped cell the middle part's one",
         [](e2e::ExampleDeal& example, const std::string&, const std::string&) {
             example.Replace("<MainResults>", "<MainResults>" + SplitReport("<Matrix1D>" + Cell(1) +
                                                                            "</Matrix1D><Matrix1D>" + Cell(2) +
                                                                            "</Matrix1D><Matrix1D>" + kDecimal +
                                                                            Cell(3) + "</Matrix1D>") +
                                                  kInfinite);
         },
         "<Matrix1D>" + Filled(1) + "</Matrix1D><Matrix1D/><Matrix1D>" + kDecimal + Filled(3) + "</Matrix1D>"},
        {"the Reports and the Lists in two: the report in the second Reports, the scenarios in the second Lists",
         [](e2e::ExampleDeal& example, const std::string& list, const std::string&) {
             example.Replace(list, "");
             example.Replace("</Model>", "<Reports><MainResults>" +
                                             SplitReport("<Matrix1D>" + kDecimal + Cell(2) + "</Matrix1D><Matrix1D>" +
                                                         Cell(1) + Cell(3) + "</Matrix1D>") +
                                             kInfinite + "</MainResults></Reports></Model><Lists>" + list +
                                             "</Lists>");
         },
         "<Matrix1D>" + kDecimal + "</Matrix1D><Matrix1D>" + Filled(1) + Filled(3) + "</Matrix1D>"},
        {"the scenarios from the list's file",
         [](e2e::ExampleDeal& example, const std::string&, const std::string& items) {
             example.Replace("<FilesPath>.</FilesPath>",
                             "<FilesPath>.</FilesPath><LargeAssumptionFilesPath>.</LargeAssumptionFilesPath>");
             example.Replace("<Code>lstStressScenarios</Code>" + items,
                             "<Code>lstStressScenarios</Code><Items><ExternalSource><File>scenarios.csv</File>"
                             "</ExternalSource></Items>");
             e2e::WriteFile(example.Folder() / "lstStressScenarios.csv",
                            "AAA,1\nAA,2\nA,3\nBBB,4\nBB,5\nB,6\nEXP,7\n");
             example.Replace("<MainResults>", "<MainResults>" + SplitReport("<Matrix1D>" + kDecimal + Cell(1) +
                                                                            Cell(2) + Cell(3) + "</Matrix1D>") +
                                                  kInfinite);
         },
         "<Matrix1D>" + kDecimal + Filled(1) + Filled(3) + "</Matrix1D>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ExampleDeal example("uk", 20);
        c.edit(example, stressList, stressItems);
        const e2e::RunResult run = example.Run(true);
        EXPECT_EQ(run.exitCode, 0);
        const std::vector<std::string> log = example.LogLines();
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(std::regex_search(log.back(), std::regex(",OK$"))) << log.back();
        const std::string deal = ReadFile(example.Folder() / "Result_UKExample_Deal.xml");
        EXPECT_EQ(Compact(deal, "rSplit"),
                  "<Result><Code>rSplit</Code><Run>TRUE</Run><Datatype>MATRIX1D</Datatype>" + c.split + "</Result>");
        EXPECT_EQ(Compact(deal, "rInfinite"),
                  "<Result><Code>rInfinite</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype><Value>inf</Value>"
                  "</Result>");
        // The deal result XML carries the list as the configuration wrote it.
        EXPECT_NE(deal.find("<Code>lstStressScenarios</Code>"), std::string::npos);
        EXPECT_EQ(FigureWarnings(log), std::vector<std::string>{infinite});
    }
}

}  // namespace
