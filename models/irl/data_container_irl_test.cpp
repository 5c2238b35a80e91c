/*
 * Checks that the Irish calculated columns come last, in a fixed order and with defaults that
 * survive a reset, and that tape columns reach the members of the same name. One test creates
 * calculated columns directly on a table; the other uses the ready-made chunk for binding and a
 * bare table for a name that must not bind.
 */
#include "models/irl/data_container_irl.h"

#include <gtest/gtest.h>

#include "models/irl/testing/irl_test_support.h"

namespace {

TEST(DataContainerIRL, IrishCalculatedColumnsFollowTheBaseOnesInOrder) {
    AssumptionsIRL set;
    DataContainerIRL table(&set, 2);
    table.CreateCalculatedFields(0);
    const char* names[] = {"cPriorChargeIR", "cWAIR", "cOTMAdj", "cStructureClass", "cRestructureHit",
                           "cConstructionLoanHit", "cForeclosureCostVariable", "cForeclosureCostFixed",
                           "cLoanMIAttachmentFloorAdj", "cLoanLossExposure", "cArrMonths", "cLoanTypeHit", "cTaxNI",
                           "cTaxLevy", "cBorrPrimaryGrossIncomeAdj", "cBorrSecondaryGrossIncomeAdj", "cAdverseCredit",
                           "cPropRestructuredLoanRpt", "cCCJTimingHit"};
    // The Irish columns are the last 19, so with 100 calculated columns they would hold positions
    // 81 to 99.
    const int first = table.CalculatedFieldCount() - 19;
    for (int i = 0; i < 19; ++i) EXPECT_EQ(table.GetCalculatedField(first + i)->Name(), names[i]) << i;
    // The column just before them must still be the last one of the base, which catches an Irish
    // column created too early or an extra one.
    EXPECT_EQ(table.GetCalculatedField(first - 1)->Name(), "cGrossHouseholdIncome");
    EXPECT_EQ(table.cStructureClass, table.GetCalculatedField("cStructureClass"));
    EXPECT_EQ(table.cCCJTimingHit, table.GetCalculatedField(first + 18));
    // Defaults as the result rows show them, before and after a reset.
    for (int pass = 0; pass < 2; ++pass) {
        // The default "1.0" reads back as "1". Row 1 is the second of the two rows.
        EXPECT_EQ(table.cRestructureHit->GetText(1), "1");
        EXPECT_EQ(table.cLoanTypeHit->GetText(1), "1");
        EXPECT_EQ(table.cTaxNI->GetText(1), "0");
        EXPECT_EQ(table.cLoanMIAttachmentFloorAdj->GetText(1), "0");
        EXPECT_EQ(table.cCCJTimingHit->GetText(1), "0");
        // Both values differ from their defaults, so the second pass succeeds only if the reset
        // restored them.
        table.cRestructureHit->SetNumber(1, 2.5);
        table.cCCJTimingHit->SetNumber(1, 1.5);
        table.ResetCalculatedFields();
    }
}

TEST(DataContainerIRL, IrishTapeColumnsAreBoundByNameOthersIgnored) {
    irltest::Chunk chunk;
    DataContainerIRL& t = chunk.table;
    EXPECT_EQ(t.borrJudgValue_satisfied, t.GetInputField("borrJudgValue_satisfied"));
    EXPECT_EQ(t.worstArrearsSinceRestructureEnded, t.GetInputField("worstArrearsSinceRestructureEnded"));
    EXPECT_EQ(t.propRestructuredLoan, t.GetInputField("propRestructuredLoan"));
    EXPECT_EQ(t.dateRestructureEnded, t.GetInputField("dateRestructureEnded"));
    EXPECT_EQ(t.loanBalCurr, t.GetInputField("loanBalCurr"));  // the base still binds its own

    AssumptionsIRL set;
    DataContainerIRL bare(&set, 1);
    // Without the underscore the name matches no Irish entry, so the member has to stay null.
    loantabletest::Define(bare, irltest::kDecimal, "borrJudgValueSatisfied");
    EXPECT_EQ(bare.borrJudgValue_satisfied, nullptr);
}

}  // namespace
