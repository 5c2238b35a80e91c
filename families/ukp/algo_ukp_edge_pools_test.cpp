// Pools of the UKP family in which a step divides 0 by 0: every loan
// defaulted, every borrower with a defaulted loan (no unique property), and
// scenario multipliers of 0 with no loss floor (a WAFF of 0). The family's
// rules name the bound first ("the smaller of 1 and ...", "the larger of 0
// and ..."), so a figure that is not a number there gives the bound; only
// divisions outside such a bound store what they give. Every pool figure,
// getter and loan frequency is worked out by hand below.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "families/common/testing/family_scale_test_support.h"
#include "families/ukp/testing/ukp_test_support.h"
#include "results/deal_result_ids.h"

namespace {

using namespace deal_result;

using familytest::ExpectFigure;
using familytest::Flat;
using familytest::kValuePositions;
using familytest::Scale;
using familytest::ScaleFigures;
using ukptest::Chunk;
using ukptest::Deal;
using ukptest::Loan;
using ukptest::Row;
using ukptest::With;

constexpr double kMultiplier[] = {5, 4, 3, 2.5, 2, 1.5, 1};
// The worked loan's hits: underwriter 1.05, occupancy 1.1, certification
// 1.1, payment type 1.05, first-time buyer 1.1, judgements of 500 1.3.
constexpr double kHits = 1.05 * 1.1 * 1.1 * 1.05 * 1.1 * 1.3;
constexpr double kNan = NAN;

// The figures at every position, and what the getters read of them by
// position and by value.
void ExpectFiguresAndGetters(Deal& deal, const ScaleFigures& e) {
    familytest::ExpectScaleFigures(deal.state, e);
    AlgoCountryBaseUKP& algo = deal.algo;
    const std::pair<int, const std::vector<double>*> byPosition[] = {
        {kWaff, &e.waff},
        {kWamvd, &e.wamvd},
        {kWarr, &e.warr},
        {kWaffPerforming, &e.waffPerforming},
        {kWaffArrear, &e.waffArrear},
        {kFlooredWarr, &e.flooredWarr},
        {kFlooredLoss, &e.flooredLoss},
        {kUkpWaffMax, &e.waff}};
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
    EXPECT_EQ(algo.GetDealResult(0, kUkpRrVec), 0.0);
    for (int i : {1, 15, 16, 17, 33, 34, 35, 510}) {
        const auto position = static_cast<std::size_t>(i % 17 == 0 ? 17 : i % 17);
        ExpectFigure(algo.GetDealResult(i, kUkpRrVec), e.rrVec[position], "id 132 at " + std::to_string(i));
    }
}

// The timing rows of 18 months to foreclose, and no remaining recovery in
// any row (defaulted loans without a default date are past their
// foreclosure time: their recoveries fall at 0 months, which no row takes).
void ExpectTimingWithoutRemainingRecoveries(Deal& deal) {
    familytest::ExpectTimingOf18Months(deal.state);
    for (int j = 1; j <= 5; ++j) {
        familytest::ExpectScale(deal.state.RemRecoveriesOutDefault_[static_cast<std::size_t>(j)], Scale({}),
                                "remaining row " + std::to_string(j));
        for (int k = 0; k < AlgoState::kScalePositions; ++k) {
            EXPECT_EQ(deal.algo.GetDealResult(k, kRecTimingOutDefaultTime1 - 1 + j),
                      k == 0 ? 0.0 : familytest::kTimingRowsOf18Months[j])
                << j << " " << k;
            EXPECT_EQ(deal.algo.GetDealResult(k, kRemRecoveriesOutDefaultTime1 - 1 + j), 0.0) << j << " " << k;
        }
    }
    for (int k = 0; k < AlgoState::kScalePositions; ++k)
        EXPECT_EQ(deal.algo.GetDealResult(k, kRemRecoveriesOutDefaultTotal), 0.0) << k;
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
            EXPECT_NEAR(second.Table().cLoanFF_B->GetValue(row), frequency(v), 1e-12)
                << "row " << row << ", value " << v;
    }
}

Row Defaulted(Row row) { return With(std::move(row), {{"iAccount_status", "3"}}); }

