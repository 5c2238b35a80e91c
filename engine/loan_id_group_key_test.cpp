/*
 * Checks the key on a table with the column, for a filled and an unfilled row, and on one without
 * it, where the call must throw an error naming column and row.
 */
#include "engine/loan_id_group_key.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/data_container.h"
#include "core/testing/loan_table_test_support.h"

namespace {

TEST(LoanIdGroupKey, TheKeyIsTheLoanIdTextAndAMissingColumnIsNamed) {
    DataContainer table(nullptr, 4);
    const int position = loantabletest::Define(table, 3, "loanID");
    table.GetInputField(position)->SetText("BR 0001", 2);
    EXPECT_EQ(LoanIdGroupKey(table, 2), "BR 0001");
    EXPECT_EQ(LoanIdGroupKey(table, 1), "");

    DataContainer without(nullptr, 4);
    try {
        LoanIdGroupKey(without, 3);
        // Reached only if the call above did not throw.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,loanID,Loan: 3");
    }
}

}  // namespace
