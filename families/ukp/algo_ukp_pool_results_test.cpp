// Scenario and pool results of the UKP family: the scale filling, the
// worked pool's results over the complete rating scale with the portfolio
// adjustment factor, the month profiles, the remaining-recovery buckets,
// the interest-only maturity windows and the result getters; the final
// steps give the same results however often they run.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "families/ukp/testing/ukp_test_support.h"
#include "results/deal_result_ids.h"

namespace {

using namespace deal_result;

using ukptest::Chunk;
using ukptest::Deal;
using ukptest::Loan;
using ukptest::Passes;
using ukptest::Row;
using ukptest::With;

// r[k] = 100 k, so every filled position shows where it came from.
std::vector<double> Ramp() {
    std::vector<double> r(AlgoState::kScalePositions);
    for (std::size_t k = 0; k < r.size(); ++k) r[k] = 100.0 * static_cast<double>(k);
    return r;
}

TEST(UkpScale, InterpolationAndCopyBetweenTwoPositions) {
    Deal deal;
    AssumptionsUKP& a = deal.assumptions;
    const auto interpolated = [&](int q, int p) {
        a.PreviousScalePos_ = q;
        a.CurrentScalePos_ = p;
        std::vector<double> r = Ramp();
        deal.algo.InterpolateScenarioScale(r);
        return r;
    };
    // 3 -> 6: r[5] = r[6] + (r[3] - r[6]) / 3, r[4] = r[6] + 2 (r[3] - r[6]) / 3.
    std::vector<double> r = interpolated(3, 6);
    EXPECT_DOUBLE_EQ(r[5], 600 + (300 - 600) / 3.0);
    EXPECT_DOUBLE_EQ(r[4], 600 + 2 * (300 - 600) / 3.0);
    EXPECT_EQ(r[3], 300.0);
    EXPECT_EQ(r[6], 600.0);
    // 1 -> 3: position 2 from r[3].
    r = interpolated(1, 3);
    EXPECT_DOUBLE_EQ(r[2], 300 + (100 - 300) / 3.0);
    // 15 -> 17: position 16 from r[15].
    r = interpolated(15, 17);
    EXPECT_DOUBLE_EQ(r[16], 1500 - (1500 - 1700) / 3.0);
    // Neighbours, the same position, or a lower current one: nothing.
    for (const auto& [q, p] : {std::pair{5, 6}, std::pair{6, 6}, std::pair{9, 3}}) EXPECT_EQ(interpolated(q, p), Ramp());
    // Copy 3 -> 6: the position below takes r[6], the rest r[3].
    a.PreviousScalePos_ = 3;
    a.CurrentScalePos_ = 6;
    r = Ramp();
    deal.algo.CopyScenarioScale(r);
    EXPECT_EQ(r[5], 600.0);
    EXPECT_EQ(r[4], 300.0);
    // Copy 1 -> 3 and 15 -> 17: positions 2 and 16 take r[p] and r[q].
    a.PreviousScalePos_ = 1;
    a.CurrentScalePos_ = 3;
    r = Ramp();
    deal.algo.CopyScenarioScale(r);
    EXPECT_EQ(r[2], 300.0);
    a.PreviousScalePos_ = 15;
    a.CurrentScalePos_ = 17;
    r = Ramp();
    deal.algo.CopyScenarioScale(r);
    EXPECT_EQ(r[16], 1500.0);
}

class UkpWorkedPool : public ::testing::Test {
protected:
    void SetUp() override {
        ukptest::WorkedDeal(deal);
        chunk = std::make_unique<Chunk>(Passes(deal, {Loan()}, {1, 2, 3, 4, 5, 6, 7}));
    }
    // The final steps once more, as another chunk of the last data file runs them.
    void FinalStepsAgain() {
        deal.algo.CalcPortfolioAdjFactor(7, true);
        for (int v = 1; v <= 7; ++v) deal.algo.CalcFinalScenarioResults(v, true);
        for (int v = 1; v <= 7; ++v) deal.algo.CalcIOMaturityConcentration(v, true);
    }

