// Scenario and pool results of the UKP family: the geographic concentration
// of the first pass, the per-scenario results of every scenario run, and the
// final results over the complete rating scale, which run in the scenario
// run of value 7 of the chunks of the last data file.
//
// The geographic concentration and the final steps run again in every chunk
// of the last data file. Each run works its results out afresh from the sums
// of the run state, so the last chunk leaves the whole pool's results, as a
// run in one chunk does.

#include <algorithm>
#include <cmath>

#include "core/annuity.h"
#include "core/checked_read.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "families/common/family_checks.h"
#include "families/common/maturity_windows.h"
#include "families/ukp/algo_country_base_ukp.h"

namespace {

// The years a default can fall in (0 to 29) for the weighted recovery rate.
constexpr int kDefaultYears = 30;
// The simulated pool of the portfolio adjustment factor.
constexpr double kSimulatedPool = 100000.0;
// The timing rows of the recoveries of loans already in default (1 to 5).
constexpr int kTimingRows = 5;

std::vector<double>& Row(std::vector<std::vector<double>>& rows, int row) {
    return CheckedAt(rows, static_cast<std::size_t>(row));
}

// Half away from zero, to a whole number.
double RoundHalfAway(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

}  // namespace

void AlgoCountryBaseUKP::CalcGeoConcentration() {
    const AssumptionsUKP& a = *ukpAssumptions_;
    AlgoState& state = State();
    const int areas = a.lstQuarnGeoArea != nullptr ? a.lstQuarnGeoArea->ItemCount() : 0;
    // Worked out again from the counts in every chunk of the last data file,
    // so the last chunk leaves the whole pool's exposure.
    double exposure = 0.0;
    for (int area = 1; area <= areas; ++area) {
        const double threshold =
            std::min(1.0, PoolTableEntry(a.aPopulationDistrib, area, "aPopulationDistrib") * a.aGeoConcThresholdFactor);
        state.GeoAreaThreshold_[area] = threshold;
        const auto count = state.GeoAreaLoanCount_.find(area);
        const double share =
            (count == state.GeoAreaLoanCount_.end() ? 0.0 : count->second) / state.UniquePropertyCount_;
        exposure += std::max(0.0, share - threshold);
    }
    state.GeoConcentrationExposure_ = exposure;
}

void AlgoCountryBaseUKP::InterpolateScenarioScale(std::vector<double>& r) {
    const int p = ukpAssumptions_->CurrentScalePos_;
    const int q = ukpAssumptions_->PreviousScalePos_;
    if (!(q < p - 1)) return;
    const auto at = [&r](int k) -> double& { return CheckedAt(r, static_cast<std::size_t>(k)); };
    const double step = (at(q) - at(p)) / 3.0;
    for (int k = p - 1; k > q; --k) {
        if (k == 2)
            at(k) = at(p) + step;
        else if (k == 16)
            at(k) = at(q) - step;
        else
            at(k) = at(k + 1) + step;
    }
}

void AlgoCountryBaseUKP::CopyScenarioScale(std::vector<double>& r) {
    const int p = ukpAssumptions_->CurrentScalePos_;
    const int q = ukpAssumptions_->PreviousScalePos_;
    if (!(q < p - 1)) return;
    const auto at = [&r](int k) -> double& { return CheckedAt(r, static_cast<std::size_t>(k)); };
    for (int k = p - 1; k > q; --k) {
        if (k == 2)
            at(k) = at(p);
        else if (k == 16)
            at(k) = at(q);
        else
            at(k) = k == p - 1 ? at(p) : at(q);
    }
}

void AlgoCountryBaseUKP::FillYearlyResults(const LoanGroup& /*group*/) {
    AlgoState& s = State();
    const std::size_t p = CurrentPosition();
    for (std::size_t y = 0; y < static_cast<std::size_t>(AlgoState::kYears); ++y) {
        // A year in which the pool has run off keeps the year before.
        const bool runOff = y > 0 && s.OutstandingBalanceByYear_[y] == 0;
        s.FFRecoveryYearly_[y][p] = runOff ? s.FFRecoveryYearly_[y - 1][p] : s.FFRecoveryBalanceByYear_[y][p];
        s.FFBalanceYearly_[y][p] = runOff ? s.FFBalanceYearly_[y - 1][p] : s.FFBalanceByYear_[y][p];
    }
}

void AlgoCountryBaseUKP::CalcAmortisationProfile(bool isFirstScenario) {
    if (!isFirstScenario) return;
    AlgoState& s = State();
    for (std::size_t m = 0; m < static_cast<std::size_t>(AlgoState::kMonths); ++m) {
        const double fixed = s.FixedBalanceByMonth_[m];
        const double floating = s.FloatingBalanceByMonth_[m];
        s.WAFixedRate_[m] = fixed == 0 ? 0.0 : s.FixedRateWeightByMonth_[m] / fixed;
        s.WAFloatingRateRising_[m] = floating == 0 ? 0.0 : s.MarginUpWeightByMonth_[m] / floating;
        s.WAFloatingRateSD_[m] = floating == 0 ? 0.0 : s.MarginFlatWeightByMonth_[m] / floating;
        const double all = fixed + floating;
        s.FixedLoansPerc_[m] = all == 0 ? 0.0 : fixed / all;
        s.FloatingLoansPerc_[m] = all == 0 ? 0.0 : floating / all;
        // No test of month 0: a pool without a scheduled balance gives nan.
        const double share = RoundDecimals(10, s.ScheduledBalanceByMonth_[m] / s.ScheduledBalanceByMonth_[0]);
        s.AmortisationProfile_[m] = share < 0 ? 0.0 : share;
    }
}

void AlgoCountryBaseUKP::CalcScenarioWAFF(bool /*isFirstScenario*/) {
    const AssumptionsUKP& a = *ukpAssumptions_;
    AlgoState& s = State();
    const std::size_t p = CurrentPosition();
    const double hits[5][2] = {{a.aPortfolioAdjFactorHit1, a.aPortfolioAdjFactorAssPortfolio1},
                               {a.aPortfolioAdjFactorHit2, a.aPortfolioAdjFactorAssPortfolio2},
                               {a.aPortfolioAdjFactorHit3, a.aPortfolioAdjFactorAssPortfolio3},
                               {a.aPortfolioAdjFactorHit4, a.aPortfolioAdjFactorAssPortfolio4},
                               {a.aPortfolioAdjFactorHit5, a.aPortfolioAdjFactorAssPortfolio5}};
    double factor = 1.0;
    for (const auto& [hit, share] : hits) factor *= (hit - 1.0) * share + 1.0;
    s.PortfolioHitFactor_ = factor;
    // No performing balance gives no number, and then 1.
    const double performing = s.PerformingFFBalance_[p] / s.PerformingBalance_;
    s.WAFFPerformingUnadj_[p] = std::isnan(performing) ? 1.0 : std::min(1.0, performing * factor);
    InterpolateScenarioScale(s.WAFFPerformingUnadj_);
    s.WAFFArrear_[p] = s.ArrearsBalance_ == 0 ? 0.0 : std::min(1.0, s.ArrearsFFBalance_[p] / s.ArrearsBalance_);
    InterpolateScenarioScale(s.WAFFArrear_);
}

void AlgoCountryBaseUKP::CalcPortfolioAdjFactor(int /*scenarioValue*/, bool isLast) {
    AssumptionsUKP& a = *ukpAssumptions_;
    // So that the annuity below never divides by zero.
    if (a.aInterestRate == 0) a.aInterestRate = 1e-13;
    if (!isLast) return;
    AlgoState& s = State();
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
    s.ExpWAFF_ =
        std::min(1.0, s.WAFFPerformingUnadj_[e] * s.PerformingShare_ + s.WAFFArrear_[e] * s.ArrearsShare_);
    s.CalculatedPaf_ = RoundDecimals(2, s.SimulatedDefaultRate_ / s.ExpWAFF_);
    double applied = s.CalculatedPaf_;
    if (applied < s.PafFloor_) applied = s.PafFloor_;
    if (applied > s.PafCap_) applied = s.PafCap_;
    s.AppliedPaf_ = applied;
}

void AlgoCountryBaseUKP::CalcFinalScenarioResults(int v, bool isLast) {
    if (!isLast) return;
    AssumptionsUKP& a = *ukpAssumptions_;
    AlgoState& s = State();
    // A value not run reads (and enters) position 0.
    a.CurrentScalePos_ = a.ScalePosOfScenario_[v];
    a.PreviousScalePos_ = v == 1 ? a.CurrentScalePos_ : a.ScalePosOfScenario_[v - 1];
    const int pos = a.CurrentScalePos_;
    const int prev = a.PreviousScalePos_;
    const std::size_t p = CurrentPosition();

    s.WAFFPerforming_[p] = std::min(1.0, s.WAFFPerformingUnadj_[p] * s.AppliedPaf_);
    InterpolateScenarioScale(s.WAFFPerforming_);
    s.WAFF_[p] = std::min(1.0, s.WAFFPerforming_[p] * s.PerformingShare_ + s.WAFFArrear_[p] * s.ArrearsShare_);
    InterpolateScenarioScale(s.WAFF_);
    if (pos == a.ExpScalePos_ || v == a.ScenarioValueB_)
        CheckedAt(a.aIOExposureFFMatrix, static_cast<std::size_t>(v)) = s.WAFF_[p];

    // Recovery timing of the loans already in default, in months; the
    // largest foreclosure time itself stays in years.
    const double months = s.MaxForeclosureTime_[p] * 12.0;
    std::vector<std::vector<double>>& timing = s.RecTimingOutDefault_;
    Row(timing, 1)[p] = RoundHalfAway(months / 5.0);
    Row(timing, 5)[p] = months;
    CopyScenarioScale(Row(timing, 5));
    CopyScenarioScale(Row(timing, 1));
    for (int j = 2; j <= 4; ++j) {
        Row(timing, j)[p] = RoundDecimals(0, months / 5.0 + Row(timing, j - 1)[p]);
        CopyScenarioScale(Row(timing, j));
    }

    // The remaining recoveries by the timing row they fall in; none at 0
    // months or less, none beyond the last row.
    std::vector<std::vector<double>>& remaining = s.RemRecoveriesOutDefault_;
    for (int j = 1; j <= kTimingRows; ++j) Row(remaining, j)[p] = 0.0;
    for (const auto& [k, amount] : s.RemainingRecoveriesByTiming_[p]) {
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
        InterpolateScenarioScale(Row(remaining, j));
    }

    s.WARR_[p] = 0.0;
    for (int y = 0; y < kDefaultYears; ++y) {
        const auto year = static_cast<std::size_t>(y);
        const double balance = s.FFBalanceYearly_[year][p];
        s.RRByYear_[year][p] = balance == 0 ? 0.0 : s.FFRecoveryYearly_[year][p] / balance;
        InterpolateScenarioScale(s.RRByYear_[year]);
        s.WARR_[p] += s.RRByYear_[year][p] * PoolTableEntry(a.aMidDefaultDistr, y + 1, "aMidDefaultDistr");
    }
    InterpolateScenarioScale(s.WARR_);

    s.WAMVD_[p] = s.MVDBalance_[p] / s.TotalBalance_;
    InterpolateScenarioScale(s.WAMVD_);

    s.Loss_[p] = (1.0 - s.WARR_[p]) * s.WAFF_[p];
    s.FlooredLoss_[p] = std::max(CheckedAt(a.ScenarioLossFloor_, static_cast<std::size_t>(v)), s.Loss_[p]);
    s.FlooredWARR_[p] = std::max(0.0, 1.0 - s.FlooredLoss_[p] / s.WAFF_[p]);
    s.FloorRRRatio_[p] = s.FlooredWARR_[p] / s.WARR_[p];
    for (std::size_t y = 0; y < static_cast<std::size_t>(AlgoState::kYears); ++y)
        s.RRVec_[y][p] = s.RRByYear_[y][p] * s.FloorRRRatio_[p];
    InterpolateScenarioScale(s.FlooredWARR_);
    for (int k = pos - 1; k > prev; --k) {
        const auto i = static_cast<std::size_t>(k);
        s.Loss_[i] = (1.0 - s.WARR_[i]) * s.WAFF_[i];
        s.FlooredLoss_[i] = (1.0 - s.FlooredWARR_[i]) * s.WAFF_[i];
        s.FloorRRRatio_[i] = s.FlooredWARR_[i] / s.WARR_[i];
        for (std::size_t y = 0; y < static_cast<std::size_t>(AlgoState::kYears); ++y)
            s.RRVec_[y][i] = s.RRByYear_[y][i] * s.FloorRRRatio_[i];
    }
}

void AlgoCountryBaseUKP::CalcIOMaturityConcentration(int v, bool isLast) {
    if (!isLast) return;
    AssumptionsUKP& a = *ukpAssumptions_;
    AlgoState& s = State();
    a.CurrentScalePos_ = a.ScalePosOfScenario_[v];
    a.PreviousScalePos_ = v == 1 ? a.CurrentScalePos_ : a.ScalePosOfScenario_[v - 1];
    const std::size_t p = CurrentPosition();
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
        s.WAFFConcentrationIO_[p] = (1.0 - x) * PoolTableEntry(a.aIOExposureFFMatrix, b, "aIOExposureFFMatrix") +
                                    PoolTableEntry(a.aIOExposureFFMatrix, v, "aIOExposureFFMatrix") * x;
    } else {
        s.WAFFConcentrationIO_[p] = 0.0;
    }
    InterpolateScenarioScale(s.WAFFConcentrationIO_);
}
