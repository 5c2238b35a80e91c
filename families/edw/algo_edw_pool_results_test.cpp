// Scenario and pool results of the EDW family on run states the tests fill
// themselves: the scale interpolation, the portfolio adjustment factor, the
// recovery timing of defaulted loans, the maturity windows, the getters, and
// final steps that give the same results however often they run.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "families/edw/testing/edw_test_support.h"
#include "results/deal_result_ids.h"

namespace {

using namespace deal_result;

using edwtest::Deal;

std::vector<double> ScaleOf(std::initializer_list<std::pair<int, double>> entries) {
    std::vector<double> r(18, 0.0);
    for (const auto& [k, v] : entries) r[static_cast<std::size_t>(k)] = v;
    return r;
}

TEST(EdwScale, InterpolationAndCopyBetweenTwoPositions) {
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    // Previous 3, current 6: steps of (r[3] - r[6]) / 3 from position 6.
    a.PreviousScalePos_ = 3;
    a.CurrentScalePos_ = 6;
    std::vector<double> r = ScaleOf({{3, 0.9}, {6, 0.3}});
    deal.algo.InterpolateScenarioScale(r);
    EXPECT_DOUBLE_EQ(r[5], 0.5);
    EXPECT_DOUBLE_EQ(r[4], 0.7);
    r = ScaleOf({{3, 0.9}, {6, 0.3}});
    deal.algo.CopyScenarioScale(r);
    EXPECT_EQ(r[5], 0.3);
    EXPECT_EQ(r[4], 0.9);
    // Previous 1, current 4: position 2 takes r[4] + d, not r[3] + d.
    a.PreviousScalePos_ = 1;
    a.CurrentScalePos_ = 4;
    r = ScaleOf({{1, 0.7}, {4, 0.1}});
    deal.algo.InterpolateScenarioScale(r);
    EXPECT_DOUBLE_EQ(r[3], 0.3);
    EXPECT_DOUBLE_EQ(r[2], 0.3);
    r = ScaleOf({{1, 0.7}, {4, 0.1}});
    deal.algo.CopyScenarioScale(r);
    EXPECT_EQ(r[3], 0.1);
    EXPECT_EQ(r[2], 0.1);
    // Previous 15, current 17: position 16 takes r[15] - d.
    a.PreviousScalePos_ = 15;
    a.CurrentScalePos_ = 17;
    r = ScaleOf({{15, 0.6}, {17, 0.0}});
    deal.algo.InterpolateScenarioScale(r);
    EXPECT_DOUBLE_EQ(r[16], 0.4);
    r = ScaleOf({{15, 0.6}, {17, 0.0}});
    deal.algo.CopyScenarioScale(r);
    EXPECT_EQ(r[16], 0.6);
    // Neighbours, or the same position: nothing changes.
    for (auto [q, p] : {std::pair{5, 6}, std::pair{6, 6}}) {
        a.PreviousScalePos_ = q;
        a.CurrentScalePos_ = p;
        r = ScaleOf({{5, 0.6}, {6, 0.3}});
        deal.algo.InterpolateScenarioScale(r);
        deal.algo.CopyScenarioScale(r);
        EXPECT_EQ(r, ScaleOf({{5, 0.6}, {6, 0.3}}));
    }
}

// A pool whose simulated default rate over a remaining term of 20 years is
// .0345292303 (CDR .35 %, CPR 2 %, 3 %: see the fixture of the end-to-end
// tests), with no loans in arrears.
void PafPool(Deal& deal, double expWaff) {
    deal.Value("aAverageCDR", "DECIMAL", "0.0035");
    deal.Value("aCPR", "DECIMAL", "0.02");
    deal.Value("aInterestRate", "DECIMAL", "0.03");
    deal.Spectrum("lstPAFYears", {{0, 1}, {2, 2}});
    deal.Value("aDateRun", "DATE", "2020-01-01");
    deal.Value("aClosingDate", "DATE", "2019-01-01");
    deal.assumptions.ExpScalePos_ = 17;
    deal.state.RTMBalance_ = 2000;
    deal.state.TotalBalance_ = 100;
    deal.state.PerformingBalance_ = 100;
    deal.state.WAFFPerformingUnadj_[17] = expWaff;
}

TEST(EdwPortfolioAdjustment, TheSimulatedDefaultRateOverTheExpectedWaffWithinFloorAndCap) {
    const double simulated = 0.03452923030303085;
    struct Case {
        double floor, cap, calculated, applied;
    };
    // .87 below a floor of .9; .87 with the floor 1.3 above the cap 1.2.
    const Case cases[] = {{0.9, 1.2, 0.87, 0.9}, {1.3, 1.2, 0.87, 1.2}, {0.5, 1.2, 0.87, 0.87}};
    for (const Case& c : cases) {
        Deal deal;
        PafPool(deal, simulated / 0.87);
        deal.Vector("aPAFFloor", {{1, c.floor}});
        deal.Vector("aPAFCap", {{1, c.cap}});
        deal.algo.CalcPortfolioAdjFactor(7, true);
        const AlgoState& s = deal.state;
        EXPECT_NEAR(s.SimulatedDefaultRate_, simulated, 1e-15);
        EXPECT_NEAR(s.YearsSinceClosing_, 365 / 365.25, 1e-15);
        EXPECT_EQ(s.PafFloor_, c.floor);
        EXPECT_EQ(s.PerformingShare_, 1.0);
        EXPECT_EQ(s.ArrearsShare_, 0.0);
        EXPECT_EQ(s.CalculatedPaf_, c.calculated);
        EXPECT_EQ(s.AppliedPaf_, c.applied) << c.floor << " " << c.cap;
    }
    // Outside the last data file only the interest rate is made safe.
    Deal deal;
    PafPool(deal, simulated);
    deal.Value("aInterestRate", "DECIMAL", "0");
    deal.algo.CalcPortfolioAdjFactor(7, false);
    EXPECT_EQ(deal.assumptions.aInterestRate, 1e-13);
    EXPECT_EQ(deal.state.SimulatedDefaultRate_, 0.0);
}

// Default-year weights: entries 1 to 30 (years 0 to 29), 0 unless given.
std::vector<std::pair<int, double>> Weights(std::map<int, double> given) {
    std::vector<std::pair<int, double>> cells;
    for (int k = 1; k <= 30; ++k) cells.emplace_back(k, given.count(k) ? given[k] : 0.0);
    return cells;
}

// The final steps of one scenario value on a state filled for it: position
// 9 (BBB, value 4) above position 6 (value 3).
void FinalPool(Deal& deal) {
    AssumptionsEDW& a = deal.assumptions;
    a.ScalePosOfScenario_ = {{3, 6}, {4, 9}};
    a.ExpScalePos_ = 17;
    a.ScenarioValueB_ = 6;
    deal.Vector("aMidDefaultDistr", Weights({{1, 0.5}, {2, 0.5}}));
    deal.Vector("aFrontDefaultDistr", Weights({{1, 1.0}}));
    deal.Vector("aBackDefaultDistr", Weights({{2, 1.0}}));
    a.ScenarioLossFloor_[4] = 0.05;
    AlgoState& s = deal.state;
    s.AppliedPaf_ = 1.2;
    s.PerformingShare_ = 1.0;
    s.TotalBalance_ = 1000;
    s.DefaultedBalance_ = 200;
    s.WAFFPerformingUnadj_[6] = 0.3;
    s.WAFFPerformingUnadj_[9] = 0.15;
    s.MVDBalance_[9] = 400;
    // A largest foreclosure time of 1.5 years.
    s.MaxForeclosureTime_[9] = 1.5;
    // Remaining recoveries at 10 months (timing row 3), 0 and 19 months (no
    // row) and 18 months (row 5).
    s.RemainingRecoveriesByTiming_[9] = {{0, 5}, {10, 40}, {18, 20}, {19, 7}};
    for (std::size_t y = 0; y < 31; ++y) {
        s.FFBalanceYearly_[y][9] = 100;
        s.FFRecoveryYearly_[y][9] = y == 0 ? 60 : 80;
    }
}

TEST(EdwFinalResults, AScenarioValueGivesItsResultsAndFillsTheScaleBelowIt) {
    Deal deal;
    FinalPool(deal);
    deal.algo.CalcFinalScenarioResults(3, true);
    deal.algo.CalcFinalScenarioResults(4, true);
    const AlgoState& s = deal.state;
    EXPECT_EQ(deal.assumptions.CurrentScalePos_, 9);
    EXPECT_EQ(deal.assumptions.PreviousScalePos_, 6);
    EXPECT_DOUBLE_EQ(s.WAFFPerforming_[9], 0.18);
    EXPECT_DOUBLE_EQ(s.WAFF_[9], 0.18);
    // Months 18: rows 4, 8, 12, 16, 18; copied to positions 7 and 8.
    const double timing[] = {0, 4, 8, 12, 16, 18};
    for (std::size_t j = 1; j <= 5; ++j) {
        EXPECT_EQ(s.RecTimingOutDefault_[j][9], timing[j]) << j;
        EXPECT_EQ(s.RecTimingOutDefault_[j][8], timing[j]) << j;
    }
    // 40 / 200 in row 3, 20 / 200 in row 5.
    EXPECT_DOUBLE_EQ(s.RemRecoveriesOutDefault_[3][9], 0.2);
    EXPECT_DOUBLE_EQ(s.RemRecoveriesOutDefault_[5][9], 0.1);
    EXPECT_EQ(s.RemRecoveriesOutDefault_[1][9] + s.RemRecoveriesOutDefault_[2][9] + s.RemRecoveriesOutDefault_[4][9],
              0.0);
    // Year rates .6 and .8 half and half; front year 0, back year 1.
    EXPECT_DOUBLE_EQ(s.WARR_[9], 0.7);
    EXPECT_DOUBLE_EQ(s.WARRFront_[9], 0.6);
    EXPECT_DOUBLE_EQ(s.WARRBack_[9], 0.8);
    EXPECT_DOUBLE_EQ(s.WAMVD_[9], 0.4);
    // Loss (1 - .7) x .18 = .054 above its floor .05.
    EXPECT_DOUBLE_EQ(s.Loss_[9], 0.054);
    EXPECT_DOUBLE_EQ(s.FlooredLoss_[9], 0.054);
    EXPECT_DOUBLE_EQ(s.FlooredWARR_[9], 0.7);
    EXPECT_DOUBLE_EQ(s.RRVec_[1][9], 0.8);
    // Positions 7 and 8 between value 3 (.3 x 1.2 at position 6) and value 4.
    EXPECT_DOUBLE_EQ(s.WAFF_[8], 0.18 + (0.36 - 0.18) / 3);
    EXPECT_DOUBLE_EQ(s.Loss_[8], (1 - s.WARR_[8]) * s.WAFF_[8]);
    EXPECT_DOUBLE_EQ(s.FlooredLoss_[8], (1 - s.FlooredWARR_[8]) * s.WAFF_[8]);
    // Only the scenario of "EXP" or "B" writes the interest-only matrix.
    EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix[4], 0.0);
    // Nothing outside the last data file.
    Deal other;
    FinalPool(other);
    other.algo.CalcFinalScenarioResults(4, false);
    EXPECT_EQ(other.state.WAFF_[9], 0.0);
}

