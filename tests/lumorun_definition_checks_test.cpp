// What a report, the field list or a model step needs is checked when the
// configuration is read, on the bundled examples where the slips were found
// and one more model each: an operator given fewer (or more) arguments than
// it takes, a field defined twice (named; refused when the tape has no
// cell for the definition that binds it), a list, spectrum or scenario cell
// of a table that a running scenario reads and the configuration lacks, a
// getter of text read as a number. A refusal comes before the first loan:
// the log holds its one record and no result file is begun.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace lumorun_definition_checks {
namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kLumorun = e2e::TestedLumorun();
constexpr int kLoans = 20;

std::string ExampleConfig(const std::string& example) {
    return ReadFile(std::string(EXAMPLES_DIR) + "/" + example + "/config.xml");
}

// The element of the example's configuration that starts with `start` and
// ends at the first `end` after it.
std::string ElementOf(const std::string& example, const std::string& start, const std::string& end) {
    const std::string config = ExampleConfig(example);
    const std::size_t from = config.find(start);
    EXPECT_NE(from, std::string::npos) << start;
    if (from == std::string::npos) return start;
    return config.substr(from, config.find(end, from) + end.size() - from);
}

// An edit of the configuration: `from` replaced by `to`.
using Edit = std::pair<std::string, std::string>;

// The element as `ElementOf` finds it, with every match of `pattern` in it
// replaced by `by`.
Edit EditedElement(const std::string& example, const std::string& start, const std::string& end,
                   const std::string& pattern, const std::string& by = "") {
    const std::string element = ElementOf(example, start, end);
    const std::string edited = std::regex_replace(element, std::regex(pattern), by);
    EXPECT_NE(edited, element) << pattern;
    return {element, edited};
}

Edit Removed(const std::string& example, const std::string& start, const std::string& end) {
    return {ElementOf(example, start, end), ""};
}

// A report inserted first into MainResults.
Edit Report(const std::string& result) { return {"<MainResults>", "<MainResults>" + result}; }

struct Refusal {
    std::string example;
    std::vector<Edit> edits;
    std::string error;
};

// Runs each case on its example and expects the refusal before the first
// loan: the run ends normally with the one error record and begins no
// result file.
void ExpectRefusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.example + ": " + c.error);
        e2e::ExampleDeal deal(c.example, kLoans);
        for (const auto& [from, to] : c.edits) deal.Replace(from, to);
        const e2e::RunResult r = deal.Run(false, kLumorun);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(deal.Outcome(), "Error," + c.error);
        EXPECT_EQ(deal.LogLines().size(), 1u);
        EXPECT_EQ(deal.ResultFiles(), std::vector<std::string>{});
    }
}

// A one-calculation report of a Matrix1D cell, its calculation's operator
// and its Args.
std::string ShortReport(const std::string& op, const std::string& args) {
    return "<Result><Code>rShort</Code><Run>TRUE</Run><Datatype>MATRIX1D</Datatype><Calculations><ExecuteFor>"
           "FirstScenario</ExecuteFor><Calculation><Code>value</Code><Operator>" +
           op + "</Operator><Args>" + args +
           "</Args></Calculation></Calculations><Matrix1D><CellDatatype>DECIMAL</CellDatatype><Cell><IDX1>1</IDX1>"
           "<Value/></Cell></Matrix1D></Result>";
}

std::string Vals(std::initializer_list<const char*> values) {
    std::string args;
    for (const char* value : values) args += std::string("<Arg><Val>") + value + "</Val></Arg>";
    return args;
}

std::string Counts(const std::string& op, int takes, int given) {
    return "REPORTCALCDEF,rShort,Calculation value: the operator " + op + " takes " + std::to_string(takes) +
           " arguments, and its Args give " + std::to_string(given);
}

