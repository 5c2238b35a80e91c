#include "core/rounding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

// The rounder as it was before it went inline with a table of powers: the
// power by repeated squaring on every call and the same scaling, truncation
// and division. The inline one must give the same bits for every input.
double ReferencePowerOfTen(int n) {
    unsigned bits = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    double result = 1.0;
    double square = 10.0;
    for (; bits; bits >>= 1) {
        if (bits & 1u) result *= square;
        square *= square;
    }
    return result;
}

double ReferenceRoundDecimals(int n, double x) {
    const double p = ReferencePowerOfTen(n);
    const double s = n >= 0 ? p : 1.0 / p;
    const double t = x >= 0 ? x * s + 0.50000000001 : x * s - 0.50000000001;
    if (!(t > -9223372036854775808.0 && t < 9223372036854775808.0)) return x;
    return static_cast<double>(static_cast<std::int64_t>(t)) / s;
}

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Inputs that probe every path of the rounder at n decimals: random bit
// patterns (NaN, infinities, subnormals and huge values among them), random
// magnitudes from 1e-15 to 1e20 of both signs, the neighbours of the scaled
// halves and of the halves less the slack, values whose scaled form is near
// 2^63, and a few fixed edges.
std::vector<double> ProbeInputs(int n, std::mt19937_64& random, int count) {
    std::vector<double> xs = {0.0,
                              -0.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::quiet_NaN(),
                              DBL_MIN,
                              -DBL_MIN,
                              std::numeric_limits<double>::denorm_min(),
                              DBL_MAX,
                              -DBL_MAX,
                              0.5,
                              -0.5,
                              2.5,
                              -2.5,
                              1e-11,
                              0.49999999999,
                              9007199254740993.0};
    xs.reserve(xs.size() + 6 * static_cast<std::size_t>(count));
    const double scale = ReferencePowerOfTen(n);
    const double s = n >= 0 ? scale : 1.0 / scale;
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-50, 66);
    std::uniform_int_distribution<std::int64_t> small(0, 2000000);
    std::uniform_int_distribution<std::int64_t> large(0, std::int64_t{1} << 53);
    std::uniform_int_distribution<int> steps(-4, 4);
    const auto neighbour = [&](double x) {
        for (int k = steps(random); k != 0; k += k > 0 ? -1 : 1)
            x = std::nextafter(x, k > 0 ? std::numeric_limits<double>::infinity()
                                        : -std::numeric_limits<double>::infinity());
        return x;
    };
    for (int i = 0; i < count; ++i) {
        const double sign = random() & 1u ? -1.0 : 1.0;
        xs.push_back(std::bit_cast<double>(random()));
        xs.push_back(sign * std::ldexp(mantissa(random), exponent(random)));
        const double k = static_cast<double>(i % 2 ? small(random) : large(random));
        xs.push_back(neighbour(sign * (k + 0.5) / s));
        xs.push_back(neighbour(sign * (k + 0.49999999999) / s));
        xs.push_back(neighbour(sign * k / s));
        xs.push_back(neighbour(sign * 9223372036854775808.0 / s * (1 + (steps(random) * 1e-16))));
    }
    return xs;
}

// Compares the rounder with the reference at a number of decimals known when
// compiling, as the models call it, so that the folded power is checked.
template <int N>
void ExpectSameBitsAt(std::mt19937_64& random) {
    for (double x : ProbeInputs(N, random, 60000))
        if (Bits(RoundDecimals(N, x)) != Bits(ReferenceRoundDecimals(N, x)))
            FAIL() << N << " decimals of " << Bits(x) << ": " << RoundDecimals(N, x);
}

template <int... N>
void ExpectSameBitsAtEach(std::mt19937_64& random, std::integer_sequence<int, N...>) {
    (ExpectSameBitsAt<N - 8>(random), ...);
}

TEST(RoundDecimals, SameBitsAsRepeatedSquaringForEveryInput) {
    std::mt19937_64 random(20261214);
    // -8 to 31 decimals, each a compile-time constant: both sides of the
    // exact powers (10^22) and of 2^63 once scaled.
    ExpectSameBitsAtEach(random, std::make_integer_sequence<int, 40>{});
    // The decimals as a run-time value, as the report operators pass them.
    for (int n = -30; n <= 40; ++n) {
        const int decimals = *static_cast<volatile int*>(&n);
        for (double x : ProbeInputs(decimals, random, 6000))
            if (Bits(RoundDecimals(decimals, x)) != Bits(ReferenceRoundDecimals(decimals, x)))
                FAIL() << decimals << " decimals of " << Bits(x) << ": " << RoundDecimals(decimals, x);
    }
}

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
    // The table ends at 10^22; squaring takes over with the same values.
    for (int n = -400; n <= 400; ++n) EXPECT_EQ(Bits(PowerOfTen(n)), Bits(ReferencePowerOfTen(n))) << n;
}

}  // namespace
