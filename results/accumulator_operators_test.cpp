/*
 * Checks that the SUM, MAX, MIN and FIRSTIF operators carry a running value across rows and across
 * chunks. Operators are built through Op over Numbers leaves, fed rows with CalcDatarow and read
 * with GetResult or GetResultAt. In the merge tests a chunk's operator sees rows, while the run's
 * operator sees none and takes its value from MergeResult alone.
 */
#include "results/accumulator_operators.h"
#include "results/testing/test_leaves.h"

#include <gtest/gtest.h>

namespace {

using testleaves::Numbers;
using testleaves::Op;

TEST(Accumulators, SumMaxMinAccumulatePerRowAndAnswerZeroThere) {
    Numbers x({4, -2, 7});
    auto sum = Op("SUM", {&x});
    auto max = Op("MAX", {&x});
    auto min = Op("MIN", {&x});
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(sum->CalcDatarow(row), 0);
        EXPECT_EQ(max->CalcDatarow(row), 0);
        EXPECT_EQ(min->CalcDatarow(row), 0);
    }
    EXPECT_EQ(sum->GetResult(), 9);
    // Row 42 lies beyond the three inputs, and the answer is still the accumulated 4 - 2 + 7 = 9,
    // not a row's value.
    EXPECT_EQ(sum->GetResultAt(42), 9);
    EXPECT_EQ(max->GetResult(), 7);
    EXPECT_EQ(min->GetResultAt(3), -2);
}

TEST(Accumulators, StartValuesStandForNothingFound) {
    Numbers x({});
    EXPECT_EQ(Op("SUM", {&x})->GetResult(), 0);
    // The MAX start lies far below ordinary values and the MIN start far above them, so the first
    // row fed replaces either.
    EXPECT_EQ(Op("MAX", {&x})->GetResult(), -1e19);
    EXPECT_EQ(Op("MIN", {&x})->GetResult(), 1e19);
    EXPECT_EQ(Op("FIRSTIF", {&x, &x})->GetResult(), -1e19);
}

TEST(Accumulators, ThreeChunksMergeIntoTheRunCatalogue) {
    // Chunk totals 1, 2 and 3; maxima 5, 9, 2; minima 5, 9, 2.
    Numbers chunkValues[3] = {Numbers({1, 5}), Numbers({2, 9}), Numbers({3, 2})};
    Numbers runInput({});
    auto runSum = Op("SUM", {&runInput});
    auto runMax = Op("MAX", {&runInput});
    auto runMin = Op("MIN", {&runInput});
    for (auto& values : chunkValues) {
        auto sum = Op("SUM", {&values});
        auto max = Op("MAX", {&values});
        auto min = Op("MIN", {&values});
        sum->CalcDatarow(0);
        max->CalcDatarow(1);
        min->CalcDatarow(1);
        runSum->MergeResult(sum.get());
        runMax->MergeResult(max.get());
        runMin->MergeResult(min.get());
    }
    EXPECT_EQ(runSum->GetResult(), 6);
    EXPECT_EQ(runMax->GetResult(), 9);
    EXPECT_EQ(runMin->GetResult(), 2);
}

TEST(Accumulators, FirstIfKeepsTheFirstMatchingRow) {
    Numbers cond({0, 1, 1});
    Numbers value({10, 20, 30});
    auto first = Op("FIRSTIF", {&cond, &value});
    EXPECT_EQ(first->CalcDatarow(0), -1e19);
    EXPECT_EQ(first->CalcDatarow(1), 20);
    // Row 2 matches too, but its 30 must not displace the 20 taken from row 1.
    EXPECT_EQ(first->CalcDatarow(2), 20);
    EXPECT_EQ(first->GetResultAt(9), 20);
}

TEST(Accumulators, FirstIfTakesTheFirstChunkWithAMatch) {
    Numbers none({0});
    Numbers hit({1});
    Numbers a({111});
    Numbers b({222});
    auto chunk1 = Op("FIRSTIF", {&none, &a});  // no match
    auto chunk2 = Op("FIRSTIF", {&hit, &a});   // 111
    auto chunk3 = Op("FIRSTIF", {&hit, &b});   // 222
    chunk1->CalcDatarow(0);
    chunk2->CalcDatarow(0);
    chunk3->CalcDatarow(0);
    Numbers unused({});
    auto run = Op("FIRSTIF", {&unused, &unused});
    run->MergeResult(chunk1.get());
    // A merged chunk without a match leaves the start value, so the run can still accept chunk2's
    // 111.
    EXPECT_EQ(run->GetResult(), -1e19);
    run->MergeResult(chunk2.get());
    run->MergeResult(chunk3.get());
    EXPECT_EQ(run->GetResult(), 111);
}

}  // namespace
