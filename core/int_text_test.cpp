/*
 * Holds the text conversions to worked values at their edges: signs, missing digits, trailing
 * characters, saturation and a locale with a decimal comma. The readings are called without the
 * `whole` flag, so only the values are checked.
 */
#include "core/int_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <clocale>

namespace {

TEST(IntText, IntegersToText) {
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(LongToString(1234567890123L), "1234567890123");
    EXPECT_EQ(LongToString(-7L), "-7");
}

TEST(IntText, ParseIntReadsSignAndLeadingDigits) {
    struct Case {
        const char* text;
        int expected;
    };
    // Leading zeros add nothing, so "-0042x" builds 4, then 42, and takes its sign at the end; "-"
    // has a sign but no digits and gives 0.
    const Case cases[] = {
        {"-0042x", -42}, {"+7", 7}, {"123", 123}, {"12,5", 12}, {"", 0}, {"x1", 0}, {"-", 0},
        {" 5", 0},  // no white space skipping
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(std::string_view(c.text)), c.expected) << c.text;
}

TEST(IntText, AtolAndAtofLikeTheCLibraryInTheCLocale) {
    EXPECT_EQ(AtolLike("  -12abc"), -12);
    EXPECT_EQ(AtolLike("+3"), 3);
    EXPECT_EQ(AtolLike("abc"), 0);
    EXPECT_EQ(AtolLike(""), 0);
    EXPECT_EQ(AtolLike("7.9"), 7);
    EXPECT_DOUBLE_EQ(AtofLike(" 0.6"), 0.6);
    EXPECT_DOUBLE_EQ(AtofLike("+1.5e2x"), 150);
    EXPECT_DOUBLE_EQ(AtofLike("-80"), -80);
    EXPECT_EQ(AtofLike("abc"), 0);
    EXPECT_EQ(AtofLike(""), 0);
    EXPECT_EQ(AtofLike("+-1"), 0);
    EXPECT_EQ(AtofLike("1e999"), HUGE_VAL);
    // A process locale with a decimal comma does not change the reading.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_DOUBLE_EQ(AtofLike("0.25"), 0.25);
        // The locale belongs to the whole process, so it is put back for the tests that follow.
        std::setlocale(LC_NUMERIC, "C");
    }
}

}  // namespace
