#include "models/uk/loan_year_table.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Sizes on both sides of the mapped room: heap room, shared-span room and a
// chunk's mapped room.
constexpr std::size_t kSizes[] = {31, 31 * 1000, 31 * 20000};

TEST(LoanYearTable, NewValuesReadZeroEvenWhereAnEarlierTableWrote) {
    for (const std::size_t size : kSizes) {
        {
            // A table that filled its room and gave it back: the next one of
            // the same size may be given the same addresses.
            LoanYearTable used;
            used.Grow(size);
            for (std::size_t i = 0; i < size; ++i) used.data()[i] = 9.5;
        }
        LoanYearTable table;
        EXPECT_TRUE(table.empty());
        table.Grow(size);
        ASSERT_EQ(table.size(), size);
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < size; ++i) nonZero += table[i] != 0.0;
        EXPECT_EQ(nonZero, 0u) << size;
    }
}

TEST(LoanYearTable, GrowingKeepsWhatIsWrittenAndNeverShrinks) {
    // From heap room to mapped room, and within each.
    LoanYearTable table;
    table.Grow(40);
    table.data()[0] = 1.25;
    table.data()[39] = -3.0;
    table.Grow(31 * 20000);
    table.data()[31 * 20000 - 1] = 7.0;
    table.Grow(10);
    ASSERT_EQ(table.size(), 31u * 20000);
    table.Grow(31 * 50000);
    ASSERT_EQ(table.size(), 31u * 50000);
    EXPECT_EQ(table[0], 1.25);
    EXPECT_EQ(table[39], -3.0);
    EXPECT_EQ(table[40], 0.0);
    EXPECT_EQ(table[31 * 20000 - 1], 7.0);
    EXPECT_EQ(table[31 * 20000], 0.0);
    EXPECT_EQ(table[31 * 50000 - 1], 0.0);
}

}  // namespace