    Deal deal;
    std::unique_ptr<Chunk> chunk;
};

TEST_F(UkpWorkedPool, ThePortfolioAdjustmentFactor) {
    const AlgoState& s = deal.state;
    // (1.1 - 1) x .5 + 1.
    EXPECT_DOUBLE_EQ(s.PortfolioHitFactor_, 1.05);
    // A simulated pool of 100000 over 20 years at 3 %, prepaying 2 % and
    // defaulting .35 % a year: .0345292303 defaulted; the EXP frequency
    // .0824107284 x 1.05 = .0865312648; .0345 / .0865 = .399 -> .4, raised
    // to the floor .8 of the first band (.9993 years since closing).
    EXPECT_NEAR(s.SimulatedDefaultRate_, 0.0345292303, 1e-10);
    EXPECT_NEAR(s.ExpWAFF_, 0.0865312648, 1e-10);
    EXPECT_DOUBLE_EQ(s.YearsSinceClosing_, 365 / 365.25);
    EXPECT_EQ(s.CalculatedPaf_, 0.4);
    EXPECT_EQ(s.PafFloor_, 0.8);
    EXPECT_EQ(s.PafCap_, 1.2);
    EXPECT_EQ(s.AppliedPaf_, 0.8);
    EXPECT_EQ(s.PerformingShare_, 1.0);
    EXPECT_EQ(s.ArrearsShare_, 0.0);
    EXPECT_EQ(deal.algo.getUKP_calculatedPaf(), 0.4);
    EXPECT_EQ(deal.algo.getUKP_appliedPaf(), 0.8);
    EXPECT_EQ(deal.algo.getUKP_finalPortfolioAdjFactor(), 1.05);
    // The floor and cap of the band: (floor, cap) -> applied.
    for (const auto& [floor, cap, applied] :
         {std::tuple{0.3, 1.2, 0.4}, std::tuple{0.3, 0.35, 0.35}, std::tuple{1.3, 1.2, 1.2}}) {
        deal.assumptions.aPAFFloor[1] = floor;
        deal.assumptions.aPAFCap[1] = cap;
        deal.algo.CalcPortfolioAdjFactor(7, true);
        EXPECT_EQ(s.AppliedPaf_, applied) << floor << " " << cap;
    }
    // Without the band set of the years since closing no band can be read.
    deal.assumptions.lstPAFYears = nullptr;
    try {
        deal.algo.CalcPortfolioAdjFactor(7, true);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,lstPAFYears,Pool");
    }
}

TEST_F(UkpWorkedPool, ResultsAtTheRunPositionsAndBetweenThem) {
    const AlgoState& s = deal.state;
    // AAA (position 1): .412053642 x 1.05 x .8.
    EXPECT_NEAR(s.WAFF_[1], 0.3461250593, 1e-10);
    // Recovery rates of the default years 0 to 3 weighted .4, .3, .2, .1:
    // .7536902778, .7813185428, then the cap .9 and .9.
    EXPECT_NEAR(s.WARR_[1], 0.7829669140, 1e-10);
    EXPECT_DOUBLE_EQ(s.WAMVD_[1], 0.45);
    EXPECT_NEAR(deal.algo.GetDealResult(1, kLoss), 0.0751205898, 1e-10);
    EXPECT_NEAR(s.Loss_[1], 0.0751205898, 1e-10);
    // Above the floor .02: floored figures as they were.
    EXPECT_NEAR(s.FlooredLoss_[1], 0.0751205898, 1e-10);
    EXPECT_NEAR(s.FlooredWARR_[1], 0.7829669140, 1e-10);
    // EXP (position 17): .0824107284 x 1.05 x .8; a loss of .1 x .0692 is
    // below the floor .4 x .02 = .008.
    EXPECT_NEAR(s.WAFF_[17], 0.0692250119, 1e-10);
    EXPECT_NEAR(s.WARR_[17], 0.9, 1e-12);
    EXPECT_DOUBLE_EQ(s.FlooredLoss_[17], 0.008);
    EXPECT_NEAR(s.FlooredWARR_[17], 0.8844348338, 1e-10);
    EXPECT_DOUBLE_EQ(s.WAMVD_[17], 0.1);
    // BBB at 9; position 2 lies a third of the way from AAA to AA.
    EXPECT_NEAR(s.WAFF_[9], 0.206026821 * 1.05 * 0.8, 1e-10);
    EXPECT_NEAR(s.WAFF_[2], s.WAFF_[3] + (s.WAFF_[1] - s.WAFF_[3]) / 3, 1e-15);
    EXPECT_NEAR(s.Loss_[2], (1 - s.WARR_[2]) * s.WAFF_[2], 1e-15);
    // The getters at a position and at a scenario value.
    EXPECT_EQ(deal.algo.GetDealResult(17, kWaff), s.WAFF_[17]);
    EXPECT_EQ(deal.algo.GetDealResult(7, kWaffShort), s.WAFF_[17]);
    EXPECT_EQ(deal.algo.GetDealResult(4, kWarrShort), s.WARR_[9]);
    EXPECT_EQ(deal.algo.GetDealResult(7, kLossShort), deal.algo.GetDealResult(17, kLoss));
    EXPECT_EQ(deal.algo.GetDealResult(1, kFlooredWarr), s.FlooredWARR_[1]);
    EXPECT_EQ(deal.algo.GetDealResult(17, kFlooredLoss), 0.008);
    EXPECT_EQ(deal.algo.GetDealResult(1, kWaffPerforming), s.WAFFPerforming_[1]);
    EXPECT_EQ(deal.algo.GetDealResult(1, kWaffArrear), 0.0);
    // The larger of the frequency and the interest-only concentration.
    EXPECT_EQ(deal.algo.GetDealResult(1, kUkpWaffMax), s.WAFF_[1]);
    // The recovery rates by year: index i reads year (i - 1) / 17 at
    // position i mod 17 (17 for 0).
    EXPECT_NEAR(deal.algo.GetDealResult(1, kUkpRrVec), 0.7536902778, 1e-10);
    EXPECT_NEAR(deal.algo.GetDealResult(18, kUkpRrVec), 0.7813185428, 1e-10);
    EXPECT_NEAR(deal.algo.GetDealResult(17, kUkpRrVec), 0.9 * (0.8844348338 / 0.9), 1e-10);
    // Not computed in this family, and unknown ids.
    const int others[] = {kWarrFront, kWarrBack, kUkpLsVec, kAusAmortisationProfile, kEdwRrVec, kWace, 200};
    for (int id : others) EXPECT_EQ(deal.algo.GetDealResult(1, id), 0.0) << id;
    // The interest exposure matrix takes the frequency of B and EXP.
    EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix[6], s.WAFF_[15]);
    EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix[7], s.WAFF_[17]);
    EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix[1], 0.5);
}

