/*
 * Checks the LTM loan table on its own, with no assumption set and two rows. One test compares the
 * calculated columns with a hand-written list of names and types, one follows the default values
 * through a scenario reset, and one binds tape columns by name. The tests compare the table's
 * public members with what its lookups return, so a column that exists but is not wired to its
 * member also fails.
 */
#include "families/ltm/data_container_ltm.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/codes.h"

namespace {

// Creates the calculated columns before handing the table over, so a test can read through their
// members at once; valid rows are 0 and 1.
std::unique_ptr<DataContainerLTM> MadeTable() {
    auto table = std::make_unique<DataContainerLTM>(nullptr, 2);
    table->CreateCalculatedFields(0);
    return table;
}

// The 48 columns in creation order: name and whether the column is an
// integer column (else a decimal one).
const std::vector<std::pair<std::string, bool>>& CreationOrder() {
    static const std::vector<std::pair<std::string, bool>> columns = {
        {"pAssetType", true},         {"pOrigYear", true},           {"pOrigPropVal", false},
        {"pCurPropVal", false},       {"pPropValAtMinWage", false},  {"cOltv", false},
        {"cCltv", false},             {"cOltvBucket", false},        {"cCltvBucket", false},
        {"cPti", false},              {"cPtiClass", false},          {"cBasePd", false},
        {"cBasePdSS", false},         {"cBasePdSSAdj", false},       {"cOriginatorHit", false},
        {"cPerformanceHit", false},   {"cOriginalTermBucket", true}, {"cOriginalTermHit", false},
        {"cOriginationYearBucket", true}, {"cOrigYearHit", false},   {"cMinWageBucket", true},
        {"cMinWageAdj", false},       {"cPropValAfterMinWage", false}, {"cPropValAfterMinWageBucket", false},
        {"cPropSegmentHit", false},   {"cSubsidyHit", false},        {"cPmtFormHit", false},
        {"cDqPd", false},             {"cModifiedLoanPd", false},    {"cPdFloor", false},
        {"cFinalPd", false},          {"pOrigHPI", false},           {"pLatestHPI", false},
        {"pRegionNumber", true},      {"pGeoRegionCount", false},    {"pQuarnIndexation", false},
        {"cPropValueIndexed", false}, {"cHpd", false},               {"cHpdAdjPropVal", false},
        {"cDistressedPropValue", false}, {"cForeclosureCost", false}, {"cNetProceedst", false},
        {"cLossAmount", false},       {"cLgd", false},               {"pDefaultFlag", true},
        {"pOriginator", true},        {"cLoanCount", true},          {"cFoFHitTotal", false}};
    return columns;
}

TEST(DataContainerLTM, FortyEightColumnsOfTwoTypesInCreationOrder) {
    DataContainerLTM table(nullptr, 2);
    table.CreateCalculatedFields(3);
    // A fatal check, as is the size check below: the loop indexes both sequences up to 47 and must
    // not start if either is shorter.
    ASSERT_EQ(table.CalculatedFieldCount(), DataContainerLTM::kCalculatedColumns);
    const auto& order = CreationOrder();
    ASSERT_EQ(order.size(), 48u);
    for (int k = 0; k < 48; ++k) {
        const DataFieldBase* column = table.GetCalculatedField(k);
        EXPECT_EQ(column->Name(), order[static_cast<std::size_t>(k)].first) << k;
        if (order[static_cast<std::size_t>(k)].second)
            EXPECT_NE(dynamic_cast<const DataFieldInteger*>(column), nullptr) << column->Name();
        else
            EXPECT_NE(dynamic_cast<const DataFieldDecimal*>(column), nullptr) << column->Name();
        // A dynamic_cast also accepts a derived class, so the checks above alone would not rule
        // out a list column.
        EXPECT_EQ(dynamic_cast<const DataFieldList*>(column), nullptr) << column->Name();
    }
    // The members point at their columns; the base members the LTM names
    // hide stay empty, and no base column exists.
    EXPECT_EQ(table.cLoanCount, table.GetCalculatedField("cLoanCount"));
    // The trailing "t" belongs to the column's name; the lookup without it further down finds
    // nothing.
    EXPECT_EQ(table.cNetProceedst, table.GetCalculatedField("cNetProceedst"));
    EXPECT_EQ(table.cFoFHitTotal, table.GetCalculatedField("cFoFHitTotal"));
    // The qualified name reaches the base member; plain table.cFoFHitTotal finds the LTM member
    // hiding it. Code that reads this member through the base type therefore gets null.
    EXPECT_EQ(table.DataContainer::cFoFHitTotal, nullptr);
    EXPECT_EQ(table.DataContainer::cForeclosureCost, nullptr);
    // An unknown name gives null rather than an exception.
    EXPECT_EQ(table.GetCalculatedField("cNetProceeds"), nullptr);
    EXPECT_EQ(table.GetCalculatedField("cSeasoningHit"), nullptr);
    EXPECT_EQ(table.GetCalculatedField("cLoanLS"), nullptr);
}

TEST(DataContainerLTM, DefaultsAtCreationAndAfterTheResetBetweenScenarios) {
    auto made = MadeTable();
    DataContainerLTM& table = *made;
    // At creation: the hits 0, the hit total 1, integers 0 ("cLoanCount" too
    // until the row is filed).
    EXPECT_EQ(table.cOriginatorHit->GetValue(1), 0.0);
    EXPECT_EQ(table.cSubsidyHit->GetValue(1), 0.0);
    EXPECT_EQ(table.cPmtFormHit->GetValue(1), 0.0);
    EXPECT_EQ(table.cFoFHitTotal->GetValue(1), 1.0);
    EXPECT_EQ(table.pDefaultFlag->GetInt(1), 0);
    EXPECT_EQ(table.pRegionNumber->GetInt(1), 0);
    // The default text "1" in the column list is not what a fresh row shows.
    EXPECT_EQ(table.cLoanCount->GetInt(1), 0);

    // One scenario's writes, then the reset.
    table.cFoFHitTotal->SetNumber(0, 1.7);
    table.cLgd->SetNumber(0, 0.3);
    table.cOriginatorHit->SetNumber(0, 1.1);
    table.pDefaultFlag->SetInt(0, 1);
    table.cMinWageBucket->SetInt(0, 4);
    table.cLoanCount->SetInt(0, 1);
    // The two rows carry different marks on purpose: a reset to 0 would change row 0 and a reset
    // to 1 would change row 1, so either one is noticed.
    table.cLoanCount->SetInt(1, 0);
    table.ResetCalculatedFields();
    // Back from 1.7 to its own default of 1, while the other decimals return to 0. Exact
    // comparison works because both values are exact in binary.
    EXPECT_EQ(table.cFoFHitTotal->GetValue(0), 1.0);
    EXPECT_EQ(table.cLgd->GetValue(0), 0.0);
    EXPECT_EQ(table.cOriginatorHit->GetValue(0), 0.0);
    EXPECT_EQ(table.pDefaultFlag->GetInt(0), 0);
    EXPECT_EQ(table.cMinWageBucket->GetInt(0), 0);
    // The inclusion mark survives the reset.
    EXPECT_EQ(table.cLoanCount->GetInt(0), 1);
    EXPECT_EQ(table.cLoanCount->GetInt(1), 0);
}

TEST(DataContainerLTM, TheTwentyNineTapeNamesAreBoundByTheirExactName) {
    auto made = MadeTable();
    DataContainerLTM& table = *made;
    // "rowNumber" plus the 28 names of LUMO_LTM_INPUT_FIELDS.
    const std::vector<std::string> names = {
        "rowNumber", "iLoanId", "iAssetType", "iRestructure", "iUdiUvrValAtOrigination", "iUdiUvrCurrentVal",
        "icurLoanAmt", "iInitLoanAmt", "iAmortType", "iPropAppraisalVal", "iOrigIntRate", "iFloorIntRate",
        "iDebtorCurIntRate", "iTotalCurIntRate", "iMortgageMonthlyPmt", "iFeePmt", "iMonthsOfCapitalization",
        "iOrigTerm", "iRemTerm", "iMiCoverage", "iMiFee", "iOrigDate", "iRegion", "iOriginator", "iServicer",
        "iTotalMonthlyIncome", "iSubsidy", "iCollectionForm", "iDaysInArrears"};
    ASSERT_EQ(names.size(), 29u);
    for (const std::string& name : names) {
        // Adding returns the position that binding needs, so it comes first. Every column is added
        // as a decimal, even the text "iLoanId", since only the name matters here.
        const int position = table.AddInputField(DataTypeCode("DECIMAL"), name, "", "");
        table.BindInputField(name, position);
    }
    // Names of another case or of the EDW set stay ordinary columns.
    for (const char* name : {"iCurLoanAmt", "iLoan_id", "iBorr_id"}) {
        const int position = table.AddInputField(DataTypeCode("DECIMAL"), name, "", "");
        table.BindInputField(name, position);
    }
    EXPECT_EQ(table.rowNumber, table.GetInputField("rowNumber"));
    EXPECT_EQ(table.iLoanId, table.GetInputField("iLoanId"));
    EXPECT_EQ(table.icurLoanAmt, table.GetInputField("icurLoanAmt"));
    // A comparison that ignored case would have moved the member to "iCurLoanAmt", which was bound
    // later.
    EXPECT_NE(table.icurLoanAmt, table.GetInputField("iCurLoanAmt"));
    EXPECT_EQ(table.iDaysInArrears, table.GetInputField("iDaysInArrears"));
    EXPECT_EQ(table.iServicer, table.GetInputField("iServicer"));
    EXPECT_EQ(table.iMiFee, table.GetInputField("iMiFee"));
    // A later binding of the same name replaces the earlier one.
    const int again = table.AddInputField(DataTypeCode("INTEGER"), "iRegion", "", "");
    table.BindInputField("iRegion", again);
    // Looked up by position, because two columns now carry the name "iRegion".
    EXPECT_EQ(table.iRegion, table.GetInputField(again));
}

}  // namespace
