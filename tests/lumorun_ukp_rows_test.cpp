// UKP pools through lumorun end to end: every cell of the seven result rows
// of the one-loan deal of tests/fixtures/ukp, and the deal's pool figures,
// against values worked out by hand.
//
// The loan: 100000 lent on 2015-01-01 until 2040-01-01 (9131 days), 90000
// outstanding on the cut-off date 2020-01-01 (1826 days of seasoning): pOTM
// 9131 / 30.4375 = 299.99 months, pRTM (9131 - 1826) / 365.25 = 20 years. An
// annuity at max(.03, .015 + .02) = .035 on rate index 1. Valued 150000 in
// full (10 % off: 135000) on 2015-01-01, indexed 100 -> 110: 148500;
// sustainable at 1 - .3: 103950, SLTV 90000 / 103950 = .8658008658 (class
// 3). Debt: the annuity of 100000 over 299.99 months at .035 / 12, 500.63,
// against 60000 / 12: .1001 (class 1); base frequency .04. The first pass
// puts the one property in area 1 against a threshold of .6: exposure .4.
// Hits 1.05 (underwriter), 1.1 (occupancy), 1.1 (certification), 1.05
// (payment type), 1.1 (first-time buyer), 1.3 (judgements of 500, class 2,
// above the bankruptcy entry 2 of 1.0 for the flags 2 and 2): 1.90765575.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/lumorun_ukp_support.h"

