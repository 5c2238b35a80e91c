/*
 * Checks that the Norwegian loan table binds its extra tape columns by their exact spelling, and
 * that its own calculated columns come last and return to zero on a reset. Columns are defined as
 * a tape would define them, and each member is compared with the column the table finds under that
 * name.
 */
#include "models/nor/data_container_nor.h"

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

TEST(DataContainerNOR, BindsTheFourNorwegianColumnsAsSpelt) {
    loantabletest::TestAssumptions set;
    DataContainerNOR table(&set, 2);
    loantabletest::Define(table, 0, "propAVMValuationConfidLatest");
    loantabletest::Define(table, 1, "propAVMProviderLatest");
    // The tape spells the primary net income without its "I".
    loantabletest::Define(table, 0, "borrPrimaryNetIncome");
    loantabletest::Define(table, 0, "borrSecondaryNetIncome");
    loantabletest::Define(table, 0, "loanBalCurr");
    EXPECT_EQ(table.propAVMValuationConfidLatest, table.GetInputField("propAVMValuationConfidLatest"));
    EXPECT_EQ(table.propAVMProviderLatest, table.GetInputField("propAVMProviderLatest"));
    EXPECT_EQ(table.borrSecondaryNetIncome, table.GetInputField("borrSecondaryNetIncome"));
    EXPECT_EQ(table.borrPrimaryNetncome, nullptr);
    // Base columns are still bound alongside the Norwegian ones.
    EXPECT_NE(table.loanBalCurr, nullptr);
    // Defining the expected spelling on the same table binds the member, so the null above was due
    // to the name alone.
    loantabletest::Define(table, 0, "borrPrimaryNetncome");
    EXPECT_EQ(table.borrPrimaryNetncome, table.GetInputField("borrPrimaryNetncome"));
}

TEST(DataContainerNOR, TheFourCalculatedColumnsFollowTheBaseOnesAtZero) {
    loantabletest::TestAssumptions set;
    DataContainerNOR table(&set, 3);
    table.CreateCalculatedFields(0);
    const int count = table.CalculatedFieldCount();
    const DataFieldDecimal* columns[] = {table.cPriorChargeIR, table.cWAIR, table.cOTMAdj, table.cBorrCCJNo_total};
    const char* names[] = {"cPriorChargeIR", "cWAIR", "cOTMAdj", "cBorrCCJNo_total"};
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(columns[k], nullptr);
        // Counting back from the end holds both the position after the base columns and the
        // creation order: k = 0 is the fourth from last.
        EXPECT_EQ(table.GetCalculatedField(count - 4 + k), columns[k]);
        EXPECT_EQ(table.GetCalculatedField(names[k]), columns[k]);
        for (int row = 0; row < 3; ++row) EXPECT_EQ(columns[k]->GetValue(row), 0.0);
    }
    // Back to 0.0 before every later scenario.
    table.cWAIR->SetNumber(1, 0.035);
    // Two columns and two rows get a value, so a reset that misses either would be noticed.
    table.cBorrCCJNo_total->SetNumber(2, 3);
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cWAIR->GetValue(1), 0.0);
    EXPECT_EQ(table.cBorrCCJNo_total->GetValue(2), 0.0);
}

}  // namespace
