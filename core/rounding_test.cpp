#include "core/rounding.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(RoundDecimals, HalvesGoAwayFromZeroWithTheTinySlack) {
    struct Case {
        int n;
        double x, expected;
    };
    const Case cases[] = {
        {2, 2.345, 2.35},        // 234.49999999999997 scaled: the slack lifts it
        {2, -2.345, -2.35},
        {2, 1.0049999, 1.0},
        {0, 0.499999999995, 1},  // within 1e-11 of the half
        {0, 0.49999999998, 0},
        {0, 0.5, 1},
        {0, -0.5, -1},
        {0, 2.5, 3},
        {-1, 125, 130},          // negative n rounds to tens
        {-1, -125, -130},
        {-2, 149, 100},
        {3, 1.0, 1.0},
        {1, 0.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundDecimals(c.n, c.x), c.expected) << c.n << " " << c.x;
}

TEST(RoundDecimals, NeverConvertsWhatNoInt64Holds) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(RoundDecimals(2, std::nan(""))));
    EXPECT_EQ(RoundDecimals(2, inf), inf);
    EXPECT_EQ(RoundDecimals(2, -inf), -inf);
    EXPECT_EQ(RoundDecimals(0, 1e300), 1e300);
    EXPECT_EQ(RoundDecimals(10, 1e12), 1e12);  // 1e22 scaled is beyond 2^63
}

TEST(RoundUpDecimals, TowardPlusInfinity) {
    struct Case {
        int n;
        double x, expected;
    };
    const Case cases[] = {
        {0, 1.2, 2}, {0, -1.8, -1}, {2, -1.234, -1.23}, {2, 1.231, 1.24}, {-1, 121, 130}, {1, 3.0, 3.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundUpDecimals(c.n, c.x), c.expected) << c.n << " " << c.x;
}

TEST(RoundToInt, HalvesAwayFromZeroAndNoUndefinedConversion) {
    struct Case {
        double x;
        int expected;
    };
    const Case cases[] = {{0.49, 0}, {0.5, 1}, {-0.5, -1}, {2.5, 3}, {-2.5, -3}, {-0.49, 0}, {1e9, 1000000000}};
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
    EXPECT_EQ(RoundToInt(std::nan("")), INT_MIN);
    EXPECT_EQ(RoundToInt(1e12), INT_MIN);
    EXPECT_EQ(RoundToInt(-std::numeric_limits<double>::infinity()), INT_MIN);
    EXPECT_EQ(RoundToInt(2147483646.6), INT_MAX);
    EXPECT_EQ(RoundToInt(2147483647.6), INT_MIN);  // rounds beyond INT_MAX
}

TEST(PowerOfTen, RepeatedSquaringIsExactForSmallPowers) {
    EXPECT_EQ(PowerOfTen(0), 1.0);
    EXPECT_EQ(PowerOfTen(5), 100000.0);
    EXPECT_EQ(PowerOfTen(-3), 1000.0);
    EXPECT_EQ(PowerOfTen(22), 1e22);
}

}  // namespace