TEST_F(UkpWorkedPool, MonthProfiles) {
    const AlgoState& s = deal.state;
    // A floating loan on index 1: both margins are the final margin .015
    // over months 1 to 239; month 240 is the term (no balance); month 0
    // carries the balance without weights.
    for (int m : {1, 100, 239}) {
        EXPECT_DOUBLE_EQ(s.WAFloatingRateRising_[m], 0.015) << m;
        EXPECT_DOUBLE_EQ(s.WAFloatingRateSD_[m], 0.015) << m;
        EXPECT_EQ(s.FloatingLoansPerc_[m], 1.0) << m;
    }
    EXPECT_EQ(s.WAFloatingRateRising_[0], 0.0);
    EXPECT_EQ(s.WAFloatingRateRising_[240], 0.0);
    EXPECT_EQ(s.FloatingLoansPerc_[0], 1.0);
    EXPECT_EQ(s.FloatingLoansPerc_[240], 0.0);
    EXPECT_EQ(s.FixedLoansPerc_[0], 0.0);
    EXPECT_EQ(s.WAFixedRate_[10], 0.0);
    // The scheduled balance: the first monthly principal of 90000 over 240
    // months at .035 / 12 is 521.9573 - 262.5 = 259.457.
    const double r = 0.035 / 12;
    const double payment = 90000 * r / (1 - std::pow(1 + r, -240));
    EXPECT_NEAR(s.ScheduledBalanceByMonth_[1], 90000 - (payment - 90000 * r), 1e-8);
    EXPECT_EQ(s.AmortisationProfile_[0], 1.0);
    EXPECT_NEAR(s.AmortisationProfile_[1], (90000 - (payment - 90000 * r)) / 90000, 1e-10);
    EXPECT_EQ(s.AmortisationProfile_[240], 0.0);
    // Only the chunk's first scenario adds to the profiles.
    EXPECT_EQ(s.ScheduledBalanceByMonth_[0], 90000.0);
    // Getters by month.
    EXPECT_EQ(deal.algo.GetDealResult(0, kUkpFloatingLoansPerc), 1.0);
    EXPECT_EQ(deal.algo.GetDealResult(0, kUkpFixedLoansPerc), 0.0);
    EXPECT_EQ(deal.algo.GetDealResult(5, kUkpWaFixedRate), 0.0);
    EXPECT_DOUBLE_EQ(deal.algo.GetDealResult(5, kUkpWaFloatingRateRising), 0.015);
    EXPECT_DOUBLE_EQ(deal.algo.GetDealResult(5, kUkpWaFloatingRateSD), 0.015);
    EXPECT_EQ(deal.algo.GetDealResult(240, kUkpWaFloatingRateRising), 0.0);
    EXPECT_EQ(deal.algo.GetDealResult(1, kAmortizationProfile), s.AmortisationProfile_[1]);
    EXPECT_EQ(deal.algo.GetDealResult(601, kAmortizationProfile), 0.0);
}

