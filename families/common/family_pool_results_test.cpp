// The pool results the families share: the yearly balances of a loan's
// schedule, the geographic concentration, the yearly results and the
// amortisation profile, on figures worked out by hand.

#include "families/common/family_pool_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "families/common/bound_order.h"

namespace {

std::map<int, double> Balances(const YearlyBalanceTerms& loan) {
    std::map<int, double> set;
    ForEachYearlyBalance(loan, [&set](int year, double balance) { set[year] = balance; });
    return set;
}

TEST(YearlyBalances, EachKindOfLoanOverItsRemainingTerm) {
    // 1000 over 2.5 years.
    YearlyBalanceTerms loan{1000, 2.5, 0.1, false, false, false, false};
    // Capital not built up (interest only): the balance until the term.
    EXPECT_EQ(Balances(loan), (std::map<int, double>{{0, 1000}, {1, 1000}, {2, 1000}}));
    // Straight line: 400 a year.
    loan.accumulates = loan.straightLine = true;
    EXPECT_EQ(Balances(loan), (std::map<int, double>{{0, 1000}, {1, 600}, {2, 200}}));
    // An annuity over 2 whole years at 10 %: payment 576.19, principal of
    // year 1 476.19, of year 2 523.81.
    loan.straightLine = false;
    const std::map<int, double> annuity = Balances(loan);
    ASSERT_EQ(annuity.size(), 3u);
    EXPECT_NEAR(annuity.at(1), 1000 - 476.190476190, 1e-8);
    EXPECT_NEAR(annuity.at(2), 1000 - 476.190476190 - 523.809523810, 1e-8);
    // A whole term ends at 0 in its last year.
    loan.years = 2;
    EXPECT_EQ(Balances(loan).at(2), 0.0);
    // In default: the balance, or 0 once the recovery has completed.
    loan.defaulted = true;
    EXPECT_EQ(Balances(loan), (std::map<int, double>{{0, 1000}, {1, 1000}, {2, 0}}));
    loan.completed = true;
    EXPECT_EQ(Balances(loan), (std::map<int, double>{{0, 0}, {1, 0}, {2, 0}}));
}

// A family that names the figure before its bound, one that names the
// bound first, and one that names the threshold first and the bound of the
// excess first.
struct FiguresFirst {
    using GeoThreshold = FigureFirst;
    using GeoExposure = FigureFirst;
};
struct BoundsFirst {
    using GeoThreshold = BoundFirst;
    using GeoExposure = BoundFirst;
};
struct ThresholdFirstExcessBounded {
    using GeoThreshold = FigureFirst;
    using GeoExposure = BoundFirst;
};

TEST(GeoConcentration, SharesAboveTheAreaThresholds) {
    AlgoState state;
    state.UniquePropertyCount_ = 10;
    state.GeoAreaLoanCount_ = {{0, 1}, {1, 7}, {3, 2}};
    // Thresholds .3 x 2 = .6, .4 x 2 = .8, .8 x 2 capped at 1.
    CalcGeoConcentration<FiguresFirst>(state, {0, 0.3, 0.4, 0.8}, 2.0, 3);
    EXPECT_DOUBLE_EQ(state.GeoConcentrationExposure_, 0.7 - 0.6);
    EXPECT_EQ(state.GeoAreaThreshold_, (AlgoState::IntMap{{1, 0.6}, {2, 0.8}, {3, 1.0}}));
    EXPECT_EQ(state.GeoAreaLoanCount_.at(2), 0.0);
    // Worked out afresh, not added to; the order does not matter for
    // numbers.
    CalcGeoConcentration<BoundsFirst>(state, {0, 0.3, 0.4, 0.8}, 2.0, 3);
    EXPECT_DOUBLE_EQ(state.GeoConcentrationExposure_, 0.1);
    EXPECT_EQ(state.GeoAreaThreshold_, (AlgoState::IntMap{{1, 0.6}, {2, 0.8}, {3, 1.0}}));
    // An area the population table lacks ends the run with its name.
    EXPECT_THROW(CalcGeoConcentration<FiguresFirst>(state, {0, 0.3}, 2.0, 3), std::out_of_range);
}

TEST(GeoConcentration, FiguresThatAreNotNumbersMeetTheBoundInTheFamilysOrder) {
    // Without a unique property the shares are 0 / 0: the excess named
    // first stores that; 0 named first adds nothing.
    const auto exposure = [](auto orders) {
        AlgoState state;
        CalcGeoConcentration<decltype(orders)>(state, {0, 0.3, 0.4}, 2.0, 2);
        EXPECT_EQ(state.GeoAreaLoanCount_, (AlgoState::IntMap{{1, 0.0}, {2, 0.0}}));
        EXPECT_EQ(state.GeoAreaThreshold_, (AlgoState::IntMap{{1, 0.6}, {2, 0.8}}));
        return state.GeoConcentrationExposure_;
    };
    EXPECT_TRUE(std::isnan(exposure(FiguresFirst{})));
    EXPECT_EQ(exposure(BoundsFirst{}), 0.0);
    EXPECT_EQ(exposure(ThresholdFirstExcessBounded{}), 0.0);
    // A threshold factor that is not a number: the threshold named first
    // stays one (and so does every excess over it), 1 named first caps it
    // at 1; 3 of 4 properties in area 1 lie .75 - 1 below that.
    const auto threshold = [](auto orders) {
        AlgoState state;
        state.UniquePropertyCount_ = 4;
        state.GeoAreaLoanCount_ = {{1, 3}};
        CalcGeoConcentration<decltype(orders)>(state, {0, 0.3}, NAN, 1);
        return std::pair{state.GeoAreaThreshold_.at(1), state.GeoConcentrationExposure_};
    };
    const auto [figureThreshold, figureExposure] = threshold(FiguresFirst{});
    EXPECT_TRUE(std::isnan(figureThreshold));
    EXPECT_TRUE(std::isnan(figureExposure));
    EXPECT_EQ(threshold(BoundsFirst{}), (std::pair{1.0, 0.0}));
    const auto [mixedThreshold, mixedExposure] = threshold(ThresholdFirstExcessBounded{});
    EXPECT_TRUE(std::isnan(mixedThreshold));
    EXPECT_EQ(mixedExposure, 0.0);
}

TEST(YearlyResults, ARunOffYearKeepsTheYearBefore) {
    AlgoState s;
    for (std::size_t y = 0; y < 31; ++y) {
        s.OutstandingBalanceByYear_[y] = y < 3 ? 100.0 : 0.0;
        s.FFRecoveryBalanceByYear_[y][4] = 10.0 * static_cast<double>(y);
        s.FFBalanceByYear_[y][4] = 20.0 * static_cast<double>(y);
    }
    FillYearlyResults(s, 4);
    EXPECT_EQ(s.FFRecoveryYearly_[2][4], 20.0);
    EXPECT_EQ(s.FFRecoveryYearly_[3][4], 20.0);
    EXPECT_EQ(s.FFBalanceYearly_[30][4], 40.0);
    EXPECT_EQ(s.FFBalanceYearly_[2][5], 0.0);
    EXPECT_THROW(FillYearlyResults(s, 18), std::out_of_range);
}

TEST(AmortisationProfile, ShareOfMonthZeroRoundedAndNeverNegative) {
    AlgoState s;
    s.ScheduledBalanceByMonth_.assign(601, 0.0);
    s.ScheduledBalanceByMonth_[0] = 3;
    s.ScheduledBalanceByMonth_[1] = 2;
    s.ScheduledBalanceByMonth_[2] = -1;
    CalcAmortisationProfile(s, UnscheduledShare::kZero);
    EXPECT_EQ(s.AmortisationProfile_[0], 1.0);
    EXPECT_DOUBLE_EQ(s.AmortisationProfile_[1], 0.6666666667);
    EXPECT_EQ(s.AmortisationProfile_[2], 0.0);
    // No scheduled balance: 0 / 0 gives 0 or stays not a number.
    s.ScheduledBalanceByMonth_.assign(601, 0.0);
    CalcAmortisationProfile(s, UnscheduledShare::kZero);
    EXPECT_EQ(s.AmortisationProfile_[0], 0.0);
    CalcAmortisationProfile(s, UnscheduledShare::kAsDivided);
    EXPECT_TRUE(std::isnan(s.AmortisationProfile_[0]));
}

TEST(PortfolioHit, ProductOfTheWeightedHits) {
    const double hits[5][2] = {{1.1, 0.5}, {2, 0.25}, {1, 1}, {0.5, 1}, {3, 0}};
    EXPECT_DOUBLE_EQ(PortfolioHitFactor(hits), 1.05 * 1.25 * 1 * 0.5 * 1);
}

}  // namespace
