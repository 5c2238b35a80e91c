/*
 * Checks the layout, start values and tape binding of the UK loan table. Column positions are
 * taken relative to the calculated column count of a plain base table, so they hold when the base
 * gains or loses columns. Calculated columns exist only after CreateCalculatedFields, which the
 * first two tests therefore call before reading any; the binding test needs input columns alone.
 */
#include "models/uk/data_container_uk.h"

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

using loantabletest::Define;
using loantabletest::TestAssumptions;

// Built with the same row count and argument as the UK table, so the difference of the two counts
// is the UK's own columns.
int BaseCalculatedCount() {
    TestAssumptions set;
    DataContainer base(&set, 2);
    base.CreateCalculatedFields(0);
    return base.CalculatedFieldCount();
}

TEST(DataContainerUK, UkColumnsFollowTheBaseOnesInCreationOrder) {
    TestAssumptions set;
    DataContainerUK table(&set, 2);
    table.CreateCalculatedFields(0);
    const int base = BaseCalculatedCount();
    // 35 single columns, 4 vectors of 31 years (124) and 31 more single columns make 190. A wrong
    // count stops the test before the offsets below are read.
    ASSERT_EQ(table.CalculatedFieldCount() - base, 190);
    auto nameAt = [&](int offset) { return table.GetCalculatedField(base + offset)->Name(); };
    EXPECT_EQ(nameAt(0), "cPriorChargeIR");
    EXPECT_EQ(nameAt(34), "cCertificationHitWithNoHitHaircut");
    // The four vectors interleave year by year.
    EXPECT_EQ(nameAt(35), "cPropertyRRVectorSce0");
    EXPECT_EQ(nameAt(36), "cLoanCurrBalRRVectorSce0");
    EXPECT_EQ(nameAt(37), "cLoanCurrBalRRVectorSceWA0");
    EXPECT_EQ(nameAt(38), "cLoanRRVectorSce0");
    EXPECT_EQ(nameAt(39), "cPropertyRRVectorSce1");
    // Year y of vector v sits at 35 + 4y + v, so year 30 of the fourth vector is offset 158, the
    // last before cIOCLTVClass at 159.
    EXPECT_EQ(nameAt(35 + 4 * 30 + 3), "cLoanRRVectorSce30");
    EXPECT_EQ(nameAt(35 + 124), "cIOCLTVClass");
    EXPECT_EQ(nameAt(189), "cUpdatedAVMFlag");
    EXPECT_EQ(table.cLoanRRVectorSce[7]->Name(), "cLoanRRVectorSce7");
    // The vector member and the lookup by name must give the same field object, not two equal
    // ones.
    EXPECT_EQ(table.cLoanRRVectorSce[7], table.GetCalculatedField("cLoanRRVectorSce7"));
}

TEST(DataContainerUK, DefaultsAndKinds) {
    TestAssumptions set;
    DataContainerUK table(&set, 2);
    table.CreateCalculatedFields(0);
    EXPECT_EQ(table.cBTLHit->GetNumber(1), 1.0);
    EXPECT_EQ(table.cCLTVLoanProportion->GetNumber(0), 1.0);
    EXPECT_EQ(table.cWAIR->GetNumber(0), 0.0);
    EXPECT_EQ(table.cPropRegion2->TypeCode(), DataFieldType::kList);
    EXPECT_EQ(table.cPropPurposeType->TypeCode(), DataFieldType::kList);
    EXPECT_EQ(table.cMaturityDate->TypeCode(), DataFieldType::kDate);
    EXPECT_EQ(table.cArrearsClass->TypeCode(), DataFieldType::kInteger);
    EXPECT_FALSE(table.cLoanFlagBTL->GetBool(0));
    EXPECT_EQ(table.cPropertyRRVectorSce[0]->GetNumber(1), 0.0);
    // The two prior-arrears hits are not filled: 0 until the first reset.
    EXPECT_EQ(table.cPriorArrears1To6Hit->GetNumber(0), 0.0);
    EXPECT_EQ(table.cPriorArrears7To12Hit->GetNumber(0), 0.0);
    // A value other than the default shows that the reset overwrites what a scenario wrote.
    table.cBTLHit->SetNumber(0, 2.5);
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cPriorArrears1To6Hit->GetNumber(0), 1.0);
    EXPECT_EQ(table.cPriorArrears7To12Hit->GetNumber(1), 1.0);
    EXPECT_EQ(table.cBTLHit->GetNumber(0), 1.0);
    // Integer columns take their default "1.0" at a reset.
    EXPECT_EQ(table.cOriginationYear->GetInt(0), 1);
    EXPECT_EQ(table.cArrearsClass->GetInt(1), 1);
}

TEST(DataContainerUK, BindsUkTapeColumnsByName) {
    TestAssumptions set;
    DataContainerUK table(&set, 1);
    const int region = Define(table, 0, "geoRegion");
    Define(table, 0, "borrPriorMortgageArr_above6MUK");
    Define(table, 0, "someOtherColumn");
    Define(table, 0, "loanBalCurr");
    EXPECT_EQ(table.geoRegion, table.GetInputField(region));
    EXPECT_NE(table.borrPriorMortgageArr_above6MUK, nullptr);
    EXPECT_NE(table.loanBalCurr, nullptr);
    // No column of this name was defined, so its member stays null.
    EXPECT_EQ(table.occupancyType, nullptr);
}

}  // namespace
