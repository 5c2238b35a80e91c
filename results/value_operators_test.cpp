#include "results/testing/test_leaves.h"
#include "results/value_operators.h"

#include <gtest/gtest.h>

namespace {

using testleaves::Column;
using testleaves::Numbers;
using testleaves::Op;

TEST(GetDate, TakesYearMonthOrDayOutOfADayNumber) {
    const double jan5th2020 = 2458854;
    Numbers day({jan5th2020}, jan5th2020);
    const struct {
        double part;
        double expected;
    } cases[] = {{1, 2020}, {2, 1}, {0, 5}, {3, 5}, {2.9, 1}};
    for (const auto& c : cases) {
        // The row cell holds 0 and the whole value holds the part, so a per-row read of the part
        // would give the day in the year and month cases.
        Numbers part({0}, c.part);
        auto node = Op("GETDATE", {&day, &part});
        EXPECT_EQ(node->GetResult(), c.expected) << c.part;
        EXPECT_EQ(node->CalcDatarow(0), c.expected) << c.part;
    }
}

// An assumption: whole 10, by index 100 + i, by two indexes 10 i + j.
class Table : public ResultFunctorBase {
public:
    double GetResult() override { return 10; }
    double GetResultAt(int i) override { return 100 + i; }
    double GetResultAt2D(int i, int j) override { return 10 * i + j; }
    std::string GetTextResult() override { return "whole"; }
    std::string GetTextResultAt(int i) override { return "at" + std::to_string(i); }
};

TEST(GetAssumption, ReadsWholeByOneOrByTwoIndexes) {
    Table a;
    ResultFunctorVal two(false, 2), three(false, 3);
    EXPECT_EQ(Op("GETASSUMPTION", {&a})->GetResult(), 10);
    EXPECT_EQ(Op("GETASSUMPTION", {&a, &two})->GetResult(), 102);
    // Two indexes give 10 * 2 + 3 = 23.
    EXPECT_EQ(Op("GETASSUMPTION", {&a, &two, &three})->GetResult(), 23);
    // A fourth argument matches neither indexed form, so the assumption is read whole.
    EXPECT_EQ(Op("GETASSUMPTION", {&a, &two, &three, &three})->GetResult(), 10);
    // By index: one index argument wins over the asked index.
    EXPECT_EQ(Op("GETASSUMPTION", {&a, &two})->GetResultAt(7), 102);
    EXPECT_EQ(Op("GETASSUMPTION", {&a})->GetResultAt(7), 107);
    // With two index arguments the asked index passes through and both arguments are ignored: 100
    // + 7.
    EXPECT_EQ(Op("GETASSUMPTION", {&a, &two, &three})->GetResultAt(7), 107);
    auto texts = Op("GETASSUMPTION", {&a, &two});
    EXPECT_EQ(texts->GetTextResult(), "whole");
    EXPECT_EQ(texts->GetTextResultAt(4), "at4");
}

TEST(GetAssumption, PerRowReadsNonConstantIndexesPerRow) {
    Table a;
    Column idx({4, 5});
    ResultFunctorVal three(false, 3);
    auto one = Op("GETASSUMPTION", {&a, &idx});
    // Row 1 of the column holds 5, giving 100 + 5.
    EXPECT_EQ(one->CalcDatarow(1), 105);
    auto twoD = Op("GETASSUMPTION", {&a, &idx, &three});
    // Row 0 gives i = 4 and the constant gives j = 3, so 10 * 4 + 3.
    EXPECT_EQ(twoD->CalcDatarow(0), 43);
    auto constant = Op("GETASSUMPTION", {&a, &three});
    EXPECT_EQ(constant->CalcDatarow(1), 103);
}

}  // namespace
