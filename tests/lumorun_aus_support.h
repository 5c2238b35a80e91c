#pragma once
// Runs the built lumorun on the small Australian fixtures (tests/fixtures/aus):
// the configuration template with its placeholders filled, the one-loan tape
// and the pool tape, and readers for the result rows, the deal result XML and
// the run log.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace ause2e {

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

class AusRun : public e2e::ModelFixture {
protected:
    AusRun()
        : ModelFixture("aus", {"tape.csv", "tape_pool.csv"},
                       {{"@SECONDFILE@", ""},
                        {"@RUNMODE@", "StandardModel"},
                        {"@OVERRIDDEN@", "TRUE"},
                        {"@MORE@", "FALSE"},
                        {"@FILTERRUN@", "TRUE"}}) {
        keepEmptyCells = true;
    }

    // The cell of a named column in a result row.
    static const std::string& At(const std::vector<std::string>& row, const std::string& column) {
        const auto at = std::find(kColumns.begin(), kColumns.end(), column);
        EXPECT_NE(at, kColumns.end()) << column;
        return row.at(static_cast<std::size_t>(at - kColumns.begin()) + 1);
    }
    // The Value texts of a report in the deal result XML, in document order;
    // an empty value, written "<Value/>", keeps its place.
    std::vector<std::string> DealValues(const std::string& code) {
        const std::string deal = std::regex_replace(Read("deal.xml"), std::regex("<Value/>"), "<Value></Value>");
        return e2e::ReportValues(deal, code);
    }
};

}  // namespace ause2e
