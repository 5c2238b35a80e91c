/*
 * Checks the vector and amortisation operators through nodes built by Op, by whole, indexed and
 * per-row reads. The number leaves hold an indexed list and a whole value, and the algorithm leaf
 * records each call it receives, so the amortisation tests can check both the values and how often
 * they arrive.
 */
#include "results/testing/test_leaves.h"
#include "results/vector_operators.h"

#include <gtest/gtest.h>

namespace {

using testleaves::Algo;
using testleaves::Numbers;
using testleaves::Op;

TEST(ScalarToMatrix, CellIIsTheIthArgumentReadWhole) {
    Numbers a({}, 1.5), b({}, 2.5);
    a.text = "first";
    auto m = Op("SCALARTOMATRIX1D", {&a, &b});
    EXPECT_EQ(m->GetResultAt(1), 1.5);
    EXPECT_EQ(m->CalcDatarow(2), 2.5);
    // Indexes start at 1, so 0 and 3 lie just outside the two arguments and give 0.
    EXPECT_EQ(m->GetResultAt(0), 0);
    EXPECT_EQ(m->GetResultAt(3), 0);
    EXPECT_EQ(m->GetTextResultAt(1), "first");
    EXPECT_EQ(m->CalcTextDatarow(3), "");
    EXPECT_EQ(m->GetResultSize(), 1);
}

TEST(Interpolate, SixPointsOverFifteenNotches) {
    // Entry 0 is filler, since the points are read as x[1] to x[6].
    Numbers x({0, 1, 4, 7, 10, 13, 16});
    auto node = Op("INTERPOLATE", {&x});
    // Positions 0 and 16 lie outside the notches and give 0. Position 2 is the midpoint of 1 and
    // 4; from position 3 on, thirds of a gap of 3 give steps of 1.
    const double expected[] = {0, 1, 2.5, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0};
    for (int p = 0; p <= 16; ++p) {
        EXPECT_DOUBLE_EQ(node->GetResultAt(p), expected[p]) << p;
        EXPECT_DOUBLE_EQ(node->CalcDatarow(p), expected[p]) << p;
    }
}

TEST(TransposeScenarios, WholeReadsWalkTheFirstSevenEntries) {
    Numbers x({0, 1, 2, 3, 4, 5, 6, 7, 8});
    auto node = Op("TRANSPOSESCENARIOS", {&x});
    // The eighth read wraps to x[1], so x[8] is not reached by whole reads.
    const double expected[] = {1, 2, 3, 4, 5, 6, 7, 1, 2};
    for (double e : expected) EXPECT_EQ(node->GetResult(), e);
    // An indexed read goes straight to x and is not limited to seven entries.
    EXPECT_EQ(node->GetResultAt(8), 8);
    EXPECT_EQ(node->CalcDatarow(3), 3);
}

TEST(MapResult, ReadsTheTableAtTheMappedIndex) {
    Numbers table({0, 10, 20, 30});
    // The key 1.9 is cut to 1, so it picks 10.
    Numbers keys({0, 3, 1.9});
    auto node = Op("MAPRESULT", {&table, &keys});
    EXPECT_EQ(node->GetResultAt(1), 30);
    EXPECT_EQ(node->GetResultAt(2), 10);
}

TEST(AmortSet, PassesTheValuesOncePerCell) {
    Algo algo;
    Numbers a1({0, 0, 0, 9}, 1), a2({0, 0, 0, 20}, 2), a3({0, 0, 0, 30}, 3), a4({0, 0, 0, 40}, 4),
        a5({0, 0, 0, 50}, 5);
    auto set = Op("AMORTSET", {&algo, &a1, &a2, &a3, &a4, &a5});
    // Each form and cell reaches the algorithm on its first read only, the
    // text forms too (with the empty text).
    EXPECT_EQ(set->GetTextResultAt(3), "");
    EXPECT_EQ(set->GetResultAt(3), 0);
    EXPECT_EQ(set->GetResult(), 0);
    EXPECT_EQ(set->GetTextResult(), "");
    EXPECT_EQ(set->GetResult(), 0);
    EXPECT_EQ(set->GetResultAt(1), 0);
    // Six reads make three calls: cell 3, the whole, and cell 1.
    ASSERT_EQ(algo.sets.size(), 3u);
    // The leading 3 is the cell's index, not the 9 that a1 holds there.
    EXPECT_EQ(algo.sets[0], (std::vector<double>{3, 20, 30, 40, 50}));
    EXPECT_EQ(algo.sets[1], (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(algo.sets[2], (std::vector<double>{1, 0, 0, 0, 0}));
    EXPECT_EQ(a1.reads, 1);  // a1 is not read by index

    Numbers common({}, 0.25);
    auto setCommon = Op("AMORTSETCOMMON", {&algo, &common});
    EXPECT_EQ(setCommon->GetTextResult(), "");
    EXPECT_EQ(setCommon->GetResult(), 0);
    EXPECT_EQ(algo.commons, (std::vector<double>{0.25}));
    // There is no form by index.
    EXPECT_EQ(setCommon->GetResultAt(1), 0);
    EXPECT_EQ(algo.commons.size(), 1u);
}

TEST(AmortSet, TheFirstArgumentMustBeAnAlgorithmResult) {
    Numbers v({}, 1);
    // The throw comes while Op builds the node, before any read.
    EXPECT_THROW(Op("AMORTSET", {&v, &v, &v, &v, &v, &v}), std::runtime_error);
    EXPECT_THROW(Op("AMORTSETCOMMON", {&v, &v}), std::runtime_error);
}

}  // namespace
