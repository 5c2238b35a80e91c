// The bundled Tapevet example (examples/tapevet) run as its README runs it:
// every finding, transformation and total the README describes, worked out
// by hand from the tape's deliberate faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;

class TapevetExample : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(EXAMPLES_DIR) + "/tapevet", dir_.path(), fs::copy_options::recursive);
        run_ = e2e::Run(TAPEVET_EXE, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir_.path());
        ASSERT_EQ(run_.exitCode, 0) << run_.out << run_.err;
        result_ = e2e::ReadFile(dir_ / "result.xml");
    }

    // The text of a field's element (from its opening tag to its closing
    // tag) inside the field whose Code is `field`.
    std::string FieldElement(const std::string& field, const std::string& element) const {
        const auto start = result_.find("<Code>" + field + "</Code>");
        if (start == std::string::npos) return {};
        const auto end = result_.find("</Field>", start);
        const auto open = result_.find("<" + element + ">", start);
        if (open == std::string::npos || open > end) return {};
        const auto close = result_.find("</" + element + ">", open);
        return result_.substr(open, close - open);
    }

    e2e::ScratchDir dir_;
    e2e::RunResult run_;
    std::string result_;
};

std::vector<std::string> All(const std::string& text, const std::string& element) {
    std::vector<std::string> values;
    const std::regex pattern("<" + element + ">([^<]*)</" + element + ">");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

TEST_F(TapevetExample, ReportsEachDeliberateFaultOnItsRow) {
    EXPECT_TRUE(std::regex_search(e2e::ReadFile(dir_ / "log.csv"), std::regex(",OK\\s*$")));
    struct Finding {
        std::string field, element, row;
    };
    // One finding per faulty row (the README's table): format errors sit in
    // the field's Datatype element, rule findings in the rule's element.
    const std::vector<Finding> findings = {
        {"loanID", "IsMandatory", "8"},                     // no loan ID
        {"loanID", "IsUnique", "7"},                        // L0003 again
        {"loanDateOrig", "IsMandatory", "17"},              // "not known", emptied by the date rule
        {"loanDateOrig", "IsGreaterEqualThan", "16"},       // originated on its maturity date
        {"loanTermOrig", "MaxInclusive", "9"},              // 600 months
        {"loanBalCurr", "Datatype", "10"},                  // abc
        {"loanBalCurr", "MinExclusive", "6"},               // -120.50, which the removal rule does not match
        {"loanBalCurr", "IsGreaterThan", "11"},             // 152,500 against 150,000 at origination
        {"loanMortgageType", "Datatype", "12"},             // Repayment: not a name or alias of the list
        {"loanFlagFTB", "Datatype", "13"},                  // Yes
        {"loanIRMargin", "MaxInclusive", "14"},             // 0.125
        {"loanArrsMonths", "MinInclusive", "21"},           // -1
        {"propPostCode", "IfEmptyOneFieldIsSet", "15"},     // neither postcode nor region
        {"propValuationTypeLatest", "IsIn", "3"},           // AVM
        {"propPropertyType", "MaxInclusive", "18"},         // 9
    };
    for (const Finding& f : findings) {
        SCOPED_TRACE(f.field + " " + f.element);
        const std::string element = FieldElement(f.field, f.element);
        EXPECT_EQ(All(element, "Count"), std::vector<std::string>{"1"});
        EXPECT_EQ(All(element, "RowNumber"), std::vector<std::string>{f.row});
    }
    EXPECT_EQ(All(FieldElement("loanMortgageType", "Datatype"), "InvalidItem"), std::vector<std::string>{"Repayment"});
    // The business rule fires on row 19 alone: income and employment type
    // empty, two of its three fields, above MaxMissing 1.
    const std::string business = result_.substr(result_.find("<BusinessValidationErrors>"));
    EXPECT_EQ(All(business, "Count"), std::vector<std::string>{"1"});
    EXPECT_EQ(All(business, "RowNumber"), std::vector<std::string>{"19"});
    // Nothing else: 15 field findings, 1 business rule, 5 changing sub-rules.
    EXPECT_EQ(All(result_, "Count").size(), 21u);
}

TEST_F(TapevetExample, NormalisesDatesRemovesTwoLoansAndCountsTheRuleWork) {
    const std::string date = FieldElement("loanDateOrig", "Transformation");
    // RuleDateDefaultNull's chain: 2 day/month/year, 3 day count, 4 quarter
    // first, 7 anything else to empty.
    EXPECT_EQ(All(date, "SourceValueExample"),
              (std::vector<std::string>{"15/03/2012", "38000", "Q2-2015", "not known"}));
    EXPECT_EQ(All(date, "TargetValueExample"),
              (std::vector<std::string>{"2012-03-15", "2004-01-14", "2015-06-30", ""}));
    EXPECT_EQ(All(date, "RowNumber"), (std::vector<std::string>{"2", "4", "3", "17"}));
    EXPECT_NE(date.find("<SubRule7>"), std::string::npos);
    EXPECT_EQ(All(FieldElement("loanBalCurr", "Transformation"), "RowNumber"), (std::vector<std::string>{"5", "20"}));

    // 21 lines read; the 19 kept rows hold 109 bytes of typed values each
    // (2 dates of 16, 6 decimals of 8, 2 integers of 4, 5 lists of 4, a
    // boolean of 1) plus their texts: loan IDs 18 x 5, borrower IDs 19 x 5,
    // postcodes 130, originators 18 x 6: 2071 + 90 + 95 + 130 + 108 = 2494.
    EXPECT_EQ(All(result_, "CountLoans"), std::vector<std::string>{"21"});
    EXPECT_EQ(All(result_, "PoolTotalSizeBytes"), std::vector<std::string>{"2494"});
    const std::string autoLists = result_.substr(result_.find("<AutoLists>"));
    auto items = All(autoLists.substr(0, autoLists.find("</AutoLists>")), "Item");
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"BANK A", "BANK B", "BANK C"}));

    const auto lines = e2e::SplitLines(e2e::ReadFile(dir_ / "tapeNorm.csv"));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[1].substr(0, 23), "L0002,B0002,2012-03-15,");
    EXPECT_EQ(lines[2].substr(0, 23), "L0003,B0003,2015-06-30,");
    EXPECT_EQ(lines[3].substr(0, 23), "L0004,B0004,2004-01-14,");
    EXPECT_EQ(lines[4].substr(0, 12), "L0006,B0006,");  // rows 5 and 20 are gone
    EXPECT_EQ(lines[15].substr(0, 13), "L0017,B0017,,");
    EXPECT_EQ(lines[18].substr(lines[18].size() - 9), "VERIFIED,");  // -9999 ended the line

    // m: search tests. Dates: 17 already year-month-day stop at the first
    // test, 15/03/2012 at the second, 38000 at the third, Q2-2015 at the
    // fourth, "not known" after all seven: 17 + 2 + 3 + 4 + 7 = 33; balances:
    // one test each, 21. s: match searches, 15/03/2012 and Q2-2015. t: bodies,
    // the four changed dates and the balances 0 and ND.
    EXPECT_NE(run_.out.find("m,s,t: 54, 2, 6\n"), std::string::npos) << run_.out;
    EXPECT_TRUE(std::regex_search(run_.out, std::regex("^Validation: [0-9.e-]+\\n")));
}

}  // namespace
