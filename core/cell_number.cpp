#include "core/cell_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// 10^k for k = 0 to 22, each exact in a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestShift = 22;

// The rounding error of the product a * b: a * b equals product + the
// result exactly (no overflow or underflow for the magnitudes used here).
inline double ProductError(double a, double b, double product) {
#if defined(__FMA__)
    return __builtin_fma(a, b, -product);
#else
    // Dekker's product of halves of 26 bits.
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double ca = kSplit * a;
    const double aHigh = ca - (ca - a);
    const double aLow = a - aHigh;
    const double cb = kSplit * b;
    const double bHigh = cb - (cb - b);
    const double bLow = b - bHigh;
    return ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
#endif
}

// The 14 significant digits of a magnitude in [10^-9, 10^14), rounded to
// nearest, as an integer in [10^13, 10^14), and the decimal exponent of the
// first digit; false on an exact half, which the exact rounding takes.
//
// With E the decimal exponent of m, m * 10^(13 - E) lies in [10^13, 10^14);
// 10^(13 - E) is exact in a double, and the product is kept exactly as the
// double `high` and its rounding error `low`. Its integer part, and whether
// its fraction is above one half, are then found without any error.
bool RoundTo14Digits(double magnitude, std::uint64_t& digits, int& exponent) {
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    // 2^b <= magnitude < 2^(b+1) for a normal number, and floor(b log10 2)
    // <= E <= floor((b + 1) log10 2), one apart at most.
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    const double estimate = binaryExponent * 0.30102999566398119521;
    int decimal = static_cast<int>(estimate) - (estimate < 0 ? 1 : 0);
    double high = 0.0;
    double low = 0.0;
    auto scale = [&]() {
        const int shift = kDigits - 1 - decimal;
        if (shift < 0 || shift > kLargestShift) return false;
        const double power = kPowersOfTen[shift];
        high = magnitude * power;
        low = ProductError(magnitude, power, high);
        return true;
    };
    if (!scale()) return false;
    if (high > 1e14 || (high == 1e14 && low >= 0)) {
        ++decimal;
        if (!scale()) return false;
    }
    // The fraction of `high` plus `low` against one half. `low` is below
    // half a last place of `high` in magnitude, so a negative one under a
    // whole `high` leaves a fraction just below 1, which rounds to `high`
    // as a fraction of 0 does. fraction - 0.5 is exact (a multiple of the
    // last place of `high`, below 1 in magnitude).
    const auto whole = static_cast<std::uint64_t>(high);  // below 2^47
    const double fraction = high - static_cast<double>(whole);  // exact
    const double aboveHalf = fraction - 0.5;
    if (aboveHalf == -low) return false;
    digits = whole + (aboveHalf > -low ? 1 : 0);
    exponent = decimal;
    if (digits == 100000000000000ULL) {
        digits = 10000000000000ULL;
        ++exponent;
    }
    return true;
}

// The eight decimal digits of v < 10^8 in ASCII, leading zeros included, the
// first digit in the lowest byte. Each step splits every lane of the word in
// two with a multiplication that divides exactly over the lane's range (by
// 10^4, then 10^2 in two lanes, then 10 in four).
inline std::uint64_t EightDigits(std::uint32_t v) {
    const std::uint64_t halves = (static_cast<std::uint64_t>(v % 10000) << 32) | (v / 10000);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t quarters = ((halves - hundreds * 100) << 16) | hundreds;
    const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL;
    const std::uint64_t digits = ((quarters - tens * 10) << 8) | tens;
    return digits | 0x3030303030303030ULL;
}

// Appends a whole number below 10^14 in magnitude.
void AppendWhole(double value, std::int64_t whole, std::string& out) {
    if (whole == 0) {
        out.append(std::signbit(value) ? "-0" : "0");
        return;
    }
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, whole);
    out.append(text, static_cast<std::size_t>(result.ptr - text));
}

}  // namespace

void AppendGeneral14(double value, std::string& out) {
    const double magnitude = std::fabs(value);
    // A whole number below 10^14 has at most 14 digits: they are its text.
    if (magnitude < 1e14) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            AppendWhole(value, whole, out);
            return;
        }
    }
    std::uint64_t rounded = 0;
    int exponent = 0;
    if (!(magnitude >= 1e-9 && magnitude < 1e14) || !RoundTo14Digits(magnitude, rounded, exponent)) {
        AppendRounded(value, out);
        return;
    }
    // Sixteen digit places whose first two are always 0, then zeros, so that
    // copies of a fixed 16 bytes may read past the 14 digits.
    char places[32];
    const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(rounded / 100000000));
    const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(rounded % 100000000));
    std::memcpy(places, &high, sizeof high);
    std::memcpy(places + 8, &low, sizeof low);
    std::memset(places + 16, '0', 16);
    const char* const digits = places + 2;
    // Trailing zeros are dropped; those among the last eight digits are the
    // zero bytes at the top of `low`.
    int count = kDigits;
    if (const std::uint64_t nonZero = low ^ 0x3030303030303030ULL; nonZero != 0)
        count -= __builtin_clzll(nonZero) / 8;
    else
        while (count > 1 && digits[count - 1] == '0') --count;

    // At most a sign, "0.", four zeros and 14 digits, or a sign, 14 digits,
    // a point and a five-character exponent; with room for copies of 16.
    char text[64];
    char* p = text;
    if (std::signbit(value)) *p++ = '-';
    auto put = [&p](const char* from, int n) {
        std::memcpy(p, from, 16);
        p += n;
    };
    if (exponent < -4 || exponent >= kDigits) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            put(digits + 1, count - 1);
        }
        out.append(text, static_cast<std::size_t>(p - text));
        AppendExponent(exponent, out);
        return;
    }
    if (exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        std::memcpy(p, "0000", 4);
        p += -exponent - 1;
        put(digits, count);
    } else if (count <= exponent + 1) {
        put(digits, count);
        std::memset(p, '0', 16);
        p += exponent + 1 - count;
    } else {
        put(digits, exponent + 1);
        *p++ = '.';
        put(digits + exponent + 1, count - exponent - 1);
    }
    out.append(text, static_cast<std::size_t>(p - text));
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