TEST_F(UkpWorkedPool, NoInterestOnlyLoans) {
    const AlgoState& s = deal.state;
    // One window, 2040 - 2042, of amount 0: share 0.
    ASSERT_EQ(s.IOMaturityWindows_.size(), 1u);
    EXPECT_EQ(s.IOMaturityWindows_[0].first, "2040 - 2042");
    EXPECT_EQ(s.MaxIOMaturityExposure3YPerc_, 0.0);
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposurePeriod3Y(), "-");
    EXPECT_EQ(deal.algo.getUKP_TestMaturityConcentration(), "No");
    for (int p = 0; p < AlgoState::kScalePositions; ++p) EXPECT_EQ(s.WAFFConcentrationIO_[p], 0.0) << p;
    // The only (and last) window is not reachable.
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposureYear(1), " ");
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposureYearPerc(1), " ");
}

TEST_F(UkpWorkedPool, TheFinalStepsGiveTheSameResultsAgain) {
    const AlgoState& s = deal.state;
    const auto waff = s.WAFF_, warr = s.WARR_, floored = s.FlooredWARR_, loss = s.Loss_;
    const auto timing = s.RecTimingOutDefault_, remaining = s.RemRecoveriesOutDefault_, rr = s.RRVec_;
    const auto maxTime = s.MaxForeclosureTime_;
    const auto windows = s.IOMaturityWindows_;
    FinalStepsAgain();
    FinalStepsAgain();
    EXPECT_EQ(s.WAFF_, waff);
    EXPECT_EQ(s.WARR_, warr);
    EXPECT_EQ(s.FlooredWARR_, floored);
    EXPECT_EQ(s.Loss_, loss);
    EXPECT_EQ(s.RecTimingOutDefault_, timing);
    EXPECT_EQ(s.RemRecoveriesOutDefault_, remaining);
    EXPECT_EQ(s.RRVec_, rr);
    // The largest foreclosure time stays in years; the timing rows are in
    // months: 18 / 5 = 3.6 -> 4, 3.6 + 4 -> 8, 12, 16, and 18.
    EXPECT_EQ(s.MaxForeclosureTime_, maxTime);
    EXPECT_EQ(s.MaxForeclosureTime_[17], 1.5);
    const std::vector<double> rows = {s.RecTimingOutDefault_[1][17], s.RecTimingOutDefault_[2][17],
                                      s.RecTimingOutDefault_[3][17], s.RecTimingOutDefault_[4][17],
                                      s.RecTimingOutDefault_[5][17]};
    EXPECT_EQ(rows, (std::vector<double>{4, 8, 12, 16, 18}));
    EXPECT_EQ(s.IOMaturityWindows_, windows);
    // Not at the last data file: the final steps leave everything alone.
    deal.assumptions.aPAFFloor[1] = 0.3;
    deal.algo.CalcPortfolioAdjFactor(7, false);
    for (int v = 1; v <= 7; ++v) deal.algo.CalcFinalScenarioResults(v, false);
    EXPECT_EQ(s.AppliedPaf_, 0.8);
    EXPECT_EQ(s.WAFF_, waff);
}

