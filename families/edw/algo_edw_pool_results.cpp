// Scenario and pool results of the EDW family that are its own: the
// amortisation profile and the final results over the complete rating
// scale with the front and back recovery rates and the interest-only
// concentration lists; the rest is the family frame's (AlgoFamilyCountry).
//
// The final steps run again in every chunk of the last data file. Each run
// works the results out afresh from the sums of the run state, so the last
// chunk leaves the whole pool's results, as a run in one chunk does.

#include "families/common/family_pool_results.h"
#include "families/common/family_scale_steps.h"
#include "families/common/maturity_windows.h"
#include "families/edw/algo_country_base_edw.h"

void AlgoCountryBaseEDW::CalcAmortisationProfile(bool isFirstScenario) {
    if (isFirstScenario) ::CalcAmortisationProfile(State(), UnscheduledShare::kZero);
}

void AlgoCountryBaseEDW::CalcFinalScenarioResults(int v, bool isLast) {
    if (!isLast) return;
    AlgoState& s = State();
    family_steps::CalcFinalScenarioResults<EdwBoundOrders, family_steps::RecoveryWeights::kMidFrontAndBack>(
        *edwAssumptions_, s, v);
    if (v != 1) return;
    // All loans, performing, excluding defaulted, in arrears; no step
    // collects the defaulted loans' balances by maturity year.
    const AlgoState built;
    s.IoTopConcentration_ = built.IoTopConcentration_;
    BuildMaturityWindows(s.IOCurrBalByMaturityYear_, s.IoTopConcentration_[0]);
    BuildMaturityWindows(s.IOCurrBalStatus1ByMaturityYear_, s.IoTopConcentration_[1]);
    BuildMaturityWindows(s.IOCurrBalNotDefaultedByMaturityYear_, s.IoTopConcentration_[2]);
    BuildMaturityWindows(s.IOCurrBalStatus2ByMaturityYear_, s.IoTopConcentration_[3]);
}
