#include "core/parallel_groups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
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
            EXPECT_STREQ(e.what(), "group 3") << threads;
        }
        if (threads == 1) {
            EXPECT_EQ(ran.load(), 4);
        }
    }
    parallel_groups::SetThreadCount(0);
}

TEST(ParallelGroups, AnEarlierFailureIsFoundEvenWhenALaterOneHappensFirst) {
    // The last block fails at once while the first block is still busy with
    // index 0; index 1 fails too and must still be reached, or the error that
    // ends a run would depend on the thread count and timing.
    for (int threads : {1, 2, 4}) {
        parallel_groups::SetThreadCount(threads);
        std::atomic<bool> lateFailed{false};
        try {
            parallel_groups::ForEachGroup(8, [&](int i) {
                if (i == 0) {
                    for (int spin = 0; threads > 1 && spin < 2000 && !lateFailed.load(); ++spin)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (i == 1) throw std::runtime_error("group 1");
                if (i == 7) {
                    lateFailed = true;
                    throw std::runtime_error("group 7");
                }
            });
            FAIL();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "group 1") << threads;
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