TEST(UkpPoolResults, RemainingRecoveriesByTimingRow) {
    // A performing loan and two in default: one 7.03 months in default (11
    // months to wait: row 3, 8 < 11 <= 12), one 23.98 months (0 months: no
    // row).
    Deal deal;
    ukptest::WorkedDeal(deal);
    const Row defaulted = With(Loan(), {{"iAccount_status", "3"}, {"iDefault_foreclosure_date", "2019-06-01"},
                                        {"iBorr_id", "B2"}, {"iDefault_or_foreclosure", "95000"}});
    Passes(deal, {Loan(), defaulted, With(defaulted, {{"iBorr_id", "B3"}, {"iDefault_foreclosure_date", "2018-01-01"}})},
           {1, 2, 3, 4, 5, 6, 7});
    // In AAA each defaulted loan has 67832.125 - 5000 to come; over the
    // defaulted balance of 180000.
    const double share = (67832.125 - 5000) / 180000;
    EXPECT_DOUBLE_EQ(deal.algo.GetDealResult(1, kRemRecoveriesOutDefaultTime3), share);
    EXPECT_EQ(deal.algo.GetDealResult(1, kRemRecoveriesOutDefaultTime1), 0.0);
    EXPECT_EQ(deal.algo.GetDealResult(1, kRemRecoveriesOutDefaultTime2), 0.0);
    EXPECT_EQ(deal.algo.GetDealResult(1, kRemRecoveriesOutDefaultTime4), 0.0);
    EXPECT_EQ(deal.algo.GetDealResult(1, kRemRecoveriesOutDefaultTime5), 0.0);
    EXPECT_DOUBLE_EQ(deal.algo.GetDealResult(1, kRemRecoveriesOutDefaultTotal), share);
    EXPECT_EQ(deal.algo.GetDealResult(1, kRecTimingOutDefaultTime3), 12.0);
    EXPECT_EQ(deal.algo.GetDealResult(1, kRecTimingOutDefaultTime5), 18.0);
    // The weighted results hold the performing loan only.
    EXPECT_NEAR(deal.state.WAFF_[1], 0.3461250593, 1e-10);
}

