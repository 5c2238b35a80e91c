#pragma once
// Pool figures of the Dutch guarantee (NHG) results, accumulated over every
// chunk, data file and rating scenario of a run by the borrower recovery step
// and turned into the guarantee result files and getters after the last
// scenario of each chunk. Every vector is indexed by the scenario value 0 to
// 6, every row of a year table by the year 0 to 30.

#include <array>

#include "engine/algo_state.h"

class AlgoStateNED : public AlgoState {
public:
    static constexpr int kScenarioValues = 7;
    static constexpr int kYears = 31;

    using ScenarioVector = std::array<double, kScenarioValues>;
    using YearRow = std::array<double, kYears>;
    using ScenarioYearTable = std::array<YearRow, kScenarioValues>;

    AlgoStateNED();

    // The entry of a scenario value; std::runtime_error naming the model, the
    // value and the values the Dutch figures hold when it has none.
    static int ScenarioEntry(int scenario);

    // Sets every figure back to 0.
    void Clear();

    ScenarioYearTable NHGWeightByYear_{};
    ScenarioYearTable NHGRRWeightByYear_{};
    ScenarioYearTable NHGLSWeightByYear_{};
    ScenarioVector NHGWAFoF_{};
    ScenarioVector FoFWeightedBalRR_{};
    ScenarioVector NHGCreditEnhancement_{};
    ScenarioVector BalRRTotal_{};
    ScenarioVector NHGWARR_{};
    ScenarioVector NHGWALS_{};
    // Scenario-end calls since the guarantee files were last written.
    double ScenarioCallCount_ = 0.0;
};
