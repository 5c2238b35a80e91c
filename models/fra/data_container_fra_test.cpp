/*
 * Pins the French loan table to its column lists: which calculated columns follow the base ones,
 * what each holds before and after a reset, which column a repeated name finds, and which tape
 * column each member points to. The tests build the table without an assumption set, so only
 * columns and cells matter here. Calculated columns have to be created, and input columns defined,
 * before a French member is read, because those members start as null.
 */
#include "models/fra/data_container_fra.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

// The calculated columns of the French set after the 188 base columns:
// name, type code (3 Decimal, 2 Date, 8 Text, 5 Integer, 7 List) and the text
// a row shows after a reset.
struct Expected {
    const char* name;
    int type;
    const char* afterReset;
};
// Row i is compared with calculated column 188 + i, so the order is part of the expectation. The
// texts are what a cell prints, not the defaults as written: a Decimal column with default "1.0"
// prints "1", while a Text column gives back "0.0" unchanged.
const Expected kColumns[] = {
    {"cIsIncluded", 3, "1"},
    {"cBorrUnderwritingAndServicingQualityHit", 3, "1"},
    {"cBorrEmployeeHit", 3, "1"},
    {"cBorrSelfEmployedHit", 3, "1"},
    {"cBorrCivilServantHit", 3, "1"},
    {"cBorrNonResidentsHit", 3, "1"},
    {"cBorrUnemployedHit", 3, "1"},
    {"cLoanNonCappedFloatersHit", 3, "1"},
    {"cLoanInterestOnlyHit", 3, "1"},
    {"cLoanFreeInterestRatesLoansHit", 3, "1"},
    {"cSpecificFFIncreaseHit", 3, "1"},
    {"cLoanFirstLienMortgageHit", 3, "1"},
    {"cLoanSecondLienMortgageHit", 3, "1"},
    {"cLoanMutualInsuranceGuaranteeHit", 3, "1"},
    {"cPropFirstHomeHit", 3, "1"},
    {"cPropSecondHomeHit", 3, "1"},
    {"cPropInvestmentPropertiesHit", 3, "1"},
    {"cLoanDebtToIncome", 3, "0"},
    {"cPropPropertyValue", 3, "0"},
    {"cLoanOriginalBalance", 3, "0"},
    {"cOLTV", 3, "0"},
    {"cLoanCurrentBalance", 3, "0"},
    {"cCLTV", 3, "0"},
    {"cCLTVIndexed", 3, "0"},
    {"cBaseFoF", 3, "0"},
    {"cLoanArrearsStatus", 3, "0"},
    {"cLoanArrearsSpecificFoF", 3, "0"},
    {"cLoanOLTVless", 3, "0"},
    {"cloanValuationDate", 2, "0"},
    {"cloanValuationDatePlus90", 2, "0"},
    {"cLoanValuationDateT", 8, "0.0"},
    {"cLoanValuationDateTT", 8, "0.0"},
    {"cPropRegionIndexKey", 5, "0"},
    {"cPropRegion", 8, "0.0"},
    {"cPropRegionIndex", 7, "0"},
    {"cPropCurrentIndex", 3, "0"},
    {"cPropIndexAtValuation", 3, "0"},
    {"cLoanRevaluationfactor", 3, "0"},
    {"cPropRevaluatedPropValue", 3, "0"},
    {"cLoanBaseMVD", 3, "0"},
    {"cLoanJumboMiniHit", 3, "0"},
    {"cPropAdjpropValue", 3, "0"},
    {"cPropPropValueAfterIndexationMVD", 3, "0"},
    {"cBorrRecoveriesPerBorrower", 3, "0"},
    {"cBorrRecoveriesPerBorrowerWeighted", 3, "0"},
    {"cBorrTotalForRecDenominator", 3, "0"},
    {"cLoanAdjustedFoF", 3, "0"},
};
// The French columns start right after the base set: cIsIncluded is at index 188 and
// cLoanAdjustedFoF at 188 + 46 = 234. A calculated column added to the base moves them all, and
// this number with them.
constexpr int kBaseColumns = 188;

TEST(DataContainerFRA, CalculatedColumnsFollowTheBaseInOrderWithTheirTypesAndDefaults) {
    // Two rows, so that the checks can use row 1 and notice a step that reaches only the first
    // row.
    DataContainerFRA table(nullptr, 2);
    table.CreateCalculatedFields(0);
    ASSERT_EQ(std::size(kColumns), static_cast<std::size_t>(DataContainerFRA::kCalculatedFieldCount));
    ASSERT_EQ(table.CalculatedFieldCount(), kBaseColumns + DataContainerFRA::kCalculatedFieldCount);
    for (int i = 0; i < DataContainerFRA::kCalculatedFieldCount; ++i) {
        const Expected& expected = kColumns[i];
        DataFieldBase* column = table.GetCalculatedField(kBaseColumns + i);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->Name(), expected.name);
        EXPECT_EQ(column->TypeCode(), expected.type) << expected.name;
        // Date and List columns may lack the reset flag; the second loop still expects them to
        // read "0" after the reset.
        EXPECT_TRUE(column->ResetFlag() || column->TypeCode() == 2 || column->TypeCode() == 7) << expected.name;
        // Every name finds the French column.
        EXPECT_EQ(table.GetCalculatedField(expected.name), column) << expected.name;
        // A Decimal column starts at its default; the others start empty
        // and take their default with the first reset.
        const std::string fresh = column->GetText(1);
        // Three cases: Decimal prints its default, Text is empty, and Date, Integer and List print
        // "0". For cPropRegion that is "" now and "0.0" after the reset.
        EXPECT_EQ(fresh, expected.type == 3 ? expected.afterReset : expected.type == 8 ? "" : "0")
            << expected.name;
        // 7 is no column's default, so a cell still holding it after the reset shows up:
        // cIsIncluded has to go from 7 back to 1.
        column->StoreNumber(1, 7);
    }
    table.ResetCalculatedFields();
    for (int i = 0; i < DataContainerFRA::kCalculatedFieldCount; ++i)
        EXPECT_EQ(table.GetCalculatedField(kBaseColumns + i)->GetText(1), kColumns[i].afterReset)
            << kColumns[i].name;
}