namespace {

using e2e::Number;
using ukpe2e::UkpRun;

const std::vector<std::string> kUkpColumns = {
    "rowNumber", "pOTM", "pRTM", "pRTMYearsIOExtn", "cApplIRIndex", "cApplLoanInterestRate", "pValuationType",
    "pAdjOrigPropValue_BP", "pOrigHPI_BP", "pLatestHPI_BP", "cPropValueIndexed_BP", "cSusPropValue_BP", "cSLTV_B",
    "cSLTVClass_B", "cOLTV_B", "pTotMnthDebtInclPriorCharge_B", "cDTI_B", "cDTIClass_B", "cBaseFof_B",
    "cBaseFofSS_B", "cTotalCCJValue", "cCCJHit", "cBankruptcyHit", "cCombinedBankruptcy", "cAdverseCreditHit",
    "cAdvCreditFlagReport", "cFTBHit", "cOriginalLoanTermHit", "cFoFHitTotal", "cFoFAdjperLoan_B", "cLoanFF_B",
    "cMVD_BP", "cDistressedPropValue_BP", "cNetProceeds_BP", "cForeclosureTime_BP", "cTotalRecoveryAmount_B",
    "cCLTVIndexed_B", "pOutstandingBalance1", "cFinalRRYears_B1", "cFinalRR_B", "cOneRecordBorr", "pGeoRegion_BP",
    "rOtherRegion", "rOtherPostcode"};

constexpr double kHits = 1.05 * 1.1 * 1.1 * 1.05 * 1.1 * 1.3;
// The scenario multipliers of the values 1 to 7, plain and geographic, and
// the house-price declines of area 1.
constexpr double kUkpMultiplier[] = {5, 4, 3, 2.5, 2, 1.5, 1};
constexpr double kGeoMultiplier[] = {6, 4.8, 3.6, 3, 2.4, 1.8, 1.2};
constexpr double kUkpDecline[] = {0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.1};
// The positions of the values 1 to 7 on the complete scale.
constexpr int kPosition[] = {1, 3, 6, 9, 12, 15, 17};

// The balance after y years of the annuity of 90000 over 20 years at .035.
double UkpBalance(int y) {
    const double g = std::pow(1.035, 20);
    return 90000 * (g - std::pow(1.035, y)) / (g - 1);
}

// The monthly instalment of an annuity.
double Instalment(double principal, double rate, double months) {
    return rate / (1 - std::pow(1 + rate, -months)) * principal;
}

// Scenario value v (1 to 7).
double BaseSS(int v) { return 0.04 * (0.6 * kUkpMultiplier[v - 1] + 0.4 * kGeoMultiplier[v - 1]); }
double FoF(int v) { return std::min(1.0, BaseSS(v) * kHits); }
// The sale value after the decline and the regulator's 10 %, less 2000 and 5 %.
double Distressed(int v) { return 148500 * (1 - kUkpDecline[v - 1]) * 0.9; }
double NetProceeds(int v) { return Distressed(v) - 2000 - Distressed(v) * 0.05; }
// The recovery rate of a default in year y, capped at .9.
double RR(int v, int y) { return std::min(0.9, NetProceeds(v) / UkpBalance(y)); }

TEST_F(UkpRun, EveryCellOfEveryResultRowIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    const double otm = 9131 / 30.4375;
    const double instalment = Instalment(100000, 0.035 / 12, otm);
    for (int v = 1; v <= 7; ++v) {
        const std::string file = "result_" + ukpe2e::kScenarioNames[static_cast<std::size_t>(v - 1)] + ".csv";
        const std::vector<double> expected = {
            1, otm, 20, 20, 1, 0.035, 1, 135000, 100, 110, 148500, 103950, 0.8658008658, 3, 0.7407407407,
            instalment, instalment / 5000, 1, 0.04, BaseSS(v), 500, 1.3, 1, 2, 1.3, 3, 1.1, 1, kHits, FoF(v), FoF(v),
            kUkpDecline[v - 1], Distressed(v), NetProceeds(v), 1.5, NetProceeds(v), 90000 / 148500.0, UkpBalance(1),
            RR(v, 1), RR(v, 0), 1, 1, 0, 0};
        ASSERT_EQ(expected.size(), kUkpColumns.size());
        const auto rows = Rows(file);
        ASSERT_EQ(rows.size(), 1u) << file;
        ASSERT_EQ(rows[0].size(), kUkpColumns.size()) << file;
        for (std::size_t c = 0; c < kUkpColumns.size(); ++c)
            ExpectCell(expected[c], rows[0][c], file + " " + kUkpColumns[c]);
    }
    // Figures of the AAA, BBB and EXP rows as printed.
    const auto aaa = Rows("result_AAA.csv")[0], bbb = Rows("result_BBB.csv")[0], exp = Rows("result_EXP.csv")[0];
    EXPECT_EQ(aaa[29], "0.412053642");
    EXPECT_EQ(aaa[31], "0.45");
    EXPECT_EQ(aaa[33], "67832.125");
    EXPECT_EQ(aaa[39], "0.75369027777778");
    EXPECT_EQ(bbb[29], "0.206026821");
    EXPECT_EQ(bbb[31], "0.3");
    EXPECT_EQ(bbb[39], "0.9");
    EXPECT_EQ(exp[29], "0.0824107284");
    EXPECT_EQ(exp[31], "0.1");
    EXPECT_EQ(exp[39], "0.9");
}

// Fills the positions between two run positions q < p as the model does:
// from p downwards by thirds of r[q] - r[p]; position 2 from r[p], 16 from r[q].
std::vector<double> UkpScale(const std::vector<double>& atValues) {
    std::vector<double> r(18, 0.0);
    for (int v = 1; v <= 7; ++v) r[static_cast<std::size_t>(kPosition[v - 1])] = atValues[static_cast<std::size_t>(v - 1)];
    for (int v = 2; v <= 7; ++v) {
        const int p = kPosition[v - 1], q = kPosition[v - 2];
        const double d = (r[static_cast<std::size_t>(q)] - r[static_cast<std::size_t>(p)]) / 3;
        for (int k = p - 1; k > q; --k) {
            const auto i = static_cast<std::size_t>(k);
            r[i] = k == 2 ? r[static_cast<std::size_t>(p)] + d : k == 16 ? r[static_cast<std::size_t>(q)] - d : r[i + 1] + d;
        }
    }
    return r;
}

void ExpectUkpFigures(const std::vector<std::string>& values, const std::vector<double>& expected,
                      const std::string& what) {
    ASSERT_EQ(values.size(), expected.size()) << what;
    // The deal result prints ten decimals.
    for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_NEAR(Number(values[k]), expected[k], 6e-11) << what << " " << k;
}

TEST_F(UkpRun, TheDealFiguresOfThePool) {
    ExpectOk(Lumorun());
    // The portfolio adjustment: a simulated pool of 100000 over the pool's
    // remaining term (20 years) at 3 %, prepaying 2 % and defaulting .35 %
    // (the deal's average CDR) a year, loses .0345292303; against the EXP
    // frequency .0824107284 x 1.05 (one hit of 1.1 on half the portfolio):
    // .0345 / .0865 = .399, .4 to two decimals, raised to the floor .8 of
    // the first band (2020-01-01 is .9993 years after the closing date
    // 2019-01-01).
    ExpectUkpFigures(DealValues("rCalculatedPaf"), {0.4}, "calculated PAF");
    ExpectUkpFigures(DealValues("rAppliedPaf"), {0.8}, "applied PAF");
    ExpectUkpFigures(DealValues("rPortfolioHit"), {1.05}, "portfolio hit");
    ExpectUkpFigures(DealValues("rGeoExposure"), {0.4}, "exposure");
    // The last entry of "aPostcodeToGeoRegion" (1, 2).
    ExpectUkpFigures(DealValues("rMissingRegion"), {2}, "missing postcode region");

    // At the run positions: WAFF = FoF x 1.05 x .8; WARR = the recovery
    // rates of the default years 0 to 3 weighted .4, .3, .2, .1; WAMVD = the
    // decline. Between them by thirds.
    std::vector<double> waff, warr, mvd;
    for (int v = 1; v <= 7; ++v) {
        waff.push_back(FoF(v) * 1.05 * 0.8);
        warr.push_back(0.4 * RR(v, 0) + 0.3 * RR(v, 1) + 0.2 * RR(v, 2) + 0.1 * RR(v, 3));
        mvd.push_back(kUkpDecline[v - 1]);
    }
    EXPECT_NEAR(waff[0], 0.3461250593, 1e-10);
    EXPECT_NEAR(warr[0], 0.7829669140, 1e-10);
    EXPECT_NEAR(waff[6], 0.0692250119, 1e-10);
    const std::vector<double> waffScale = UkpScale(waff), warrScale = UkpScale(warr), mvdScale = UkpScale(mvd);
    ExpectUkpFigures(DealValues("rWAFF"), std::vector<double>(waffScale.begin() + 1, waffScale.end()), "WAFF");
    ExpectUkpFigures(DealValues("rWARR"), std::vector<double>(warrScale.begin() + 1, warrScale.end()), "WARR");
    ExpectUkpFigures(DealValues("rWAMVD"), std::vector<double>(mvdScale.begin() + 1, mvdScale.end()), "WAMVD");
    ExpectUkpFigures(DealValues("rWAFFShort"), waff, "WAFF by value");
    // Loss (1 - WARR) x WAFF: .0751205898 at AAA; at position 2 from the
    // interpolated figures; at EXP .1 x .0692 = .00692, below the floor
    // .4 x .02 = .008: floored loss .008, floored WARR 1 - .008 / .0692.
    const double loss1 = (1 - warr[0]) * waff[0];
    EXPECT_NEAR(loss1, 0.0751205898, 1e-10);
    ExpectUkpFigures(DealValues("rLoss"), {loss1, (1 - warrScale[2]) * waffScale[2], (1 - warr[6]) * waff[6]}, "loss");
    ExpectUkpFigures(DealValues("rFlooredLoss"), {loss1, 0.008}, "floored loss");
    const double flooredWarr17 = 1 - 0.008 / waff[6];
    EXPECT_NEAR(flooredWarr17, 0.8844348338, 1e-10);
    ExpectUkpFigures(DealValues("rFlooredWARR"), {warr[0], flooredWarr17}, "floored WARR");
    // Recovery rates by year scaled to the floored WARR: year 0 and year 1
    // of AAA (unfloored), year 0 of EXP (.9 x .8844 / .9).
    ExpectUkpFigures(DealValues("rRRVec"), {RR(1, 0), 0.9 * flooredWarr17 / warr[6], RR(1, 1)}, "RR vector");
    // The month profile: months 0 and 1 (the first monthly principal of
    // 90000 over 240 months at .035 / 12) and the term.
    const double r = 0.035 / 12;
    const double month1 = 90000 - (Instalment(90000, r, 240) - 90000 * r);
    ExpectUkpFigures(DealValues("rAmortisation"), {1, month1 / 90000, 0}, "amortisation");
    EXPECT_NEAR(month1 / 90000, 0.9971170695, 1e-10);
    // Ids 127 to 131: a floating loan with the final margin .015 as both
    // margins, over months 1 to 239; month 0 carries no weight, month 240
    // no balance.
    ExpectUkpFigures(DealValues("rFixedPerc"), {0, 0}, "fixed share");
    ExpectUkpFigures(DealValues("rFloatingPerc"), {1, 1, 0}, "floating share");
    ExpectUkpFigures(DealValues("rWAFixedRate"), {0}, "fixed rate");
    ExpectUkpFigures(DealValues("rRising"), {0, 0.015, 0.015, 0}, "rising margin");
    ExpectUkpFigures(DealValues("rStableDecreasing"), {0.015, 0}, "stable margin");
    // Id 134: no interest-only concentration, the frequency itself.
    ExpectUkpFigures(DealValues("rWAFFMax"), {waff[0], waff[6]}, "WAFF max");
    // Not computed in this family.
    ExpectUkpFigures(DealValues("rWARRFront"), {0}, "WARR front");
    ExpectUkpFigures(DealValues("rLSVec"), {0}, "LS vector");
    // No interest-only loans: share 0, period "-", test "No".
    ExpectUkpFigures(DealValues("rMaxIOExposure"), {0}, "IO exposure");
    EXPECT_EQ(DealValues("rIOTexts"), (std::vector<std::string>{"-", "No"}));
}

}  // namespace
