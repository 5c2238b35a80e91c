/*
 * Checks scenario values before they index the run's arrays and sets the accumulated figures back
 * to zero.
 */
#include "models/ned/algo_state_ned.h"

#include <stdexcept>

#include "core/int_text.h"

AlgoStateNED::AlgoStateNED() = default;

int AlgoStateNED::ScenarioEntry(int scenario) {
    // Both bounds are needed because the value is signed: 6 passes, 7 and -1 throw, so no returned
    // index leaves the arrays.
    if (scenario < 0 || scenario >= kScenarioValues)
        throw std::runtime_error("NED model: scenario " + IntToString(scenario) +
                                 " has no entry in the Dutch guarantee figures (scenario values 0 to 6)");
    return scenario;
}

void AlgoStateNED::Clear() {
    NHGWeightByYear_ = {};
    NHGRRWeightByYear_ = {};
    NHGLSWeightByYear_ = {};
    NHGWAFoF_ = {};
    FoFWeightedBalRR_ = {};
    NHGCreditEnhancement_ = {};
    BalRRTotal_ = {};
    NHGWARR_ = {};
    NHGWALS_ = {};
    ScenarioCallCount_ = 0.0;
}