TEST(EdwFinalResults, RunningTheFinalStepsAgainChangesNothing) {
    Deal deal;
    FinalPool(deal);
    deal.state.IOCurrBalByMaturityYear_ = {{2030, 10}, {2031, 20}};
    deal.state.IOBalanceByMaturityYear_ = {{2030, 10}, {2031, 20}};
    deal.assumptions.ScalePosOfScenario_[1] = 1;
    for (int v : {1, 4}) deal.algo.CalcFinalScenarioResults(v, true);
    for (int v : {1, 4}) deal.algo.CalcIOMaturityConcentration(v, true);
    const AlgoState& s = deal.state;
    const auto warr = s.WARR_;
    const auto remaining = s.RemRecoveriesOutDefault_;
    const auto timing = s.RecTimingOutDefault_;
    const auto lists = s.IoTopConcentration_;
    const auto windows = s.IOMaturityWindows_;
    // Each chunk of the last data file runs them again.
    for (int v : {1, 4}) deal.algo.CalcFinalScenarioResults(v, true);
    for (int v : {1, 4}) deal.algo.CalcIOMaturityConcentration(v, true);
    EXPECT_EQ(s.MaxForeclosureTime_[9], 1.5);
    EXPECT_EQ(s.WARR_, warr);
    EXPECT_EQ(s.RemRecoveriesOutDefault_, remaining);
    EXPECT_EQ(s.RecTimingOutDefault_, timing);
    EXPECT_EQ(s.IoTopConcentration_, lists);
    EXPECT_EQ(s.IOMaturityWindows_, windows);
    // The four initial entries, then the windows 2030 and 2031.
    ASSERT_EQ(s.IoTopConcentration_[0].size(), 6u);
    EXPECT_EQ(s.IoTopConcentration_[0][4], (std::pair<std::string, double>{"2030 - 2032", 30}));
    EXPECT_EQ(s.IoTopConcentration_[4].size(), 4u);
    EXPECT_EQ(s.IOMaturityWindows_.size(), 2u);
}

