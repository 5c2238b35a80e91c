/*
 * Checks the EDW loan table on its own, without assumptions and with two rows: which calculated
 * columns it creates and in what order, what they hold before and after a reset, and how tape
 * columns reach their members. A table has its calculated columns once CreateCalculatedFields has
 * run, so the tests call it, directly or through MadeTable, before they touch a column. Many
 * checks compare pointers, because a member and a lookup by name must lead to the same column
 * object, not just to equal values.
 */
#include "families/edw/data_container_edw.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/codes.h"

namespace {

std::unique_ptr<DataContainerEDW> MadeTable() {
    auto table = std::make_unique<DataContainerEDW>(nullptr, 2);
    table->CreateCalculatedFields(0);
    return table;
}

// The count is 158 named columns plus 7 series x 31 years = 217, in all 375. In the year part a
// column sits at 158 + 7 x year + its place in the series: year 7 starts at 207, and the last
// series of year 30 is at 158 + 210 + 6 = 374.
TEST(DataContainerEDW, ThreeHundredSeventyFiveCalculatedColumnsInCreationOrder) {
    DataContainerEDW table(nullptr, 2);
    table.CreateCalculatedFields(3);
    // A wrong count ends the test here, before the loop calls Name() on positions that may not
    // exist.
    ASSERT_EQ(table.CalculatedFieldCount(), 375);
    std::set<std::string> names;
    for (int k = 0; k < 375; ++k) names.insert(table.GetCalculatedField(k)->Name());
    // The set drops duplicates, so a size of 375 proves that no two columns share a name.
    EXPECT_EQ(names.size(), 375u);
    // The named columns first (1, 125, 158 of the list), then year by year
    // the seven series.
    const std::vector<std::pair<int, std::string>> positions = {
        {0, "pAssumedOrigBal"},       {124, "cLoanCount"},          {157, "rOtherRegion"},
        {158, "pOutstandingBalance0"}, {159, "pOutstandingBalance_B0"}, {164, "cCalculatedRR_B0"},
        {165, "pOutstandingBalance1"}, {158 + 7 * 7, "pOutstandingBalance7"}, {374, "cCalculatedRR_B30"}};
    for (const auto& [k, name] : positions) EXPECT_EQ(table.GetCalculatedField(k)->Name(), name) << k;
    // The year stands in the name without a leading zero, and the series stop at year 30, so
    // neither "07" nor "31" finds a column.
    EXPECT_EQ(table.GetCalculatedField("cFinalRRYears_B07"), nullptr);
    EXPECT_EQ(table.GetCalculatedField("cFinalRRYears_B31"), nullptr);
    EXPECT_EQ(table.cFinalRRYears_B[30], table.GetCalculatedField("cFinalRRYears_B30"));
    EXPECT_EQ(table.pOutstandingBalance[7], table.GetCalculatedField("pOutstandingBalance7"));
    // No column of the base set exists in an EDW table.
    EXPECT_EQ(table.GetCalculatedField("cSeasoningHit"), nullptr);
    EXPECT_EQ(table.GetCalculatedField("cLoanLS"), nullptr);
}

// If one of these members pointed at a different column, code that works through the base table
// would read and write other cells than the EDW steps do.
TEST(DataContainerEDW, TheColumnsTheBaseMembersShareAreTheEdwOnes) {
    auto made = MadeTable();
    DataContainerEDW& table = *made;
    EXPECT_EQ(table.cLoanCount, table.GetCalculatedField("cLoanCount"));
    EXPECT_EQ(table.cFTBHit, table.GetCalculatedField("cFTBHit"));
    EXPECT_EQ(table.cOther4Hit, table.GetCalculatedField("cOther4Hit"));
    EXPECT_EQ(table.cOther5Hit, table.GetCalculatedField("cOther5Hit"));
    EXPECT_EQ(table.cOneRecordBorr, table.GetCalculatedField("cOneRecordBorr"));
    EXPECT_EQ(table.cFoFHitTotal, table.GetCalculatedField("cFoFHitTotal"));
}

TEST(DataContainerEDW, DefaultsAtCreationAndAfterTheResetBetweenScenarios) {
    auto made = MadeTable();
    DataContainerEDW& table = *made;
    // At creation: decimals their default, integers 0 (also "cLoanCount"),
    // dates day 0, flags false.
    EXPECT_EQ(table.cFoFHitTotal->GetValue(1), 1.0);
    EXPECT_EQ(table.cMVD_BP->GetValue(1), 0.0);
    EXPECT_EQ(table.cFoFAdjperLoan_B->GetValue(1), 0.0);
    EXPECT_EQ(table.cIndexedPropValueJumbo_BP->GetValue(1), 1.0);
    EXPECT_EQ(table.cLoanCount->GetInt(1), 0);
    EXPECT_EQ(table.pDefaultFlag_B->GetInt(1), 0);
    EXPECT_EQ(table.pDateDefaultOrForeclosure_B->GetDate(1), 0);
    EXPECT_EQ(table.pValuationDate->GetDate(1), 0);
    EXPECT_FALSE(table.rOtherPostcode->GetBool(1));
    EXPECT_EQ(table.pValuationType->GetInt(1), 0);

    // One scenario's writes, then the reset.
    table.cFoFHitTotal->SetNumber(0, 1.7);
    table.cFoFAdjperLoan_B->SetNumber(0, 0.3);
    table.pDefaultFlag_B->SetInt(0, 1);
    table.cBorrEmplStatus->SetInt(0, 4);
    // The reset must spare this column: row 0 keeps its 1 and row 1 its 0, while the other columns
    // written here go back to their defaults.
    table.cLoanCount->SetInt(0, 1);
    table.cLoanCount->SetInt(1, 0);
    table.pValuationDate->SetDate(0, 2459000);
    table.pDefaultFlag->SetBool(0, true);
    table.pValuationType->SetInt(0, 2);
    table.pOutstandingBalance[3]->SetNumber(0, 50);
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cFoFHitTotal->GetValue(0), 1.0);
    EXPECT_EQ(table.cFoFAdjperLoan_B->GetValue(0), 0.0);
    EXPECT_EQ(table.pDefaultFlag_B->GetInt(0), 0);
    EXPECT_EQ(table.cBorrEmplStatus->GetInt(0), 0);
    EXPECT_EQ(table.cLoanCount->GetInt(0), 1);
    EXPECT_EQ(table.cLoanCount->GetInt(1), 0);
    EXPECT_EQ(table.pValuationDate->GetDate(0), 0);
    EXPECT_FALSE(table.pDefaultFlag->GetBool(0));
    EXPECT_EQ(table.pValuationType->GetInt(0), 0);
    EXPECT_EQ(table.pOutstandingBalance[3]->GetValue(0), 0.0);
}

