/*
 * Builds operator nodes by name over fixed leaves and checks their row, whole and index answers.
 * Leaves that answer alike in each form serve the table of plain results, while leaves that differ
 * by form show which one an operator reads. The leaves live on the test's stack and the node is
 * given their addresses, so they are declared before it.
 */
#include "results/arithmetic_operators.h"
#include "results/testing/test_leaves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using testleaves::Numbers;
using testleaves::Op;

// Operands that answer `a` and `b` in every number form (row 0, index 0, whole).
struct Pair {
    Pair(double a, double b) : x({a}, a), y({b}, b) {}
    Numbers x;
    Numbers y;
};

TEST(ArithmeticOperators, CombineTheMatchingFormsOfBothOperands) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* op;
        double a, b, expected;
    };
    // Division by zero expects 0, a NaN on the right keeps a because the comparison is false, and
    // CEILING moves -1.234 up to -1.23.
    const Case cases[] = {
        {"+", 3, 4, 7},          {"-", 3, 4, -1},          {"*", 3, 4, 12},        {"/", 6, 4, 1.5},
        {"/", 6, 0, 0},          {"MAXIMUM", 1, 2, 2},     {"MAXIMUM", 2, 1, 2},   {"MAXIMUM", 1, nan, 1},
        {"MINIMUM", 1, 2, 1},    {"MINIMUM", 1, nan, 1},   {"CEILING", 1.2, 0, 2}, {"CEILING", -1.234, 2, -1.23},
        {"ROUND", 2.345, 2, 2.35}, {"ROUND", 1234, -2, 1200}, {"ROUND", -2.345, 2, -2.35},
    };
    for (const auto& c : cases) {
        Pair p(c.a, c.b);
        auto node = Op(c.op, {&p.x, &p.y});
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_DOUBLE_EQ(node->CalcDatarow(0), c.expected);
        EXPECT_DOUBLE_EQ(node->GetResult(), c.expected);
        EXPECT_DOUBLE_EQ(node->GetResultAt(0), c.expected);
    }
}

// NaN never compares equal, so the equality checks of the table above cannot cover this side.
TEST(ArithmeticOperators, MaximumKeepsANaNOnTheLeft) {
    Pair p(std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_TRUE(std::isnan(Op("MAXIMUM", {&p.x, &p.y})->GetResult()));
    EXPECT_TRUE(std::isnan(Op("MINIMUM", {&p.x, &p.y})->GetResult()));
}

TEST(ArithmeticOperators, EachFormReadsOnlyItsOwnOperandForm) {
    // Row 1 holds 10 and 20, index 2 holds 0 and 5, the whole results 1 and 2.
    Numbers a({0, 10, 0}, 1);
    Numbers b({0, 20, 5}, 2);
    // The sums 30, 5 and 3 all differ, so a mixed-up form would show.
    auto plus = Op("+", {&a, &b});
    EXPECT_DOUBLE_EQ(plus->CalcDatarow(1), 30);
    EXPECT_DOUBLE_EQ(plus->GetResultAt(2), 5);
    EXPECT_DOUBLE_EQ(plus->GetResult(), 3);
}

TEST(ArithmeticOperators, RoundTakesItsDecimalsFromTheWholeResultInEveryForm) {
    Numbers value({2.345}, 2.345);
    Numbers decimals({0}, 2);  // 0 per row and by index, 2 as a whole
    // Decimals read per row or by index would be 0 and give 2.
    auto round = Op("ROUND", {&value, &decimals});
    EXPECT_DOUBLE_EQ(round->CalcDatarow(0), 2.35);
    EXPECT_DOUBLE_EQ(round->GetResultAt(0), 2.35);
}

TEST(ArithmeticOperators, RoundUpStepsPastAnExactStepExceptByIndex) {
    struct Case {
        double value;
        int decimals;
        double rowAndWhole, byIndex;
    };
    // As a whole 2.0 becomes 2.0 + 0.5 + 0.5 = 3, while by index 2.99 truncates to 2. -2.3 becomes
    // -1.8, then -2.3, and truncates to -2.
    const Case cases[] = {
        {2.0, 0, 3, 2},
        {2.3, 0, 3, 3},
        {-2.3, 0, -2, -2},
        {1.231, 2, 1.24, 1.24},
        {1234, -2, 1300, 1300},
        // Beyond 32 bits: 3e9 used to wrap around to a negative number.
        {3e9, 0, 3e9 + 1, 3e9},
        {-5e9, 0, -5e9, -5e9},
    };
    for (const auto& c : cases) {
        Numbers v({c.value}, c.value);
        // The leaf holds 0 outside its whole result, so the cases with 2 and -2 decimals also
        // prove where the count is read.
        Numbers d({0}, c.decimals);
        auto node = Op("ROUNDUP", {&v, &d});
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(node->CalcDatarow(0), c.rowAndWhole);
        EXPECT_DOUBLE_EQ(node->GetResult(), c.rowAndWhole);
        EXPECT_DOUBLE_EQ(node->GetResultAt(0), c.byIndex);
    }
}

// An adjuster that doubles; any other node adjusts to 0.
class Doubler : public ResultFunctorBase {
public:
    double AdjustValue(double x) override { return 2 * x; }
};

TEST(ArithmeticOperators, AdjustHandsTheValueToTheAdjuster) {
    Numbers v({7}, 4);
    Doubler twice;
    auto adjust = Op("ADJUST", {&v, &twice});
    EXPECT_DOUBLE_EQ(adjust->GetResult(), 8);
    EXPECT_DOUBLE_EQ(adjust->CalcDatarow(0), 14);
    EXPECT_DOUBLE_EQ(adjust->GetResultAt(0), 14);
    // A plain leaf holding 1 gives 0, so its number is not used as a factor.
    Numbers plain({1}, 1);
    EXPECT_DOUBLE_EQ(Op("ADJUST", {&v, &plain})->GetResult(), 0);
}

}  // namespace
