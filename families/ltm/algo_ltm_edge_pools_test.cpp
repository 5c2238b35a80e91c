// Pools of the LTM family in which a step divides 0 by 0: every loan
// defaulted, no loan counted in a region of the list (no unique property),
// and scenario multipliers and arrears PDs of 0 (a WAFF of 0). The regional
// exposure adds the larger of 0 and a share less its threshold, so shares
// that are not numbers add nothing; the WALGD divides by the WAFF with no
// bound, so a WAFF of 0 stores what that gives. Every pool figure, getter
// and loan PD is worked out by hand below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "families/ltm/testing/ltm_test_support.h"
#include "results/deal_result_ids.h"

namespace {

using ltmtest::Chunk;
using ltmtest::Deal;
using ltmtest::Row;
using ltmtest::With;
using ltmtest::WorkedLoan;

// Result ids by their report names; "getLTM_WALGD" asks the loss id.
using namespace deal_result;

// The worked loan's LGD in scenario s: its indexed value 196078.43 less
// the decline .02 s, the forced-sale haircut .1 and the cost .1 leaves
// 158823.53 x (1 - .02 s) = 120000 x 22.5 / 17 x (1 - .02 s) against its
// balance 120000; none up to scenario 12.
double Lgd(int s) { return std::max(0.0, 1 - 22.5 / 17 * (1 - 0.02 * s)); }

void ExpectFigure(double actual, double expected, const std::string& what) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    else
        EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
}

// Both passes over the rows and the scenario values 1 to 17 in turn (each
// at its own position); `pd(s)` is every row's expected "cFinalPd" in s.
template <class Pd>
void RunPool(Deal& deal, const std::vector<Row>& rows, Pd&& pd) {
    Chunk chunk(deal, rows);
    chunk.manager->PrepareLoans(0);
    for (int s = 1; s <= 17; ++s) {
        chunk.Run(deal, s, s == 1);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            EXPECT_NEAR(chunk.Table().cFinalPd->GetValue(row), pd(s), 1e-12) << "row " << row << ", scenario " << s;
    }
}

// The scale of a pool whose loans share one PD per scenario (`waff(s)`)
// and the LGD of the worked loan, over the balance `balance`.
template <class Waff, class Walgd>
void ExpectScale(Deal& deal, double balance, Waff&& waff, Walgd&& walgd) {
    const AlgoState& s = deal.state;
    AlgoCountryBaseLTM& algo = deal.algo;
    EXPECT_EQ(s.PerformingBalance_, balance);
    EXPECT_EQ(s.PortfolioHitFactor_, 1.0);
    for (int p = 1; p <= 17; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const std::string at = " at " + std::to_string(p);
        ExpectFigure(s.PerformingFFBalance_[i], balance * waff(p), "PerformingFFBalance_" + at);
        ExpectFigure(s.WAFFPerformingUnadj_[i], waff(p), "WAFFPerformingUnadj_" + at);
        ExpectFigure(s.WAFFPerforming_[i], waff(p), "WAFFPerforming_" + at);
        ExpectFigure(s.WAFF_[i], waff(p), "WAFF_" + at);
        EXPECT_EQ(s.WAFFArrear_[i], 1.0) << p;
        ExpectFigure(s.WALGD_[i], walgd(p), "WALGD_" + at);
        ExpectFigure(s.WALGDScale_[i], walgd(p), "WALGDScale_" + at);
        // No position lies between two values: WARR and loss stay 0.
        EXPECT_EQ(s.WARR_[i], 0.0) << p;
        EXPECT_EQ(s.Loss_[i], 0.0) << p;
        ExpectFigure(algo.GetDealResult(p, kWaff), waff(p), "getLTM_WAFF" + at);
        ExpectFigure(algo.GetDealResult(p, kLoss), walgd(p), "getLTM_WALGD" + at);
        ExpectFigure(algo.GetDealResult(p, kWaffPerforming), waff(p), "id 85" + at);
        EXPECT_EQ(algo.GetDealResult(p, kWaffArrear), 1.0) << p;
        EXPECT_EQ(algo.GetDealResult(p, kWarr), 0.0) << p;
        // Value s lies at position s.
        ExpectFigure(algo.GetDealResult(p, kWaffPerformingShort), waff(p), "id 87" + at);
        EXPECT_EQ(algo.GetDealResult(p, kWaffArrearShort), 1.0) << p;
        ExpectFigure(algo.GetDealResult(p, kWaffShort), waff(p), "id 90" + at);
        EXPECT_EQ(algo.GetDealResult(p, kWarrShort), 0.0) << p;
        ExpectFigure(algo.GetDealResult(p, kLossShort), waff(p), "id 121" + at);
    }
    EXPECT_EQ(s.WAFF_[0], 0.0);
}