TEST(DataContainerEDW, TheValuationTypePrintsItsValueCode) {
    auto made = MadeTable();
    DataContainerEDW& table = *made;
    table.pValuationType->SetInt(0, 3);
    EXPECT_EQ(table.pValuationType->GetText(0), "3");
}

TEST(DataContainerEDW, BindsItsTapeNamesExactlyAndNothingElse) {
    auto made = MadeTable();
    DataContainerEDW& table = *made;
    // The column is added first because BindInputField takes its position. The lambda returns the
    // column at that position, so each check can compare it with the member.
    const auto bind = [&](const std::string& name, const char* type) {
        const int position = table.AddInputField(DataTypeCode(type), name, "", "");
        table.BindInputField(name, position);
        return table.GetInputField(position);
    };
    EXPECT_EQ(bind("rowNumber", "INTEGER"), table.rowNumber);
    EXPECT_EQ(bind("iBorr_id", "TEXT"), table.iBorr_id);
    EXPECT_EQ(bind("iProperty_id", "TEXT"), table.iProperty_id);
    EXPECT_EQ(bind("iPool_Cut_Off_Date", "DATE"), table.iPool_Cut_Off_Date);
    // Another letter case and the base's own names stay ordinary columns.
    EXPECT_NE(bind("iborr_id", "TEXT"), nullptr);
    // Binding "iborr_id" has not moved the member, which still points at the column bound before
    // it.
    EXPECT_EQ(table.iBorr_id, table.GetInputField("iBorr_id"));
    EXPECT_NE(bind("loanID", "TEXT"), nullptr);
    EXPECT_EQ(table.loanID, nullptr);
    // A name the configuration lacks leaves its member empty.
    EXPECT_EQ(table.iSubsidy, nullptr);
    // A later binding of a name replaces the earlier one.
    DataFieldBase* second = bind("iBorr_id", "TEXT");
    // The table accepts a second column of the same name, and the member follows the latest
    // binding.
    EXPECT_EQ(table.iBorr_id, second);
}

}  // namespace