struct PoolWithoutShares {
    const char* name;
    std::vector<Row> rows;
    double defaultedBalance;
};

// No loan counts in the geographic shares and no balance weighs the pool:
// every share and the WAMVD are 0 / 0. Both pools have the figures below;
// they differ in the defaulted balance.
TEST(UkpEdgePools, WithoutAUniquePropertyOrABalanceTheBoundsGiveTheFigures) {
    const PoolWithoutShares pools[] = {
        // Every loan defaulted: B1 in area 1, B2 in area 2.
        {"every loan defaulted",
         {Defaulted(Loan("B1", "P1")), Defaulted(With(Loan("B2", "P2"), {{"iLoan_id", "L2"}, {"iGeo_region", "2"}}))},
         180000},
        // B1 with a defaulted loan and a performing one (area 2), B2 with a
        // defaulted loan: no borrower counts.
        {"every borrower with a defaulted loan",
         {Defaulted(Loan("B1", "P1")), With(Loan("B1", "P2"), {{"iLoan_id", "L2"}, {"iGeo_region", "2"}}),
          Defaulted(With(Loan("B2", "P3"), {{"iLoan_id", "L3"}}))},
         270000},
    };
    for (const PoolWithoutShares& pool : pools) {
        SCOPED_TRACE(pool.name);
        Deal deal;
        ukptest::WorkedDeal(deal);
        // The simulated pool of the adjustment factor interest-only
        // throughout, so that no remaining term enters it (a pool without
        // balances has none).
        deal.Value("aIOPerc", "DECIMAL", "1");
        // The exposure adds the larger of 0 and 0 / 0 less the threshold in
        // each area: 0. So the scenario multiplier is m_v itself, and each
        // loan's frequency .04 (loan-to-value class 3: 90000 / 103950, or
        // for B1 of the second pool 180000 / (103950 + 106312.5); debt class
        // 1) x m_v x the hits 1.90765575: AAA .381531150, EXP .07630623.
        RunPool(deal, pool.rows, [](int v) { return 0.04 * kMultiplier[v - 1] * kHits; });
        const AlgoState& s = deal.state;
        EXPECT_EQ(s.UniquePropertyCount_, 0);
        EXPECT_EQ(s.GeoAreaLoanCount_, (AlgoState::IntMap{{1, 0.0}, {2, 0.0}}));
        EXPECT_EQ(s.GeoAreaThreshold_, (AlgoState::IntMap{{1, 0.6}, {2, 0.4}}));
        EXPECT_EQ(s.GeoConcentrationExposure_, 0.0);
        EXPECT_EQ(deal.algo.getUKP_GeoConcentrationExposure(), 0.0);
        for (int v = 1; v <= 7; ++v) EXPECT_EQ(deal.assumptions.ScenarioMultiplierAdj_[v], kMultiplier[v - 1]) << v;

        // A defaulted borrower weighs nothing: every balance sum is 0.
        EXPECT_EQ(s.PerformingBalance_, 0.0);
        EXPECT_EQ(s.ArrearsBalance_, 0.0);
        EXPECT_EQ(s.TotalBalance_, 0.0);
        EXPECT_EQ(s.DefaultedBalance_, pool.defaultedBalance);
        EXPECT_DOUBLE_EQ(s.PortfolioHitFactor_, 1.05);
        EXPECT_DOUBLE_EQ(deal.algo.getUKP_finalPortfolioAdjFactor(), 1.05);
        // The shares are 0 / 0; the expected WAFF is the smaller of 1 and a
        // sum that is not a number: 1. Each year .35 % of the simulated pool
        // defaults and 2 % of the rest prepays: D = 350 x (1 - q^30) / (1 -
        // q), q = .9965 x .98, .0760316421 of the pool; over 1 -> .08,
        // raised to the floor .8 of the first band (.9993 years since
        // closing).
        EXPECT_TRUE(std::isnan(s.PerformingShare_));
        EXPECT_TRUE(std::isnan(s.ArrearsShare_));
        EXPECT_EQ(s.ExpWAFF_, 1.0);
        EXPECT_NEAR(s.SimulatedDefaultRate_, 0.0760316421, 1e-10);
        EXPECT_DOUBLE_EQ(s.YearsSinceClosing_, 365 / 365.25);
        EXPECT_EQ(s.PafFloor_, 0.8);
        EXPECT_EQ(s.PafCap_, 1.2);
        EXPECT_EQ(s.CalculatedPaf_, 0.08);
        EXPECT_EQ(s.AppliedPaf_, 0.8);
        EXPECT_EQ(deal.algo.getUKP_calculatedPaf(), 0.08);
        EXPECT_EQ(deal.algo.getUKP_appliedPaf(), 0.8);

        // At every position: the performing WAFF's quotient 0 / 0 gives 1,
        // adjusted the smaller of 1 and 1 x .8; no arrears, 0; the WAFF the
        // smaller of 1 and .8 x (0 / 0) + 0 x (0 / 0): 1. No frequency-
        // weighted balance: year rates and WARR 0; WAMVD 0 / 0. Loss (1 - 0)
        // x 1 = 1 above every floor; floored WARR the larger of 0 and 1 -
        // 1 / 1, 0; its ratio to the WARR 0 / 0, and so the recovery vector.
        ScaleFigures e;
        e.waffPerformingUnadj = Flat(1.0);
        e.waffPerforming = Flat(0.8);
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
        // B and EXP write their WAFF into the interest-only matrix.
        EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix, (std::vector<double>{0, 0.5, 0.45, 0.4, 0.35, 0.3, 1.0, 1.0}));
        ExpectTimingWithoutRemainingRecoveries(deal);

        // No interest-only loan: one window, 2040 - 2042, of 0 over a total
        // balance of 0; a share that is not 0 and not above the threshold.
        ASSERT_EQ(s.IOMaturityWindows_.size(), 1u);
        EXPECT_EQ(s.IOMaturityWindows_[0], (std::pair<std::string, double>{"2040 - 2042", 0.0}));
        EXPECT_TRUE(std::isnan(s.MaxIOMaturityExposure3YPerc_));
        EXPECT_TRUE(std::isnan(deal.algo.getUKP_MaxIOMaturityExposure3YPerc()));
        EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposurePeriod3Y(), "2040 - 2042");
        EXPECT_EQ(deal.algo.getUKP_TestMaturityConcentration(), "No");
        EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposureYear(1), " ");
        EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposureYearPerc(1), " ");

        // No scheduled balance: month 0 / month 0 in every month (no zero
        // test); the rate and type shares 0.
        for (int m : {0, 1, 240, 600}) {
            EXPECT_TRUE(std::isnan(deal.algo.GetDealResult(m, kAmortizationProfile))) << m;
            for (int id = kUkpFixedLoansPerc; id <= kUkpWaFloatingRateSD; ++id)
                EXPECT_EQ(deal.algo.GetDealResult(m, id), 0.0) << id << " " << m;
        }
    }
}