struct PoolWithoutShares {
    const char* name;
    std::vector<Row> rows;
    int defaulted;
    double pd;
};

// No loan counts in a region of the list: every share is 0 / 0 and the
// exposure the sum of the larger of 0 and a share that is not a number, 0.
// The scenario multiplier is then the one without concentration, 1.0:
// base PD .03 (see algo_ltm_steps_test.cpp), x 1.0 x the hits 1.206975 =
// .03620925, floored by the arrears PD (.5 for the defaulted code 7, .017
// for 1 day).
TEST(LtmEdgePools, WithoutALoanInARegionTheExposureIsZero) {
    const PoolWithoutShares pools[] = {
        {"every loan defaulted",
         {With(WorkedLoan("L1"), {{"iDaysInArrears", "7"}}),
          With(WorkedLoan("L2"), {{"iDaysInArrears", "7"}, {"iRegion", "2"}})},
         1,
         0.5},
        {"every loan in region 0",
         {With(WorkedLoan("L1"), {{"iRegion", "0"}}), With(WorkedLoan("L2"), {{"iRegion", "0"}})},
         0,
         0.03620925},
    };
    for (const PoolWithoutShares& pool : pools) {
        SCOPED_TRACE(pool.name);
        Deal deal;
        ltmtest::WorkedDeal(deal);
        RunPool(deal, pool.rows, [&](int) { return pool.pd; });
        const AlgoState& s = deal.state;
        EXPECT_EQ(s.UniquePropertyCount_, 0);
        EXPECT_EQ(s.GeoAreaLoanCount_.at(1), 0.0);
        EXPECT_EQ(s.GeoAreaLoanCount_.at(2), 0.0);
        // Region 0 counts the loans not in default, but no share reads it.
        EXPECT_EQ(s.GeoAreaLoanCount_.count(0) ? s.GeoAreaLoanCount_.at(0) : 0.0, pool.defaulted ? 0.0 : 2.0);
        EXPECT_EQ(s.GeoAreaThreshold_, (AlgoState::IntMap{{1, 0.6}, {2, 0.4}}));
        EXPECT_EQ(s.GeoConcentrationExposure_, 0.0);
        EXPECT_EQ(deal.algo.getLTM_GeoConcentrationExposure(), 0.0);
        // The last scenario's loan figures: no concentration in the base PD.
        // Every loan counts in the sums, defaulted or not.
        ExpectScale(deal, 240000, [&](int) { return pool.pd; }, Lgd);
    }
}

// Scenario multipliers of 0 below EXP, and a PD of 0 for a loan without
// arrears there: the WAFF is 0 at the positions 1 to 16, and the WALGD the
// LGD sum 0 over the balance over that WAFF: 0 / 0, stored.
TEST(LtmEdgePools, AZeroWaffLeavesTheWalgdUndefined) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    std::vector<std::tuple<int, int, double>> without, with, arrears;
    for (int s = 1; s <= 17; ++s) {
        const bool exp = s == 17;
        without.insert(without.end(), {{s, 1, exp ? 1.0 : 0.0}, {s, 2, exp ? 1.1 : 0.0}});
        with.insert(with.end(), {{s, 1, exp ? 1.2 : 0.0}, {s, 2, exp ? 1.3 : 0.0}});
        arrears.emplace_back(0, s, exp ? 0.001 : 0.0);
    }
    deal.Table("aScenarioMultiplierWithoutRegConc", without);
    deal.Table("aScenarioMultiplierWithRegConc", with);
    deal.Table("aDefaultTableArrears", arrears);
    // EXP: the worked PD .03 x (.6 x 1.0 + .4 x 1.2) x 1.206975 = .03910599
    // (exposure 1 - .6 = .4).
    const double expPd = 0.03910599;
    RunPool(deal, {With(WorkedLoan(), {{"iDaysInArrears", "0"}})}, [&](int s) { return s == 17 ? expPd : 0.0; });
    EXPECT_DOUBLE_EQ(deal.state.GeoConcentrationExposure_, 0.4);
    ExpectScale(
        deal, 120000, [&](int p) { return p == 17 ? expPd : 0.0; }, [](int p) { return p == 17 ? Lgd(17) : NAN; });
}

}  // namespace
