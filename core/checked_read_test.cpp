/*
 * Pins the values, exception types and exact messages of the checked container reads and integer
 * parsers. FailureText turns the exception of a callable into text for comparison, while
 * EXPECT_THROW checks the type separately.
 */
#include "core/checked_read.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

namespace {

// Returning "no failure" makes a call that unexpectedly succeeds show up as a text mismatch.
template <class F>
std::string FailureText(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no failure";
}

TEST(CheckedRead, VectorAndMapTextsAsTheModelsQuoteThem) {
    std::vector<int> values{1, 2, 3};
    EXPECT_EQ(CheckedAt(values, 2), 3);
    // Writes through the reference of the non-const overload; the next line shows that it reached
    // the vector.
    CheckedAt(values, 0) = 9;
    EXPECT_EQ(values[0], 9);
    // Index 3 equals the size, the first one outside.
    EXPECT_THROW(CheckedAt(values, 3), std::out_of_range);
    EXPECT_EQ(FailureText([&] { CheckedAt(values, 3); }), "invalid vector<T> subscript");
    const std::vector<double> none;
    EXPECT_EQ(FailureText([&] { CheckedAt(none, 0); }), "invalid vector<T> subscript");
    EXPECT_EQ(FailureText([] { ThrowVectorSubscriptError(); }), "invalid vector<T> subscript");

    std::map<std::string, double> byName{{"a", 1.5}};
    // Being const, this map covers the deduction of a const Map, whose value comes back read-only.
    const std::unordered_map<int, int> byCode{{4, 40}};
    EXPECT_EQ(CheckedAt(byName, "a"), 1.5);
    EXPECT_EQ(CheckedAt(byCode, 4), 40);
    EXPECT_THROW(CheckedAt(byCode, 5), std::out_of_range);
    EXPECT_EQ(FailureText([&] { CheckedAt(byName, "b"); }), "invalid map<K, T> key");
    EXPECT_EQ(FailureText([&] { CheckedAt(byCode, 5); }), "invalid map<K, T> key");
}

TEST(CheckedRead, StoiAndStolLikeTheStandardFunctionsWithTheOriginalTexts) {
    struct Case {
        const char* text;
        int expected;
        std::size_t used;
    };
    // The used count includes white space and sign: "  -7x" uses two spaces, the minus and one
    // digit, 4 in all, and leaves the x.
    const Case cases[] = {{"42", 42, 2}, {"  -7x", -7, 4}, {"+0012", 12, 5}, {"2147483647", 2147483647, 10},
                          {"-2147483648", -2147483647 - 1, 11}};
    for (const auto& c : cases) {
        std::size_t used = 0;
        EXPECT_EQ(Stoi(c.text, &used), c.expected) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_EQ(Stol(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(FailureText([] { Stoi("abc"); }), "invalid stoi argument");
    EXPECT_EQ(FailureText([] { Stoi(""); }), "invalid stoi argument");
    EXPECT_EQ(FailureText([] { Stoi("-"); }), "invalid stoi argument");
    EXPECT_EQ(FailureText([] { Stoi("2147483648"); }), "stoi argument out of range");
    // Too large even for 64 bits, so from_chars itself reports the overflow; 2147483648 above
    // parses and fails on the limit instead.
    EXPECT_EQ(FailureText([] { Stoi("-99999999999999999999999"); }), "stoi argument out of range");
    EXPECT_EQ(FailureText([] { Stol("x1"); }), "invalid stol argument");
    // The original platform's long has 32 bits.
    EXPECT_EQ(FailureText([] { Stol("3000000000"); }), "stol argument out of range");
    EXPECT_THROW(Stoi("q"), std::invalid_argument);
    EXPECT_THROW(Stol("9999999999"), std::out_of_range);
}

}  // namespace
