/*
 * Checks the UK run state without an algorithm: its initial shapes, the filing and reading of loan
 * balances by row and year, the growth of the balance tables, and the range of scenario rows.
 */
#include "models/uk/algo_state_uk.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

TEST(AlgoStateUK, ShapesAndInitialValues) {
    AlgoStateUK state;
    EXPECT_EQ(state.YearDefaultBalance_.size(), 8u);
    // The last scenario row and the last year, so both dimensions are checked at their upper end.
    EXPECT_EQ(state.YearRecoveredBalance_[7][30], 0.0);
    EXPECT_TRUE(state.LoanBalanceByYear_.empty());
    EXPECT_EQ(state.IOFoFBalanceByMaturityYear_.size(), 8u);
    EXPECT_EQ(state.GeoConcentrationFactor_, 1.0);
    EXPECT_EQ(state.RegionLoanCount_.size(), 14u);
}

TEST(AlgoStateUK, LoanBalancesByRowAndYear) {
    AlgoStateUK state;
    std::array<double, AlgoStateUK::kYears> drawn{};
    std::array<double, AlgoStateUK::kYears> current{};
    drawn[1] = 100.0;
    drawn[30] = 3.0;
    current[30] = 2.0;
    // Filing row 2 in empty tables grows them to three rows, which puts rows 0 and 1 in range
    // without values of their own.
    state.SetLoanBalances(2, drawn, current);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 1, 2), 100.0);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 30, 2), 3.0);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYearWA_, 30, 2), 2.0);
    // Rows before the filed one and rows never filed read as 0.
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 1, 1), 0.0);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 1, 3), 0.0);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 1, -1), 0.0);
    // A year out of range throws, whereas the rows out of range above read as 0.
    EXPECT_THROW(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 31, 2), std::out_of_range);
    // Reserving rows keeps what is filed and never shrinks the tables.
    state.ReserveLoanRows(10);
    state.ReserveLoanRows(1);
    // The later request for 1 row leaves the 10 reserved ones: 10 * 31 = 310 entries.
    EXPECT_EQ(state.LoanBalanceByYear_.size(), 10u * AlgoStateUK::kYears);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 30, 2), 3.0);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 30, 9), 0.0);
}

TEST(AlgoStateUK, ChunkSizedBalanceTablesReadZeroUntilFiled) {
    // Tables of a chunk's rows take megabytes (mapped room): rows the chunk
    // never files read 0, and a larger chunk keeps what a smaller one filed.
    AlgoStateUK state;
    state.ReserveLoanRows(20000);
    std::array<double, AlgoStateUK::kYears> drawn{};
    std::array<double, AlgoStateUK::kYears> current{};
    drawn[30] = 7.25;
    current[1] = 1.5;
    // The last reserved row, so filing it needs no growth and its values lie at the very end of
    // the table that the next call enlarges.
    state.SetLoanBalances(19999, drawn, current);
    state.ReserveLoanRows(50000);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 30, 19999), 7.25);
    EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYearWA_, 1, 19999), 1.5);
    // The first row, the neighbour before the filed one, the first row added by the growth and the
    // last one.
    for (const int row : {0, 19998, 20000, 49999}) {
        EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYear_, 30, row), 0.0) << row;
        EXPECT_EQ(AlgoStateUK::BalanceAt(state.LoanBalanceByYearWA_, 1, row), 0.0) << row;
    }
    // With 50000 rows the last index is 49999. That row was not filed either, but it lies within
    // the reserved size and so has an address.
    EXPECT_EQ(AlgoStateUK::BalancesOf(state.LoanBalanceByYear_, 50000), nullptr);
    ASSERT_NE(AlgoStateUK::BalancesOf(state.LoanBalanceByYear_, 49999), nullptr);
}

TEST(AlgoStateUK, ScenarioRowsZeroToSevenOnly) {
    EXPECT_EQ(AlgoStateUK::ScenarioRow(0), 0);
    EXPECT_EQ(AlgoStateUK::ScenarioRow(7), 7);
    for (int outside : {8, 17, -1}) {
        try {
            AlgoStateUK::ScenarioRow(outside);
            // Reached only when the call does not throw, so a missing exception is reported with
            // the scenario that caused it.
            ADD_FAILURE() << outside;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "UK model: scenario " + std::to_string(outside) +
                          " has no row in the UK pool figures (rows 0 to 7)");
        }
    }
}

}  // namespace
