/*
 * Checks that the Spanish loan table ties each listed tape column to the member of its name, and
 * that its calculated columns come last, hold their defaults and return to them on a reset. The
 * input names and the members are expanded from the same field list, so the two run in step by
 * index. The expected calculated columns are written out by hand instead, so a change of name,
 * order or default in the list shows up as a failure.
 */
#include "models/esp/data_container_esp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/loan_table_test_support.h"

namespace {

const std::vector<std::string>& SpanishInputs() {
    static const std::vector<std::string> names = {
#define LUMO_ESP_NAME(member) #member,
        LUMO_ESP_INPUT_FIELDS(LUMO_ESP_NAME)
#undef LUMO_ESP_NAME
    };
    return names;
}

TEST(DataContainerESP, BindsTheFiftyEightSpanishColumnsByExactName) {
    ASSERT_EQ(SpanishInputs().size(), 58u);
    DataContainerESP table(nullptr, 2);
    // The test never calls the binder itself; defining a column has to reach it for the members to
    // be set.
    for (const std::string& name : SpanishInputs()) loantabletest::Define(table, 0, name);
    // Defined after the correctly spelled column: a comparison that ignored case would bind the
    // member again to this one, and the name check below would fail.
    loantabletest::Define(table, 0, "loanflagrestructured");  // not a Spanish name: case counts
    loantabletest::Define(table, 0, "propRegion1");           // a base name
    // Copies the pointers as they stand, so it has to come after the columns are defined.
    std::vector<const DataFieldBase*> bound = {
#define LUMO_ESP_MEMBER(member) table.member,
        LUMO_ESP_INPUT_FIELDS(LUMO_ESP_MEMBER)
#undef LUMO_ESP_MEMBER
    };
    for (std::size_t k = 0; k < bound.size(); ++k) {
        ASSERT_NE(bound[k], nullptr) << SpanishInputs()[k];
        EXPECT_EQ(bound[k]->Name(), SpanishInputs()[k]);
    }
    EXPECT_EQ(table.propRegion1->Name(), "propRegion1");
    // A tape without a column leaves its member unset.
    DataContainerESP partial(nullptr, 1);
    loantabletest::Define(partial, 0, "loanFlagRestructured");
    EXPECT_NE(partial.loanFlagRestructured, nullptr);
    EXPECT_EQ(partial.propValue_3, nullptr);
}

TEST(DataContainerESP, CreatesTheSixteenSpanishColumnsAfterTheBaseOnes) {
    DataContainerESP table(nullptr, 3);
    table.CreateCalculatedFields(0);
    const int count = table.CalculatedFieldCount();
    // Keeps the index count - 16 below from going negative.
    ASSERT_GE(count, 16);
    const struct {
        const char* name;
        double value;  // the default every row holds
    } decimals[] = {
        {"cLoan1stLienBalOrig", 0.0}, {"cLoan1stLienBalCurr", 0.0}, {"cMVDMultiAssetHit", 1.0},
        {"cIRResetFreqHit", 1.0},     {"cSustitutionHit", 1.0},     {"cCommercialMVDAdjustment", 1.0},
        {"cVPONonInfoSubsidy", 1.0},  {"cRptPropMthValuationAndOrig", 0.0}, {"cNonResidentHit", 1.0},
        {"cNegotiableMaturityHit", 1.0}, {"cRptGracePeriodMths", 0.0}, {"cRptUnadjustedCOLTVWA", 0.0},
        {"cMortgageTenorHit", 1.0},   {"cRestructuredLoanHit", 1.0}, {"cPropValueOrig", 0.0},
    };
    for (int k = 0; k < 15; ++k) {
        // With a count of 16, k runs over columns 0 to 14 and the integer class is column 15; base
        // columns in front only shift the start.
        const DataFieldBase* column = table.GetCalculatedField(count - 16 + k);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->Name(), decimals[k].name);
        EXPECT_EQ(column->TypeCode(), DataFieldType::kDecimal);
        EXPECT_TRUE(column->ResetFlag());
        for (int row = 0; row < 3; ++row) EXPECT_EQ(column->GetNumber(row), decimals[k].value) << decimals[k].name;
    }
    const DataFieldBase* loanClass = table.GetCalculatedField(count - 1);
    EXPECT_EQ(loanClass->Name(), "cRestructuredLoanClass");
    EXPECT_EQ(loanClass->TypeCode(), DataFieldType::kInteger);
    // The member must point at the table's own column, not merely at one with the same name.
    EXPECT_EQ(loanClass, table.cRestructuredLoanClass);

    // Hits and classes written in one scenario are back at their defaults
    // before the next.
    table.cRestructuredLoanClass->SetInt(1, 3);
    table.cSustitutionHit->SetNumber(1, 1.4);
    table.cPropValueOrig->SetNumber(1, 250000);
    // The columns written have different defaults, so a reset that put zero everywhere would fail:
    // 1.4 must go back to 1.0, and 250000 to 0.0.
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cRestructuredLoanClass->GetInt(1), 0);
    EXPECT_EQ(table.cSustitutionHit->GetValue(1), 1.0);
    EXPECT_EQ(table.cPropValueOrig->GetValue(1), 0.0);
}

}  // namespace
