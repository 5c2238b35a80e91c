// Scenario and pool results of the UKP family that are its own: the month
// profiles of fixed and floating loans beside the amortisation profile, and
// the final results over the complete rating scale (weighted by the mid
// default distribution only); the rest is the family frame's
// (AlgoFamilyCountry).
//
// The final steps run again in every chunk of the last data file. Each run
// works its results out afresh from the sums of the run state, so the last
// chunk leaves the whole pool's results, as a run in one chunk does.

#include "families/common/family_pool_results.h"
#include "families/common/family_scale_steps.h"
#include "families/ukp/algo_country_base_ukp.h"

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
    }
    // No test of month 0: a pool without a scheduled balance gives nan.
    ::CalcAmortisationProfile(s, UnscheduledShare::kAsDivided);
}

void AlgoCountryBaseUKP::CalcFinalScenarioResults(int v, bool isLast) {
    // A value not run reads (and enters) position 0.
    if (isLast)
        family_steps::CalcFinalScenarioResults<UkpBoundOrders, family_steps::RecoveryWeights::kMid>(*ukpAssumptions_,
                                                                                                  State(), v);
}