TEST(EdwFinalResults, ASelectionWithSevenButNotAllValuesInterpolatesFromPositionZero) {
    // Kept as the model defines it: with the values 1 and 7 only, the values
    // 2 to 6 read position 0, and value 7 fills positions 16 down to 1 from
    // positions 0 and 17, over the AAA figure of position 1.
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    a.ScalePosOfScenario_ = {{1, 1}, {7, 17}};
    a.ExpScalePos_ = 17;
    a.ScenarioValueB_ = 6;
    for (const char* name : {"aMidDefaultDistr", "aFrontDefaultDistr", "aBackDefaultDistr"})
        deal.Vector(name, Weights({}));
    AlgoState& s = deal.state;
    s.AppliedPaf_ = 1.0;
    s.PerformingShare_ = 1.0;
    s.WAFFPerformingUnadj_[1] = 0.2;
    s.WAFFPerformingUnadj_[17] = 0.05;
    deal.algo.CalcFinalScenarioResults(1, true);
    EXPECT_DOUBLE_EQ(s.WAFF_[1], 0.2);
    for (int v = 2; v <= 7; ++v) deal.algo.CalcFinalScenarioResults(v, true);
    // d = (0 - .05) / 3: position 2 = .05 + d, position 1 = position 2 + d.
    EXPECT_DOUBLE_EQ(s.WAFF_[2], 0.05 - 0.05 / 3);
    EXPECT_DOUBLE_EQ(s.WAFF_[1], 0.05 - 2 * 0.05 / 3);
    EXPECT_EQ(a.ScalePosOfScenario_.at(3), 0);
}

