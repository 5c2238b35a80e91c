/*
 * Checks the number read from each kind of line value and the keys that cells are stored under.
 */
#include "models/common/key_pair_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyPairTables, AnExternalLineIsReadAsTheNumberItHoldsOrStartsWith) {
    EXPECT_EQ(LargeValueNumber(LargeAssumptionValue(1.25)), 1.25);
    EXPECT_EQ(LargeValueNumber(LargeAssumptionValue(7)), 7.0);
    EXPECT_EQ(LargeValueNumber(LargeAssumptionValue(std::string("0.5 of it"))), 0.5);
    // Text that does not start with a number gives 0 and no exception.
    EXPECT_EQ(LargeValueNumber(LargeAssumptionValue(std::string("none"))), 0.0);
}

TEST(KeyPairTables, CellsAreKeyedByBothKeysAsWritten) {
    TextDoubleMap table;
    StoreKeyPairCell(&table, "Perth", "2011.03", 1.5);
    StoreKeyPairCell(&table, "Paris", "03", 2.0);
    StoreKeyPairCell(&table, "Paris", "3", 3.0);
    StoreKeyPairCell(&table, "Paris", "3", 4.0);  // a later cell replaces an earlier one
    // A null table is passed over without an exception, and 5.0 turns up nowhere below.
    StoreKeyPairCell(nullptr, "Paris", "3", 5.0);
    EXPECT_EQ(table, (TextDoubleMap{{"Perth.2011.03", 1.5}, {"Paris.03", 2.0}, {"Paris.3", 4.0}}));
}

}  // namespace
