/*
 * Creates small Brazilian loan tables without an assumption set and checks their columns: the
 * order, defaults and reset of the calculated ones, the two columns that share the name
 * cRptSeasoning, and the binding of tape names to members. The first test finds the Brazilian
 * columns by counting back from the end of the table, so it does not depend on how many the base
 * creates.
 */
#include "models/bra/data_container_bra.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

// In the order of the calls in CreateCountryCalculatedFields. The positions matter as well as the
// names, because the first test picks out the columns that start at 1 by their index.
const std::vector<std::string> kColumns = {
    "cPropertyValue", "cRegion", "cMortgagePayment2Income", "cTotalDti", "cLumpyInstallmentCategory",
    "cloanArrsMonths", "cOLTV_CLTV", "cEmplTypeAdj", "cCreditPurpAdj", "cOccupancyAdj", "cStateAdj", "cPropValAdj",
    "cTypeIRAdj", "cLTVSeasonAdj", "cOrigTermAdj", "cInfonativAdj", "cLenderAdj", "cServiceAdj", "cCreditBureauAdj",
    "cFiduciaryAdj", "cAmortTypeAdj", "cTotalAdj", "cLenderType", "cServicerType", "cLoanYearOrig", "cYearMaturity",
    "cSeasoningClass", "cMiTotalCoverage", "cRptSeasoning", "cDtiClassSsc", "cFofSsc", "cFinFofSsc", "cLgdNoMi",
    "cCprY1", "cCprY2", "cCprY3", "cCprY4", "cMVD"};

TEST(DataContainerBRA, TheBrazilianColumnsFollowTheBaseOnesInOrderWithTheirDefaults) {
    DataContainerBRA table(nullptr, 3);
    table.CreateCalculatedFields(0);
    const int count = table.CalculatedFieldCount();
    // Makes sure the base has created columns of its own, which also keeps the first position
    // below above zero.
    ASSERT_GT(count, static_cast<int>(kColumns.size()));
    // Were the base to create 20 columns, the 38 Brazilian ones would bring the count to 58 and
    // the first would stand at 20.
    const int first = count - static_cast<int>(kColumns.size());
    for (std::size_t k = 0; k < kColumns.size(); ++k) {
        const DataFieldBase* column = table.GetCalculatedField(first + static_cast<int>(k));
        ASSERT_EQ(column->Name(), kColumns[k]);
        // The fourteen factors ending in "Adj" and their product start at 1,
        // every other column at 0, in every row.
        const bool one = k >= 7 && k <= 21;
        // Three rows are read so that a default set in the first row alone would not pass.
        for (int row = 0; row < 3; ++row) EXPECT_EQ(column->GetNumber(row), one ? 1.0 : 0.0) << kColumns[k];
    }
    // The four whole-number columns are Integer columns.
    for (const DataFieldInteger* integer :
         {table.cRegion, table.cLumpyInstallmentCategory, table.cloanArrsMonths, table.cDtiClassSsc})
        EXPECT_EQ(integer->TypeCode(), DataFieldType::kInteger);
    // Every column is put back before a later scenario.
    for (std::size_t k = 0; k < kColumns.size(); ++k)
        EXPECT_TRUE(table.GetCalculatedField(first + static_cast<int>(k))->ResetFlag()) << kColumns[k];
    // One column of each default is changed in the middle row, so the reset has to bring back 1
    // for the product and 0 for the class, not one common value.
    table.cTotalAdj->SetNumber(1, 0.5);
    table.cDtiClassSsc->SetInt(1, 3);
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cTotalAdj->GetValue(1), 1.0);
    EXPECT_EQ(table.cDtiClassSsc->GetInt(1), 0);
}

TEST(DataContainerBRA, TheNameFindsTheBrazilianSeasoningAndTheBaseKeepsItsOwn) {
    DataContainerBRA table(nullptr, 1);
    table.CreateCalculatedFields(0);
    // Which of the two members is meant depends on the type it is reached through:
    // base.cRptSeasoning names the base's pointer, table.cRptSeasoning the Brazilian one, though
    // both belong to the same object.
    const DataContainer& base = table;
    ASSERT_NE(base.cRptSeasoning, nullptr);
    EXPECT_NE(static_cast<const DataFieldBase*>(base.cRptSeasoning), table.cRptSeasoning);
    // Both lookups by name must agree on the column created last.
    EXPECT_EQ(table.GetField("cRptSeasoning"), table.cRptSeasoning);
    EXPECT_EQ(table.GetCalculatedField("cRptSeasoning"), table.cRptSeasoning);
}

TEST(DataContainerBRA, TheElevenTapeNamesBindTheirMembers) {
    DataContainerBRA table(nullptr, 1);
    table.CreateCalculatedFields(0);
    // Pointers to members let one loop compare each name with the very member it should set, so
    // two members swapped by mistake would be noticed.
    const std::pair<const char*, DataFieldBase* DataContainerBRA::*> names[] = {
        {"loanAssetType", &DataContainerBRA::loanAssetType},
        {"loanOccupancyType", &DataContainerBRA::loanOccupancyType},
        {"loanAmortizationType", &DataContainerBRA::loanAmortizationType},
        {"FiduciaryLien", &DataContainerBRA::FiduciaryLien},
        {"loanLumpyInstallment", &DataContainerBRA::loanLumpyInstallment},
        {"loanLumpyInstallmentCard", &DataContainerBRA::loanLumpyInstallmentCard},
        {"loanTermOrigDecim", &DataContainerBRA::loanTermOrigDecim},
        {"loanTermMaturityDecim", &DataContainerBRA::loanTermMaturityDecim},
        {"PropCountryState", &DataContainerBRA::PropCountryState},
        {"borrCreditBureau", &DataContainerBRA::borrCreditBureau},
        {"loanArrsMonthsList", &DataContainerBRA::loanArrsMonthsList},
    };
    for (const auto& [name, member] : names) {
        const int position = loantabletest::Define(table, 1, name);
        EXPECT_EQ(table.*member, table.GetInputField(position)) << name;
    }
    // Names are compared whole and with their case.
    loantabletest::Define(table, 1, "propcountrystate");
    // Had either near miss been accepted, PropCountryState would now point at that later column
    // and the check below would fail.
    loantabletest::Define(table, 1, "PropCountryStateX");
    EXPECT_EQ(table.PropCountryState, table.GetInputField("PropCountryState"));
}

}  // namespace
