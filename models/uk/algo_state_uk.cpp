#include "models/uk/algo_state_uk.h"

#include <stdexcept>

#include "core/int_text.h"

AlgoStateUK::AlgoStateUK()
    : YearDefaultBalance_(kScenarioRows, std::array<double, kYears>{}),
      YearRecoveredBalance_(kScenarioRows, std::array<double, kYears>{}),
      LoanBalanceByYear_(kYears),
      LoanBalanceByYearWA_(kYears),
      IOFoFBalanceByMaturityYear_(kScenarioRows) {}

int AlgoStateUK::ScenarioRow(int scenario) {
    if (scenario < 0 || scenario >= kScenarioRows) {
        throw std::runtime_error("UK model: scenario " + IntToString(scenario) +
                                 " has no row in the UK pool figures (rows 0 to 7)");
    }
    return scenario;
}
