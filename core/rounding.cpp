/*
 * Out-of-line part of the rounding: large powers of ten, rounding to int and rounding up.
 */
#include "core/rounding.h"

#include <climits>
#include <cmath>

namespace {
// 2^31: the first value beyond the signed 32-bit range.
constexpr double kInt32Limit = 2147483648.0;
}  // namespace

double rounding_detail::PowerOfTenBySquaring(unsigned m) {
    double result = 1.0;
    double square = 10.0;
    for (; m; m >>= 1) {
        if (m & 1u) result *= square;
        square *= square;
    }
    return result;
}

int RoundToInt(double x) {
    const double t = x >= 0 ? x + 0.5 : x - 0.5;
    // NaN fails both comparisons.
    if (!(t > -kInt32Limit - 1.0 && t < kInt32Limit)) return INT_MIN;
    // The cast truncates toward zero, so the lower bound can reach almost to -2^31 - 1: a t of
    // -2147483648.9 still becomes INT_MIN.
    return static_cast<int>(t);
}

double RoundUpDecimals(int n, double x) {
    const double p = PowerOfTen(n);
    const double s = n >= 0 ? p : 1.0 / p;
    return std::ceil(x * s) / s;
}
