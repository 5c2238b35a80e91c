// The tape columns a model reads that the field definitions leave out are
// named at once, before any loan is read: one Warning record of the debug
// log lists them all with what the run does without each, and standard
// error counts them. On the Spanish, UK and US examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;

const std::string kEnds = "the run ends at the first loan a step reads it for";

// The texts of the Warning records that name the columns left out.
std::vector<std::string> ColumnWarnings(const std::vector<std::string>& log) {
    std::vector<std::string> texts;
    const std::regex record(R"(^[^,]*,Warning,CheckRunDefinition,\d+,(.*)$)");
    for (const std::string& line : log) {
        std::smatch match;
        if (std::regex_match(line, match, record)) texts.push_back(match[1]);
    }
    return texts;
}

// The position of the first record that shows the pool run under way.
std::size_t FirstRunRecord(const std::vector<std::string>& log) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].find(",Model::RunModel,") != std::string::npos) return i;
    return log.size();
}

TEST(LumorunTapeColumns, FiveSpanishColumnsLeftOutAreNamedInOneRecordBeforeAnyLoan) {
    e2e::ExampleDeal deal("esp", 20);
    const std::vector<std::string> left = {"loanFlagRestructured", "lastDateArrearsAfterRestructuring",
                                           "updatedPropValRestruct", "annualIncomeRestruct", "loanBalRestruct"};
    // The tape's last five columns: their cells are not read without them.
    for (const std::string& code : left) deal.LeaveOutDefinition(code);

    const e2e::RunResult plain = deal.Run(false);
    EXPECT_EQ(plain.exitCode, 0);
    // The tape's lines keep their five cells, which no definition reads now.
    EXPECT_EQ(plain.err,
              "config.xml leaves out 5 tape columns the model reads: run with -dlog true to list them\n"
              "./Pool_SpanishExample.csv: 20 lines have more fields than the 70 field definitions: run with -dlog "
              "true to list them\n");
    const std::vector<std::string> log = deal.LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(std::regex_search(log.back(), std::regex(",Error,TAPE COLUMN,(" + left[0] + "|" + left[1] + "|" +
                                                         left[2] + "|" + left[3] + "|" + left[4] +
                                                         "),Loan: \\d+,tape row \\d+")))
        << log.back();

    const e2e::RunResult debug = deal.Run(true);
    EXPECT_EQ(debug.err, "");
    const std::vector<std::string> debugLog = deal.LogLines();
    std::string listed;
    for (const std::string& code : left) listed += (listed.empty() ? "" : ", ") + code + " (" + kEnds + ")";
    EXPECT_EQ(ColumnWarnings(debugLog),
              std::vector<std::string>{"Country ESP, RezaDedi: the field definitions leave out 5 tape columns the "
                                       "model reads: " + listed});
    // Before the pool run reads its first loan.
    std::size_t warning = 0;
    while (warning < debugLog.size() && debugLog[warning].find(",CheckRunDefinition,") == std::string::npos)
        ++warning;
    EXPECT_LT(warning, FirstRunRecord(debugLog));
}

TEST(LumorunTapeColumns, ColumnsTheUkModelReadsAsOptionalAreNamedWithWhatTheRunTakesInstead) {
    e2e::ExampleDeal deal("uk", 20);
    deal.LeaveOut("propPostCode", "Pool_UKExample.csv");
    // Read as optional by the first tape template, needed by the second.
    deal.LeaveOut("propAVMValue", "Pool_UKExample.csv");
    const e2e::RunResult plain = deal.Run(false);
    EXPECT_EQ(plain.exitCode, 0);
    ASSERT_FALSE(deal.LogLines().empty());
    EXPECT_TRUE(std::regex_search(deal.LogLines().back(), std::regex(",OK$"))) << deal.LogLines().back();
    EXPECT_EQ(plain.err, "config.xml leaves out 2 tape columns the model reads: run with -dlog true to list them\n");
    deal.Run(true);
    EXPECT_EQ(ColumnWarnings(deal.LogLines()),
              std::vector<std::string>{"Country UK, RezaDedi: the field definitions leave out 2 tape columns the "
                                       "model reads: propPostCode (every loan takes its region from geoRegion), "
                                       "propAVMValue (no loan counts as having an automated valuation of its own)"});
}

TEST(LumorunTapeColumns, TheUkBankOfEnglandTemplateAsksForItsOwnColumns) {
    // The example's tape is of the first template: switched to the second,
    // its columns are missing, and those of the first are not asked for.
    e2e::ExampleDeal deal("uk", 20);
    deal.Replace("<Code>aBOEFlag</Code><Datatype>BOOLEAN</Datatype><Value>FALSE</Value>",
                 "<Code>aBOEFlag</Code><Datatype>BOOLEAN</Datatype><Value>TRUE</Value>");
    deal.Run(true);
    std::string listed;
    for (const char* code : {"occupancyType", "loanFlagFTBList", "interestRevisionDate", "interestIndexRevised",
                             "borrFlagStaticBOIVAList", "borr2FlagStaticBOIVAList", "borr2CCJNo_unsatisfied",
                             "borr2CCJNo_satisfied", "loanPayHolidayMths", "currentValuation"})
        listed += (listed.empty() ? "" : ", ") + std::string(code) + " (" + kEnds + ")";
    listed += ", secBorrPriorMortArr_upto6MUK (the second borrower's prior arrears count as none)"
              ", secBorrPriorMortArr_above6MUK (the second borrower's prior arrears count as none)";
    EXPECT_EQ(ColumnWarnings(deal.LogLines()),
              std::vector<std::string>{"Country UK, RezaDedi: the field definitions leave out 12 tape columns the "
                                       "model reads: " + listed});
}

TEST(LumorunTapeColumns, TheUsModelRefusesATapeWithoutItsColumnsNamingThemAll) {
    e2e::ExampleDeal deal("us", 20);
    for (const char* code : {"applicationDate", "loanMIPerc", "fofCreditOverride"}) deal.LeaveOutDefinition(code);
    const e2e::RunResult plain = deal.Run(false);
    EXPECT_EQ(plain.exitCode, 0);
    const std::vector<std::string> log = deal.LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(std::regex_search(log.back(),
                                  std::regex(",Error,The US loan tape has no columns fofCreditOverride, loanMIPerc and "
                                             "applicationDate, which the US model reads: the field definitions "
                                             "leave them out \\(the tape's cells are read by the Fields of "
                                             "RezaDedi/FieldsAndBaseValidation in order\\): add their Fields at "
                                             "the places of their cells$")))
        << log.back();
    EXPECT_EQ(plain.err, "config.xml leaves out 3 tape columns the model reads: run with -dlog true to list them\n");
}

}  // namespace
