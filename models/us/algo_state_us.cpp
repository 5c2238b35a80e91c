#include "models/us/algo_state_us.h"

#include <stdexcept>

#include "core/int_text.h"

AlgoStateUS::AlgoStateUS() { Reset(); }

void AlgoStateUS::Reset() {
    waffByKey_.clear();
    warrByKey_.clear();
    poolBalance_ = 0.0;
    loanBalances_.clear();
    effectiveLoanCount_ = 0.0;
    balanceByState_.clear();
    balanceByGeo_.clear();
    geoMultiple_ = 1.0;
    lossTotal_ = 0.0;
    fofBalanceByScenario_ = {};
    balanceByScenario_ = {};
    concentrationFactorByScenario_ = {};
    expectedLossByScenario_ = {};
    baseFofBalance_ = 0.0;
    balanceByStateName_.clear();
    originatorRecords_.assign(1, OriginatorAggregate{});
}

int AlgoStateUS::ScenarioEntry(int scenario) {
    if (scenario < 0 || scenario >= kScenarios)
        throw std::runtime_error("US model: scenario " + IntToString(scenario) +
                                 " has no entry in the US pool figures (scenario values 0 to 6)");
    return scenario;
}
