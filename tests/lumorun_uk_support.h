#pragma once
// Runs the built lumorun on the small UK fixtures (tests/fixtures/uk): the
// configuration template with its placeholders filled, the seven-loan tape,
// and readers for the result rows and the deal result XML.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace uke2e {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/uk/";
using e2e::kTimestamp;
using e2e::kSeconds;

// The columns of a result row after the row number, in the order of the
// fixture's "CalculatedFields".
inline const std::vector<std::string> kColumns = {
    "cRegionIndex", "cIndexedPropValue", "cSustainablePropertyValue", "cSLTV", "cSLTVBand", "cDTIClass",
    "cBaseFoF", "cBaseFoFWithArrears", "cSeasonedHitHaircut", "cUnderwriterHit", "cIOHitTotal",
    "cCertificationHit", "cCertificationHitWithNoHitHaircut", "cLegalCaseHit", "cLegalCaseHitWithNoHitHaircut",
    "cBankrupcyOrderHit", "cPriorMortgArrHit", "cRecentArrearsHit", "cAdverseCredit", "cBTLHit", "cFTBHit",
    "cDebtConsolidationHit", "cFoFHitTotal", "cFoFAdjperLoan", "cBaseMVD", "cQSAHit", "cIlliquidPropHit",
    "cMVDAdj", "cIndexedPropValuePostMVDAdj", "cLoanCarryCost", "cLoanForeclosureCost", "cLoanRRCap",
    "cLoanLossSeverity", "cLoanRR", "cLoanLoss", "cPropertyRRVectorSce4", "cLoanCurrBalRRVectorSce1",
    "cLoanCurrBalRRVectorSce20", "cLoanRRVectorSce1", "cLoanRRVectorSce20", "cPropValueLatestAdj",
    "cValuationTypeRpt", "cUpdatedAVMFlag"};

// One expected figure: tape row (1 to 7), column, value.
struct Figure {
    int row;
    const char* column;
    double value;
};

class UkRun : public e2e::ModelFixture {
protected:
    UkRun()
        : ModelFixture("uk", {"tape.csv"},
                       {{"@CHUNK@", "100"},
                        {"@COLLATERAL_UK@", "PRIME"},
                        {"@COLLATERAL_BTL@", "PRIME"},
                        {"@OVERRIDDEN@", "TRUE"},
                        {"@GEOHIT@", "0"},
                        {"@BOE@", "FALSE"},
                        {"@REPAYTEXT@", "REPAY"},
                        {"@DRAWN@", "FALSE"},
                        {"@AAARUN@", "TRUE"},
                        {"@RUNMODE@", "StandardModel"}}) {}

    // Checks each figure against the result file; values carry 14 significant digits.
    void ExpectFigures(const std::string& file, const std::vector<Figure>& figures) {
        const auto rows = RowsByNumber(file);
        for (const Figure& f : figures) {
            ASSERT_TRUE(rows.count(f.row)) << file << " row " << f.row << "\n" << Read(file);
            const auto column = std::find(kColumns.begin(), kColumns.end(), f.column);
            ASSERT_NE(column, kColumns.end()) << f.column;
            const auto& cells = rows.at(f.row);
            ASSERT_EQ(cells.size(), kColumns.size()) << file << " row " << f.row;
            const double actual = std::strtod(cells[static_cast<std::size_t>(column - kColumns.begin())].c_str(), nullptr);
            EXPECT_NEAR(actual, f.value, 1e-9 * std::max(1.0, std::fabs(f.value)))
                << file << " row " << f.row << " " << f.column;
        }
    }
};

}  // namespace uke2e
