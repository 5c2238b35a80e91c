#pragma once
// Rounding as the models and report operators use it. A NaN, an infinity or a
// value beyond the integer range is never converted to an integer type.

// Half away from zero (2.5 gives 3, -2.5 gives -3). A value that no int can
// hold (NaN included) gives INT_MIN, the x86 "integer indefinite".
int RoundToInt(double x);
// Rounds to n decimals (n < 0: tens, hundreds ...), halves away from zero,
// with 1e-11 of slack: a scaled fraction of 0.49999999999 already rounds up.
// A value whose scaled form lies beyond the 64-bit range is returned unchanged.
double RoundDecimals(int n, double x);
// ceil(x * 10^n) / 10^n: toward plus infinity, negative values included.
double RoundUpDecimals(int n, double x);
// 10^|n| by repeated squaring, as both rounders scale.
double PowerOfTen(int n);
