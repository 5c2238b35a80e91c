/*
 * Checks SpreadGroupSums on bare columns, without a loan table: a scattered group, a group of one,
 * an empty group and a list of sums over the limit. The total columns start at 7.0, which is none
 * of the totals expected, so a row left alone can be told from a row written.
 */
#include "models/common/group_sums.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/data_field_columns.h"

namespace {

TEST(GroupSums, EveryLoanOfTheGroupCarriesEachTotalOfItsLoans) {
    // Rows 1, 3 and 4 are one borrower's loans; rows 0 and 2 belong to
    // others and keep what they hold.
    DataFieldDecimal balance(5, true, true, "0.0", "balance");
    DataFieldDecimal cost(5, true, true, "0.0", "cost");
    DataFieldDecimal balanceTotal(5, true, true, "7.0", "balanceTotal");
    DataFieldDecimal costTotal(5, true, true, "7.0", "costTotal");
    // The fractions are quarters and halves, which a double holds exactly, so the totals can be
    // compared with EXPECT_EQ.
    const double balances[] = {1000, 100.5, 2000, 250.25, 49.25};
    const double costs[] = {9, 1, 9, -3, 0.5};
    for (int row = 0; row < 5; ++row) {
        balance.SetNumber(row, balances[row]);
        cost.SetNumber(row, costs[row]);
    }
    const GroupSum sums[] = {{&balance, &balanceTotal}, {&cost, &costTotal}};
    SpreadGroupSums({1, 3, 4}, sums);
    for (int row : {1, 3, 4}) {
        EXPECT_EQ(balanceTotal.GetNumber(row), 400.0) << row;  // 100.5 + 250.25 + 49.25
        EXPECT_EQ(costTotal.GetNumber(row), -1.5) << row;      // 1 - 3 + 0.5
    }
    for (int row : {0, 2}) {
        EXPECT_EQ(balanceTotal.GetNumber(row), 7.0) << row;
        EXPECT_EQ(costTotal.GetNumber(row), 7.0) << row;
    }
    // A one-loan group carries its own values; an empty group writes nothing.
    SpreadGroupSums({0}, sums);
    EXPECT_EQ(balanceTotal.GetNumber(0), 1000.0);
    SpreadGroupSums({}, sums);
    EXPECT_EQ(balanceTotal.GetNumber(2), 7.0);
}

TEST(GroupSums, MoreSumsThanItTakesAreRefused) {
    DataFieldDecimal column(1, true, true, "0.0", "c");
    // One sum over the limit. The column can be source and target at once here, since the call
    // throws before it reads a cell.
    const std::vector<GroupSum> sums(kMostGroupSums + 1, GroupSum{&column, &column});
    EXPECT_THROW(SpreadGroupSums({0}, sums), std::length_error);
}

}  // namespace
