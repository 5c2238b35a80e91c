/*
 * Checks the Portuguese loan table on its own: the order, defaults and reset of its calculated
 * columns, the names it shares with the base table, and the binding of tape columns. The first two
 * tests build a table without tape columns and create the calculated ones directly. The last one
 * uses the ready-made chunk, then a bare table whose columns it defines one by one.
 */
#include "models/por/data_container_por.h"

#include <gtest/gtest.h>

#include "models/por/testing/por_test_support.h"

namespace {

TEST(DataContainerPOR, PortugueseCalculatedColumnsFollowTheBaseOnesInOrderWithTheirDefaults) {
    AssumptionsPOR set;
    DataContainerPOR table(&set, 2);
    table.CreateCalculatedFields(0);
    // The defaults are compared as cell text, which is why "0.0" and "1.0" of the field list
    // appear here as "0" and "1".
    const struct {
        const char* name;
        const char* defaultText;
    } columns[] = {
        {"cTotalConstructionDepositBorr", "0"}, {"cBorrowerFromMultiFamilyHit", "1"}, {"cForeignBorrowerHit", "1"},
        {"cLoanEAD", "1"}, {"cLoanEADOnNHG", "1"}, {"cPayoutRatio", "0"}, {"cFoFAmtperBorrower", "0"},
        {"cFoFAmtperBorrowerWithServCredit", "0"}, {"cFoFAdjperBorrowerWithServCredit", "0"},
        {"cBalEADperBorrower", "0"}, {"cBalRRperBorrower", "0"}, {"cCarryCostperBorrower", "0"},
        {"cBorrowerRRBeforeNHG", "0"}, {"cEADperBorrower", "0"}, {"cEADOnNHGperBorrower", "0"},
        {"cFoFAdjperBorrower", "0"}, {"cBorrowerRR", "0"}, {"cBorrowerLS", "0"}, {"cBorrowerLSWithServCredit", "0"},
        {"cBorrowerNHGCover", "0"}, {"cBorrBKRHit", "1"}, {"cSustitutionHit", "1"}, {"cOTMNotCapped", "0"},
        {"cOLTFV", "0"}, {"cCLTFV", "0"}, {"cCLTFVIndexed", "0"}, {"cMVDHaircutNewBuild", "1"},
        {"cPriorChargeIR", "0"}, {"cWAIR", "0"}, {"cTotalPriorChargeOrigAmtBorr", "0"}, {"cLoanPriorChargeCost", "0"},
        {"cForeclosureCostVariable", "0"}, {"cGuarantorHit", "1"}, {"cResidualValueOptionHit", "1"},
        {"cRptDTIBorrOnly", "0"}, {"cRptDTIGuarOnly", "0"}, {"cBorrAgeCurrent", "0"}, {"cFlagNewProperty", "0"},
    };
    static_assert(std::size(columns) == DataContainerPOR::kCalculatedFieldCount);
    // The Portuguese columns are the last 38, so the one just before them must be the last base
    // column; a column slipped in between would fail the next check.
    const int first = table.CalculatedFieldCount() - DataContainerPOR::kCalculatedFieldCount;
    EXPECT_EQ(table.GetCalculatedField(first - 1)->Name(), "cGrossHouseholdIncome");
    // Every column holds its default in every row before the first step and
    // again after the reset before a later scenario.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < DataContainerPOR::kCalculatedFieldCount; ++i) {
            DataFieldBase* column = table.GetCalculatedField(first + i);
            ASSERT_EQ(column->Name(), columns[i].name) << i;
            // For the two names the base also uses, this holds only because a look-up by name
            // yields the later column.
            EXPECT_EQ(table.GetCalculatedField(columns[i].name), column) << columns[i].name;
            for (int row = 0; row < 2; ++row) EXPECT_EQ(column->GetText(row), columns[i].defaultText) << columns[i].name;
            // Only row 1 is changed: the second pass finds the default there again only if the
            // reset has overwritten 7.5.
            column->StoreNumber(1, 7.5);
        }
        table.ResetCalculatedFields();
    }
    // The last of the 38 entries sits at offset 37, which ties the member to the end of the list.
    EXPECT_EQ(table.cFlagNewProperty, table.GetCalculatedField(first + 37));
}

