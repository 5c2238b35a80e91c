#include "core/rounding.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {
// 0.5 plus 1e-11: a scaled fraction within 1e-11 below the half already
// rounds away from zero.
constexpr double kHalfAndSlack = 0.50000000001;
// 2^63 and 2^31: the first values beyond the signed integer ranges.
constexpr double kInt64Limit = 9223372036854775808.0;
constexpr double kInt32Limit = 2147483648.0;
}  // namespace

double PowerOfTen(int n) {
    unsigned bits = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    double result = 1.0;
    double square = 10.0;
    for (; bits; bits >>= 1) {
        if (bits & 1u) result *= square;
        square *= square;
    }
    return result;
}

int RoundToInt(double x) {
    const double t = x >= 0 ? x + 0.5 : x - 0.5;
    // NaN fails both comparisons.
    if (!(t > -kInt32Limit - 1.0 && t < kInt32Limit)) return INT_MIN;
    return static_cast<int>(t);
}

double RoundDecimals(int n, double x) {
    const double p = PowerOfTen(n);
    const double s = n >= 0 ? p : 1.0 / p;
    const double t = x >= 0 ? x * s + kHalfAndSlack : x * s - kHalfAndSlack;
    if (!(t > -kInt64Limit && t < kInt64Limit)) return x;
    return static_cast<double>(static_cast<std::int64_t>(t)) / s;
}

double RoundUpDecimals(int n, double x) {
    const double p = PowerOfTen(n);
    const double s = n >= 0 ? p : 1.0 / p;
    return std::ceil(x * s) / s;
}
