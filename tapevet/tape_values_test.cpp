// Reading tape cells as typed values, and the tape's dates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_field_columns.h"
#include "tapevet/tape_values.h"
#include "tapevet/text_numbers.h"

namespace {

TEST(TapevetValues, IntegerCells) {
    struct Case {
        std::string text;
        bool ok;
        int value;
    };
    // The limits are not symmetric: a minus sign allows a magnitude one larger, so 2147483648
    // fails while -2147483648 passes. A lone "-" gets through IsNumberText and fails later, when
    // no digit can be read; "5-" and "--5" are already refused there.
    const Case cases[] = {
        {"7", true, 7},      {"007", true, 7},    {"-0", true, 0},        {"-12", true, -12},
        {"2147483647", true, 2147483647},         {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},                 {"5.0", false, 0},      {"+5", false, 0},
        {" 5", false, 0},    {"1e3", false, 0},   {"-", false, 0},        {"", false, 0},
        {"5-", false, 0},    {"--5", false, 0},   {"1,5", false, 0},
    };
    for (const auto& c : cases) {
        int value = -99;
        EXPECT_EQ(ParseInteger(c.text, value), c.ok) << c.text;
        // The value is compared for accepted texts alone, as ParseInteger leaves it untouched when
        // it fails.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(TapevetValues, DecimalCellsCarrySinglePrecision) {
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    // 16777217 lies halfway between the floats 16777216 and 16777218 and rounds to the even one.
    // "1e5" is refused because IsNumberText takes no letter, while "." passes that test and fails
    // in the conversion.
    const Case cases[] = {
        {"5.", true, 5.0},
        {".5", true, 0.5},
        {"-2.25", true, -2.25},
        {"0.1", true, static_cast<double>(0.1f)},
        {"16777217", true, 16777216.0},  // beyond float's 24-bit mantissa
        {".", false, 0},
        {"-", false, 0},
        {"1,5", false, 0},
        {"1.2.3", false, 0},
        {"1e5", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseDecimal(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double v = 0;
    ASSERT_TRUE(ParseDecimal("0.1", v));
    // The widened float is about 1.5e-9 away from the double 0.1, far more than the tolerance of
    // the next check.
    EXPECT_NE(v, 0.1);
    EXPECT_NEAR(v, 0.100000001490116, 1e-15);
}

TEST(TapevetValues, NumberTextAllowsLoneSignOrPoint) {
    bool point = false;
    EXPECT_TRUE(IsNumberText("-", point));
    EXPECT_FALSE(point);
    EXPECT_TRUE(IsNumberText(".", point));
    EXPECT_TRUE(point);
    // IsNumberText sets the flag but does not clear it. Left true from the check above, it would
    // have "1.2." refused at its first point instead of its second.
    point = false;
    EXPECT_FALSE(IsNumberText("1.2.", point));
}

TEST(TapevetValues, BooleanCells) {
    for (const char* t : {"1", "Y", "y", "S", "s", "T", "t"}) {
        // Starts as the opposite of the expected value, so a parse that returns true without
        // writing the value fails the check.
        bool v = false;
        EXPECT_TRUE(ParseBoolean(t, v) && v) << t;
    }
    for (const char* t : {"0", "N", "n", "F", "f"}) {
        bool v = true;
        EXPECT_TRUE(ParseBoolean(t, v) && !v) << t;
    }
    // All but "2" are refused for their length, which must be exactly one character; "2" is
    // refused because it is none of the listed characters.
    for (const char* t : {"yes", "TRUE", "", "2", "YY"}) {
        bool v = false;
        EXPECT_FALSE(ParseBoolean(t, v)) << t;
    }
}

TEST(TapevetValues, EveryBooleanTheCheckReadsLumorunReadsAlikeFromTheNormalisedTape) {
    // Every one-character text, and the texts no boolean: what the check
    // reads as a boolean, lumorun's flag column reads the same from the
    // text the normalised tape writes for it.
    std::vector<std::string> texts = {"yes", "TRUE", "True", "No", "Tt", "-1"};
    // Bytes from 128 up are included; NUL is left out.
    for (int c = 1; c < 256; ++c) texts.emplace_back(1, static_cast<char>(c));
    int booleans = 0;
    for (const std::string& text : texts) {
        bool checked = false;
        if (!ParseBoolean(text, checked)) continue;
        ++booleans;
        DataFieldBoolean flag(1, false, "", "flag");
        // Repeats the substitution of the normalised tape: "T" and "t" go to the flag column as
        // "1", any other text unchanged.
        flag.SetText(IsTrueReadFalseByLumorun(text) ? "1" : text, 0);
        EXPECT_EQ(flag.GetNumber(0), checked ? 1.0 : 0.0) << text;
        EXPECT_EQ(IsTrueReadFalseByLumorun(text), text == "T" || text == "t") << text;
    }
    // Seven true and five false characters. The count also shows that the loop did not skip every
    // text and that none of the longer ones was accepted.
    EXPECT_EQ(booleans, 12);
}

TEST(TapevetValues, DateCells) {
    const int jan5 = JulianDayNumber(2020, 1, 5);
    // Pins the calendar to a fixed number, since several cases below take their expected value
    // from JulianDayNumber itself.
    EXPECT_EQ(jan5, 2458854);
    struct Case {
        std::string text;
        int dayNumber;
    };
    // Text after the day needs a blank before it, so "2020-01-05 10:30" is a date and the form
    // with "T" is not. 2020-02-29 is 55 days after 5 January: 2458854 + 55 = 2458909. The month is
    // read as a number, so "012" is 12.
    const Case cases[] = {
        {"2020-1-5", jan5},
        {"2020-01-05", jan5},
        {"2020-01-05 10:30", jan5},
        {"2020-01-05T10:30", 0},
        {"2020/01/05", 0},
        {"05.01.2020", 0},
        {"2020-02-30", 0},
        {"2019-02-29", 0},
        {"2020-02-29", 2458909},
        {"1900-02-29", 0},
        {"1500-02-29", JulianDayNumber(1500, 3, 1) - 1},  // Julian leap year
        {"2000-01-01", 2451545},
        {"", 0},
        // The calendar would take month 13 for January of the next year and
        // month 0 for December of the one before: no date here.
        {"2023-13-04", 0},
        {"2023-00-13", 0},
        {"2023-14-01 x", 0},
        {"2023-012-04", JulianDayNumber(2023, 12, 4)},
        {"2023-12-31", JulianDayNumber(2023, 12, 31)},
        {"2023-01-00", 0},
        {"2023-04-31", 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a refused text must have had its day number set to 0.
        int d = -1;
        EXPECT_EQ(ParseTapeDate(c.text, d), c.dayNumber != 0) << c.text;
        EXPECT_EQ(d, c.dayNumber) << c.text;
    }
    // The day number of a text alone is the calendar's.
    EXPECT_EQ(DateToDayNumber("2023-13-04"), JulianDayNumber(2024, 1, 4));
    // The calendar changes here: 4 October 1582 is followed directly by 15 October, so their day
    // numbers differ by one.
    EXPECT_EQ(JulianDayNumber(1582, 10, 4) + 1, JulianDayNumber(1582, 10, 15));
    int y = 0, m = 0, d = 0;
    DayNumberToDate(2415021, y, m, d);  // 1900-01-01
    // Packs the three parts into one number, 1900 * 10000 + 1 * 100 + 1, so that a single
    // comparison covers them.
    EXPECT_EQ(y * 10000 + m * 100 + d, 19000101);
    // Before the change of calendar every fourth year is a leap year, so 1500 is one; 1900 is not,
    // being a century not divisible by 400.
    EXPECT_TRUE(IsTapeLeapYear(1500));
    EXPECT_FALSE(IsTapeLeapYear(1900));
    EXPECT_FALSE(IsValidDay(2021, 4, 31));
    EXPECT_TRUE(IsValidDay(2021, 13, 31));  // the month is not checked
}

// Unlike ParseDecimal, this conversion skips leading blanks, takes a plus sign and ignores what
// follows the number.
TEST(TapevetTextNumbers, SinglePrecisionConversionTexts) {
    EXPECT_EQ(StringToFloat("0.5"), 0.5f);
    EXPECT_EQ(StringToFloat("  -1.5abc"), -1.5f);
    EXPECT_EQ(StringToFloat("+2"), 2.0f);
    struct Bad {
        std::string text;
        std::string what;
    };
    // The message tells the two failures apart: no number to read, or one too large for a float,
    // whose maximum is about 3.4e38.
    const Bad bad[] = {{"abc", "invalid stof argument"},
                       {"", "invalid stof argument"},
                       {"+-1", "invalid stof argument"},
                       {"1e39", "stof argument out of range"}};
    for (const auto& b : bad) {
        try {
            StringToFloat(b.text);
            // Reached only when nothing was thrown; without it a text wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << b.text;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), b.what) << b.text;
        }
    }
}

}  // namespace