TEST(DataContainerPOR, TheTwoBaseNamesPointAtThePortugueseColumnsWhileTheBaseMembersKeepTheEarlierOnes) {
    AssumptionsPOR set;
    DataContainerPOR table(&set, 1);
    table.CreateCalculatedFields(0);
    // Members are chosen by the static type, so this reference reaches the base members that the
    // Portuguese ones of the same name hide.
    const DataContainer& base = table;
    for (const char* name : {"cForeignBorrowerHit", "cBorrowerFromMultiFamilyHit"}) {
        int count = 0;
        // Each match adds 1; a count of 2 means the earlier column is still in the table beside
        // the new one.
        for (int i = 0; i < table.CalculatedFieldCount(); ++i) count += table.GetCalculatedField(i)->Name() == name;
        EXPECT_EQ(count, 2) << name;
    }
    EXPECT_EQ(table.GetCalculatedField("cForeignBorrowerHit"), table.cForeignBorrowerHit);
    EXPECT_EQ(table.GetCalculatedField("cBorrowerFromMultiFamilyHit"), table.cBorrowerFromMultiFamilyHit);
    ASSERT_NE(base.cForeignBorrowerHit, nullptr);
    EXPECT_NE(base.cForeignBorrowerHit, table.cForeignBorrowerHit);
    EXPECT_NE(base.cBorrowerFromMultiFamilyHit, table.cBorrowerFromMultiFamilyHit);
    EXPECT_EQ(base.cForeignBorrowerHit->GetValue(0), 1.0);

    // The reset walks the names: the earlier column keeps what it was given.
    base.cForeignBorrowerHit->SetNumber(0, 1.3);
    // Both columns get 1.3, so the different values after the reset come from the reset alone.
    table.cForeignBorrowerHit->SetNumber(0, 1.3);
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cForeignBorrowerHit->GetValue(0), 1.0);
    EXPECT_EQ(base.cForeignBorrowerHit->GetValue(0), 1.3);
}

TEST(DataContainerPOR, PortugueseTapeColumnsAreBoundByTheirExactNames) {
    portest::Chunk chunk;
    DataContainerPOR& t = chunk.table;
    EXPECT_EQ(t.guarNumber, t.GetInputField("guarNumber"));
    EXPECT_EQ(t.borrBirthDate, t.GetInputField("borrBirthDate"));
    EXPECT_EQ(t.flagForeignBorr, t.GetInputField("flagForeignBorr"));
    EXPECT_EQ(t.loanBalCurr, t.GetInputField("loanBalCurr"));  // the base still binds its own
    // The chunk defines no such column, so the member keeps its initial null.
    EXPECT_EQ(t.loanSaving, nullptr);

    AssumptionsPOR set;
    DataContainerPOR bare(&set, 1);
    loantabletest::Define(bare, portest::kDecimal, "loanSaving");
    // The capital L is deliberate: the column is defined, but its name differs from the member's,
    // which must stay null.
    loantabletest::Define(bare, portest::kDecimal, "LoanCreditInvestmentFund");
    loantabletest::Define(bare, portest::kBoolean, "loanFlagSubsidised");
    EXPECT_EQ(bare.loanSaving, bare.GetInputField("loanSaving"));
    EXPECT_NE(bare.loanSaving, nullptr);
    EXPECT_EQ(bare.loanCreditInvestmentFund, nullptr);
    // Also a base name: both members hold the one column.
    const DataContainer& base = bare;
    // Checked before the comparison, since two null members would also be equal.
    EXPECT_NE(bare.loanFlagSubsidised, nullptr);
    EXPECT_EQ(bare.loanFlagSubsidised, base.loanFlagSubsidised);
}

}  // namespace