// An operator short of its arguments was evaluated without its operands
// (the run ended on a segmentation fault, its files half written); one
// given more ignored the rest.
TEST(LumorunDefinitionChecks, AnOperatorGivenOtherThanItsArgumentCountIsRefusedNamingTheCounts) {
    ExpectRefusals({
        {"uk", {Report(ShortReport("/", Vals({"1"})))}, Counts("/", 2, 1)},
        {"edw", {Report(ShortReport("ROUND", Vals({"1.5"})))}, Counts("ROUND", 2, 1)},
        {"ukp", {Report(ShortReport("IIF", Vals({"1", "2"})))}, Counts("IIF", 3, 2)},
        {"fra", {Report(ShortReport("IIFEQUAL", Vals({"1", "1", "2"})))}, Counts("IIFEQUAL", 4, 3)},
        {"zaf", {Report(ShortReport("GETDATE", Vals({"45000"})))}, Counts("GETDATE", 2, 1)},
        // Nested: the operator named is the nested one, under its calculation.
        {"uk",
         {Report(ShortReport("+", Vals({"1"}) + "<Arg><Operator>MAXIMUM</Operator><Args>" + Vals({"2"}) +
                                      "</Args></Arg>"))},
         Counts("MAXIMUM", 2, 1)},
        {"edw", {Report(ShortReport("CONVERTIF", Vals({"0", "0"})))}, Counts("CONVERTIF", 3, 2)},
        {"ukp", {Report(ShortReport("CONVERTIF", Vals({"0"})))}, Counts("CONVERTIF", 3, 1)},
        {"fra", {Report(ShortReport("-", Vals({"3", "2", "1"})))}, Counts("-", 2, 3)},
    });
}

// The number of field definitions of an example.
std::size_t FieldCount(const std::string& example) {
    const std::string list = ElementOf(example, "<FieldsAndBaseValidation>", "</FieldsAndBaseValidation>");
    std::size_t fields = 0;
    for (std::size_t at = list.find("<Field>"); at != std::string::npos; at = list.find("<Field>", at + 1)) ++fields;
    return fields;
}

// The field definitions of a configuration, written twice.
Edit FieldListWrittenTwice(const std::string& example) {
    const std::string start = "<FieldsAndBaseValidation>";
    const std::string list = ElementOf(example, start, "</FieldsAndBaseValidation>");
    const std::string fields = list.substr(start.size(), list.size() - start.size() * 2 - 1);
    return {list, start + fields + fields + "</FieldsAndBaseValidation>"};
}

// A field defined twice binds the later definition, as before; the run
// names it, on standard error without -dlog, with the tape cells of both.
// A field list written twice leaves every later definition past the
// tape's cells: every column would read empty cells.
TEST(LumorunDefinitionChecks, AFieldDefinedTwiceIsNamedAndRefusedWhereTheTapeHasNoCellForIt) {
    const struct {
        std::string example, country, code, datatype, tape;
    } named[] = {
        {"uk", "UK", "loanBalCurr", "DECIMAL", "Pool_UKExample.csv"},
        {"ukp", "UKP", "iCurr_bal", "DECIMAL", "Pool_UKPExample.csv"},
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.example);
        e2e::ExampleDeal deal(c.example, kLoans);
        const std::size_t first = deal.Column(c.code) + 1;
        deal.Replace("</FieldsAndBaseValidation>", "<Field><Code>" + c.code + "</Code><Datatype>" + c.datatype +
                                                         "</Datatype></Field></FieldsAndBaseValidation>");
        // Every line gets a cell of 1000 for the later definition.
        std::string tape;
        for (const std::string& line : SplitLines(ReadFile(deal.Folder() / c.tape))) tape += line + ",1000\n";
        WriteFile(deal.Folder() / c.tape, tape);
        const e2e::RunResult r = deal.Run(false, kLumorun);
        EXPECT_EQ(deal.Outcome(), "OK");
        const std::regex line("Country " + c.country + ", RezaDedi: 1 field is defined more than once, the last "
                              "definition binding it: " + c.code + " \\(tape cells " + std::to_string(first) +
                              " and " + std::to_string(FieldCount(c.example) + 1) + "\\): run with -dlog true to list it");
        EXPECT_TRUE(std::regex_search(r.err, line)) << r.err;
        // The later definition binds: every loan's balance is 1000.
        const std::map<std::string, std::vector<std::string>> values =
            e2e::ResultValues(ReadFile(deal.Folder() / ("Result_" + c.country + "Example_Deal.xml")));
        ASSERT_EQ(values.count("rLoanCount"), 1u);
        ASSERT_EQ(values.at("rLoanCount").size(), 1u);
        ASSERT_EQ(values.at("rPoolBalance").size(), 1u);
        // An INTEGER figure is written with a line end after it.
        e2e::ExpectCell(1000.0 * std::stod(values.at("rLoanCount")[0]), values.at("rPoolBalance")[0], "rPoolBalance");
    }

    std::vector<Refusal> refused;
    for (const auto& [example, code, tape] : {std::tuple<std::string, std::string, std::string>{
                                                  "ukp", "UKP", "./Pool_UKPExample.csv"},
                                              {"uk", "UK", "./Pool_UKExample.csv"}}) {
        const std::size_t fields = FieldCount(example);
        refused.push_back(
            {example,
             {FieldListWrittenTwice(example)},
             "CONFIG,Country " + code + ", RezaDedi: the field rowNumber is defined twice, as tape cells 1 and " +
                 std::to_string(fields + 1) +
                 " (counted from 1), and the last definition, which binds it, reads tape cell " +
                 std::to_string(fields + 1) + ", which no line of " + tape + " has (" + std::to_string(fields) +
                 " cells at most): every loan would read rowNumber empty, and its cells under tape cell 1 would go "
                 "unread (so would " + std::to_string(fields - 1) + " more fields defined twice: "});
    }
    for (const Refusal& c : refused) {
        SCOPED_TRACE(c.example);
        e2e::ExampleDeal deal(c.example, kLoans);
        deal.Replace(c.edits.front().first, c.edits.front().second);
        const e2e::RunResult r = deal.Run(false, kLumorun);
        EXPECT_EQ(r.exitCode, 0);
        const std::string outcome = deal.Outcome();
        EXPECT_EQ(outcome.substr(0, c.error.size() + 6), "Error," + c.error);
        EXPECT_NE(outcome.find("); define each field once"), std::string::npos) << outcome;
        EXPECT_EQ(deal.ResultFiles(), std::vector<std::string>{});
    }
}

