/*
 * Derives yearly results, the amortisation profile and a combined hit factor, the first two from
 * sums in AlgoState that must be complete before the call.
 */
#include "families/common/family_pool_results.h"

#include <cmath>

#include "core/checked_read.h"
#include "core/rounding.h"
#include "families/common/family_checks.h"

void FillYearlyResults(AlgoState& s, int position) {
    const auto p = static_cast<std::size_t>(position);
    for (std::size_t y = 0; y < static_cast<std::size_t>(AlgoState::kYears); ++y) {
        // Year 0 has no year before, so it is copied even at balance 0. Ascending years carry the
        // last figure through a whole run-off.
        const bool runOff = y > 0 && s.OutstandingBalanceByYear_[y] == 0;
        CheckedAt(s.FFRecoveryYearly_[y], p) =
            runOff ? s.FFRecoveryYearly_[y - 1][p] : CheckedAt(s.FFRecoveryBalanceByYear_[y], p);
        CheckedAt(s.FFBalanceYearly_[y], p) =
            runOff ? s.FFBalanceYearly_[y - 1][p] : CheckedAt(s.FFBalanceByYear_[y], p);
    }
}

void CalcAmortisationProfile(AlgoState& s, UnscheduledShare unscheduled) {
    const double start = s.ScheduledBalanceByMonth_[0];
    for (std::size_t m = 0; m < s.AmortisationProfile_.size(); ++m) {
        const double share = s.ScheduledBalanceByMonth_[m] / start;
        // Under kAsDivided a 0 / 0 stays NaN, also past the next line, since NaN < 0 is false.
        const double rounded =
            unscheduled == UnscheduledShare::kZero && !std::isfinite(share) ? 0.0 : RoundDecimals(10, share);
        s.AmortisationProfile_[m] = rounded < 0 ? 0.0 : rounded;
    }
}

double PortfolioHitFactor(const double (&hitsAndShares)[5][2]) {
    double factor = 1.0;
    // A hit of 1 or a share of 0 changes nothing; hit 1.1 at share 0.5 multiplies by 1.05.
    for (const auto& [hit, share] : hitsAndShares) factor *= (hit - 1.0) * share + 1.0;
    return factor;
}
