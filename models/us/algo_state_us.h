#pragma once
// The pool figures of the United States model, accumulated over every chunk,
// data file and scenario of a country run (the members of the base run
// state are not used). The US FoF and loss-severity steps add to them from
// the calculation phases, the pool checks fill the balances, and the report
// getters read them.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/algo_state.h"

// One record per distinct origination name.
struct OriginatorAggregate {
    std::string name;
    double balance = 0.0;
    int loanCount = 0;
    double hit = 0.0;
};

class AlgoStateUS : public AlgoState {
public:
    // Per-scenario figures by scenario number 0 to 6.
    static constexpr int kScenarios = 7;
    using ScenarioFigures = std::array<double, kScenarios>;

    AlgoStateUS();

    // Back to the start values, in place (the Model owns the object).
    void Reset();

    // The entry of a scenario number; a number outside 0 to 6 ends the run.
    static int ScenarioEntry(int scenario);

    std::map<int, double> waffByKey_;
    std::map<int, double> warrByKey_;
    double poolBalance_ = 0.0;
    std::vector<double> loanBalances_;
    double effectiveLoanCount_ = 0.0;
    std::map<int, double> balanceByState_;
    std::map<int, double> balanceByGeo_;
    double geoMultiple_ = 1.0;
    double lossTotal_ = 0.0;
    ScenarioFigures fofBalanceByScenario_{};
    ScenarioFigures balanceByScenario_{};
    ScenarioFigures concentrationFactorByScenario_{};
    ScenarioFigures expectedLossByScenario_{};
    double baseFofBalance_ = 0.0;
    std::map<std::string, double> balanceByStateName_;
    // Starts with one record of the empty name.
    std::vector<OriginatorAggregate> originatorRecords_;
};
