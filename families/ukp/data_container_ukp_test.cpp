/*
 * Checks the UKP loan table by itself, on two rows and with no assumption set. The tests reach a
 * column by two routes, through the member pointer and through a lookup by name or position, and
 * compare the pointers, so a member tied to the wrong column fails even when the values agree. A
 * table has to run CreateCalculatedFields before its calculated members are used, which MadeTable
 * does for the tests that share it. Input columns go the other way round: each is added first and
 * then bound by its position.
 */
#include "families/ukp/data_container_ukp.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/codes.h"

namespace {

// Returns the table by owning pointer; a test keeps that pointer for its whole length, because its
// reference and the column pointers lead into the table.
std::unique_ptr<DataContainerUKP> MadeTable() {
    auto table = std::make_unique<DataContainerUKP>(nullptr, 2);
    table->CreateCalculatedFields(0);
    return table;
}

// The total is 152 named columns plus 5 series of 31 years, 152 + 155 = 307. Run mode 3 is used
// here and 0 in MadeTable, as the mode must not alter the set.
TEST(DataContainerUKP, ThreeHundredSevenCalculatedColumnsInCreationOrder) {
    DataContainerUKP table(nullptr, 2);
    table.CreateCalculatedFields(3);
    ASSERT_EQ(table.CalculatedFieldCount(), 307);
    std::set<std::string> names;
    for (int k = 0; k < 307; ++k) names.insert(table.GetCalculatedField(k)->Name());
    // A name used twice would shrink the set below 307 although the column count stayed right.
    EXPECT_EQ(names.size(), 307u);
    // The named columns first (1, 20, 60, 126, 150 and 152 of the list), then
    // year by year the five series.
    const std::vector<std::pair<int, std::string>> positions = {
        {0, "pAssumedOrigBal"},          {19, "cSLTV_B"},
        {59, "cTotalRecoveryAmount_B"},  {125, "cLoanCount"},
        {149, "rOtherRegion"},           {151, "pPeriodsRemaining"},
        {152, "pOutstandingBalance0"},   {153, "pOutstandingBalance_B0"},
        {154, "pOutstandingBalance_BP0"}, {155, "cFinalRRYears_B0"},
        {156, "cCalculatedRR_B0"},       {157, "pOutstandingBalance1"},
        {152 + 5 * 7, "pOutstandingBalance7"}, {306, "cCalculatedRR_B30"}};
    // Year y of series s (0 to 4) sits at 152 + 5 * y + s, so year 30 of the last series is at 152
    // + 150 + 4 = 306. The position is streamed out to tell which entry failed.
    for (const auto& [k, name] : positions) EXPECT_EQ(table.GetCalculatedField(k)->Name(), name) << k;
    // Year suffixes carry no leading zero and stop at 30.
    EXPECT_EQ(table.GetCalculatedField("pOutstandingBalance_BP07"), nullptr);
    EXPECT_EQ(table.GetCalculatedField("pOutstandingBalance_BP31"), nullptr);
    // The array index is the year itself, not the year plus one.
    EXPECT_EQ(table.pOutstandingBalance_BP[30], table.GetCalculatedField("pOutstandingBalance_BP30"));
    EXPECT_EQ(table.cCalculatedRR_B[7], table.GetCalculatedField("cCalculatedRR_B7"));
    // One recovery amount per borrower, not one per year as in the EDW set.
    EXPECT_NE(table.GetCalculatedField("cTotalRecoveryAmount_B"), nullptr);
    EXPECT_EQ(table.GetCalculatedField("cTotalRecoveryAmount_B0"), nullptr);
    // Neither the base set nor the EDW-only columns exist in a UKP table.
    EXPECT_EQ(table.GetCalculatedField("cSeasoningHit"), nullptr);
    EXPECT_EQ(table.GetCalculatedField("cFinalLSYears_B0"), nullptr);
    // The table has "cOLTV_B" and "cSLTVClass_B" but no class column for the former.
    EXPECT_EQ(table.GetCalculatedField("cOLTVClass_B"), nullptr);
}

// A base member left on another column, or on none, would let code that works through the base
// class miss what the UKP steps write.
TEST(DataContainerUKP, TheColumnsTheBaseMembersShareAreTheUkpOnes) {
    auto made = MadeTable();
    DataContainerUKP& table = *made;
    EXPECT_EQ(table.cLoanCount, table.GetCalculatedField("cLoanCount"));
    EXPECT_EQ(table.cFTBHit, table.GetCalculatedField("cFTBHit"));
    EXPECT_EQ(table.cOther4Hit, table.GetCalculatedField("cOther4Hit"));
    EXPECT_EQ(table.cOther5Hit, table.GetCalculatedField("cOther5Hit"));
    EXPECT_EQ(table.cOneRecordBorr, table.GetCalculatedField("cOneRecordBorr"));
    EXPECT_EQ(table.cFoFHitTotal, table.GetCalculatedField("cFoFHitTotal"));
}

TEST(DataContainerUKP, DefaultsAtCreationAndAfterTheResetBetweenScenarios) {
    auto made = MadeTable();
    DataContainerUKP& table = *made;
    // At creation: decimals their default, integers 0 (also "cLoanCount"),
    // dates day 0, flags false, list columns value code 0.
    EXPECT_EQ(table.cFoFHitTotal->GetValue(1), 1.0);
    // The default is per column: this factor starts at 0.0, while the hit total above starts at
    // 1.0.
    EXPECT_EQ(table.cFoFAdjperLoan_B->GetValue(1), 0.0);
    EXPECT_EQ(table.cIndexedPropValueJumbo_BP->GetValue(1), 1.0);
    EXPECT_EQ(table.cApplIRIndex->GetInt(1), 0);
    EXPECT_EQ(table.rApplIRIndex->GetInt(1), 0);
    EXPECT_EQ(table.cLoanCount->GetInt(1), 0);
    EXPECT_EQ(table.pDateDefaultOrForeclosure_B->GetDate(1), 0);
    EXPECT_FALSE(table.rOtherPostcode->GetBool(1));
    EXPECT_FALSE(table.rOtherRegion->GetBool(1));
    EXPECT_EQ(table.cCombinedBankruptcy->GetInt(1), 0);

    // One scenario's writes, then the reset.
    table.cFoFHitTotal->SetNumber(0, 1.7);
    table.cFoFAdjperLoan_B->SetNumber(0, 0.3);
    table.cApplIRIndex->SetInt(0, 11);
    table.rApplIRIndex->SetInt(0, 11);
    table.cTotalRecoveryAmount_B->SetNumber(0, 5000);
    table.cCombinedBankruptcy->SetInt(0, 3);
    table.pValuationType->SetInt(0, 2);
    table.rOtherRegion->SetBool(0, true);
    // The inclusion mark is the exception to the reset. Row 0 is set to 1, which differs from the
    // creation value 0, so finding 1 afterwards proves that the reset left the column alone.
    table.cLoanCount->SetInt(0, 1);
    table.cLoanCount->SetInt(1, 0);
    // A column of a year series has to be reset like the named ones.
    table.pOutstandingBalance_BP[3]->SetNumber(0, 50);
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cFoFHitTotal->GetValue(0), 1.0);
    EXPECT_EQ(table.cFoFAdjperLoan_B->GetValue(0), 0.0);
    EXPECT_EQ(table.cApplIRIndex->GetInt(0), 0);
    EXPECT_EQ(table.rApplIRIndex->GetInt(0), 0);
    EXPECT_EQ(table.cTotalRecoveryAmount_B->GetValue(0), 0.0);
    EXPECT_EQ(table.cCombinedBankruptcy->GetInt(0), 0);
    EXPECT_EQ(table.pValuationType->GetInt(0), 0);
    EXPECT_FALSE(table.rOtherRegion->GetBool(0));
    EXPECT_EQ(table.cLoanCount->GetInt(0), 1);
    EXPECT_EQ(table.cLoanCount->GetInt(1), 0);
    EXPECT_EQ(table.pOutstandingBalance_BP[3]->GetValue(0), 0.0);
}

