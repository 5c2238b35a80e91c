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

// 10^k for k = 0 to 27, each exact in a long double of 64 mantissa bits.
struct PowersOfTen {
    long double value[28];
    PowersOfTen() {
        long double p = 1.0L;
        for (long double& v : value) {
            v = p;
            p *= 10.0L;
        }
    }
};

// The 14 significant digits of the value, rounded to nearest, as an integer
// in [10^13, 10^14), and the decimal exponent of the first digit; false
// when this cannot be sure of them.
//
// With E the decimal exponent of |x|, |x| * 10^(13 - E) lies in [10^13,
// 10^14) and its integer part with the rounding of its fraction are the
// digits. One long double multiplication or division by an exact power of
// ten errs by at most 2^-64 of the product, below 2^47 * 2^-64 = 2^-17 in
// absolute terms: the fraction decides the rounding alike unless it lies
// within that of one half. Such near-halves (and exact halves, and the
// magnitudes beyond the table of powers) are left to the exact rounding.
bool RoundTo14Digits(double magnitude, std::uint64_t& digits, int& exponent) {
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        return false;
    } else {
        static const PowersOfTen powers;
        // Magnitudes whose scaling stays within the table (shifts of -27 to 27).
        if (!(magnitude >= 1e-13) || !(magnitude < 1e40)) return false;
        std::uint64_t bits;
        std::memcpy(&bits, &magnitude, sizeof bits);
        // 2^b <= magnitude < 2^(b+1) for a normal number.
        const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
        // floor(b log10 2) <= E <= floor((b + 1) log10 2), one apart at most
        // (b log10 2 is not an integer for b != 0; the product is off by far
        // less than the distance to the next integer for |b| < 200).
        const double estimate = binaryExponent * 0.30102999566398119521;
        int decimal = static_cast<int>(estimate) - (estimate < 0 ? 1 : 0);
        auto scale = [&](int e) {
            const int shift = kDigits - 1 - e;
            return shift >= 0 ? static_cast<long double>(magnitude) * powers.value[shift]
                              : static_cast<long double>(magnitude) / powers.value[-shift];
        };
        long double scaled = scale(decimal);
        if (scaled >= powers.value[kDigits]) scaled = scale(++decimal);
        const auto whole = static_cast<std::uint64_t>(scaled);  // truncated: below 2^47
        const long double fraction = scaled - static_cast<long double>(whole);  // exact
        if (fabsl(fraction - 0.5L) < 0x1p-14L) return false;
        digits = whole + (fraction > 0.5L ? 1 : 0);
        exponent = decimal;
        if (digits == 100000000000000ULL) {
            digits = 10000000000000ULL;
            ++exponent;
        }
        return true;
    }
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The seven decimal digits of v < 10^7, leading zeros included.
void WriteSevenDigits(std::uint32_t v, char* to) {
    to[0] = static_cast<char>('0' + v / 1000000);
    v %= 1000000;
    std::memcpy(to + 1, kDigitPairs + 2 * (v / 10000), 2);
    std::memcpy(to + 3, kDigitPairs + 2 * (v / 100 % 100), 2);
    std::memcpy(to + 5, kDigitPairs + 2 * (v % 100), 2);
}

}  // namespace

void AppendGeneral14(double value, std::string& out) {
    std::uint64_t rounded = 0;
    int exponent = 0;
    if (!RoundTo14Digits(std::fabs(value), rounded, exponent)) {
        AppendRounded(value, out);
        return;
    }
    char digits[kDigits];
    WriteSevenDigits(static_cast<std::uint32_t>(rounded / 10000000), digits);
    WriteSevenDigits(static_cast<std::uint32_t>(rounded % 10000000), digits + 7);
    int count = kDigits;
    while (count > 1 && digits[count - 1] == '0') --count;

    // At most a sign, "0.", four zeros and 14 digits, or a sign, 14 digits,
    // a point and a five-character exponent.
    char text[32];
    char* p = text;
    if (std::signbit(value)) *p++ = '-';
    auto put = [&p](const char* from, int n) {
        std::memcpy(p, from, static_cast<std::size_t>(n));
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
        for (int zeros = -exponent - 1; zeros > 0; --zeros) *p++ = '0';
        put(digits, count);
    } else if (count <= exponent + 1) {
        put(digits, count);
        for (int zeros = exponent + 1 - count; zeros > 0; --zeros) *p++ = '0';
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
