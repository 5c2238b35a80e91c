// EDW pools through lumorun end to end: every cell of the result rows of the
// one-loan Greek deal (tests/fixtures/edw, model code "GRE"), in all seven
// scenarios, worked out by hand.
//
// The loan: 100000 lent on 2015-01-01 until 2040-01-01 (9131 days), 90000
// outstanding on the cut-off date 2020-01-01 (1826 days of seasoning) at 3 %
// with a margin of 1 %, an annuity; valued 150000 (full valuation, 10 % off)
// at origination; income 60000; region 1 (area 1); registered charge 120000.
//
// Preparation (every scenario):
//   original term 9131 / 30.4375 = 299.99178644764 months; remaining term
//   (299.99... - 59.99...) / 12 = 20 years, 20 whole; seasoning 4.99 years,
//   5 rounded; rate max(.02 + max(.015, 1 % ), 3 %) = .035.
//   Property value 150000 x (1 - .1) = 135000, indexed from 2015 Q1 (row 1,
//   100) to 2019 Q4 (row 20, 110): 148500.
//   OLTV 100000 / 135000 = .7407407407 (class 1); the monthly debt: the
//   annuity on 100000 at .035 / 12 over 299.99 months, 500.63215009787;
//   DTI 500.632 / (60000 / 12) = .10012643001957 (class 1); no rental
//   income (interest cover "Class -1"): base frequency aDefaultTable[1][1]
//   = .02.
// Frequency: the geographic exposure is .4 (one property in area 1 against
//   a share of .6), so the scenario multiplier is .6 x m + .4 x 1.2 m =
//   1.08 m, m = 5, 4, 3, 2.5, 2, 1.5, 1 for the values 1 to 7: base .0216 m.
//   Hits: certification 1.1, underwriter 1.05, occupancy 1.1, payment type
//   1.05, all others 1: 1.334025. Frequency .0216 m x 1.334025 (AAA
//   .1440747, BBB .07203735, EXP .02881494).
// Decline and recovery: house-price decline h = .45, .40, .35, .30, .25,
//   .20, .10 and a forced-sale adjustment of .1: MVD 1 - (1 - h) x .9 (AAA
//   .505); value 148500 x (1 - MVD); net proceeds .95 x value - 2000 (below
//   the claims of 120000); foreclosure 18 months. The year-1 balance of the
//   annuity of 90000 over 20 years at 3.5 % is 86817.503089528; recovery
//   rates proceeds / balance, capped at .9.
#include "tests/lumorun_edw_support.h"

#include <algorithm>
#include <cmath>

namespace {

using edwe2e::EdwRun;

// The columns of a result row after the row number.
const std::vector<std::string> kEdwColumns = {
    "pOTM", "pRTM", "pRTMYears", "pSeasoningYrs", "cApplLoanInterestRate", "pValuationType", "pAdjOrigPropValue_BP",
    "pOrigHPI_BP", "pLatestHPI_BP", "cPropValueIndexed_BP", "cOLTV_B", "cOLTVClass_B",
    "pTotMnthDebtInclPriorCharge_B", "cDTI_B", "cDTIClass_B", "cBaseFof_B", "cBaseFofSS_B", "cCertificationHit",
    "cOccupancyTypeHit", "cPaymentTypeHit", "cFoFHitTotal", "cFoFAdjperLoan_B", "cLoanFF_B", "cAdvCreditFlagReport",
    "cMVD_BP", "cDistressedPropValue_BP", "cNetProceeds_BP", "cForeclosureTime_BP", "cTotalRecoveryAmount_U0",
    "cCLTVIndexed_B", "pOutstandingBalance1", "cFinalRRYears_B1", "cFinalRR_B", "cOneRecordBorr", "pGeoRegion_BP"};

const double kEdwMultiplier[] = {5, 4, 3, 2.5, 2, 1.5, 1};
const double kEdwDecline[] = {0.45, 0.40, 0.35, 0.30, 0.25, 0.20, 0.10};

// The annuity of 90000 over 20 years at 3.5 %: its balance after y years.
double EdwBalance(int years) {
    const double r = 0.035, g = std::pow(1 + r, years);
    const double payment = 90000 * r / (1 - std::pow(1 + r, -20));
    return 90000 * g - payment * (g - 1) / r;
}

std::vector<double> EdwExpectedRow(int s) {
    const double months = 9131 / 30.4375;
    const double r = 0.035 / 12;
    const double debt = 100000 * r / (1 - std::pow(1 + r, -months));
    const double hits = 1.1 * 1.05 * 1.1 * 1.05;
    const double base = 0.02 * 1.08 * kEdwMultiplier[s];
    const double mvd = 1 - (1 - kEdwDecline[s]) * 0.9;
    const double value = 148500 * (1 - mvd);
    const double proceeds = 0.95 * value - 2000;
    return {months, 20, 20, 5, 0.035, 1, 135000, 100, 110, 148500, 0.7407407407, 1, debt, debt / 5000, 1, 0.02,
            base, 1.1, 1.1, 1.05, hits, base * hits, base * hits, 1, mvd, value, proceeds, 1.5, proceeds,
            90000 / 148500.0, EdwBalance(1), std::min(0.9, proceeds / EdwBalance(1)), std::min(0.9, proceeds / 90000),
            1, 1};
}

TEST_F(EdwRun, EveryCellOfTheResultRowsOfTheSevenScenarios) {
    ExpectOk(Lumorun());
    for (int s = 0; s < 7; ++s) {
        const std::string file = "result_" + edwe2e::kScenarios[static_cast<std::size_t>(s)] + ".csv";
        const auto rows = Rows(file);
        ASSERT_EQ(rows.size(), 1u) << file;
        const auto& cells = rows[0];
        ASSERT_EQ(cells.size(), kEdwColumns.size() + 1) << file;
        EXPECT_EQ(cells[0], "1");
        const std::vector<double> expected = EdwExpectedRow(s);
        for (std::size_t k = 0; k < kEdwColumns.size(); ++k) {
            // 14 significant digits in the file.
            const double actual = std::strtod(cells[k + 1].c_str(), nullptr);
            EXPECT_NEAR(actual, expected[k], 1e-12 * std::max(1.0, std::fabs(expected[k])))
                << file << " " << kEdwColumns[k];
        }
    }
    // The figures the worked example names.
    const auto aaa = Rows("result_AAA.csv")[0];
    EXPECT_EQ(aaa[1 + 9], "148500");
    EXPECT_EQ(aaa[1 + 10], "0.7407407407");
    EXPECT_EQ(aaa[1 + 13], "0.10012643001957");
    EXPECT_EQ(aaa[1 + 20], "1.334025");
    EXPECT_EQ(aaa[1 + 22], "0.1440747");
    EXPECT_EQ(aaa[1 + 24], "0.505");
    EXPECT_EQ(aaa[1 + 26], "67832.125");
    EXPECT_EQ(aaa[1 + 32], "0.75369027777778");
    const auto bbb = Rows("result_BBB.csv")[0];
    EXPECT_EQ(bbb[1 + 22], "0.07203735");
    EXPECT_EQ(bbb[1 + 24], "0.37");
    EXPECT_EQ(bbb[1 + 32], "0.9");
    const auto exp = Rows("result_EXP.csv")[0];
    EXPECT_EQ(exp[1 + 22], "0.02881494");
    EXPECT_EQ(exp[1 + 24], "0.19");
    EXPECT_EQ(exp[1 + 32], "0.9");
}

}  // namespace
