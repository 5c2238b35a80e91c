#include "core/cell_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The formatter before the whole-number path and the exact double-double
// rounding, kept as the reference that the faster one must match byte for
// byte: 14 digits from a long double scaling, the standard library's exact
// rounding where that cannot be sure.
namespace reference {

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

}  // namespace reference

struct GeneralCase {
    double value;
    const char* text;
};

TEST(CellNumber, General14MatchesTheResultFiles) {
    const GeneralCase cases[] = {
        {0.1, "0.1"},
        {1234567.891, "1234567.891"},
        {2.0 / 3.0, "0.66666666666667"},
        {0.00001, "1e-005"},
        {100.0, "100"},
        {1e14, "1e+014"},
        {0.0001, "0.0001"},                   // exponent -4 stays fixed
        {99999999999999.0, "99999999999999"},  // 14 digits stay fixed
        {99999999999999.9, "1e+014"},          // rounds up into exponent form
        {12345678901234.4, "12345678901234"},
        {1e15, "1e+015"},
        {-2.5e-7, "-2.5e-007"},
        {1.5e300, "1.5e+300"},
        {1e-100, "1e-100"},
        {0.0, "0"},
        {-0.5, "-0.5"},
        {-7.0, "-7"},
        {1.25, "1.25"},
    };
    for (const GeneralCase& c : cases) {
        EXPECT_EQ(cellnumber::FormatGeneral14(c.value), c.text) << c.value;
    }
}

// The C library's "%.14g" with the exponent widened to three digits: the
// text the result files have always carried.
std::string PrintfGeneral14(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14g", value);
    std::string text = buffer;
    const std::size_t e = text.find('e');
    if (e != std::string::npos && text.size() - (e + 2) < 3) text.insert(e + 2, 3 - (text.size() - (e + 2)), '0');
    return text;
}

TEST(CellNumber, General14EqualsTheCLibraryRoundingOnManyValues) {
    // Random bit patterns, figures of the kind the models produce, short
    // decimals, and 15-digit numbers ending in 5 (the rounding midpoints of
    // 14 digits, and their neighbours), powers of ten and the edges of the
    // normal range.
    std::mt19937_64 random(20240630);
    std::vector<double> values;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 60000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
        values.push_back((unit(random) - 0.3) * std::pow(10.0, static_cast<int>(random() % 40) - 12));
        values.push_back(static_cast<double>(static_cast<long long>(random() % 100000000)) / 10000.0);
        char text[40];
        std::snprintf(text, sizeof text, "%.14fe%d", 1.0 + unit(random) * 8.99999999999999,
                      static_cast<int>(random() % 30) - 10);
        std::string midpoint = text;
        midpoint.insert(midpoint.find('e'), "5");  // a 15th digit of 5
        const double m = std::strtod(midpoint.c_str(), nullptr);
        values.push_back(m);
        values.push_back(std::nextafter(m, 0.0));
        values.push_back(std::nextafter(m, 1e300));
    }
    for (int p = -320; p <= 308; ++p) {
        const double power = std::pow(10.0, p);
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0));
        values.push_back(-power * 9.99999999999995);
    }
    for (double v : {std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::max(), 0.0, -0.0, 0.5, 2.5, 1e14 - 0.5, 99999999999999.5,
                     0.000099999999999995, 123456789012345.0, 1234567890123450.0,
                     // exact halves at the 15th digit: to the even 14th digit
                     12345678901233.5, 12345678901234.5, -99999999999999.5, 1.25e-13, 2.5e39}) {
        values.push_back(v);
        values.push_back(std::nextafter(v, 0.0));
    }
    int mismatches = 0;
    for (const double value : values) {
        const std::string expected = PrintfGeneral14(value);
        if (cellnumber::FormatGeneral14(value) != expected && ++mismatches <= 10)
            ADD_FAILURE() << expected << " (" << value << ") became " << cellnumber::FormatGeneral14(value);
    }
    EXPECT_EQ(mismatches, 0) << values.size();
}