TEST(DataContainerUKP, ListColumnsPrintTheirValueCodes) {
    auto made = MadeTable();
    DataContainerUKP& table = *made;
    table.pValuationType->SetInt(0, 3);
    table.cCombinedBankruptcy->SetInt(1, 2);
    EXPECT_EQ(table.pValuationType->GetText(0), "3");
    EXPECT_EQ(table.cCombinedBankruptcy->GetText(1), "2");
}

TEST(DataContainerUKP, BindsItsTapeNamesExactlyAndNothingElse) {
    auto made = MadeTable();
    DataContainerUKP& table = *made;
    // Adds a column of the type and name, binds it by the position received and returns it, so
    // that a test can compare it with the member.
    const auto bind = [&](const std::string& name, const char* type) {
        const int position = table.AddInputField(DataTypeCode(type), name, "", "");
        table.BindInputField(name, position);
        return table.GetInputField(position);
    };
    EXPECT_EQ(bind("rowNumber", "INTEGER"), table.rowNumber);
    EXPECT_EQ(bind("iBorr_id", "TEXT"), table.iBorr_id);
    EXPECT_EQ(bind("iCurr_int_rate_index", "INTEGER"), table.iCurr_int_rate_index);
    EXPECT_EQ(bind("iFirst_time_buyer", "INTEGER"), table.iFirst_time_buyer);
    EXPECT_EQ(bind("iHelp_to_buy", "TEXT"), table.iHelp_to_buy);
    // EDW names, another letter case and the base's own names stay ordinary
    // columns that no UKP step reads.
    EXPECT_NE(bind("iOriginator", "TEXT"), nullptr);
    EXPECT_NE(bind("iSubsidy", "INTEGER"), nullptr);
    EXPECT_NE(bind("iborr_id", "TEXT"), nullptr);
    // Binding "iborr_id" just before must not have moved the member away from the "iBorr_id"
    // column.
    EXPECT_EQ(table.iBorr_id, table.GetInputField("iBorr_id"));
    EXPECT_NE(bind("loanID", "TEXT"), nullptr);
    // The column "loanID" now exists on the table, yet the base member stays null because the UKP
    // binding takes the place of the base one.
    EXPECT_EQ(table.loanID, nullptr);
    // A name the configuration lacks leaves its member empty.
    EXPECT_EQ(table.iSale_price, nullptr);
    // A later binding of a name replaces the earlier one.
    DataFieldBase* second = bind("iBorr_id", "TEXT");
    EXPECT_EQ(table.iBorr_id, second);
}

}  // namespace