TEST(DataContainerFRA, FourNamesShadowBaseColumnsThatTheBaseMembersKeep) {
    DataContainerFRA table(nullptr, 1);
    table.CreateCalculatedFields(0);
    // The plain name picks the French member because the variable's type is DataContainerFRA;
    // through a DataContainer reference the same name would give the base member.
    const struct {
        const char* name;
        DataFieldDecimal* french;
        DataFieldDecimal* base;
    } shadows[] = {
        {"cOLTV", table.cOLTV, table.DataContainer::cOLTV},
        {"cCLTV", table.cCLTV, table.DataContainer::cCLTV},
        {"cCLTVIndexed", table.cCLTVIndexed, table.DataContainer::cCLTVIndexed},
        {"cBaseFoF", table.cBaseFoF, table.DataContainer::cBaseFoF},
    };
    for (const auto& shadow : shadows) {
        ASSERT_NE(shadow.french, nullptr);
        ASSERT_NE(shadow.base, nullptr);
        EXPECT_NE(shadow.french, shadow.base) << shadow.name;
        EXPECT_EQ(table.GetCalculatedField(shadow.name), shadow.french) << shadow.name;
        EXPECT_EQ(table.GetField(shadow.name), shadow.french) << shadow.name;
        // The base column stays in the table: it is still reset with it.
        bool listed = false;
        // Searched by position, because a look-up by name returns the French column and would not
        // find this one.
        for (int i = 0; i < table.CalculatedFieldCount(); ++i) listed |= table.GetCalculatedField(i) == shadow.base;
        EXPECT_TRUE(listed) << shadow.name;
    }
    // A visible "cOLTV" shows the French value.
    table.cOLTV->SetNumber(0, 0.8);
    // Two different values, so the text printed below tells which of the two columns the output
    // list took.
    table.DataContainer::cOLTV->SetNumber(0, 0.25);
    table.AddOutputField("cOLTV");
    ASSERT_EQ(table.outputFields_.size(), 1u);
    EXPECT_EQ(table.outputFields_[0]->GetText(0), "0.8");
}

TEST(DataContainerFRA, BindsTheFrenchTapeColumnsByExactName) {
    const char* const names[] = {
        "loanIRFixed",        "loanGuarantorID",    "loanCapIRAccount",  "loanRTM",
        "borrResident",       "loanPTZ",            "loanGuaranteedAmt", "loanBalOrigPTZ",
        "loanBalCurrPTZ",     "loanIRMargin",       "loanIsCapped",      "loanDateOrigT",
        "loanNonAmortising",  "borrProfile",        "specificFFIncrease", "specificRecHaircut",
        "loanPariPassu",      "lienPriorAmounts",   "lstRptDTIClass",    "lstRptBucketsOLTV",
        "lstSpectrumPostCodeClass",
    };
    ASSERT_EQ(std::size(names), static_cast<std::size_t>(DataContainerFRA::kInputFieldCount));
    DataContainerFRA table(nullptr, 1);
    for (const char* name : names) loantabletest::Define(table, 0, name);
    // Case matters: this one binds nothing.
    loantabletest::Define(table, 0, "loanrtm");
    // Copied only after the definitions, as the members are null until their column is bound. The
    // order matches names, so index i stands for the same column in both arrays.
    const DataFieldBase* members[] = {
        table.loanIRFixed,        table.loanGuarantorID,   table.loanCapIRAccount,  table.loanRTM,
        table.borrResident,       table.loanPTZ,           table.loanGuaranteedAmt, table.loanBalOrigPTZ,
        table.loanBalCurrPTZ,     table.loanIRMargin,      table.loanIsCapped,      table.loanDateOrigT,
        table.loanNonAmortising,  table.borrProfile,       table.specificFFIncrease, table.specificRecHaircut,
        table.loanPariPassu,      table.lienPriorAmounts,  table.lstRptDTIClass,    table.lstRptBucketsOLTV,
        table.lstSpectrumPostCodeClass,
    };
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(members[i], table.GetInputField(names[i])) << names[i];
    // loanRTM is the fourth name, hence position 3. Asking by position shows that the later
    // "loanrtm" did not take the member over.
    EXPECT_EQ(table.loanRTM, table.GetInputField(3));
    // Two of them are base columns too: both members refer to the one column.
    EXPECT_EQ(table.DataContainer::borrResident, table.borrResident);
    EXPECT_EQ(table.DataContainer::loanIRMargin, table.loanIRMargin);
}

TEST(DataContainerFRA, TheRegionCodeColumnHasNoListAndPrintsItsCode) {
    DataContainerFRA table(nullptr, 1);
    table.CreateCalculatedFields(0);
    EXPECT_EQ(table.cPropRegionIndex->GetLookupList(), nullptr);
    table.cPropRegionIndex->SetInt(0, 2);
    EXPECT_EQ(table.cPropRegionIndex->GetText(0), "2");
    // These two read 1 straight after creation, with no reset in between.
    EXPECT_EQ(table.cIsIncluded->GetValue(0), 1.0);
    EXPECT_EQ(table.cLoanFreeInterestRatesLoansHit->GetValue(0), 1.0);
}

}  // namespace
