#include "engine/parallel_groups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ParallelGroups, EveryIndexRunsOnceAndAnEmptyLoopDoesNothing) {
    for (int threads : {1, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::vector<std::atomic<int>> seen(101);
        parallel_groups::ForEachGroup(101, [&](int i) { ++seen[static_cast<std::size_t>(i)]; });
        for (const auto& s : seen) EXPECT_EQ(s.load(), 1) << threads;
        bool called = false;
        parallel_groups::ForEachGroup(0, [&](int) { called = true; });
        EXPECT_FALSE(called);
    }
    parallel_groups::SetThreadCount(0);
}

TEST(ParallelGroups, TheLowestFailingIndexIsRethrownAndLaterIndexesAreSkipped) {
    for (int threads : {1, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::atomic<int> ran{0};
        try {
            parallel_groups::ForEachGroup(10000, [&](int i) {
                ++ran;
                if (i == 3 || i == 9000) throw std::invalid_argument("group " + std::to_string(i));
            });
            FAIL();
        } catch (const std::invalid_argument& e) {
            // With one thread the loop stops at 3. With several, the other
            // failure may stop the loop before index 3 is reached; of the
            // failures that happened, the lowest index is rethrown.
            const std::string text = e.what();
            if (threads == 1)
                EXPECT_EQ(text, "group 3");
            else
                EXPECT_TRUE(text == "group 3" || text == "group 9000") << text;
        }
        if (threads == 1) {
            EXPECT_EQ(ran.load(), 4);
        }
    }
    parallel_groups::SetThreadCount(0);
}

TEST(OrderedPoolSum, ContributionsAreAddedInGroupOrderWhateverTheThreads) {
    // Terms whose floating-point sum depends on the order of addition.
    auto term = [](int i) { return (i % 2 ? 1e16 : -1e16) + i * 0.37; };
    double reference = 0.0;
    for (int i = 0; i < 5000; ++i) {
        reference += term(i);
        reference += 1.0;
    }
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        double total = 0.0;
        parallel_groups::ForEachGroup(5000, [&](int i) {
            OrderedPoolSum::Add(total, term(i));
            OrderedPoolSum::Add(total, 1.0);
        });
        EXPECT_EQ(total, reference) << threads;
    }
    parallel_groups::SetThreadCount(0);
    double direct = 1.0;
    OrderedPoolSum::Add(direct, 2.0);  // outside a loop: at once
    EXPECT_EQ(direct, 3.0);
}

}  // namespace
