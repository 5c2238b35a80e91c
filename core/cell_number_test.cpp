#include "core/cell_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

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