TEST(EdwMaturityConcentration, TheLargestWindowAndTheInterestOnlyWaff) {
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    AlgoState& s = deal.state;
    a.ScalePosOfScenario_ = {{1, 1}, {7, 17}};
    a.ExpScalePos_ = 17;
    a.ScenarioValueB_ = 6;
    deal.Value("aIOMaturityConcTreshold", "DECIMAL", "0.3");
    deal.Vector("aIOExposureFFMatrix", {{1, 0.5}, {6, 0.25}, {7, 0.2}});
    s.TotalBalance_ = 1000;
    // Maturities 2030, 2031 and 2035: windows 2030 - 2032 (2030 and 2031)
    // to 2035 - 2037.
    s.IOBalanceByMaturityYear_ = {{2030, 300}, {2031, 100}, {2035, 50}};
    deal.algo.CalcIOMaturityConcentration(1, true);
    const AlgoState::LabelledList expected = {{"2030 - 2032", 400}, {"2031 - 2033", 100}, {"2032 - 2034", 0},
                                              {"2033 - 2035", 50},  {"2034 - 2036", 50},  {"2035 - 2037", 50}};
    EXPECT_EQ(s.IOMaturityWindows_, expected);
    EXPECT_EQ(s.MaxIOMaturityExposure3YPerc_, 0.4);
    EXPECT_EQ(s.MaxIOMaturityExposurePeriod3Y_, "2030 - 2032");
    EXPECT_EQ(s.TestMaturityConcentration_, "Yes");
    // (1 - .4) x matrix[B = 6] + matrix[1] x .4 at AAA.
    EXPECT_DOUBLE_EQ(s.WAFFConcentrationIO_[1], 0.6 * 0.25 + 0.5 * 0.4);
    // At "EXP" the value after B.
    deal.algo.CalcIOMaturityConcentration(7, true);
    EXPECT_DOUBLE_EQ(s.WAFFConcentrationIO_[17], 0.6 * 0.2 + 0.2 * 0.4);
    // Windows counted from 1; the last one is not reachable.
    EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposureYear(0), " ");
    EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposureYear(1), "2030 - 2032");
    EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposureYear(5), "2034 - 2036");
    EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposureYear(6), " ");
    EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposureYearPerc(2), "0.100000");
    EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposureYearPerc(6), " ");

    // No interest-only balance: share 0, period "-", test "No".
    Deal none;
    none.assumptions.ScalePosOfScenario_ = {{1, 1}};
    none.state.TotalBalance_ = 1000;
    none.state.IOBalanceByMaturityYear_ = {{2030, 0}, {2032, 0}};
    none.algo.CalcIOMaturityConcentration(1, true);
    EXPECT_EQ(none.state.MaxIOMaturityExposurePeriod3Y_, "-");
    EXPECT_EQ(none.state.TestMaturityConcentration_, "No");
    EXPECT_EQ(none.state.WAFFConcentrationIO_[1], 0.0);
}

