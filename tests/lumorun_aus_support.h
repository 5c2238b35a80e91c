#pragma once
// Runs the built lumorun on the small Australian fixtures (tests/fixtures/aus):
// the configuration template with its placeholders filled, the one-loan tape
// and the pool tape, and readers for the result rows, the deal result XML and
// the run log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace ause2e {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/aus/";

// The columns of a result row after the row number, in the order of the
// fixture's "CalculatedFields".
inline const std::vector<std::string> kColumns = {
    "cFoFAdjperLoan", "cMVDAdj", "cLoanRR", "cLoanLS", "cLoanGrossLoss", "cStateClass", "cRegionClass",
    "cCapitalCityClass", "cHighRiskZoneClass", "cMVDAreaClass", "cIlliqAreaClass", "cCriteriaRegionIndex",
    "cPropValueLatestAdj", "cLoanIREffective", "cQuarnRepayment", "cLoanTextOther2", "cRptSeasoning",
    "cRptSeasoningYear", "cRptRemainingLife", "cTotalBalCurrLoan", "cValidationMessage", "cValidationCount",
    "cTotalBalCurrBorr", "cTotalBalOrigBorr", "cTotalMaxBal", "cLoanDateOrigBorr", "cBorrSalary_B",
    "cQuarnRepayment_B", "cTotalBalCurrLoan_B", "cTotalBalOrigLoan_B", "cGeographicConcentrationHit",
    "cRegionConcentrationHit", "cPostcodeConcentrationHit", "cIndexOrig", "cIndexClose", "cPropIndexCredit",
    "cIndexation", "cIndexedPropValue", "cCLTV", "cIssuerLmiQa", "cCLTVBand", "cCLTVIndexed", "cOLTV",
    "cOLTVIndexed", "cDTIBorr", "cDTIClass", "cBaseFoF", "cFofDtiHit", "cFTBHit", "cSeasoningHit", "cOther1Hit",
    "cUnderwriterHit", "cTotalDefaultGlobalMultiplier", "cFoFHitTotal", "cMthsAhead", "cStaffLoanHit",
    "cOther1HitOperator", "cOther2HitOperator", "cBaseMVD", "cBaseMVDAdj", "cMaxBaseMVD", "cMVDPropTypeHit",
    "cMVDHighRiskPostcodeHit", "cMVDHitTotal", "cPropRatio", "cJumboAdjClass", "cWAJumboAdj",
    "cPropValueLatestPostMVDAdj", "cBScenarioBaseMVD", "cBScenarioMaxBaseMVD", "cBScenPropValLatPostMVDAdj",
    "cForeclosureCost", "cCarryTimeHorizon", "cLoanCarryCost", "cCarryTimeHorizonRR", "cLoanCarryCostRR",
    "cLoanRRWithoutCC", "cLoanLSWithoutCC", "cTotalLoanLossBorr", "cTotalLoanLossBorr_ECC",
    "cLoanGrossLossPercent", "cLoanLSNum", "cLoanGrossLossWithoutCC", "cMortgageInsurerRating", "cLoanLmiRecovery",
    "cLoanLSExclCarryCost", "cLoanRRPostLMI", "cRemainingTermAfterIOExpired", "cLoanLmiRecoveryNotch1"};

inline std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

inline double Number(const std::string& cell) {
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    EXPECT_TRUE(!cell.empty() && *end == '\0') << "not a number: " << cell;
    return value;
}

class AusRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kFixtures + "tape.csv", dir / "tape.csv");
        fs::copy_file(kFixtures + "tape_pool.csv", dir / "tape_pool.csv");
    }

    e2e::RunResult Lumorun(int threads = 0) {
        return e2e::RunOnConfig(LUMORUN_EXE, e2e::ReadFile(kFixtures + "config.xml"), settings, dir.path(), threads);
    }
    void ExpectOk(const e2e::RunResult& r) { EXPECT_TRUE(e2e::EndedOk(r, dir.path())); }
    // The run ended with exit code 0 and the one error record `text`.
    void ExpectError(const e2e::RunResult& r, const std::string& text) {
        EXPECT_EQ(r.exitCode, 0);
        const std::string log = Read("log.csv");
        const std::string tail = ",Error," + text + "\n";
        EXPECT_TRUE(log.size() >= tail.size() && log.compare(log.size() - tail.size(), tail.size(), tail) == 0)
            << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    std::string Read(const std::string& name) { return e2e::ReadFile(dir / name); }
    std::vector<std::vector<std::string>> Rows(const std::string& name) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : e2e::SplitLines(Read(name))) rows.push_back(Cells(line));
        return rows;
    }
    // The cell of a named column in a result row.
    static const std::string& At(const std::vector<std::string>& row, const std::string& column) {
        const auto at = std::find(kColumns.begin(), kColumns.end(), column);
        EXPECT_NE(at, kColumns.end()) << column;
        return row.at(static_cast<std::size_t>(at - kColumns.begin()) + 1);
    }
    // The Value texts of a report in the deal result XML, in document order.
    std::vector<std::string> DealValues(const std::string& code) {
        const std::string deal = Read("deal.xml");
        const std::size_t start = deal.find("<Code>" + code + "</Code>");
        EXPECT_NE(start, std::string::npos) << code;
        if (start == std::string::npos) return {};
        const std::size_t end = deal.find("</Result>", start);
        std::vector<std::string> values;
        const std::regex value("<Value>([^<]*)</Value>|<Value/>");
        for (std::sregex_iterator it(deal.begin() + static_cast<long>(start), deal.begin() + static_cast<long>(end),
                                     value),
             last;
             it != last; ++it)
            values.push_back((*it)[1]);
        return values;
    }

    e2e::ScratchDir dir;
    std::map<std::string, std::string> settings = {
        {"@CHUNK@", "300000"},   {"@TAPE@", "tape.csv"},  {"@SECONDFILE@", ""},       {"@RUNMODE@", "StandardModel"},
        {"@OVERRIDDEN@", "TRUE"}, {"@MORE@", "FALSE"},    {"@FILTERRUN@", "TRUE"},    {"@SERIALIZE@", "FALSE"},
        {"@USEBIN@", "FALSE"}};
};

}  // namespace ause2e