// A list, spectrum or scenario cell a running scenario's steps read: the
// run computed every scenario before the one that first read it, or ended
// on the map's own text naming nothing.
TEST(LumorunDefinitionChecks, WhatARunningScenarioReadsIsThereBeforeTheFirstLoan) {
    const std::string scale = "<List><Code>lstStressScenariosComplete</Code>";
    const std::string scaleText =
        ", which the model reads in the run of every scenario (the complete rating scale, on which each scenario "
        "run takes its place)";
    const std::string give = ": the run stops before its first loan; give the List in Lists";
    const std::string cellOf7 =
        "it has no cell of scenario EXP (Value 7), a scenario the run runs and whose steps read it: the run stops "
        "before its first loan; give ";
    const std::string orSwitch = ", or set that StressScenario's Run to FALSE";
    ExpectRefusals({
        {"edw",
         {Removed("edw", scale, "</List>")},
         "CONFIG,Country FRE, Lists: no List has the Code lstStressScenariosComplete" + scaleText + give},
        {"edw",
         {{scale, "<List><Code>lstStressScenarioscomplete</Code>"}},
         "CONFIG,Country FRE, Lists: no List has the Code lstStressScenariosComplete" + scaleText +
             " (lstStressScenarioscomplete differs only in letter case)" + give},
        {"ltm",
         {Removed("ltm", scale, "</List>")},
         "CONFIG,Country MXI, Lists: no List has the Code lstStressScenariosComplete" + scaleText + give},
        {"ukp",
         {Removed("ukp", "<Spectrum><Code>lstPAFYears</Code>", "</Spectrum>")},
         "CONFIG,Country UKP, Lists: no Spectrum has the Code lstPAFYears, which the model reads in the run of "
         "scenario EXP (Value 7), a scenario the run runs (the band of the years since closing, which sets the caps "
         "of the portfolio adjustment factor): the run stops before its first loan; give the Spectrum in Lists" +
             orSwitch},
        {"edw",
         {EditedElement("edw", "<Code>aRRCap</Code>", "</Assumption>", "<Cell><IDX1>7</IDX1>.*?</Cell>")},
         "ASSUMPTION,aRRCap: " + cellOf7 + "<Cell><IDX1>7</IDX1><Value>...</Value></Cell> in aRRCap" + orSwitch},
        {"ukp",
         {EditedElement("ukp", "<Code>aRRCap</Code>", "</Assumption>", "<Cell><IDX1>7</IDX1>.*?</Cell>")},
         "ASSUMPTION,aRRCap: " + cellOf7 + "<Cell><IDX1>7</IDX1><Value>...</Value></Cell> in aRRCap" + orSwitch},
        {"uk",
         {EditedElement("uk", "<Code>aForeclosureCostFixed</Code>", "</Assumption>",
                        "<Cell><IDX1>7</IDX1>.*?</Cell>")},
         "ASSUMPTION,aForeclosureCostFixed: " + cellOf7 +
             "<Cell><IDX1>7</IDX1><Value>...</Value></Cell> in aForeclosureCostFixed" + orSwitch},
        // The scenario in IDX2: a Cell for each IDX1.
        {"edw",
         {EditedElement("edw", "<Code>aHPDTable</Code>", "</Assumption>",
                        "<Cell><IDX1>\\d+</IDX1><IDX2>7</IDX2>.*?</Cell>")},
         "ASSUMPTION,aHPDTable: it has no cell of scenario EXP (Value 7), a scenario the run runs and whose steps "
         "read it (read for a property that is not commercial): the run stops before its first loan; give "
         "<Cell><IDX1>...</IDX1><IDX2>7</IDX2><Value>...</Value></Cell> for each IDX1 in aHPDTable" +
             orSwitch},
        // A table every loan reads, left out.
        {"zaf",
         {Removed("zaf", "<Assumption><Code>aPropertySaleTiming</Code>", "</Assumption>")},
         "ASSUMPTION,aPropertySaleTiming: it has no cell of scenario AAA (Value 1), a scenario the run runs and "
         "whose recovery every loan reads from it: the run stops before its first loan; give <Cell><IDX1>1</IDX1>"
         "<Value>...</Value></Cell> in aPropertySaleTiming" +
             orSwitch},
    });

    // A scenario that does not run needs nothing: no false alarm.
    e2e::ExampleDeal deal("ukp", kLoans);
    deal.Replace("<Code>EXP</Code><Value>7</Value><Run>TRUE</Run>", "<Code>EXP</Code><Value>7</Value><Run>FALSE</Run>");
    const Edit cap = EditedElement("ukp", "<Code>aRRCap</Code>", "</Assumption>", "<Cell><IDX1>7</IDX1>.*?</Cell>");
    deal.Replace(cap.first, cap.second);
    const Edit years = Removed("ukp", "<Spectrum><Code>lstPAFYears</Code>", "</Spectrum>");
    deal.Replace(years.first, years.second);
    deal.Run(false, kLumorun);
    EXPECT_EQ(deal.Outcome(), "OK");
}

