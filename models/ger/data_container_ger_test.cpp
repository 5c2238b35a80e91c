/*
 * Checks the German loan table through its public surface: columns are created or defined, then
 * found again by position, by name and through the member pointers. The first test follows the
 * calculated columns through creation, a stored value and a reset. The second covers how input
 * names are matched to members, and the third the type check that runs once the inputs are bound.
 * Each test builds its own tables, so no state passes between them.
 */
#include "models/ger/data_container_ger.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "models/ger/testing/ger_test_support.h"

namespace {

using gertest::kDecimal;
using gertest::kInteger;
using gertest::kText;

TEST(DataContainerGER, GermanCalculatedColumnsFollowTheBaseOnesInOrderWithTheirTypesAndFlags) {
    AssumptionsGER set;
    DataContainerGER table(&set, 2);
    table.CreateCalculatedFields(0);
    enum Kind { kFilledDecimal, kResetInteger, kKept };
    const struct {
        const char* name;
        Kind kind;
    } columns[] = {
        {"cPropPropertyTypeHit", kFilledDecimal}, {"cRTMHit", kFilledDecimal},
        {"cPriorChargeHit", kFilledDecimal},      {"cPPIHit", kFilledDecimal},
        {"cPropertyIndex", kFilledDecimal},       {"cPropMarketVal", kFilledDecimal},
        {"cLoanAmort", kFilledDecimal},           {"cCarrySecurePart", kFilledDecimal},
        {"cCarryInternal", kFilledDecimal},       {"cCarryExternal", kFilledDecimal},
        {"cDisPropValue", kFilledDecimal},        {"cForecloseTime", kFilledDecimal},
        {"cBorrRegion", kResetInteger},           {"cLoanRRExclCarryCost", kFilledDecimal},
        {"cBorrowerLossExclCarryCosts", kFilledDecimal}, {"cWeight", kFilledDecimal},
        {"cLoanBalCurrInclPrior", kFilledDecimal}, {"cOLTVPriorCharges", kFilledDecimal},
        {"cBorrRegionRpt", kResetInteger},        {"cBorrRegionState", kResetInteger},
        {"cPropRegionState", kResetInteger},      {"cRptSeasonMonth", kResetInteger},
        {"cRptFoFHitTotal", kKept},               {"cRptPropAdjHit", kKept},
    };
    // Raising the column count without adding a row to this list stops the build.
    static_assert(std::size(columns) == DataContainerGER::kCalculatedFieldCount);
    // The German columns come last, so they start at the total minus 24: with 188 base columns
    // they take positions 188 to 211. A new base column moves this start, and the expected 188 and
    // the name at 187 must follow.
    const int first = table.CalculatedFieldCount() - DataContainerGER::kCalculatedFieldCount;
    ASSERT_EQ(first, 188);
    EXPECT_EQ(table.GetCalculatedField(first - 1)->Name(), "cGrossHouseholdIncome");

    for (int i = 0; i < DataContainerGER::kCalculatedFieldCount; ++i) {
        DataFieldBase* column = table.GetCalculatedField(first + i);
        // A missing or extra column would shift every later name, so the first mismatch ends the
        // test.
        ASSERT_EQ(column->Name(), columns[i].name) << i;
        EXPECT_EQ(table.GetCalculatedField(columns[i].name), column);
        EXPECT_EQ(column->TypeCode(),
                  columns[i].kind == kResetInteger ? DataFieldType::kInteger : DataFieldType::kDecimal)
            << columns[i].name;
        EXPECT_EQ(column->ResetFlag(), columns[i].kind != kKept) << columns[i].name;
        for (int row = 0; row < 2; ++row) EXPECT_EQ(column->GetNumber(row), 0.0) << columns[i].name;
        // A nonzero mark in row 1 makes the reset visible: the kept columns must still show 7.5
        // afterwards, the others 0.
        column->StoreNumber(1, 7.5);
    }
    // Between scenarios every column but the two report columns returns to 0.
    table.ResetCalculatedFields();
    for (int i = 0; i < DataContainerGER::kCalculatedFieldCount; ++i) {
        const DataFieldBase* column = table.GetCalculatedField(first + i);
        const double expected = columns[i].kind == kKept ? 7.5 : 0.0;
        EXPECT_EQ(column->GetNumber(1), expected) << columns[i].name;
    }
    // Compares pointers, not values: the member and the lookup by name must lead to the same
    // column object.
    EXPECT_EQ(table.cRptFoFHitTotal, table.GetCalculatedField("cRptFoFHitTotal"));
    EXPECT_EQ(table.cBorrRegion, table.GetCalculatedField("cBorrRegion"));
}

TEST(DataContainerGER, GermanTapeColumnsAreBoundByTheirExactNames) {
    gertest::Chunk chunk;
    DataContainerGER& t = chunk.table;
    EXPECT_EQ(t.loanInternalPriorCharge, t.GetInputField("loanInternalPriorCharge"));
    EXPECT_EQ(t.propPostCodeGer, t.GetInputField("propPostCodeGer"));
    EXPECT_EQ(t.loanBalCurr, t.GetInputField("loanBalCurr"));  // the base still binds its own
    // No column of this name was bound, so the member keeps its initial nullptr.
    EXPECT_EQ(t.loanSecurityAmt, nullptr);

    AssumptionsGER set;
    DataContainerGER bare(&set, 1);
    loantabletest::Define(bare, kDecimal, "TBDborrFlagArrearsExistsLast");
    // Differs from the member propUse only in its capital letter; the binder compares exact names,
    // so the member stays null.
    loantabletest::Define(bare, kDecimal, "PropUse");
    loantabletest::Define(bare, kText, "loanServicer");
    EXPECT_NE(bare.TBDborrFlagArrearsExistsLast, nullptr);
    EXPECT_EQ(bare.TBDborrFlagArrearsExistsLast, bare.GetInputField("TBDborrFlagArrearsExistsLast"));
    EXPECT_EQ(bare.propUse, nullptr);
    // Also a base name: both members hold the one column.
    const DataContainer& base = bare;
    EXPECT_NE(bare.loanServicer, nullptr);
    // The German member hides the base member of the same name, which is therefore read through
    // the base reference.
    EXPECT_EQ(bare.loanServicer, base.loanServicer);
}

TEST(DataContainerGER, PostCodeColumnsMustBeIntegerColumns) {
    for (const char* name : {"propPostCodeGer", "borrPostCodeGer"}) {
        AssumptionsGER set;
        DataContainerGER table(&set, 1);
        loantabletest::Define(table, kInteger, name);
        // Only one of the two post-code columns exists here; the other member is null and the type
        // check skips it.
        EXPECT_NO_THROW(table.InputFieldsBound()) << name;

        DataContainerGER text(&set, 1);
        loantabletest::Define(text, kText, name);
        try {
            text.InputFieldsBound();
            // Reached only when the text column was accepted without an exception.
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            // The full message is compared, so the error must name the column that was refused.
            EXPECT_EQ(std::string(e.what()), std::string("The German post-code column ") + name +
                                                 " must be defined as INTEGER");
        }
    }
    // Without post-code columns there is nothing to refuse here: the region
    // step names the missing column when it runs.
    AssumptionsGER set;
    DataContainerGER none(&set, 1);
    EXPECT_NO_THROW(none.InputFieldsBound());
}

}  // namespace
