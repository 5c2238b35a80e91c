#pragma once
// Rounding as the models and report operators use it. A NaN, an infinity or a
// value beyond the integer range is never converted to an integer type.
//
// The rounders are inline: the models round hundreds of times per loan, with
// the number of decimals a constant at each call, so the power of ten folds
// away and only the scaling, the truncation and the exact division remain.

#include <cstdint>

namespace rounding_detail {

// 10^0 to 10^22: every power of ten a double holds exactly. Repeated
// squaring gives the same values (each product is exact up to 10^22).
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr unsigned kExactPowerCount = sizeof(kExactPowersOfTen) / sizeof(kExactPowersOfTen[0]);
// 0.5 plus 1e-11: a scaled fraction within 1e-11 below the half already
// rounds away from zero.
inline constexpr double kHalfAndSlack = 0.50000000001;
// 2^63: the first value beyond the signed 64-bit range.
inline constexpr double kInt64Limit = 9223372036854775808.0;

// 10^m by repeated squaring, for the powers beyond the exact ones.
double PowerOfTenBySquaring(unsigned m);

}  // namespace rounding_detail

// 10^|n|, as both rounders scale: exact up to 10^22, by repeated squaring
// beyond.
inline double PowerOfTen(int n) {
    const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    return m < rounding_detail::kExactPowerCount ? rounding_detail::kExactPowersOfTen[m]
                                                 : rounding_detail::PowerOfTenBySquaring(m);
}

// Half away from zero (2.5 gives 3, -2.5 gives -3). A value that no int can
// hold (NaN included) gives INT_MIN, the x86 "integer indefinite".
int RoundToInt(double x);

// Rounds to n decimals (n < 0: tens, hundreds ...), halves away from zero,
// with 1e-11 of slack: a scaled fraction of 0.49999999999 already rounds up.
// A value whose scaled form lies beyond the 64-bit range is returned unchanged.
inline double RoundDecimals(int n, double x) {
    using namespace rounding_detail;
    const double p = PowerOfTen(n);
    const double s = n >= 0 ? p : 1.0 / p;
    const double t = x >= 0 ? x * s + kHalfAndSlack : x * s - kHalfAndSlack;
    // NaN fails both comparisons.
    if (!(t > -kInt64Limit && t < kInt64Limit)) return x;
    return static_cast<double>(static_cast<std::int64_t>(t)) / s;
}

// ceil(x * 10^n) / 10^n: toward plus infinity, negative values included.
double RoundUpDecimals(int n, double x);