// Draws the values of the comparison: any bit pattern, magnitudes from 1e-20
// to 1e20, short decimals, whole numbers around 10^14, neighbours of the
// midpoints of 14 digits, subnormals, values just below a power of ten (that
// round up to it) and full mantissas from 1e-12 to 1e15.
double DrawValue(std::mt19937_64& random, int kind) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double value = 0.0;
    std::uint64_t bits = 0;
    switch (kind) {
        case 0:
            bits = random();
            break;
        case 1:
            return unit(random) * std::pow(10.0, std::floor(unit(random) * 40) - 20);
        case 2:
            return std::floor(unit(random) * std::pow(10.0, std::floor(unit(random) * 17))) /
                   std::pow(10.0, std::floor(unit(random) * 17));
        case 3:
            return std::floor(unit(random) * 2e15) - 1e15;
        case 4: {
            const double exponent = std::floor(unit(random) * 30) - 12;
            value = (std::floor(unit(random) * 9e13) + 1e13 + 0.5) * std::pow(10.0, exponent - 13);
            const int steps = static_cast<int>(random() % 7) - 3;
            for (int k = 0; k < std::abs(steps); ++k) value = std::nextafter(value, steps > 0 ? 1e300 : 0.0);
            return random() % 2 ? value : -value;
        }
        case 5:
            bits = random() & 0x800FFFFFFFFFFFFFULL;
            break;
        case 6:
            return std::pow(10.0, std::floor(unit(random) * 40) - 20) * (1 - unit(random) * 1e-14);
        default:
            bits = (random() & 0x800FFFFFFFFFFFFFULL) | (static_cast<std::uint64_t>(1023 - 40 + random() % 90) << 52);
    }
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(CellNumber, General14GivesTheBytesOfTheFormerFormatterOnMillionsOfValues) {
    // Edge cases first: zeros, infinities, not-a-number, the ends of the
    // normal and subnormal ranges, powers of ten and their neighbours.
    std::vector<double> edges = {0.0, -0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::max(), 1e-5, 1e-9, 1e-13, 1e14, 99999999999999.5,
                                 123456789012345.0, 0.5, 2.5};
    for (int p = -330; p <= 310; ++p) edges.push_back(std::pow(10.0, p));
    std::string former;
    std::string faster;
    long long compared = 0;
    int mismatches = 0;
    auto compare = [&](double value) {
        former.clear();
        faster.clear();
        reference::AppendGeneral14(value, former);
        cellnumber::AppendGeneral14(value, faster);
        ++compared;
        if (former != faster && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << ": " << former << " became " << faster;
    };
    for (const double edge : edges) {
        for (const double value : {edge, -edge}) {
            compare(value);
            compare(std::nextafter(value, std::numeric_limits<double>::infinity()));
            compare(std::nextafter(value, -std::numeric_limits<double>::infinity()));
        }
    }
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 3000000; ++i) compare(DrawValue(random, i % 8));
    EXPECT_EQ(mismatches, 0) << compared;
    EXPECT_GT(compared, 3000000);
}

TEST(CellNumber, General14AppendsToTheBuffer) {
    std::string text = "x,";
    cellnumber::AppendGeneral14(1e-5, text);
    text += ',';
    cellnumber::AppendGeneral14(3.5, text);
    EXPECT_EQ(text, "x,1e-005,3.5");
}

TEST(CellNumber, Fixed10HasExactlyTenDecimals) {
    const GeneralCase cases[] = {
        {1.5, "1.5000000000"},
        {2458854.0, "2458854.0000000000"},
        {-0.25, "-0.2500000000"},
        {0.0, "0.0000000000"},
        {1.0 / 3.0, "0.3333333333"},
        {123456789012.5, "123456789012.5000000000"},
    };
    for (const GeneralCase& c : cases) {
        std::string text;
        cellnumber::AppendFixed10(c.value, text);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(CellNumber, IntegersInDecimalDigits) {
    std::string text;
    cellnumber::AppendInt(0, text);
    text += ' ';
    cellnumber::AppendInt(-42, text);
    text += ' ';
    cellnumber::AppendInt(std::numeric_limits<std::int32_t>::min(), text);
    EXPECT_EQ(text, "0 -42 -2147483648");
}

}  // namespace
