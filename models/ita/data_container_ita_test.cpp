/*
 * Checks the Italian loan table on tables of one to three rows, built without an assumption set.
 * The expected column names and defaults are written out again here instead of being taken from
 * the header's lists, so a renamed, moved or dropped entry fails a test. Tests that touch
 * calculated columns call CreateCalculatedFields first, because the Italian members are null until
 * then. Where a base member has the same name, the table is also read through a base reference to
 * reach it.
 */
#include "models/ita/data_container_ita.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

// One type code serves all columns of the binding test, since the Italian binder compares names
// only.
constexpr int kDecimal = 0;

// The Italian calculated columns and defaults, in creation order.
const std::vector<std::pair<std::string, double>> kCalculated = {
    {"cJumboBand", 0}, {"cIndexedPropValueAdj", 0}, {"cTribunalTiming", 0}, {"cForeclosureCostVariable", 0},
    {"cCarryTimeHorizonLegal", 0}, {"cLoanCarryCostLegal", 0}, {"cLoanCarryCostDPO", 0},
    {"cCarryTimeHorizonDPO", 0}, {"cLoanForeclosureCostLegal", 0}, {"cLoanForeclosureCostDPO", 0},
    {"cLoanRRFullIncLC", 0}, {"cLoanRRFullExcLC", 0}, {"cLoanRRDPOIncLC", 0}, {"cLoanRRDPOExcLC", 0},
    {"cDefaultableBorrowerHit", 1}, {"cPublicEntityHit", 1}, {"cOriginationPriorGroupHit", 1},
    {"cPreAmortizingHit", 1}, {"cAmortisationMethodHit", 1}, {"cProductTypeHit", 1},
    {"cRegionConcentrationPDHit", 1}, {"cProvinceConcentrationPDHit", 1}, {"cCreditScoreFromLenderHit", 1},
    {"cCreditScoreBasedCRIFHit", 1}, {"cMVDRegionHit", 1}, {"cMVDProvinceHit", 1},
    {"cPropertyValueAdjRRCond1", 1}, {"cPropertyValueAdjRRCond2", 1}, {"cPropertyValueAdjRRCond3", 1},
    {"cPropertyValueAdjRRCond4", 1}, {"cSmallPropertyMVDHit", 1}, {"cEmployeeLoanHit", 1},
    {"cRptRegionMacroBorr", 0}, {"cPropertyValueAdjTotal", 0}, {"cRptPropValueLatest", 0},
    {"cRptOptionSwitch", 0}, {"cRptPropMthValuationAndOrig", 0}, {"cStandardCarryCostLegal", 0},
    {"cStandardCarryCostDPO", 0}, {"cCarryCostRateStandard", 0}, {"cOTMHit", 1}};

// A base table created the same way supplies the offset, so the test does not depend on how many
// columns the base has. With N base columns, cJumboBand is expected at index N and cOTMHit at N +
// 40.
TEST(DataContainerITA, CreatesTheItalianColumnsAfterTheBaseOnesFilledWithTheirDefaults) {
    DataContainer base(nullptr, 3);
    base.CreateCalculatedFields(0);
    DataContainerITA table(nullptr, 3);
    table.CreateCalculatedFields(0);
    // Must change together with kCalculated and the header's list. The loop below walks
    // kCalculated alone, so only this count notices a column added to the header but not here.
    ASSERT_EQ(table.CalculatedFieldCount(), base.CalculatedFieldCount() + 41);
    for (std::size_t k = 0; k < kCalculated.size(); ++k) {
        const auto& [name, defaultValue] = kCalculated[k];
        // The cast gives null for a column of another type, and the assertion after it stops the
        // test before the pointer is used.
        auto* column = dynamic_cast<DataFieldDecimal*>(
            table.GetCalculatedField(base.CalculatedFieldCount() + static_cast<int>(k)));
        ASSERT_NE(column, nullptr) << name;
        EXPECT_EQ(column->GetName(), name);
        // Position and name must lead to the same object. This matters most for cMVDProvinceHit,
        // whose name also belongs to a base column.
        EXPECT_EQ(table.GetCalculatedField(name), column) << name;
        EXPECT_TRUE(column->ResetFlag()) << name;
        for (int row = 0; row < 3; ++row) EXPECT_EQ(column->GetValue(row), defaultValue) << name;
    }
}

TEST(DataContainerITA, TheItalianProvinceHitTakesTheBaseNameOver) {
    DataContainerITA table(nullptr, 1);
    table.CreateCalculatedFields(0);
    // Member access follows the static type, so this reference reaches the base's cMVDProvinceHit,
    // while table.cMVDProvinceHit names the Italian member that hides it.
    const DataContainer& asBase = table;
    ASSERT_NE(table.cMVDProvinceHit, nullptr);
    EXPECT_NE(table.cMVDProvinceHit, asBase.cMVDProvinceHit);
    EXPECT_EQ(table.GetCalculatedField("cMVDProvinceHit"), table.cMVDProvinceHit);
}

