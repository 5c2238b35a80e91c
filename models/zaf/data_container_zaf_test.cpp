/*
 * Checks the columns that the South African loan table adds to the base table: their order, type
 * and defaults, their reset, and the binding of tape names to members. The tests expand the same
 * X-macro lists that declare the members, so a new name is covered without being typed again,
 * while the expected counts are fixed numbers that must be changed with the lists. Calculated
 * columns exist only after CreateCalculatedFields, which each test therefore calls first.
 */
#include "models/zaf/data_container_zaf.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

TEST(DataContainerZAF, The49ColumnsFollowTheBaseOnesWithTheirDefaults) {
    DataContainerZAF table(nullptr, 3);
    table.CreateCalculatedFields(0);
    // The columns that default to 1.0, written out by hand so that a default changed in the field
    // list fails here.
    const std::vector<std::string> ones = {"cSelfEmplFollowingRevolving", "cNonOwnerOccupiedFollowingRevolving",
                                           "cRemortgageFollowingRevolving", "cVintageHit", "cOLTVGT90PercHit",
                                           "cPDAdj1", "cPDAdj2", "cPDAdj3"};
    const std::vector<std::string> names = {
#define LUMO_ZAF_NAME(member, defaultText) #member,
        LUMO_ZAF_CALC_FIELDS(LUMO_ZAF_NAME)
#undef LUMO_ZAF_NAME
    };
    ASSERT_EQ(names.size(), 49u);
    EXPECT_EQ(names.front(), "cLoanMaxBalOrig");
    EXPECT_EQ(names[40], "cOTM");
    EXPECT_EQ(names.back(), "cPDAdj3");
    // The base creates its columns first, so the last 49 positions are the South African ones.
    const int first = table.CalculatedFieldCount() - 49;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const DataFieldBase* column = table.GetCalculatedField(first + static_cast<int>(k));
        ASSERT_EQ(column->Name(), names[k]);
        EXPECT_EQ(column->TypeCode(), DataFieldType::kDecimal);
        EXPECT_TRUE(column->ResetFlag());
        const bool one = std::find(ones.begin(), ones.end(), names[k]) != ones.end();
        for (int row = 0; row < 3; ++row) EXPECT_EQ(column->GetNumber(row), one ? 1.0 : 0.0) << names[k];
    }
    // One column of each default is moved away from it, so the reset has to bring back 1.0 and 0.0
    // separately.
    table.cVintageHit->SetNumber(2, 1.05);
    table.cLoanRRAfterCap->SetNumber(2, 0.7);
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cVintageHit->GetValue(2), 1.0);
    EXPECT_EQ(table.cLoanRRAfterCap->GetValue(2), 0.0);
}

TEST(DataContainerZAF, ANameFindsTheSouthAfricanTermsAndTheBaseKeepsItsOwn) {
    DataContainerZAF table(nullptr, 1);
    table.CreateCalculatedFields(0);
    // Member access follows the static type, so this reference reaches the base members that the
    // derived ones hide.
    const DataContainer& base = table;
    ASSERT_NE(base.cOTM, nullptr);
    ASSERT_NE(base.cRTM, nullptr);
    EXPECT_NE(base.cOTM, table.cOTM);
    EXPECT_NE(base.cRTM, table.cRTM);
    // Reports, visibility settings and override files look columns up by name.
    EXPECT_EQ(table.GetField("cOTM"), table.cOTM);
    EXPECT_EQ(table.GetField("cRTM"), table.cRTM);
    table.AddOutputField("cOTM");
    ASSERT_EQ(table.outputFields_.size(), 1u);
    EXPECT_EQ(table.outputFields_[0], table.cOTM);
}

TEST(DataContainerZAF, TheSouthAfricanTapeNamesBindTheirMembers) {
    DataContainerZAF table(nullptr, 1);
    table.CreateCalculatedFields(0);
    // Pairs each tape name with a pointer to its member, so one loop can compare every binding.
    const std::vector<std::pair<std::string, DataFieldBase* DataContainerZAF::*>> names = {
#define LUMO_ZAF_MEMBER(member) {#member, &DataContainerZAF::member},
        LUMO_ZAF_INPUT_FIELDS(LUMO_ZAF_MEMBER)
#undef LUMO_ZAF_MEMBER
    };
    EXPECT_EQ(names.size(), 19u);
    for (const auto& [name, member] : names) {
        const int position = loantabletest::Define(table, 0, name);
        EXPECT_EQ(table.*member, table.GetInputField(position)) << name;
    }
    // The two names the base table knows as well are its members.
    EXPECT_EQ(table.loanIRIndex, table.GetInputField(loantabletest::Define(table, 1, "loanIRIndex")));
    EXPECT_EQ(table.propValueLatest, table.GetInputField(loantabletest::Define(table, 0, "propValueLatest")));
    // Names are compared whole and with their case.
    const DataFieldBase* bound = table.province;
    loantabletest::Define(table, 1, "Province");
    loantabletest::Define(table, 1, "province2");
    EXPECT_EQ(table.province, bound);
}

}  // namespace
