// Pools of the EDW family in which a step divides 0 by 0: every loan
// defaulted, every borrower with a defaulted loan (no unique property), and
// scenario multipliers of 0 with no loss floor (a WAFF of 0). The family's
// rules name the figure first ("the smaller of ... and 1", "the larger of
// ... and 0") and store the undefined results of zero divisors, so a figure
// that is not a number flows on; only the performing WAFF's quotient and the
// WAFF turn it into 1. Every pool figure, getter and loan frequency is
// worked out by hand below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "families/common/testing/family_scale_test_support.h"
#include "families/edw/testing/edw_test_support.h"
#include "results/deal_result_ids.h"

namespace {

using namespace deal_result;

using edwtest::Chunk;
using edwtest::Deal;
using edwtest::Loan;
using edwtest::Row;
using edwtest::With;
using familytest::ExpectFigure;
using familytest::ExpectScale;
using familytest::Flat;
using familytest::kValuePositions;
using familytest::Scale;
using familytest::ScaleFigures;

constexpr double kNan = NAN;
// The worked loan's hits: occupancy 1.1, underwriter 1.05, certification
// 1.1, payment type 1.05.
constexpr double kHits = 1.1 * 1.05 * 1.1 * 1.05;

// The figures at every position, the front and back recovery rates (equal
// to the WARR in these pools, whose year rates are alike), and what the
// getters read of them by position and by value.
void ExpectFiguresAndGetters(Deal& deal, const ScaleFigures& e) {
    familytest::ExpectScaleFigures(deal.state, e);
    ExpectScale(deal.state.WARRFront_, e.warr, "WARRFront_");
    ExpectScale(deal.state.WARRBack_, e.warr, "WARRBack_");
    AlgoCountryBaseEDW& algo = deal.algo;
    const std::pair<int, const std::vector<double>*> byPosition[] = {
        {kWaff, &e.waff},
        {kWamvd, &e.wamvd},
        {kWarr, &e.warr},
        {kWaffPerforming, &e.waffPerforming},
        {kWaffArrear, &e.waffArrear},
        {kFlooredWarr, &e.flooredWarr},
        {kFlooredLoss, &e.flooredLoss},
        {kWarrFront, &e.warr},
        {kWarrBack, &e.warr}};
    for (int k = 0; k < AlgoState::kScalePositions; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::string at = " at " + std::to_string(k);
        for (const auto& [id, figure] : byPosition)
            ExpectFigure(algo.GetDealResult(k, id), (*figure)[i], "id " + std::to_string(id) + at);
        ExpectFigure(algo.GetDealResult(k, kLoss), (1 - e.warr[i]) * e.waff[i], "id 120" + at);
        EXPECT_EQ(algo.GetDealResult(k, kWaffConcentrationIO), 0.0) << k;
    }
    const std::pair<int, const std::vector<double>*> byValue[] = {
        {kWaffPerformingShort, &e.waffPerforming},
        {kWaffArrearShort, &e.waffArrear},
        {kWaffShort, &e.waff},
        {kWamvdShort, &e.wamvd},
        {kWarrShort, &e.warr}};
    for (int v = 1; v <= 7; ++v) {
        const auto p = static_cast<std::size_t>(kValuePositions[v - 1]);
        const std::string of = " of value " + std::to_string(v);
        for (const auto& [id, figure] : byValue)
            ExpectFigure(algo.GetDealResult(v, id), (*figure)[p], "id " + std::to_string(id) + of);
        ExpectFigure(algo.GetDealResult(v, kLossShort), (1 - e.warr[p]) * e.waff[p], "id 121" + of);
    }
    // The recovery vector by flat index: year (i - 1) / 17, position i mod
    // 17 (17 for 0); index 0 reads nothing.
    EXPECT_EQ(algo.GetDealResult(0, kEdwRrVec), 0.0);
    for (int i : {1, 15, 16, 17, 33, 34, 35, 510}) {
        const auto position = static_cast<std::size_t>(i % 17 == 0 ? 17 : i % 17);
        ExpectFigure(algo.GetDealResult(i, kEdwRrVec), e.rrVec[position], "id 104 at " + std::to_string(i));
    }
}

// The timing rows of 18 months to foreclose, and the remaining recoveries
// of the loans already in default: all of them in row 2 at the run
// positions (`row2`), filled in thirds in between.
void ExpectTimingAndRemainingRecoveries(Deal& deal, const familytest::Values& row2) {
    familytest::ExpectTimingOf18Months(deal.state);
    std::vector<double> total = Scale(row2);
    for (int j = 1; j <= 5; ++j) {
        const std::vector<double> expected = j == 2 ? total : Scale({});
        ExpectScale(deal.state.RemRecoveriesOutDefault_[static_cast<std::size_t>(j)], expected,
                    "remaining row " + std::to_string(j));
        for (int k = 0; k < AlgoState::kScalePositions; ++k) {
            EXPECT_EQ(deal.algo.GetDealResult(k, kRecTimingOutDefaultTime1 - 1 + j),
                      k == 0 ? 0.0 : familytest::kTimingRowsOf18Months[j])
                << j << " " << k;
            ExpectFigure(deal.algo.GetDealResult(k, kRemRecoveriesOutDefaultTime1 - 1 + j),
                         expected[static_cast<std::size_t>(k)],
                         "remaining recoveries " + std::to_string(j) + " at " + std::to_string(k));
        }
    }
    for (int k = 0; k < AlgoState::kScalePositions; ++k)
        ExpectFigure(deal.algo.GetDealResult(k, kRemRecoveriesOutDefaultTotal), total[static_cast<std::size_t>(k)],
                     "id 108 at " + std::to_string(k));
}

// The interest-only lists of a pool without interest-only loans maturing
// in 2040: the list of all loans holds the entries of the built state and
// then the window 2040 - 2042 of 0, the other lists the built entries alone.
void ExpectInterestOnlyLists(Deal& deal) {
    const AlgoState built;
    AlgoState::LabelledList all = built.IoTopConcentration_[0];
    all.emplace_back("2040 - 2042", 0.0);
    EXPECT_EQ(deal.state.IoTopConcentration_[0], all);
    for (std::size_t list = 1; list < 5; ++list)
        EXPECT_EQ(deal.state.IoTopConcentration_[list], built.IoTopConcentration_[list]) << list;
    const int window = static_cast<int>(all.size()) - 1;
    EXPECT_EQ(deal.algo.GetDealResultTextAt(window, kEdwIoTopConcentrationYears), "2040 - 2042");
    EXPECT_EQ(deal.algo.GetDealResult(window, kEdwIoTopConcentrationDistr), 0.0);
    for (int k = 0; k < AlgoState::kScalePositions; ++k) EXPECT_EQ(deal.state.WAFFConcentrationIO_[k], 0.0) << k;
}

// Both passes over the rows, the scenario values 1 to 7 in turn;
// `frequency(v)` is every row's expected "cLoanFF_B" in value v.
template <class Frequency>
void RunPool(Deal& deal, const std::vector<Row>& rows, Frequency&& frequency) {
    Chunk(deal, rows).manager->PrepareLoans(0);
    Chunk second(deal, rows);
    for (int v = 1; v <= 7; ++v) {
        second.Run(deal, v, v == 1);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            ExpectFigure(second.Table().cLoanFF_B->GetValue(row), frequency(v),
                         "row " + std::to_string(row) + ", value " + std::to_string(v));
    }
}

Row Defaulted(Row row) { return With(std::move(row), {{"iAccount_status", "3"}}); }

struct PoolWithoutShares {
    const char* name;
    std::vector<Row> rows;
    double defaultedBalance;
};

// No loan counts in the geographic shares and no balance weighs the pool:
// every share and the WAMVD are 0 / 0, and the family stores what that
// gives. Both pools have the figures below; they differ in the defaulted
// balance.
TEST(EdwEdgePools, WithoutAUniquePropertyOrABalanceTheUndefinedFiguresFlowOn) {
    const PoolWithoutShares pools[] = {
        {"every loan defaulted",
         {Defaulted(Loan("B1", "P1")), Defaulted(With(Loan("B2", "P2"), {{"iLoan_id", "L2"}}))},
         180000},
        // B1 with a defaulted loan and a performing one, B2 with a defaulted
        // loan: no borrower counts.
        {"every borrower with a defaulted loan",
         {Defaulted(Loan("B1", "P1")), With(Loan("B1", "P2"), {{"iLoan_id", "L2"}}),
          Defaulted(With(Loan("B2", "P3"), {{"iLoan_id", "L3"}}))},
         270000},
    };
    for (const PoolWithoutShares& pool : pools) {
        SCOPED_TRACE(pool.name);
        Deal deal;
        edwtest::WorkedDeal(deal);
        // The simulated pool of the adjustment factor interest-only
        // throughout, so that no remaining term enters it (a pool without
        // balances has none).
        deal.Value("aIOPerc", "DECIMAL", "1");
        // The exposure adds the larger of 0 / 0 less the threshold and 0 in
        // each area: not a number. So is the scenario multiplier (1 - E) x m
        // + E x g, the scaled base frequency, the smaller of it x the hits
        // and 1, and the smaller of that and 1: every loan's frequency.
        RunPool(deal, pool.rows, [](int) { return kNan; });
        const AlgoState& s = deal.state;
        EXPECT_EQ(s.UniquePropertyCount_, 0);
        EXPECT_EQ(s.GeoAreaLoanCount_, (AlgoState::IntMap{{1, 0.0}, {2, 0.0}}));
        EXPECT_EQ(s.GeoAreaThreshold_, (AlgoState::IntMap{{1, 0.6}, {2, 0.4}}));
        EXPECT_TRUE(std::isnan(s.GeoConcentrationExposure_));
        EXPECT_TRUE(std::isnan(deal.algo.getEDW_GeoConcentrationExposure()));
        for (int v = 1; v <= 7; ++v) EXPECT_TRUE(std::isnan(deal.assumptions.ScenarioMultiplierAdj_[v])) << v;

        // A defaulted borrower weighs 0, and 0 x a frequency that is not a
        // number is not one: the performing frequency sum.
        EXPECT_EQ(s.PerformingBalance_, 0.0);
        EXPECT_EQ(s.ArrearsBalance_, 0.0);
        EXPECT_EQ(s.TotalBalance_, 0.0);
        EXPECT_EQ(s.DefaultedBalance_, pool.defaultedBalance);
        for (int p : kValuePositions) EXPECT_TRUE(std::isnan(s.PerformingFFBalance_[static_cast<std::size_t>(p)])) << p;
        EXPECT_DOUBLE_EQ(s.PortfolioHitFactor_, 1.05);
        EXPECT_DOUBLE_EQ(deal.algo.getEDW_finalPortfolioAdjFactor(), 1.05);
        // The shares are 0 / 0, and so the expected WAFF (the smaller of a
        // sum that is not a number and 1) and the factors worked out from
        // it: the simulated rate of .0760316421 (D = 350 x (1 - q^30) / (1 -
        // q), q = .9965 x .98) over it, neither below the floor 1 nor above
        // the cap 1.2.
        EXPECT_TRUE(std::isnan(s.PerformingShare_));
        EXPECT_TRUE(std::isnan(s.ArrearsShare_));
        EXPECT_TRUE(std::isnan(s.ExpWAFF_));
        EXPECT_NEAR(s.SimulatedDefaultRate_, 0.0760316421, 1e-10);
        EXPECT_DOUBLE_EQ(s.YearsSinceClosing_, 365 / 365.25);
        EXPECT_EQ(s.PafFloor_, 1.0);
        EXPECT_EQ(s.PafCap_, 1.2);
        EXPECT_TRUE(std::isnan(s.CalculatedPaf_));
        EXPECT_TRUE(std::isnan(s.AppliedPaf_));
        EXPECT_TRUE(std::isnan(deal.algo.getEDW_calculatedPaf()));
        EXPECT_TRUE(std::isnan(deal.algo.getEDW_appliedPaf()));

        // At every position: the performing WAFF's quotient is not a number
        // and gives 1, adjusted the smaller of 1 x the factor and 1: not a
        // number; no arrears, 0; the WAFF's sum is not a number and gives 1.
        // No frequency-weighted balance: year rates and WARR 0; WAMVD 0 / 0.
        // Loss (1 - 0) x 1 = 1 above every floor; floored WARR the larger of
        // 1 - 1 / 1 and 0, 0; its ratio to the WARR 0 / 0, and so the
        // recovery vector.
        ScaleFigures e;
        e.waffPerformingUnadj = Flat(1.0);
        e.waffPerforming = Flat(kNan);
        e.waffArrear = Scale({});
        e.waff = Flat(1.0);
        e.warr = Scale({});
        e.wamvd = Flat(kNan);
        e.loss = Flat(1.0);
        e.flooredLoss = Flat(1.0);
        e.flooredWarr = Scale({});
        e.floorRatio = Flat(kNan);
        e.yearRate = Scale({});
        e.rrVec = Flat(kNan);
        ExpectFiguresAndGetters(deal, e);
        EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix, (std::vector<double>{0, 0.5, 0.45, 0.4, 0.35, 0.3, 1.0, 1.0}));
        // Each loan (its own property, in area 1) has its year-0 recovery
        // rate r_v x 90000 to come, plus the 90000 its foreclosure has not
        // yet returned (none of the balance recovered to date); its
        // foreclosure time is past, so after the delay of 6 months (row 2: 4
        // < 6 <= 8). With the proceeds .95 x 148500 x (1 - h_v) x .9 - 2000
        // over 90000, at most .9: r = .7536902778, .8242277778,
        // .8947652778, then .9; over the defaulted balance, 1 + r_v.
        ExpectTimingAndRemainingRecoveries(deal, {1.7536902778, 1.8242277778, 1.8947652778, 1.9, 1.9, 1.9, 1.9});

        // No interest-only loan: one window, 2040 - 2042, of 0 over a total
        // balance of 0; a share that is not 0 and not above the threshold.
        ASSERT_EQ(s.IOMaturityWindows_.size(), 1u);
        EXPECT_TRUE(std::isnan(deal.algo.getEDW_MaxIOMaturityExposure3YPerc()));
        EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposurePeriod3Y(), "2040 - 2042");
        EXPECT_EQ(deal.algo.getEDW_TestMaturityConcentration(), "No");
        EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposureYear(1), " ");
        ExpectInterestOnlyLists(deal);
        // No scheduled balance: a month's share that is not a finite number
        // gives 0.
        for (int m : {0, 1, 240, 600}) EXPECT_EQ(deal.algo.GetDealResult(m, kAmortizationProfile), 0.0) << m;
    }
}

