#include "core/cell_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace cellnumber {

namespace {

constexpr int kDigits = 14;

// The standard library's text of the value rounded to 14 significant digits
// (the result-file form apart from the exponent digits).
void AppendRounded(double value, std::string& out) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kDigits);
    const char* const begin = buffer;
    const char* const end = result.ptr;
    const char* exponent = begin;
    while (exponent != end && *exponent != 'e') ++exponent;
    if (exponent == end) {
        out.append(begin, static_cast<std::size_t>(end - begin));
        return;
    }
    // The standard library writes at least two exponent digits; the result
    // files carry at least three.
    out.append(begin, static_cast<std::size_t>(exponent + 2 - begin));  // mantissa, "e" and the sign
    const std::size_t digitCount = static_cast<std::size_t>(end - (exponent + 2));
    if (digitCount < 3) out.append(3 - digitCount, '0');
    out.append(exponent + 2, digitCount);
}

// Appends "e", the sign and at least three digits of the exponent.
void AppendExponent(int exponent, std::string& out) {
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    const auto count = static_cast<std::size_t>(result.ptr - digits);
    if (count < 3) out.append(3 - count, '0');
    out.append(digits, count);
}

}  // namespace

// Rounding the exact value to 14 digits costs several times more than
// finding its shortest round-trip digits, and gives the same digits wherever
// the shortest ones decide it. Let x be the value and S its shortest digits
// (n of them). With n <= 14, S lies on the 14-digit grid and x within half a
// unit of its last binary place of S, far less than half a grid step (for a
// normal number): x rounds to S. With n >= 15, no rounding midpoint of the
// 14-digit grid (a number of at most 15 digits) can lie strictly between x
// and S: it would round-trip too, with at most 15 digits and closer to x,
// and the shortest digits would have been it. So x and S round alike, unless
// S is such a midpoint itself (n = 15, last digit 5); that case, subnormal
// numbers, zero and the non-finite values take the exact rounding.
void AppendGeneral14(double value, std::string& out) {
    if (!(std::fabs(value) >= std::numeric_limits<double>::min()) ||
        std::fabs(value) > std::numeric_limits<double>::max()) {
        AppendRounded(value, out);
        return;
    }
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* p = buffer;
    const char* const end = result.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    // d[.ddd]e<sign><digits>
    char digits[24];
    int count = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    if (count > kDigits) {
        if (count == kDigits + 1 && digits[kDigits] == '5') {
            AppendRounded(value, out);
            return;
        }
        // Digits follow the 15th when there are more than 15, and the
        // shortest digits never end in 0: a 15th digit of 5 rounds up then.
        const bool up = digits[kDigits] >= '5';
        count = kDigits;
        if (up) {
            int i = kDigits - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                ++exponent;
            }
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    if (negative) out.push_back('-');
    if (exponent < -4 || exponent >= kDigits) {
        out.push_back(digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(digits + 1, static_cast<std::size_t>(count - 1));
        }
        AppendExponent(exponent, out);
    } else if (exponent < 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<std::size_t>(count));
    } else if (count <= exponent + 1) {
        out.append(digits, static_cast<std::size_t>(count));
        out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        out.append(digits, static_cast<std::size_t>(exponent + 1));
        out.push_back('.');
        out.append(digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
    }
}

std::string FormatGeneral14(double value) {
    std::string text;
    AppendGeneral14(value, text);
    return text;
}

void AppendFixed10(double value, std::string& out) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void AppendInt(std::int64_t value, std::string& out) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

}  // namespace cellnumber