TEST(UkpPoolResults, InterestOnlyMaturityWindows) {
    // Interest-only loans of 90000 maturing in 2030, 2031 and 2035: six
    // windows; the largest, 2030 - 2032, holds 180000 of 270000 (.667 >
    // .3): the concentration test is met.
    Deal deal;
    ukptest::WorkedDeal(deal);
    const Row io = With(Loan(), {{"iPmt_type", "6"}});
    Passes(deal, {With(io, {{"iLoan_maturity_date", "2030-01-01"}}),
                  With(io, {{"iBorr_id", "B2"}, {"iLoan_maturity_date", "2031-06-30"}}),
                  With(io, {{"iBorr_id", "B3"}, {"iLoan_maturity_date", "2035-03-31"}})},
           {1, 2, 3, 4, 5, 6, 7});
    const AlgoState& s = deal.state;
    ASSERT_EQ(s.IOMaturityWindows_.size(), 6u);
    const std::vector<std::pair<std::string, double>> expected = {
        {"2030 - 2032", 180000}, {"2031 - 2033", 90000}, {"2032 - 2034", 0},
        {"2033 - 2035", 90000},  {"2034 - 2036", 90000}, {"2035 - 2037", 90000}};
    EXPECT_EQ(s.IOMaturityWindows_, expected);
    EXPECT_DOUBLE_EQ(s.MaxIOMaturityExposure3YPerc_, 180000.0 / 270000);
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposurePeriod3Y(), "2030 - 2032");
    EXPECT_EQ(deal.algo.getUKP_TestMaturityConcentration(), "Yes");
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposure3YPerc(), s.MaxIOMaturityExposure3YPerc_);
    // Entries from 1; the last is not reachable.
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposureYear(1), "2030 - 2032");
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposureYearPerc(1), "0.666667");
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposureYear(5), "2034 - 2036");
    for (int i : {0, 6, -1}) EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposureYear(i), " ") << i;
    // x = .667: (1 - x) x the B (EXP: one above B) entry + x x the value's
    // entry, which the final steps set to the frequency at B and EXP.
    const double x = 180000.0 / 270000;
    const std::vector<double>& matrix = deal.assumptions.aIOExposureFFMatrix;
    EXPECT_NEAR(s.WAFFConcentrationIO_[1], (1 - x) * matrix[6] + matrix[1] * x, 1e-15);
    EXPECT_NEAR(s.WAFFConcentrationIO_[17], (1 - x) * matrix[7] + matrix[7] * x, 1e-15);
    EXPECT_EQ(deal.algo.GetDealResult(17, kUkpWaffMax), std::max(s.WAFF_[17], s.WAFFConcentrationIO_[17]));
    // Built afresh by another chunk of the last data file.
    for (int v = 1; v <= 7; ++v) deal.algo.CalcIOMaturityConcentration(v, true);
    EXPECT_EQ(s.IOMaturityWindows_.size(), 6u);
}

TEST(UkpPoolResults, APoolWithoutAScheduledBalancePrintsNan) {
    // Only a defaulted loan: month 0 of the scheduled balance is 0, and no
    // zero test guards the division.
    Deal deal;
    ukptest::WorkedDeal(deal);
    Passes(deal, {With(Loan(), {{"iAccount_status", "3"}})}, {1});
    EXPECT_TRUE(std::isnan(deal.state.AmortisationProfile_[0]));
    EXPECT_TRUE(std::isnan(deal.algo.GetDealResult(100, kAmortizationProfile)));
    EXPECT_EQ(deal.state.FloatingLoansPerc_[0], 0.0);
}

TEST(UkpPoolResults, WithoutTheValuesBelowSevenPositionOneIsInterpolatedFromZero) {
    // Kept as the model has it: the values 2 to 6 were not run, so their
    // positions read 0 and value 7 fills positions 16 to 1 from position 0
    // (frequency 0) and 17: position 1 becomes a third of the EXP figure.
    Deal deal;
    ukptest::WorkedDeal(deal);
    Passes(deal, {Loan()}, {1, 7});
    const AlgoState& s = deal.state;
    EXPECT_NEAR(s.WAFF_[1], s.WAFF_[17] / 3, 1e-15);
    EXPECT_GT(std::fabs(s.WAFF_[1] - 0.3461250593), 0.3);
    EXPECT_EQ(deal.assumptions.ScalePosOfScenario_.at(2), 0);
}

