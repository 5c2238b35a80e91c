#include "core/parallel_groups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <algorithm>
#include <mutex>
#include <set>
#include <span>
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
    // Blocks of one index: index 1 holds its thread until index 7 has failed
    // on another one, then fails too. The error that ends a run must be the
    // lowest one, or it would depend on the thread count and timing.
    for (int threads : {1, 2, 4}) {
        parallel_groups::SetThreadCount(threads);
        std::atomic<bool> lateFailed{false};
        try {
            parallel_groups::ForEachGroupInBlocks(8, 1, [&](int i) {
                if (i == 1) {
                    for (int spin = 0; threads > 1 && spin < 2000 && !lateFailed.load(); ++spin)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    throw std::runtime_error("group 1");
                }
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

TEST(ParallelGroups, BlocksOfAnySizeRunEveryIndexOnceOnOneThreadInOrder) {
    // Within a block the indexes follow one another on one thread.
    for (int perBlock : {0, 1, 7, 64, 1000}) {
        for (int threads : {1, 3, 8}) {
            parallel_groups::SetThreadCount(threads);
            const int count = 513;
            std::vector<int> seen(count, 0);
            std::vector<int> ticket(count, 0);
            std::vector<std::thread::id> ranOn(count);
            std::atomic<int> next{0};
            parallel_groups::ForEachGroupInBlocks(count, perBlock, [&](int i) {
                const auto at = static_cast<std::size_t>(i);
                ++seen[at];
                ticket[at] = next++;
                ranOn[at] = std::this_thread::get_id();
            });
            const int size = std::max(perBlock, 1);
            for (int i = 0; i < count; ++i) {
                const auto at = static_cast<std::size_t>(i);
                EXPECT_EQ(seen[at], 1) << perBlock << " " << threads;
                if (i % size == 0) continue;
                EXPECT_EQ(ranOn[at], ranOn[at - 1]) << perBlock << " " << threads << " " << i;
                EXPECT_GT(ticket[at], ticket[at - 1]) << perBlock << " " << threads << " " << i;
            }
        }
    }
    parallel_groups::SetThreadCount(0);
}

TEST(ParallelGroups, BlocksGrowWithTheCountOnly) {
    const struct {
        int count;
        int perBlock;
    } cases[] = {{1, 1}, {511, 1}, {512, 2}, {5000, 19}, {16384, 64}, {1000000, 64}};
    for (const auto& c : cases) EXPECT_EQ(parallel_groups::GroupsPerBlock(c.count), c.perBlock) << c.count;
}

TEST(ParallelGroups, ALoopOfLittleWorkStaysOnTheCallingThread) {
    // Whether a loop is cheap is judged by the time it takes, so a calling
    // thread descheduled mid-loop (a loaded machine, a sanitizer build) may
    // rightly call the team. Of several tries at least one must stay alone;
    // a loop that always wakes the team hands blocks to other threads in
    // nearly every try.
    parallel_groups::SetThreadCount(8);
    const std::thread::id caller = std::this_thread::get_id();
    bool stayedAlone = false;
    for (int attempt = 0; attempt < 20 && !stayedAlone; ++attempt) {
        std::atomic<int> others{0};
        parallel_groups::ForEachGroup(1000, [&](int) {
            if (std::this_thread::get_id() != caller) others.fetch_add(1, std::memory_order_relaxed);
        });
        stayedAlone = others.load() == 0;
    }
    EXPECT_TRUE(stayedAlone);
    parallel_groups::SetThreadCount(0);
}

TEST(ParallelGroups, ALoopOverFewRowsStaysOnTheCallingThreadAndOneOverManyUsesTheTeam) {
    // Two blocks; the first waits until the second has started, which only
    // a team can bring about. Over enough rows it does start; over few rows
    // the first gives up after a while (it would wait for ever), and both
    // ran on the caller, in order.
    const struct {
        long long rows;
        bool team;
    } cases[] = {{0, false},
                 {1, false},
                 {parallel_groups::kRowsWorthTheTeam - 1, false},
                 {parallel_groups::kRowsWorthTheTeam, true},
                 {1000000, true}};
    parallel_groups::SetThreadCount(8);
    const std::thread::id caller = std::this_thread::get_id();
    for (const auto& c : cases) {
        std::atomic<bool> secondStarted{false};
        std::atomic<int> others{0};
        bool secondBeforeFirstEnded = false;
        std::vector<int> order;
        std::mutex orderMutex;
        parallel_groups::ForEachGroupInBlocks(2, 1, c.rows, [&](int i) {
            if (std::this_thread::get_id() != caller) ++others;
            {
                std::lock_guard<std::mutex> lock(orderMutex);
                order.push_back(i);
            }
            if (i == 1) {
                secondStarted = true;
                return;
            }
            const auto wait = c.team ? std::chrono::milliseconds(10000) : std::chrono::milliseconds(50);
            const auto deadline = std::chrono::steady_clock::now() + wait;
            while (!secondStarted && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            secondBeforeFirstEnded = secondStarted;
        });
        EXPECT_EQ(secondBeforeFirstEnded, c.team) << c.rows;
        if (!c.team) {
            EXPECT_EQ(others.load(), 0) << c.rows;
            EXPECT_EQ(order, (std::vector<int>{0, 1})) << c.rows;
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
        parallel_groups::ForEachGroupInBlocks(5000, parallel_groups::kMostGroupsPerBlock, [&](int i) {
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

// Terms whose floating-point sum depends on the order of addition.
double Term(int i) { return (i % 2 ? 1e16 : -1e16) + i * 0.37 + 1.0 / (i + 3); }

// A few microseconds of work, so that a loop over thousands of groups is
// worth all the threads and really runs on them.
double Busy(int i) {
    volatile double x = i;
    for (int k = 0; k < 2000; ++k) x = x * 0.999 + 1.0;
    return x;
}

TEST(BlockPoolSum, ThreadCountsGiveBitIdenticalTotalsAddedBlockByBlock) {
    // The working by hand: each block of GroupsPerBlock(5000) = 19 consecutive groups
    // sums its terms from 0.0 in group order; the total takes the blocks'
    // sums in block order. A group's two calls go to the same partial.
    const int groups = 5000;
    const int size = parallel_groups::GroupsPerBlock(groups);
    double reference = 100.0;
    double referenceSecond = 0.0;
    for (int first = 0; first < groups; first += size) {
        double partial = 0.0;
        double partialSecond = 0.0;
        for (int i = first; i < std::min(groups, first + size); ++i) {
            partial += Term(i);
            partial += 1.0;
            partialSecond += Term(groups - i);
        }
        reference += partial;
        referenceSecond += partialSecond;
    }
    double sequential = 100.0;
    for (int i = 0; i < groups; ++i) sequential += Term(i) + 1.0;
    ASSERT_NE(reference, sequential);  // the terms do tell the two orders apart

    for (int threads : {1, 2, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        double total = 100.0;
        double second = 0.0;
        std::mutex idsMutex;
        std::set<std::thread::id> ids;
        parallel_groups::ForEachGroup(groups, [&](int i) {
            if (Busy(i) < 0) return;
            {
                std::lock_guard<std::mutex> lock(idsMutex);
                ids.insert(std::this_thread::get_id());
            }
            BlockPoolSum::Add(total, Term(i));
            BlockPoolSum::Add(second, Term(groups - i));
            BlockPoolSum::Add(total, 1.0);
        });
        EXPECT_EQ(total, reference) << threads;
        EXPECT_EQ(second, referenceSecond) << threads;
        EXPECT_LE(ids.size(), static_cast<std::size_t>(threads));
    }
    parallel_groups::SetThreadCount(0);
}

TEST(BlockPoolSum, ARunOfTargetsSumsEachTargetAsSingleAddsWould) {
    const int groups = 3001;
    std::vector<double> expected(3, 0.0);
    for (int threads : {1, 2, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::vector<double> byRun(3, 0.0);
        std::vector<double> single(3, 0.0);
        parallel_groups::ForEachGroupInBlocks(groups, 5, [&](int i) {
            const double values[3] = {Term(i), Term(i + 1) * 3, -Term(i) / 7};
            BlockPoolSum::Add(std::span<double>(byRun), std::span<const double>(values));
            for (std::size_t k = 0; k < 3; ++k) BlockPoolSum::Add(single[k], values[k]);
        });
        if (threads == 1) expected = single;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(byRun[k], single[k]) << threads << " " << k;
            EXPECT_EQ(single[k], expected[k]) << threads << " " << k;
        }
    }
    parallel_groups::SetThreadCount(0);
    // Outside a loop: at once, for single targets and runs alike.
    double direct = 1.0;
    BlockPoolSum::Add(direct, 2.0);
    EXPECT_EQ(direct, 3.0);
    double run[2] = {1.0, 2.0};
    const double add[2] = {0.5, 0.25};
    BlockPoolSum::Add(std::span<double>(run), std::span<const double>(add));
    EXPECT_EQ(run[0], 1.5);
    EXPECT_EQ(run[1], 2.25);
}

TEST(BlockPoolSum, ManyTargetsInOneBlockAndAFailedLoopAddsNothing) {
    // More targets than a block's first table of partials holds.
    std::vector<double> targets(2000, 0.0);
    parallel_groups::SetThreadCount(4);
    parallel_groups::ForEachGroupInBlocks(10, 10, [&](int i) {
        for (std::size_t k = 0; k < targets.size(); ++k) BlockPoolSum::Add(targets[k], i + 0.5 * static_cast<double>(k));
    });
    for (std::size_t k = 0; k < targets.size(); ++k) EXPECT_EQ(targets[k], 45 + 5.0 * static_cast<double>(k)) << k;
    double total = 0.0;
    double ordered = 0.0;
    EXPECT_THROW(parallel_groups::ForEachGroup(300, [&](int i) {
                     BlockPoolSum::Add(total, 1.0);
                     OrderedPoolSum::Add(ordered, 1.0);
                     if (i == 299) throw std::runtime_error("late");
                 }),
                 std::runtime_error);
    EXPECT_EQ(total, 0.0);
    EXPECT_EQ(ordered, 0.0);
    parallel_groups::SetThreadCount(0);
}

}  // namespace
