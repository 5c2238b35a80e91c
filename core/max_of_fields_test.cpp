/*
 * Checks the row maximum against in-memory columns, which suffice because the template needs only
 * IsNull and GetNumber, and then the shape and zero fill of the matrix builder.
 */
#include "core/max_of_fields.h"

#include <gtest/gtest.h>

#include "core/matrix.h"

namespace {

// A column as the loan table's decimal columns answer: value and missing mark by row.
struct FakeColumn {
    std::vector<double> values;
    std::vector<bool> missing;
    // Rows are not range-checked, so both vectors need an entry for each row a test asks for.
    bool IsNull(int row) const { return missing[static_cast<std::size_t>(row)]; }
    double GetNumber(int row) const { return values[static_cast<std::size_t>(row)]; }
};

TEST(MaxOfDecimalFields, SkipsMissingCells) {
    // The missing cell holds 99, above the rest, so reading it would give 99 instead of 7.
    FakeColumn a{{99, 1}, {true, false}};
    FakeColumn b{{5, -3}, {false, false}};
    FakeColumn c{{7, -2}, {false, true}};
    const std::vector<const FakeColumn*> columns{&a, &b, &c};
    EXPECT_EQ(MaxOfDecimalFields(columns, 0), 7);  // missing, 5, 7
    EXPECT_EQ(MaxOfDecimalFields(columns, 1), 1);

    FakeColumn neg{{-4}, {false}};
    FakeColumn neg2{{-9}, {false}};
    EXPECT_EQ(MaxOfDecimalFields(std::vector<FakeColumn*>{&neg2, &neg}, 0), -4);  // not 0: the first value starts
    FakeColumn gone{{50}, {true}};
    EXPECT_EQ(MaxOfDecimalFields(std::vector<FakeColumn*>{&gone, &gone}, 0), 0);
    EXPECT_EQ(MaxOfDecimalFields(std::vector<FakeColumn*>{}, 0), 0);
}

TEST(MakeMatrix2D, ZeroFilledRows) {
    const auto m = MakeMatrix2D(2, 3);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(MakeMatrix2D(0, 5).empty());
    EXPECT_TRUE(MakeMatrix2D(-1, 5).empty());
    // Only the column count is clamped here: three empty rows remain, so index 2 is valid.
    EXPECT_TRUE(MakeMatrix2D(3, -1)[2].empty());
}

}  // namespace