TEST(DataContainerITA, ColumnsReturnToTheirDefaultsBetweenScenariosUnlessOverridden) {
    DataContainerITA table(nullptr, 2);
    table.CreateCalculatedFields(0);
    table.cOTMHit->SetNumber(0, 1.3);
    table.cLoanRRFullIncLC->SetNumber(1, 0.8);
    table.cJumboBand->SetNumber(0, 5);
    table.cProductTypeHit->SetNumber(1, 1.2);
    // This column is marked as overridden and locked before the reset, so its 1.2 survives. The
    // other three go back to their own defaults: 1.3 to 1.0, 0.8 to 0.0 and 5 to 0.0.
    table.AddOverriddenCalculatedField("cProductTypeHit");
    table.LockOverriddenFields();
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cOTMHit->GetValue(0), 1.0);
    EXPECT_EQ(table.cLoanRRFullIncLC->GetValue(1), 0.0);
    EXPECT_EQ(table.cJumboBand->GetValue(0), 0.0);
    EXPECT_EQ(table.cProductTypeHit->GetValue(1), 1.2);
}

TEST(DataContainerITA, BindsTheItalianTapeColumnsByName) {
    const std::vector<std::string> names = {
        "loanEconomicRank", "loanLegalRank", "loanIRTypeForEntireLife", "loanFractionated",
        "borrIndustrialSectorRAE", "borrIndustrialSectorSAE", "loanCurrCoupon", "loanMortgageAmount",
        "loanFlagMultiProperty", "loanFlagAdditionalGuarantees", "loanProductType", "loanTeaserRateEffective",
        "loanFloatRateBaseIndex", "borrFlagDefaultable", "borrIndustrialSector", "loanFlagPublicEntity", "loanClass",
        "borrCreditScoreBasedCRIF", "borrCreditScoreFromLenderITA", "loanCapStrikeRate",
        "loanFlagOriginationPriorGroup", "propFlagMultiLoans", "borrProfile", "loanPreAmortizingEndDate",
        "loanFlag1stInstallmentArrears", "loanAmortisationMethod", "propInsuranceCost",
        "loanPropertyValueAdjRRCond1", "loanPropertyValueAdjRRCond2", "loanPropertyValueAdjRRCond3",
        "loanPropertyValueAdjRRCond4", "propValueOrigAPV", "loanIRSwitchDate", "loanIRSwitchOptionFrequency",
        "loanIRSwitchtoFixedRateType", "loanIRSwitchtoFixedSpreadAfter", "loanIRSwitchtoFloatRateType",
        "loanIRSwitchtoFloatSpreadAfter", "loanCapRateType"};
    // The names and the members below are paired by index, so this list must keep the length and
    // order of LUMO_ITA_INPUT_FIELDS.
    ASSERT_EQ(names.size(), 39u);
    DataContainerITA table(nullptr, 1);
    // A name outside the Italian list comes first, so the checks also cover a table that holds a
    // column the Italian binder does not claim.
    loantabletest::Define(table, kDecimal, "notAnItalianColumn");
    for (const std::string& name : names) loantabletest::Define(table, kDecimal, name);
    // The array is read after the Define calls because it copies the pointers; filled earlier, it
    // would hold the initial nulls.
    const DataFieldBase* members[] = {
#define LUMO_ITA_MEMBER(name) table.name,
        LUMO_ITA_INPUT_FIELDS(LUMO_ITA_MEMBER)
#undef LUMO_ITA_MEMBER
    };
    for (std::size_t k = 0; k < names.size(); ++k) {
        ASSERT_NE(members[k], nullptr) << names[k];
        EXPECT_EQ(members[k], table.GetInputField(names[k])) << names[k];
    }
    // The base binds its own member of the two shared names to the same column.
    const DataContainer& asBase = table;
    EXPECT_EQ(asBase.loanCurrCoupon, table.loanCurrCoupon);
    EXPECT_EQ(asBase.loanProductType, table.loanProductType);
}

// Row 0 keeps 210000 and ignores the later 200000. Row 1 shows that zero counts as a kept value:
// the separate flag decides, not the stored number, so a later 5 still returns 0.
TEST(DataContainerITA, KeepsTheTapesLatestValueOfARowTheFirstTimeItIsAsked) {
    DataContainerITA table(nullptr, 2);
    EXPECT_EQ(table.TapePropValueLatest(0, 210000), 210000);
    EXPECT_EQ(table.TapePropValueLatest(0, 200000), 210000);  // the column now holds the original value
    EXPECT_EQ(table.TapePropValueLatest(1, 0), 0);
    EXPECT_EQ(table.TapePropValueLatest(1, 5), 0);
}

}  // namespace
