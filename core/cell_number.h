#pragma once
// Number texts of the result files: 14 significant digits with a three-digit
// exponent, or fixed notation with ten decimals. Everything appends to a
// caller's buffer, so that a row text is built without an allocation per cell.

#include <cstdint>
#include <string>
#include <string_view>

namespace cellnumber {

// Appends the value in general notation with at most 14 significant digits:
// trailing zeros and a trailing decimal point dropped, exponent form for a
// decimal exponent below -4 or from 14 on, with a sign and at least three
// exponent digits (1e-005, 1e+014).
void AppendGeneral14(double value, std::string& out);
std::string FormatGeneral14(double value);

// Appends the value in fixed notation with exactly ten decimals.
void AppendFixed10(double value, std::string& out);

// Appends the decimal digits of the integer, with a leading minus when negative.
void AppendInt(std::int64_t value, std::string& out);

}  // namespace cellnumber
