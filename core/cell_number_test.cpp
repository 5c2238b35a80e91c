#include "core/cell_number.h"

#include <gtest/gtest.h>

#include <limits>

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
