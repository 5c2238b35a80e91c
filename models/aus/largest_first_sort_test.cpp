/*
 * Checks that the largest-first sort gives the same array on 1, 2 and 8 threads as std::sort does,
 * bit for bit. The large cases sort a fresh copy of the input for each thread count, so one run
 * cannot hand sorted values to the next.
 */
#include "models/aus/largest_first_sort.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"

namespace {

// Compares bytes because == takes -0.0 and 0.0 as equal and would miss the two being swapped.
bool SameBits(const std::vector<double>& x, const std::vector<double>& y) {
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

// Sorted on `threads` threads.
std::vector<double> Sorted(std::vector<double> values, int threads) {
    parallel_groups::SetThreadCount(threads);
    SortLargestFirst(values);
    // The thread count outlasts this call, so it is set to 0 before the next test.
    parallel_groups::SetThreadCount(0);
    return values;
}

TEST(SortLargestFirst, SmallArraysComeLargestFirst) {
    EXPECT_EQ(Sorted({}, 8), std::vector<double>{});
    EXPECT_EQ(Sorted({5}, 8), std::vector<double>{5});
    EXPECT_EQ(Sorted({100000, 350000.5, 0, 250000, 350000.5, -1}, 8),
              (std::vector<double>{350000.5, 350000.5, 250000, 100000, 0, -1}));
}

// Many rows, many ties, a sorted run in front (the exposures of the chunks
// before) and the rows' own after it.
TEST(SortLargestFirst, ManyValuesGiveTheArrayOfOneThread) {
    std::mt19937 random(7);
    // With 401 steps and three offsets, the first 3000 values have at most 1203 different amounts,
    // so ties are certain.
    std::uniform_int_distribution<int> cents(0, 400);
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i) values.push_back(1000.0 * cents(random) + 0.01 * (i % 3));
    std::sort(values.begin(), values.end(), std::greater<>());
    for (int i = 0; i < 6000; ++i) values.push_back(1000.0 * cents(random) + 0.25 * (i % 5));

    std::vector<double> reference = values;
    std::sort(reference.begin(), reference.end(), std::greater<>());
    for (int threads : {1, 2, 8}) EXPECT_TRUE(SameBits(Sorted(values, threads), reference)) << threads;
}

// -0.0 and +0.0 compare equal; the sort of one thread decides their order.
TEST(SortLargestFirst, SignedZerosKeepTheOrderOfOneThread) {
    std::vector<double> values;
    // A single -0.0 sends the whole array to std::sort on the calling thread, so the thread count
    // must not matter.
    for (int i = 0; i < 5000; ++i) values.push_back(i % 4 == 0 ? -0.0 : (i % 4 == 1 ? 0.0 : 1000.0 * (i % 97)));
    std::vector<double> reference = values;
    std::sort(reference.begin(), reference.end(), std::greater<>());
    for (int threads : {1, 2, 8}) EXPECT_TRUE(SameBits(Sorted(values, threads), reference)) << threads;
}

}  // namespace
