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

void AlgoStateUK::SetLoanBalances(int year, int row, double drawnBasis, double currentBasis) {
    std::vector<double>& drawn = LoanBalanceByYear_.at(static_cast<std::size_t>(year));
    std::vector<double>& current = LoanBalanceByYearWA_.at(static_cast<std::size_t>(year));
    const std::size_t index = static_cast<std::size_t>(row);
    if (index >= drawn.size()) drawn.resize(index + 1, 0.0);
    if (index >= current.size()) current.resize(index + 1, 0.0);
    drawn[index] = drawnBasis;
    current[index] = currentBasis;
}

double AlgoStateUK::BalanceAt(const std::vector<std::vector<double>>& byYear, int year, int row) {
    const std::vector<double>& balances = byYear.at(static_cast<std::size_t>(year));
    const std::size_t index = static_cast<std::size_t>(row);
    return index < balances.size() ? balances[index] : 0.0;
}