// Scenario multipliers of 0 for the values 1 to 6 and no loss floor: the
// worked loan (area 1: exposure 1 - .6 = .4) has no frequency below EXP, so
// the WAFF is 0 at the positions 1 to 15.
TEST(UkpEdgePools, AZeroWaffWithoutALossFloorGivesAFlooredWarrOfZero) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    deal.Values("aScenarioMultiplier", {0, 0, 0, 0, 0, 0, 1});
    deal.Values("aGeoScenarioMultiplier", {0, 0, 0, 0, 0, 0, 1.2});
    deal.Value("aPortfolioLossFloorAAA", "DECIMAL", "0");
    // EXP: .04 x (.6 x 1 + .4 x 1.2) x 1.90765575 = .0824107284.
    const double expFrequency = 0.04 * 1.08 * kHits;
    RunPool(deal, {Loan()}, [&](int v) { return v == 7 ? expFrequency : 0.0; });
    const AlgoState& s = deal.state;
    EXPECT_DOUBLE_EQ(s.GeoConcentrationExposure_, 0.4);
    EXPECT_EQ(s.GeoAreaThreshold_, (AlgoState::IntMap{{1, 0.6}, {2, 0.4}}));
    for (int v = 1; v <= 6; ++v) EXPECT_EQ(deal.assumptions.ScenarioMultiplierAdj_[v], 0.0) << v;
    EXPECT_DOUBLE_EQ(deal.assumptions.ScenarioMultiplierAdj_[7], 1.08);
    for (std::size_t v = 1; v <= 7; ++v) EXPECT_EQ(deal.assumptions.ScenarioLossFloor_[v], 0.0) << v;

    // The EXP figures of the worked pool: a simulated default rate of
    // .0345292303 over 20 years; the EXP WAFF before the factor .0824107284
    // x 1.05 = .0865312648; .0345 / .0865 = .399 -> .4, raised to the floor
    // .8.
    EXPECT_EQ(s.PerformingBalance_, 90000.0);
    EXPECT_EQ(s.PerformingShare_, 1.0);
    EXPECT_EQ(s.ArrearsShare_, 0.0);
    EXPECT_NEAR(s.SimulatedDefaultRate_, 0.0345292303, 1e-10);
    EXPECT_NEAR(s.ExpWAFF_, 0.0865312648, 1e-10);
    EXPECT_EQ(s.CalculatedPaf_, 0.4);
    EXPECT_EQ(s.AppliedPaf_, 0.8);

    // EXP: WAFF .0865312648 x .8 = .0692250119; every year's recovery rate
    // the cap .9 (proceeds 112270.75 above .9 of every balance), so WARR .9;
    // loss .1 x the WAFF above the floor 0, so the floored WARR 1 - .1 = .9
    // and its ratio 1. Values 1 to 6: WAFF 0, WARR 0 (no weighted balance),
    // loss 0, floored loss the larger of 0 and 0; floored WARR the larger of
    // 0 and 1 - 0 / 0: 0; its ratio 0 / 0. Position 16 lies a third of the
    // way from B (15) to EXP: WAFF .0230750040, WARR .3, floored WARR .3
    // with a ratio of 1; loss and floored loss (1 - .3) x that WAFF.
    const double expWaff = 0.0865312648 * 0.8;
    ScaleFigures e;
    e.waffPerformingUnadj = Scale({0, 0, 0, 0, 0, 0, 0.0865312648});
    e.waffPerforming = Scale({0, 0, 0, 0, 0, 0, expWaff});
    e.waffArrear = Scale({});
    e.waff = e.waffPerforming;
    e.warr = Scale({0, 0, 0, 0, 0, 0, 0.9});
    // The house-price declines of area 1.
    e.wamvd = Scale({0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.1});
    e.loss = Scale({0, 0, 0, 0, 0, 0, 0.1 * expWaff});
    e.loss[16] = 0.7 * expWaff / 3;
    e.flooredLoss = e.loss;
    e.flooredWarr = Scale({0, 0, 0, 0, 0, 0, 0.9});
    e.floorRatio = Scale({kNan, kNan, kNan, kNan, kNan, kNan, 1.0});
    e.floorRatio[16] = 1.0;
    e.yearRate = Scale({0, 0, 0, 0, 0, 0, 0.9});
    e.rrVec = Scale({kNan, kNan, kNan, kNan, kNan, kNan, 0.9});
    e.rrVec[16] = 0.3;
    EXPECT_NEAR(expWaff, 0.0692250119, 1e-10);
    EXPECT_NEAR(e.waff[16], 0.0230750040, 1e-10);
    ExpectFiguresAndGetters(deal, e);
    // B's WAFF (0) and EXP's in the interest-only matrix.
    EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix[6], 0.0);
    EXPECT_NEAR(deal.assumptions.aIOExposureFFMatrix[7], expWaff, 1e-10);
    ExpectTimingWithoutRemainingRecoveries(deal);

    // No interest-only loan: one window of 0 over 90000, share 0.
    EXPECT_EQ(s.MaxIOMaturityExposure3YPerc_, 0.0);
    EXPECT_EQ(deal.algo.getUKP_MaxIOMaturityExposurePeriod3Y(), "-");
    EXPECT_EQ(deal.algo.getUKP_TestMaturityConcentration(), "No");
    // The scheduled balance: all of it in month 0, none at the term.
    EXPECT_EQ(deal.algo.GetDealResult(0, kAmortizationProfile), 1.0);
    EXPECT_EQ(deal.algo.GetDealResult(240, kAmortizationProfile), 0.0);
}

}  // namespace
