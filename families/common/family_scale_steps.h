#pragma once
// The per-scenario and final pool steps of the EDW and UKP families, which
// read the same assumption names in both sets: the scenario's WAFF, the
// portfolio adjustment factor, the final results over the complete rating
// scale and the interest-only maturity concentration. `Set` is the family's
// assumption set; the state is the run state the family's sums went into.
//
// `Orders` is the family's order of a figure and its bound
// (families/common/bound_order.h): Orders::Waff for the WAFFs at most 1,
// Orders::FlooredWarr for the floored WARR at least 0. The results of zero
// divisors (a pool without balances, a WAFF of 0) are what the division
// gives; where the family names the figure first they are stored and flow
// on, where it names the bound first the bound is stored. Both families
// turn a performing WAFF quotient and a WAFF that are not numbers into 1.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/annuity.h"
#include "core/checked_read.h"
#include "core/rounding.h"
#include "engine/algo_state.h"
#include "engine/algo_step_checks.h"
#include "families/common/family_checks.h"
#include "families/common/family_pool_results.h"
#include "families/common/maturity_windows.h"
#include "families/common/scenario_scale.h"

namespace family_steps {

// The simulated pool of the portfolio adjustment factor.
inline constexpr double kSimulatedPool = 100000.0;
// The years a default can fall in (0 to 29) for the weighted recovery rates.
inline constexpr int kDefaultYears = 30;
// The timing rows of the recoveries of loans already in default (1 to 5).
inline constexpr int kTimingRows = 5;

inline std::vector<double>& Row(std::vector<std::vector<double>>& rows, int row) {
    return CheckedAt(rows, static_cast<std::size_t>(row));
}

// Half away from zero, to a whole number.
inline double RoundHalfAway(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

template <class Set>
void Interpolate(const Set& a, std::vector<double>& scale) {
    InterpolateScenarioScale(scale, a.CurrentScalePos_, a.PreviousScalePos_);
}
template <class Set>
void Copy(const Set& a, std::vector<double>& scale) {
    CopyScenarioScale(scale, a.CurrentScalePos_, a.PreviousScalePos_);
}

// The positions the final steps of value v work at: v's own and the one of
// v - 1 (v's own for v = 1); a value that did not run is entered with 0.
template <class Set>
void SetPositionsOfValue(Set& a, int v) {
    a.CurrentScalePos_ = a.ScalePosOfScenario_[v];
    a.PreviousScalePos_ = v == 1 ? a.CurrentScalePos_ : a.ScalePosOfScenario_[v - 1];
}

template <class Orders, class Set>
void CalcScenarioWAFF(const Set& a, AlgoState& s) {
    const int pos = a.CurrentScalePos_;
    const auto p = static_cast<std::size_t>(pos);
    const double hits[5][2] = {{a.aPortfolioAdjFactorHit1, a.aPortfolioAdjFactorAssPortfolio1},
                               {a.aPortfolioAdjFactorHit2, a.aPortfolioAdjFactorAssPortfolio2},
                               {a.aPortfolioAdjFactorHit3, a.aPortfolioAdjFactorAssPortfolio3},
                               {a.aPortfolioAdjFactorHit4, a.aPortfolioAdjFactorAssPortfolio4},
                               {a.aPortfolioAdjFactorHit5, a.aPortfolioAdjFactorAssPortfolio5}};
    s.PortfolioHitFactor_ = PortfolioHitFactor(hits);
    // No performing balance gives no number, and then 1.
    const double performing = CheckedAt(s.PerformingFFBalance_, p) / s.PerformingBalance_;
    CheckedAt(s.WAFFPerformingUnadj_, p) =
        std::isnan(performing) ? 1.0 : Orders::Waff::AtMost(performing * s.PortfolioHitFactor_, 1.0);
    Interpolate(a, s.WAFFPerformingUnadj_);
    const double arrears = CheckedAt(s.ArrearsFFBalance_, p) / s.ArrearsBalance_;
    CheckedAt(s.WAFFArrear_, p) = s.ArrearsBalance_ == 0 ? 0.0 : Orders::Waff::AtMost(arrears, 1.0);
    Interpolate(a, s.WAFFArrear_);
}

template <class Orders, class Set>
void CalcPortfolioAdjFactor(Set& a, AlgoState& s, bool isLast) {
    // So that the annuity below never divides by zero.
    if (a.aInterestRate == 0) a.aInterestRate = 1e-13;
    if (!isLast) return;
    double interestOnly = a.aIOPerc * kSimulatedPool;
    double amortising = (1.0 - a.aIOPerc) * kSimulatedPool;
    const int term = TruncatedIndex(RoundDecimals(0, s.RTMBalance_ / s.TotalBalance_));
    double defaults = 0.0;
    for (int u = 1; u <= 30; ++u) {
        const double amortisingDefaults = a.aAverageCDR * amortising;
        const double interestOnlyDefaults = a.aAverageCDR * interestOnly;
        defaults += amortisingDefaults + interestOnlyDefaults;
        const double survivingIO = interestOnly - interestOnlyDefaults;
        const double prepaidIO = a.aCPR * survivingIO;
        const double repaidIO = u == term ? survivingIO - prepaidIO : 0.0;
        interestOnly = RoundDecimals(10, survivingIO - prepaidIO - repaidIO);
        const double surviving = amortising - amortisingDefaults - a.aCPR * (amortising - amortisingDefaults);
        double principal = PrincipalPayment(0, -surviving, 0.0, 1, term - u + 1, a.aInterestRate);
        if (std::isnan(principal)) principal = 0.0;
        amortising = RoundDecimals(10, surviving - principal);
    }
    s.SimulatedDefaultRate_ = defaults / kSimulatedPool;
    s.YearsSinceClosing_ = (a.aDateRun.GetDayNumber() - a.aClosingDate.GetDayNumber()) / 365.25;
    const int band = TruncatedIndex(PoolSpectrum(a.lstPAFYears, "lstPAFYears").GetBandID(s.YearsSinceClosing_));
    s.PafCap_ = PoolTableEntry(a.aPAFCap, band, "aPAFCap");
    s.PafFloor_ = PoolTableEntry(a.aPAFFloor, band, "aPAFFloor");
    s.PerformingShare_ = s.PerformingBalance_ / (s.ArrearsBalance_ + s.PerformingBalance_);
    s.ArrearsShare_ = s.ArrearsBalance_ / (s.ArrearsBalance_ + s.PerformingBalance_);
    const auto e = static_cast<std::size_t>(a.ExpScalePos_);
    s.ExpWAFF_ = Orders::Waff::AtMost(
        CheckedAt(s.WAFFPerformingUnadj_, e) * s.PerformingShare_ + CheckedAt(s.WAFFArrear_, e) * s.ArrearsShare_, 1.0);
    s.CalculatedPaf_ = RoundDecimals(2, s.SimulatedDefaultRate_ / s.ExpWAFF_);
    double applied = s.CalculatedPaf_;
    if (applied < s.PafFloor_) applied = s.PafFloor_;
    if (applied > s.PafCap_) applied = s.PafCap_;
    s.AppliedPaf_ = applied;
}

// Which weighted recovery rates the final results work out besides the mid
// default distribution's.
enum class RecoveryWeights { kMid, kMidFrontAndBack };

// The final results of value v over the complete rating scale (the run of
// the last scenario value in a chunk of the last data file).
template <class Orders, RecoveryWeights weights, class Set>
void CalcFinalScenarioResults(Set& a, AlgoState& s, int v) {
    SetPositionsOfValue(a, v);
    const int pos = a.CurrentScalePos_;
    const int prev = a.PreviousScalePos_;
    const auto p = static_cast<std::size_t>(pos);
    const auto interpolate = [&a](std::vector<double>& scale) { Interpolate(a, scale); };

    CheckedAt(s.WAFFPerforming_, p) = Orders::Waff::AtMost(CheckedAt(s.WAFFPerformingUnadj_, p) * s.AppliedPaf_, 1.0);
    interpolate(s.WAFFPerforming_);
    const double waff = s.WAFFPerforming_[p] * s.PerformingShare_ + CheckedAt(s.WAFFArrear_, p) * s.ArrearsShare_;
    CheckedAt(s.WAFF_, p) = std::isnan(waff) ? 1.0 : Orders::Waff::AtMost(waff, 1.0);
    interpolate(s.WAFF_);
    if (pos == a.ExpScalePos_ || v == a.ScenarioValueB_)
        CheckedAt(a.aIOExposureFFMatrix, static_cast<std::size_t>(v)) = s.WAFF_[p];

    // Recovery timing of the loans already in default, in months; the
    // largest foreclosure time itself stays in years.
    const double months = CheckedAt(s.MaxForeclosureTime_, p) * 12.0;
    std::vector<std::vector<double>>& timing = s.RecTimingOutDefault_;
    CheckedAt(Row(timing, 1), p) = RoundHalfAway(months / 5.0);
    CheckedAt(Row(timing, 5), p) = months;
    Copy(a, Row(timing, 5));
    Copy(a, Row(timing, 1));
    for (int j = 2; j <= 4; ++j) {
        CheckedAt(Row(timing, j), p) = RoundDecimals(0, months / 5.0 + Row(timing, j - 1)[p]);
        Copy(a, Row(timing, j));
    }

    // The remaining recoveries by the timing row they fall in; none at 0
    // months or less, none beyond the last row.
    std::vector<std::vector<double>>& remaining = s.RemRecoveriesOutDefault_;
    for (int j = 1; j <= kTimingRows; ++j) CheckedAt(Row(remaining, j), p) = 0.0;
    for (const auto& [k, amount] : CheckedAt(s.RemainingRecoveriesByTiming_, p)) {
        double lower = 0.0;
        for (int j = 1; j <= kTimingRows; ++j) {
            const double upper = Row(timing, j)[p];
            if (lower < k && k <= upper) {
                Row(remaining, j)[p] += amount;
                break;
            }
            lower = upper;
        }
    }
    for (int j = 1; j <= kTimingRows; ++j) {
        Row(remaining, j)[p] = s.DefaultedBalance_ == 0 ? 0.0 : Row(remaining, j)[p] / s.DefaultedBalance_;
        interpolate(Row(remaining, j));
    }

    constexpr bool frontAndBack = weights == RecoveryWeights::kMidFrontAndBack;
    CheckedAt(s.WARR_, p) = 0.0;
    if constexpr (frontAndBack) CheckedAt(s.WARRFront_, p) = CheckedAt(s.WARRBack_, p) = 0.0;
    for (int y = 0; y < kDefaultYears; ++y) {
        const auto year = static_cast<std::size_t>(y);
        const double balance = CheckedAt(s.FFBalanceYearly_[year], p);
        CheckedAt(s.RRByYear_[year], p) = balance == 0 ? 0.0 : CheckedAt(s.FFRecoveryYearly_[year], p) / balance;
        interpolate(s.RRByYear_[year]);
        const double rate = s.RRByYear_[year][p];
        s.WARR_[p] += PoolTableEntry(a.aMidDefaultDistr, y + 1, "aMidDefaultDistr") * rate;
        if constexpr (frontAndBack) {
            s.WARRFront_[p] += PoolTableEntry(a.aFrontDefaultDistr, y + 1, "aFrontDefaultDistr") * rate;
            s.WARRBack_[p] += PoolTableEntry(a.aBackDefaultDistr, y + 1, "aBackDefaultDistr") * rate;
        }
    }
    interpolate(s.WARR_);
    if constexpr (frontAndBack) {
        interpolate(s.WARRFront_);
        interpolate(s.WARRBack_);
    }

    CheckedAt(s.WAMVD_, p) = CheckedAt(s.MVDBalance_, p) / s.TotalBalance_;
    interpolate(s.WAMVD_);

    CheckedAt(s.Loss_, p) = (1.0 - s.WARR_[p]) * s.WAFF_[p];
    // Both families name the floor first.
    CheckedAt(s.FlooredLoss_, p) = std::max(CheckedAt(a.ScenarioLossFloor_, static_cast<std::size_t>(v)), s.Loss_[p]);
    CheckedAt(s.FlooredWARR_, p) = Orders::FlooredWarr::AtLeast(1.0 - s.FlooredLoss_[p] / s.WAFF_[p], 0.0);
    CheckedAt(s.FloorRRRatio_, p) = s.FlooredWARR_[p] / s.WARR_[p];
    for (std::size_t y = 0; y < static_cast<std::size_t>(AlgoState::kYears); ++y)
        CheckedAt(s.RRVec_[y], p) = CheckedAt(s.RRByYear_[y], p) * s.FloorRRRatio_[p];
    interpolate(s.FlooredWARR_);
    // The positions in between (interpolation checked them above).
    for (int k = pos - 1; k > prev; --k) {
        const auto i = static_cast<std::size_t>(k);
        s.Loss_[i] = (1.0 - s.WARR_[i]) * s.WAFF_[i];
        s.FlooredLoss_[i] = (1.0 - s.FlooredWARR_[i]) * s.WAFF_[i];
        s.FloorRRRatio_[i] = s.FlooredWARR_[i] / s.WARR_[i];
        for (std::size_t y = 0; y < static_cast<std::size_t>(AlgoState::kYears); ++y)
            s.RRVec_[y][i] = s.RRByYear_[y][i] * s.FloorRRRatio_[i];
    }
}

template <class Set>
void CalcIOMaturityConcentration(Set& a, AlgoState& s, int v) {
    SetPositionsOfValue(a, v);
    const auto p = static_cast<std::size_t>(a.CurrentScalePos_);
    if (v == 1) {
        // Built afresh: an earlier chunk's windows would repeat.
        s.IOMaturityWindows_.clear();
        BuildMaturityWindows(s.IOBalanceByMaturityYear_, s.IOMaturityWindows_);
        const AlgoState::LabelledList& windows = s.IOMaturityWindows_;
        // The first of the largest windows.
        auto largest = windows.begin();
        for (auto it = windows.begin(); it != windows.end(); ++it)
            if (it->second > largest->second) largest = it;
        const double share = largest == windows.end() ? 0.0 : largest->second / s.TotalBalance_;
        s.MaxIOMaturityExposure3YPerc_ = share;
        s.MaxIOMaturityExposurePeriod3Y_ = share == 0 || largest == windows.end() ? "-" : largest->first;
        s.TestMaturityConcentration_ = share > a.aIOMaturityConcTreshold ? "Yes" : "No";
    }
    if (s.TestMaturityConcentration_ == "Yes") {
        const double x = s.MaxIOMaturityExposure3YPerc_;
        const int b = a.CurrentScalePos_ == a.ExpScalePos_ ? a.ScenarioValueB_ + 1 : a.ScenarioValueB_;
        CheckedAt(s.WAFFConcentrationIO_, p) =
            (1.0 - x) * PoolTableEntry(a.aIOExposureFFMatrix, b, "aIOExposureFFMatrix") +
            PoolTableEntry(a.aIOExposureFFMatrix, v, "aIOExposureFFMatrix") * x;
    } else {
        CheckedAt(s.WAFFConcentrationIO_, p) = 0.0;
    }
    Interpolate(a, s.WAFFConcentrationIO_);
}

}  // namespace family_steps