// Scenario multipliers of 0 for the values 1 to 6 and no loss floor: the
// worked loan (area 1: exposure 1 - .6 = .4) has no frequency below EXP, so
// the WAFF is 0 at the positions 1 to 15.
TEST(EdwEdgePools, AZeroWaffWithoutALossFloorLeavesTheFlooredWarrUndefined) {
    Deal deal;
    edwtest::WorkedDeal(deal);
    std::vector<std::tuple<int, int, double>> multipliers, geoMultipliers;
    for (int v = 1; v <= 7; ++v)
        for (int type = 1; type <= 2; ++type) {
            multipliers.emplace_back(v, type, v == 7 ? 1.0 : 0.0);
            geoMultipliers.emplace_back(v, type, v == 7 ? 1.2 : 0.0);
        }
    deal.Table("aScenarioMultiplier", multipliers);
    deal.Table("aGeoScenarioMultiplier", geoMultipliers);
    deal.Value("aPortfolioLossFloorAAA", "DECIMAL", "0");
    // EXP: .02 x (.6 x 1 + .4 x 1.2) x 1.334025 = .02881494.
    const double expFrequency = 0.02 * 1.08 * kHits;
    RunPool(deal, {Loan()}, [&](int v) { return v == 7 ? expFrequency : 0.0; });
    const AlgoState& s = deal.state;
    EXPECT_DOUBLE_EQ(s.GeoConcentrationExposure_, 0.4);
    for (int v = 1; v <= 6; ++v) EXPECT_EQ(deal.assumptions.ScenarioMultiplierAdj_[v], 0.0) << v;
    EXPECT_DOUBLE_EQ(deal.assumptions.ScenarioMultiplierAdj_[7], 1.08);

    // A simulated default rate of .0345292303 over 20 years (CDR .35 %, CPR
    // 2 %, 3 %); the EXP WAFF before the factor .02881494 x 1.05 =
    // .0302556870; .0345 / .0303 = 1.1412 -> 1.14, inside the floor 1 and
    // the cap 1.2.
    EXPECT_EQ(s.PerformingShare_, 1.0);
    EXPECT_EQ(s.ArrearsShare_, 0.0);
    EXPECT_NEAR(s.SimulatedDefaultRate_, 0.0345292303, 1e-10);
    EXPECT_NEAR(s.ExpWAFF_, 0.0302556870, 1e-10);
    EXPECT_EQ(s.CalculatedPaf_, 1.14);
    EXPECT_EQ(s.AppliedPaf_, 1.14);

    // EXP: WAFF .0302556870 x 1.14 = .0344914832; every year's recovery rate
    // the cap .9 (proceeds 112270.75 above .9 of every balance), so WARR,
    // front and back .9; loss .1 x the WAFF above the floor 0, so the
    // floored WARR 1 - .1 = .9 and its ratio 1. Values 1 to 6: WAFF 0, WARR
    // 0 (no weighted balance), loss 0 and floored loss the larger of 0 and
    // 0; floored WARR the larger of 1 - 0 / 0 and 0: not a number, and so
    // its ratio, the recovery vector and, between the run positions and at
    // 16 (filled from 15), the floored WARR and loss.
    const double expWaff = 0.0302556870 * 1.14;
    ScaleFigures e;
    e.waffPerformingUnadj = Scale({0, 0, 0, 0, 0, 0, 0.0302556870});
    e.waffPerforming = Scale({0, 0, 0, 0, 0, 0, expWaff});
    e.waffArrear = Scale({});
    e.waff = e.waffPerforming;
    e.warr = Scale({0, 0, 0, 0, 0, 0, 0.9});
    // 1 - (1 - the house-price decline of area 1) x (1 - .1).
    e.wamvd = Scale({0.505, 0.46, 0.415, 0.37, 0.325, 0.28, 0.19});
    e.loss = Scale({0, 0, 0, 0, 0, 0, 0.1 * expWaff});
    e.loss[16] = 0.7 * expWaff / 3;
    e.flooredWarr = Scale({kNan, kNan, kNan, kNan, kNan, kNan, 0.9});
    e.flooredLoss = Scale({0, 0, 0, 0, 0, 0, 0.1 * expWaff});
    // Between the run positions: (1 - the floored WARR) x the WAFF.
    for (int k = 2; k < 17; ++k)
        if (std::find(std::begin(kValuePositions), std::end(kValuePositions), k) == std::end(kValuePositions))
            e.flooredLoss[static_cast<std::size_t>(k)] = kNan;
    e.floorRatio = Scale({kNan, kNan, kNan, kNan, kNan, kNan, 1.0});
    e.yearRate = Scale({0, 0, 0, 0, 0, 0, 0.9});
    e.rrVec = Scale({kNan, kNan, kNan, kNan, kNan, kNan, 0.9});
    EXPECT_NEAR(expWaff, 0.0344914832, 1e-10);
    ExpectFiguresAndGetters(deal, e);
    EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix[6], 0.0);
    EXPECT_NEAR(deal.assumptions.aIOExposureFFMatrix[7], expWaff, 1e-10);
    // No loan in default.
    ExpectTimingAndRemainingRecoveries(deal, {});

    // No interest-only loan: one window of 0 over 90000, share 0.
    EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposure3YPerc(), 0.0);
    EXPECT_EQ(deal.algo.getEDW_MaxIOMaturityExposurePeriod3Y(), "-");
    EXPECT_EQ(deal.algo.getEDW_TestMaturityConcentration(), "No");
    ExpectInterestOnlyLists(deal);
    // Month 1 keeps 90000 less the first principal of 240 monthly payments
    // at 3.5 % / 12: 1 - 259.4735 / 90000; none at the term.
    EXPECT_EQ(deal.algo.GetDealResult(0, kAmortizationProfile), 1.0);
    EXPECT_NEAR(deal.algo.GetDealResult(1, kAmortizationProfile), 0.9971170695, 1e-10);
    EXPECT_EQ(deal.algo.GetDealResult(240, kAmortizationProfile), 0.0);
}

}  // namespace