TEST(EdwScenarioResults, WaffsYearlyResultsAndTheAmortisationProfile) {
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    AlgoState& s = deal.state;
    a.CurrentScalePos_ = 1;
    a.PreviousScalePos_ = 1;
    deal.Value("aPortfolioAdjFactorHit1", "DECIMAL", "1.1");
    deal.Value("aPortfolioAdjFactorAssPortfolio1", "DECIMAL", "0.5");
    deal.Value("aPortfolioAdjFactorHit2", "DECIMAL", "1.2");
    deal.Value("aPortfolioAdjFactorAssPortfolio2", "DECIMAL", "0.25");
    // No performing balance: 1; no arrears: 0.
    deal.algo.CalcScenarioWAFF(true);
    EXPECT_DOUBLE_EQ(s.PortfolioHitFactor_, 1.05 * 1.05);
    EXPECT_EQ(s.WAFFPerformingUnadj_[1], 1.0);
    EXPECT_EQ(s.WAFFArrear_[1], 0.0);
    s.PerformingBalance_ = 100;
    s.PerformingFFBalance_[1] = 10;
    s.ArrearsBalance_ = 50;
    s.ArrearsFFBalance_[1] = 60;
    deal.algo.CalcScenarioWAFF(false);
    EXPECT_DOUBLE_EQ(s.WAFFPerformingUnadj_[1], 0.1 * 1.05 * 1.05);
    EXPECT_EQ(s.WAFFArrear_[1], 1.0);

    // A year in which the pool has run off keeps the year before.
    s.OutstandingBalanceByYear_[0] = 10;
    s.OutstandingBalanceByYear_[1] = 5;
    for (std::size_t y = 0; y < 31; ++y) {
        s.FFRecoveryBalanceByYear_[y][1] = 10.0 + y;
        s.FFBalanceByYear_[y][1] = 20.0 + y;
    }
    deal.algo.FillYearlyResults();
    EXPECT_EQ(s.FFRecoveryYearly_[1][1], 11.0);
    EXPECT_EQ(s.FFRecoveryYearly_[2][1], 11.0);
    EXPECT_EQ(s.FFBalanceYearly_[30][1], 21.0);

    // The profile only in a chunk's first scenario; negative shares give 0.
    s.ScheduledBalanceByMonth_[0] = 300;
    s.ScheduledBalanceByMonth_[1] = 200;
    s.ScheduledBalanceByMonth_[2] = -3;
    deal.algo.CalcAmortisationProfile(false);
    EXPECT_EQ(s.AmortisationProfile_[1], 0.0);
    deal.algo.CalcAmortisationProfile(true);
    EXPECT_EQ(s.AmortisationProfile_[0], 1.0);
    EXPECT_EQ(s.AmortisationProfile_[1], 0.6666666667);
    EXPECT_EQ(s.AmortisationProfile_[2], 0.0);
    // Without a scheduled balance every month gives 0.
    s.ScheduledBalanceByMonth_.assign(601, 0.0);
    deal.algo.CalcAmortisationProfile(true);
    EXPECT_EQ(s.AmortisationProfile_[0], 0.0);
}

