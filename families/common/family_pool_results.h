#pragma once
// Pool results that the EDW and UKP families (and LTM, for the geographic
// concentration) work out the same way from the sums of the run state, each
// in its own argument order where they bound a figure (families/common/
// bound_order.h).

#include <array>
#include <cstddef>
#include <vector>

#include "core/annuity.h"
#include "engine/algo_state.h"
#include "engine/algo_step_checks.h"
#include "core/growth_powers.h"
#include "families/common/family_checks.h"
#include "families/common/pool_sums.h"

// The geographic concentration over the areas 1 to `areas`: each area's
// threshold (its population share times `thresholdFactor`, at most 1) into
// GeoAreaThreshold_, and GeoConcentrationExposure_ the sum of the shares of
// the pool's unique properties above the thresholds. An area without loans
// counts 0 and is entered with 0. Worked out afresh from the counts at every
// call, so the last chunk of the last data file leaves the whole pool's
// exposure.
//
// `Orders` is the family's: Orders::GeoThreshold bounds the threshold by 1
// and Orders::GeoExposure each area's excess by 0, in the order its rules
// name them. Without a unique property the shares are 0 / 0; the exposure
// then stores that where the excess is named first, and adds nothing where
// 0 is.
template <class Orders>
void CalcGeoConcentration(AlgoState& state, const std::vector<double>& populationDistrib, double thresholdFactor,
                          int areas) {
    double exposure = 0.0;
    for (int area = 1; area <= areas; ++area) {
        const double threshold = Orders::GeoThreshold::AtMost(
            PoolTableEntry(populationDistrib, area, "aPopulationDistrib") * thresholdFactor, 1.0);
        state.GeoAreaThreshold_[area] = threshold;
        const double share = state.GeoAreaLoanCount_[area] / state.UniquePropertyCount_;
        exposure += Orders::GeoExposure::AtLeast(share - threshold, 0.0);
    }
    state.GeoConcentrationExposure_ = exposure;
}

// FFRecoveryYearly_ and FFBalanceYearly_ at the scale position, year by year
// from the yearly sums; a year in which the pool has run off keeps the year
// before.
void FillYearlyResults(AlgoState& state, int position);

// How a month's share of the scheduled balance that is not a finite number
// (a pool without a scheduled balance) enters the amortisation profile.
enum class UnscheduledShare { kZero, kAsDivided };

// AmortisationProfile_: each month's scheduled balance over month 0's,
// rounded to 10 decimals, 0 when negative.
void CalcAmortisationProfile(AlgoState& state, UnscheduledShare unscheduled);

// The product over the five portfolio hits of ((hit - 1) x share + 1).
double PortfolioHitFactor(const double (&hitsAndShares)[5][2]);

// The payment type that repays evenly ("iPmt_type" 2).
inline constexpr int kStraightLinePayment = 2;

// The loan terms the yearly outstanding balances of the first pass follow.
struct YearlyBalanceTerms {
    double balance = 0.0;
    // The remaining term in years (whole periods of the annuity).
    double years = 0.0;
    double rate = 0.0;
    bool defaulted = false;
    // The recovery process of a defaulted loan has completed.
    bool completed = false;
    // The loan builds up capital; straight-line repays evenly, any other
    // such loan as an annuity.
    bool accumulates = false;
    bool straightLine = false;
};

// The outstanding balance of a loan by year 0 to 30, as set(year, balance);
// the years past the term are not set (they keep what they hold).
template <class Set>
void ForEachYearlyBalance(const YearlyBalanceTerms& loan, Set&& set) {
    set(0, loan.defaulted && loan.completed ? 0.0 : loan.balance);
    const int periods = TruncatedIndex(loan.years);
    // The annuity's principal by year, as PrincipalPayment gives it.
    const PrincipalSchedule schedule(0, periods, loan.rate, 0.0);
    const double payment = schedule.Payment(-loan.balance);
    const double* growth =
        loan.accumulates && !loan.straightLine ? GrowthPowers(schedule, loan.rate, AlgoState::kYears - 1) : nullptr;
    double repaid = 0.0;
    for (int y = 1; y < AlgoState::kYears; ++y) {
        if (loan.years < y) {
            repaid = 0.0;
            continue;
        }
        if (!loan.accumulates)
            repaid = 0.0;
        else if (loan.straightLine)
            repaid = loan.balance / loan.years * y;
        else
            repaid += schedule.Principal(-loan.balance, payment, growth[y], y);
        double value;
        if (loan.years == y)
            value = 0.0;
        else if (loan.defaulted)
            value = loan.completed ? 0.0 : loan.balance;
        else
            value = loan.balance - repaid;
        set(y, value);
    }
}

// OutstandingBalanceByYear_ += the row's yearly balance columns, through
// the ordered pool sums (safe inside the run drivers' parallel loops).
template <class YearColumns>
void AddYearlyBalances(AlgoState& state, const YearColumns& columns, int row) {
    std::array<double, AlgoState::kYears> balances;
    for (std::size_t y = 0; y < balances.size(); ++y) balances[y] = columns[y]->GetValue(row);
    pool_sums::Add(state.OutstandingBalanceByYear_, balances);
}
