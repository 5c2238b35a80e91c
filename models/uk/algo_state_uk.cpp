/*
 * Stores yearly balances per loan row in flat tables and guards the indexes into them. Row r, year
 * y lies at r * 31 + y, so year 30 of row 2 is entry 92.
 */
#include "models/uk/algo_state_uk.h"

#include <algorithm>
#include <stdexcept>

#include "core/checked_read.h"
#include "core/int_text.h"

AlgoStateUK::AlgoStateUK()
    : YearDefaultBalance_(kScenarioRows, std::array<double, kYears>{}),
      YearRecoveredBalance_(kScenarioRows, std::array<double, kYears>{}),
      IOFoFBalanceByMaturityYear_(kScenarioRows) {}

int AlgoStateUK::ScenarioRow(int scenario) {
    if (scenario < 0 || scenario >= kScenarioRows) {
        throw std::runtime_error("UK model: scenario " + IntToString(scenario) +
                                 " has no row in the UK pool figures (rows 0 to 7)");
    }
    return scenario;
}

void AlgoStateUK::ReserveLoanRows(int rows) {
    // A negative count is taken as 0 before the cast, which would otherwise turn it into a huge
    // size.
    const std::size_t size = static_cast<std::size_t>(std::max(rows, 0)) * kYears;
    LoanBalanceByYear_.Grow(size);
    LoanBalanceByYearWA_.Grow(size);
}

void AlgoStateUK::SetLoanBalances(int row, const std::array<double, kYears>& drawnBasis,
                                  const std::array<double, kYears>& currentBasis) {
    if (row < 0) ThrowVectorSubscriptError();
    // Grown before the data pointers are taken, as growing may move the storage.
    ReserveLoanRows(row + 1);
    const std::size_t first = static_cast<std::size_t>(row) * kYears;
    std::copy(drawnBasis.begin(), drawnBasis.end(), LoanBalanceByYear_.data() + first);
    std::copy(currentBasis.begin(), currentBasis.end(), LoanBalanceByYearWA_.data() + first);
}

double AlgoStateUK::BalanceAt(const BalanceTable& byYear, int year, int row) {
    // Without this check year 31 of row 2 would give entry 93, which is year 0 of row 3.
    if (year < 0 || year >= kYears) ThrowVectorSubscriptError();
    if (row < 0) return 0.0;
    const std::size_t index = static_cast<std::size_t>(row) * kYears + static_cast<std::size_t>(year);
    return index < byYear.size() ? byYear[index] : 0.0;
}