TEST(EdwGetters, ResultsByIdPositionAndValue) {
    Deal deal;
    AlgoState& s = deal.state;
    AlgoCountryBaseEDW& algo = deal.algo;
    deal.assumptions.ScalePosOfScenario_ = {{4, 9}};
    s.WAFF_[9] = 0.2;
    s.WARR_[9] = 0.6;
    s.WAMVD_[1] = 0.5;
    s.RRVec_[1][1] = 0.78;
    s.RRVec_[0][17] = 0.9;
    s.RRVec_[30][17] = 0.4;
    s.RecTimingOutDefault_[5][2] = 18;
    for (std::size_t j = 1; j <= 5; ++j) s.RemRecoveriesOutDefault_[j][3] = 0.1 * j;
    s.AmortisationProfile_[600] = 0.01;
    s.IoTopConcentration_[2].push_back({"2031 - 2033", 7});
    s.GeoConcentrationExposure_ = 0.4;
    struct Case {
        int index, id;
        double value;
    };
    const Case cases[] = {
        {9, kWaff, 0.2},
        {4, kWaffShort, 0.2},
        {4, kWarrShort, 0.6},
        {1, kWamvd, 0.5},
        {2, kRecTimingOutDefaultTime5, 18},
        {3, kRemRecoveriesOutDefaultTime5, 0.5},
        {3, kRemRecoveriesOutDefaultTotal, 1.5},
        {18, kEdwRrVec, 0.78},
        {17, kEdwRrVec, 0.9},
        {527, kEdwRrVec, 0.4},
        {528, kEdwRrVec, 0.0},
        {0, kEdwRrVec, 0.0},
        {600, kAmortizationProfile, 0.01},
        {601, kAmortizationProfile, 0},
        {9, kLoss, 0.08},
        {4, kLossShort, 0.08},
        {4, kEdwIoTopConcentrationDistrExclDef, 7},
        {4, kEdwIoTopConcentrationDistr, 0},
        {5, kEdwIoTopConcentrationDistrExclDef, 0},
        {18, kWaff, 0},
        {-1, kWarr, 0},
        {1, kWals, 0},
        {1, kEdwLsVec, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(algo.GetDealResult(c.index, c.id), c.value) << c.id << " at " << c.index;
    EXPECT_EQ(algo.GetDealResultTextAt(4, kEdwIoTopConcentrationYearsExclDef), "2031 - 2033");
    EXPECT_EQ(algo.GetDealResultTextAt(0, kEdwIoTopConcentrationYears), "0");
    EXPECT_EQ(algo.GetDealResultTextAt(4, kEdwIoTopConcentrationYears), "");
    EXPECT_EQ(algo.GetDealResultTextAt(0, kWals), "");
    EXPECT_EQ(algo.getEDW_GeoConcentrationExposure(), 0.4);
    EXPECT_EQ(algo.getEDW_PortfolioAdjFactor(), 0.0);
}

// An area without loans is entered with 0; without a counted property
// (every borrower in default) the shares are not numbers, and the exposure
// stores that.
TEST(EdwGeoConcentration, AreaSharesAboveTheirThresholds) {
    struct Case {
        int unique;
        double countOfArea1, exposure;
    };
    // 3 of 4 properties in area 1 (threshold .6) give .15.
    const Case cases[] = {{4, 3, 0.75 - 0.6}, {0, 0, NAN}};
    for (const Case& c : cases) {
        Deal deal;
        deal.List("lstQuarnGeoArea", {{1, "North"}, {2, "South"}});
        deal.Vector("aPopulationDistrib", {{1, 0.6}, {2, 0.4}});
        deal.Value("aGeoConcThresholdFactor", "DECIMAL", "1");
        deal.state.UniquePropertyCount_ = c.unique;
        if (c.countOfArea1 > 0) deal.state.GeoAreaLoanCount_[1] = c.countOfArea1;
        deal.algo.CalcGeoConcentration();
        if (std::isnan(c.exposure))
            EXPECT_TRUE(std::isnan(deal.state.GeoConcentrationExposure_));
        else
            EXPECT_DOUBLE_EQ(deal.state.GeoConcentrationExposure_, c.exposure) << c.unique;
        EXPECT_EQ(deal.state.GeoAreaThreshold_.at(2), 0.4);
        EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(2), 0.0);
    }
}

// A pool without balances has no expected WAFF (0 / 0 shares): the factor
// stores what the division gives.
TEST(EdwPortfolioAdjustment, APoolWithoutBalancesStoresTheUndefinedFactor) {
    Deal deal;
    PafPool(deal, 0.5);
    deal.Vector("aPAFFloor", {{1, 0.0}});
    deal.Vector("aPAFCap", {{1, 5.0}});
    deal.state.TotalBalance_ = 0;
    deal.state.PerformingBalance_ = 0;
    deal.state.RTMBalance_ = 0;
    deal.algo.CalcPortfolioAdjFactor(7, true);
    const AlgoState& s = deal.state;
    EXPECT_TRUE(std::isnan(s.PerformingShare_));
    EXPECT_TRUE(std::isnan(s.ExpWAFF_));
    EXPECT_TRUE(std::isnan(s.AppliedPaf_));
}

// With a WAFF and a loss floor of 0, 1 - 0 / 0 is not a number, and the
// floored WARR stores it.
TEST(EdwFinalResults, AZeroWaffWithoutLossFloorLeavesTheFlooredWarrUndefined) {
    Deal deal;
    FinalPool(deal);
    deal.assumptions.ScenarioLossFloor_[4] = 0.0;
    deal.state.WAFFPerformingUnadj_[9] = 0.0;
    deal.algo.CalcFinalScenarioResults(4, true);
    EXPECT_EQ(deal.state.WAFF_[9], 0.0);
    EXPECT_TRUE(std::isnan(deal.state.FlooredWARR_[9]));
}

}  // namespace