// Settled with the EDW and LTM families: an area without loans counts 0 and
// is entered with 0. Without a unique property the shares are 0 / 0, and
// the larger of 0 and a share that is not a number is 0: no exposure.
TEST(UkpPoolResults, AnAreaWithoutLoansIsEnteredWithZero) {
    for (const int unique : {4, 0}) {
        Deal deal;
        deal.List("lstQuarnGeoArea", {{1, "North"}, {2, "South"}});
        deal.Vector("aPopulationDistrib", {{1, 0.6}, {2, 0.4}});
        deal.Value("aGeoConcThresholdFactor", "DECIMAL", "1");
        deal.state.UniquePropertyCount_ = unique;
        if (unique > 0) deal.state.GeoAreaLoanCount_[1] = 3;
        deal.algo.CalcGeoConcentration();
        EXPECT_DOUBLE_EQ(deal.state.GeoConcentrationExposure_, unique > 0 ? 0.75 - 0.6 : 0.0) << unique;
        EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(2), 0.0);
    }
}

// The family names the bound first: a pool without balances (0 / 0 shares)
// has an expected WAFF of the smaller of 1 and a sum that is not a number,
// 1, and so a factor; a WAFF and a loss floor of 0 give a floored WARR of
// the larger of 0 and 1 - 0 / 0, 0.
TEST(UkpPoolResults, APoolWithoutBalancesStillHasAFactorAndAZeroWaffAFlooredWarr) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    deal.assumptions.ExpScalePos_ = 17;
    deal.assumptions.aDateRun.SetDayNumber(deal.assumptions.aClosingDate.GetDayNumber());
    // The simulated pool interest-only throughout, so that no remaining
    // term enters it: each year .35 % of it defaults and 2 % of the rest
    // prepays, D = 350 x (1 - q^30) / (1 - q) with q = .9965 x .98:
    // .0760316421 of the pool.
    deal.assumptions.aIOPerc = 1;
    deal.algo.CalcPortfolioAdjFactor(7, true);
    const AlgoState& s = deal.state;
    EXPECT_TRUE(std::isnan(s.PerformingShare_));
    EXPECT_TRUE(std::isnan(s.ArrearsShare_));
    EXPECT_EQ(s.ExpWAFF_, 1.0);
    EXPECT_NEAR(s.SimulatedDefaultRate_, 0.0760316421, 1e-10);
    EXPECT_EQ(s.CalculatedPaf_, 0.08);
    // Raised to the floor .8 of the first band (0 years since closing).
    EXPECT_EQ(s.AppliedPaf_, 0.8);
    deal.assumptions.ScalePosOfScenario_ = {{1, 1}};
    deal.state.AppliedPaf_ = 1;
    deal.state.PerformingShare_ = 1;
    deal.state.ArrearsShare_ = 0;
    deal.algo.CalcFinalScenarioResults(1, true);
    EXPECT_EQ(s.WAFF_[1], 0.0);
    EXPECT_EQ(s.Loss_[1], 0.0);
    EXPECT_EQ(s.FlooredLoss_[1], 0.0);
    EXPECT_EQ(s.FlooredWARR_[1], 0.0);
}

// Settled with the EDW and LTM families: a result at a value that did not
// run reads position 0 and enters the value with it.
TEST(UkpPoolResults, AResultAtAValueNotRunEntersItWithPositionZero) {
    Deal deal;
    deal.state.WAFF_[0] = 0.25;
    EXPECT_EQ(deal.algo.GetDealResult(5, kWaffShort), 0.25);
    EXPECT_EQ(deal.assumptions.ScalePosOfScenario_.at(5), 0);
}

// Settled with the EDW family: the pool steps read the run state at the
// scale position through a check, so a position outside the 18 ends the run
// instead of writing outside the vectors.
TEST(UkpPoolResults, AScalePositionOutsideTheScaleIsRefused) {
    for (const int position : {18, -1}) {
        Deal deal;
        deal.assumptions.CurrentScalePos_ = position;
        deal.assumptions.PreviousScalePos_ = 0;
        EXPECT_THROW(deal.algo.FillYearlyResults(), std::out_of_range) << position;
        EXPECT_THROW(deal.algo.CalcScenarioWAFF(true), std::out_of_range) << position;
    }
}

}  // namespace