// A text report of one calculation: its Datatype, its operator and Args,
// and its target.
std::string TextReport(const std::string& datatype, const std::string& op, const std::string& args,
                       const std::string& target = "<Value/>") {
    return "<Result><Code>rText</Code><Run>TRUE</Run><Datatype>" + datatype +
           "</Datatype><Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>value</Code>"
           "<Operator>" +
           op + "</Operator><Args>" + args + "</Args></Calculation></Calculations>" + target + "</Result>";
}

std::string Getter(const std::string& name) { return "<Arg><AlgoMethod>" + name + "</AlgoMethod></Arg>"; }

std::string Cells(const std::string& cellDatatype, int count) {
    std::string cells = "<Matrix1D><CellDatatype>" + cellDatatype + "</CellDatatype>";
    for (int i = 1; i <= count; ++i) cells += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value/></Cell>";
    return cells + "</Matrix1D>";
}

// A getter of text read as a number gave 0 (or the empty text) unsaid; the
// forms the configuration page shows write its text.
TEST(LumorunDefinitionChecks, AGetterOfTextReadAsANumberIsRefusedAndThePagesFormsWriteIt) {
    const std::string forms =
        ": a text getter is written through GETASSUMPTION, in a Result of Datatype TEXT (the text whole) or of a "
        "Matrix1D of CellDatatype TEXT (the text of each cell's IDX1), or through SCALARTOMATRIX1D in a Matrix1D "
        "of CellDatatype TEXT (each argument whole, a cell)";
    const std::string zero = Getter("getUKP_TestMaturityConcentration") + Vals({"0"});
    ExpectRefusals({
        {"ukp",
         {Report(TextReport("DECIMAL", "+", zero))},
         "REPORTCALCDEF,rText,Calculation value: AlgoMethod getUKP_TestMaturityConcentration gives a text, and the "
         "operator + reads it as a number: it would read 0" +
             forms},
        {"edw",
         {Report(TextReport("TEXT", "+", Getter("getEDW_TestMaturityConcentration") + Vals({"0"})))},
         "REPORTCALCDEF,rText,Calculation value: AlgoMethod getEDW_TestMaturityConcentration gives a text, and the "
         "operator + reads it as a number: it would read 0" +
             forms},
        {"uk",
         {Report(TextReport("MATRIX1D", "+", Getter("getUKIoTopConcentrationFirstText") + Vals({"0"}),
                            Cells("TEXT", 1)))},
         "REPORTCALCDEF,rText,Calculation value: AlgoMethod getUKIoTopConcentrationFirstText gives a text (whole "
         "and by index), and the operator + reads it as a number: it would read 0" +
             forms},
        {"ukp",
         {Report(TextReport("MATRIX1D", "GETASSUMPTION", Getter("getUKP_MaxIOMaturityExposureYear"),
                            Cells("DECIMAL", 2)))},
         "REPORTCALCDEF,rText,Calculation value: AlgoMethod getUKP_MaxIOMaturityExposureYear gives a text by index "
         "(one for each IDX1) through GETASSUMPTION, and the Result writes a number of it: it would write 0" +
             forms},
        {"edw",
         {Report(TextReport("MATRIX1D", "SCALARTOMATRIX1D", Getter("getEDW_MaxIOMaturityExposureYearPerc"),
                            Cells("TEXT", 1)))},
         "REPORTCALCDEF,rText,Calculation value: AlgoMethod getEDW_MaxIOMaturityExposureYearPerc gives a text by "
         "index (one for each IDX1), and SCALARTOMATRIX1D reads each argument whole: its cell would be empty" +
             forms},
    });

    // The page's forms: the test whole in a TEXT Result, the windows' years
    // and shares cell by cell.
    e2e::ExampleDeal deal("ukp", kLoans);
    deal.Replace("<MainResults>",
                 "<MainResults>" +
                     TextReport("TEXT", "GETASSUMPTION", Getter("getUKP_TestMaturityConcentration")) +
                     "<Result><Code>rWindows</Code>" +
                     TextReport("MATRIX1D", "GETASSUMPTION", Getter("getUKP_MaxIOMaturityExposureYear"),
                                Cells("TEXT", 2))
                         .substr(std::string("<Result><Code>rText</Code>").size()) +
                     "<Result><Code>rShares</Code>" +
                     TextReport("MATRIX1D", "GETASSUMPTION", Getter("getUKP_MaxIOMaturityExposureYearPerc"),
                                Cells("TEXT", 2))
                         .substr(std::string("<Result><Code>rText</Code>").size()));
    deal.Run(false, kLumorun);
    ASSERT_EQ(deal.Outcome(), "OK");
    const auto values = e2e::ResultValues(ReadFile(deal.Folder() / "Result_UKPExample_Deal.xml"));
    // The example's own report writes the test through SCALARTOMATRIX1D.
    ASSERT_EQ(values.at("rUKP_IOMaturity").size(), 2u);
    EXPECT_EQ(values.at("rText"), std::vector<std::string>{values.at("rUKP_IOMaturity")[1]});
    EXPECT_TRUE(values.at("rText")[0] == "Yes" || values.at("rText")[0] == "No") << values.at("rText")[0];
    ASSERT_EQ(values.at("rWindows").size(), 2u);
    ASSERT_EQ(values.at("rShares").size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(values.at("rWindows")[i].empty());
        EXPECT_TRUE(std::regex_match(values.at("rShares")[i], std::regex(R"(0\.\d{6}| )")))
            << values.at("rShares")[i];
    }
}

}  // namespace
}  // namespace lumorun_definition_checks
