#include "core/parallel_groups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <algorithm>
#include <memory>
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
                    // Another thread is free to reach index 7 meanwhile.
                    while (threads > 1 && !lateFailed.load()) std::this_thread::yield();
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

// The cost clock of the tests: every reading moves it on by `step`
// nanoseconds, as if each block of the loop took that long.
std::atomic<long long> handClockNow{0};
std::atomic<long long> handClockStep{0};
long long HandCostClock() { return handClockNow.fetch_add(handClockStep.load()) + handClockStep.load(); }

TEST(ParallelGroups, ALoopOfLittleWorkStaysOnTheCallingThread) {
    // 1000 groups in 334 blocks of 3, each block taking 1 us: the rest of
    // the loop never promises the 500 us that would pay for the team.
    parallel_groups::SetThreadCount(8);
    handClockStep = 1000;
    parallel_groups::SetCostClock(HandCostClock);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> others{0};
    std::vector<int> order;
    parallel_groups::ForEachGroup(1000, [&](int i) {
        if (std::this_thread::get_id() != caller) others.fetch_add(1, std::memory_order_relaxed);
        order.push_back(i);
    });
    parallel_groups::SetCostClock(nullptr);
    parallel_groups::SetThreadCount(0);
    EXPECT_EQ(others.load(), 0);
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(ParallelGroups, ALoopOfMuchWorkCallsTheTeamAfterItsFirstBlock) {
    // Blocks of 100 us: after the first block, 333 more promise far more
    // than 500 us, so the team takes the rest. The first block runs on the
    // calling thread; a later block on the calling thread waits until
    // another thread has run an index, which only the team brings about.
    parallel_groups::SetThreadCount(8);
    handClockStep = 100000;
    parallel_groups::SetCostClock(HandCostClock);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> others{0};
    std::vector<std::atomic<bool>> onCaller(1000);
    parallel_groups::ForEachGroup(1000, [&](int i) {
        const bool mine = std::this_thread::get_id() == caller;
        onCaller[static_cast<std::size_t>(i)] = mine;
        if (!mine) {
            others.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        if (i >= 3)
            while (others.load() == 0) std::this_thread::yield();
    });
    parallel_groups::SetCostClock(nullptr);
    parallel_groups::SetThreadCount(0);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(onCaller[i]) << i;
    EXPECT_GT(others.load(), 0);
}

TEST(ParallelGroups, ALoopOverFewRowsStaysOnTheCallingThreadAndOneOverManyUsesTheTeam) {
    // Two blocks. Over enough rows the first waits until the second has
    // started, which only a team can bring about. Over few rows both run on
    // the caller, in order, so the first ends before the second starts.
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
            if (c.team) {
                while (!secondStarted) std::this_thread::yield();
            } else {
                // Time for a team, were one wrongly called, to start the
                // second block; a loop that stays alone cannot start it
                // however long the first one waits.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
                while (!secondStarted && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            }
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

namespace {

TEST(OrderedPoolSum, RunsOfAnyLengthOverOneArrayAddAsTheLoopOneGroupAfterTheOtherWould) {
    // Each group adds a profile of its own length to the front of one array
    // and a run further in that overlaps the others: every element's sum is
    // the one of the groups in order, whatever the threads and however the
    // runs overlap.
    const int groups = 20000;
    auto profileLength = [](int i) { return static_cast<std::size_t>(1 + (i * 7919) % 600); };
    auto value = [](int i, std::size_t k) { return Term(i) * (1.0 + 1e-3 * static_cast<double>(k)); };
    std::vector<double> reference(700, 0.25);
    for (int i = 0; i < groups; ++i) {
        for (std::size_t k = 0; k < profileLength(i); ++k) reference[k] += value(i, k);
        for (std::size_t k = 0; k < 3; ++k) reference[400 + static_cast<std::size_t>(i % 50) + k] += value(-i, k);
    }
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::vector<double> profile(700, 0.25);
        parallel_groups::ForEachGroup(groups, [&](int i) {
            std::vector<double> values(profileLength(i));
            for (std::size_t k = 0; k < values.size(); ++k) values[k] = value(i, k);
            OrderedPoolSum::Add(std::span<double>(profile.data(), values.size()), values);
            const double inner[3] = {value(-i, 0), value(-i, 1), value(-i, 2)};
            OrderedPoolSum::Add(std::span<double>(profile.data() + 400 + i % 50, 3), inner);
        });
        for (std::size_t k = 0; k < profile.size(); ++k) ASSERT_EQ(profile[k], reference[k]) << threads << " " << k;
    }
    parallel_groups::SetThreadCount(0);
    double run[2] = {1.0, 2.0};
    const double add[2] = {0.5, 0.25};
    OrderedPoolSum::Add(std::span<double>(run), std::span<const double>(add));  // outside a loop: at once
    EXPECT_EQ(run[0], 1.5);
    EXPECT_EQ(run[1], 2.25);
}

TEST(OrderedPoolSum, ManySingleFiguresAndRunsThatLaterJoinThemAddInGroupOrder) {
    // Each group adds to one of thousands of separate figures (every other
    // element, so that no two join), and every hundredth group adds a run
    // that joins a stretch of them after they were first added to alone:
    // each figure's sum is the one of the groups in order.
    const int groups = 30000;
    const std::size_t figures = 6000;
    auto figureOf = [&](int i) { return 2 * (static_cast<std::size_t>(i) * 7919 % figures); };
    auto runStart = [](int i) { return static_cast<std::size_t>(i / 100 * 37 % 11000); };
    std::vector<double> reference(2 * figures + 16, 0.5);
    for (int i = 0; i < groups; ++i) {
        reference[figureOf(i)] += Term(i);
        if (i % 100 == 99)
            for (std::size_t k = 0; k < 9; ++k) reference[runStart(i) + k] += Term(-i) * static_cast<double>(k + 1);
    }
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::vector<double> sums(reference.size(), 0.5);
        parallel_groups::ForEachGroupInBlocks(groups, 64, [&](int i) {
            OrderedPoolSum::Add(sums[figureOf(i)], Term(i));
            if (i % 100 != 99) return;
            double run[9];
            for (std::size_t k = 0; k < 9; ++k) run[k] = Term(-i) * static_cast<double>(k + 1);
            OrderedPoolSum::Add(std::span<double>(sums.data() + runStart(i), 9), run);
        });
        for (std::size_t k = 0; k < sums.size(); ++k) ASSERT_EQ(sums[k], reference[k]) << threads << " " << k;
    }
    parallel_groups::SetThreadCount(0);
}

TEST(OrderedPoolSum, AnAssignedRunHoldsTheValuesOfTheLastGroupInOrder) {
    // Groups assign runs of different lengths, out of order on several
    // threads: every element ends with the value of the last group in group
    // order that covered it, the rest keep theirs.
    const int groups = 9000;
    auto length = [](int i) { return static_cast<std::size_t>(1 + (i * 31) % 40); };
    std::vector<double> reference(50, -1.0);
    for (int i = 0; i < groups; ++i)
        for (std::size_t k = 0; k < length(i); ++k) reference[k] = i + 0.001 * static_cast<double>(k);
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::vector<double> curve(50, -1.0);
        parallel_groups::ForEachGroup(groups, [&](int i) {
            if (Busy(i) < 0) return;
            std::vector<double> values(length(i));
            for (std::size_t k = 0; k < values.size(); ++k) values[k] = i + 0.001 * static_cast<double>(k);
            OrderedPoolSum::Assign(std::span<double>(curve.data(), values.size()), values);
        });
        EXPECT_EQ(curve, reference) << threads;
    }
    parallel_groups::SetThreadCount(0);
    double run[2] = {1.0, 2.0};
    const double values[2] = {5.0, 6.0};
    OrderedPoolSum::Assign(std::span<double>(run), std::span<const double>(values));  // outside a loop: at once
    EXPECT_EQ(run[0], 5.0);
    EXPECT_EQ(run[1], 6.0);
}

TEST(OrderedPoolSum, DeferredWorkRunsAfterTheLoopInGroupOrderOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    for (int threads : {1, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::vector<int> order;
        bool elsewhere = false;
        double total = 0.0;
        double seenByWork = -1.0;
        parallel_groups::ForEachGroup(5000, [&](int i) {
            if (Busy(i) < 0) return;
            OrderedPoolSum::Add(total, 1.0);
            OrderedPoolSum::Defer([&, i] {
                if (std::this_thread::get_id() != caller) elsewhere = true;
                order.push_back(2 * i);
                if (seenByWork < 0) seenByWork = total;
            });
            OrderedPoolSum::Defer([&, i] { order.push_back(2 * i + 1); });
        });
        ASSERT_EQ(order.size(), 10000u) << threads;
        for (int k = 0; k < 10000; ++k) ASSERT_EQ(order[static_cast<std::size_t>(k)], k) << threads;
        EXPECT_FALSE(elsewhere) << threads;
        EXPECT_EQ(seenByWork, 5000.0) << threads;  // after every sum of the loop
    }
    parallel_groups::SetThreadCount(0);
    int direct = 0;
    OrderedPoolSum::Defer([&] { direct = 1; });  // outside a loop: at once
    EXPECT_EQ(direct, 1);
}

// A figure that every group sets, read by deferred work of some groups:
// each reader sees the value of the last group before it in group order,
// and the figure ends with the last group's value; a second figure set by
// every third group between them keeps its own last value.
TEST(OrderedPoolSum, DeferredSettingsLeaveTheLastGroupsValueAndKeepTheirPlaceAmongDeferredWork) {
    const auto setInt = [](void* target, long long value) { *static_cast<int*>(target) = static_cast<int>(value); };
    const auto setTwice = [](void* target, long long value) { *static_cast<long long*>(target) = 2 * value; };
    for (int threads : {1, 8}) {
        parallel_groups::SetThreadCount(threads);
        int last = -1;
        long long other = -1;
        std::vector<int> seen;
        std::vector<long long> seenOther;
        parallel_groups::ForEachGroup(5000, [&](int i) {
            if (Busy(i) < 0) return;
            OrderedPoolSum::DeferSet(&last, setInt, 10 * i);
            if (i % 3 == 0) OrderedPoolSum::DeferSet(&other, setTwice, i);
            if (i % 500 == 250) OrderedPoolSum::Defer([&] { seen.push_back(last); });
            OrderedPoolSum::DeferSet(&last, setInt, 10 * i + 1);
            if (i % 1000 == 999) OrderedPoolSum::Defer([&] { seenOther.push_back(other); });
        });
        EXPECT_EQ(last, 49991) << threads;  // group 4999's second setting
        EXPECT_EQ(other, 2 * 4998) << threads;
        // Group 250 reads after its first setting (2500), before its second.
        EXPECT_EQ(seen, (std::vector<int>{2500, 7500, 12500, 17500, 22500, 27500, 32500, 37500, 42500, 47500}))
            << threads;
        // Group 999 reads after group 999 set it (999 = 3 x 333): 1998.
        EXPECT_EQ(seenOther, (std::vector<long long>{1998, 3996, 5994, 7998, 9996})) << threads;
        // Settings of a loop inside an iteration take that iteration's turn.
        std::vector<int> seenNested;
        parallel_groups::ForEachGroupInBlocks(300, 1, [&](int o) {
            parallel_groups::ForEachGroupInBlocks(
                40, 3, [&](int i) { OrderedPoolSum::DeferSet(&last, setInt, 100 * o + i); });
            if (o % 100 == 0) OrderedPoolSum::Defer([&] { seenNested.push_back(last); });
        });
        EXPECT_EQ(last, 29939) << threads;
        EXPECT_EQ(seenNested, (std::vector<int>{39, 10039, 20039})) << threads;
    }
    parallel_groups::SetThreadCount(0);
    int direct = 0;
    OrderedPoolSum::DeferSet(&direct, setInt, 7);  // outside a loop: at once
    EXPECT_EQ(direct, 7);
}

TEST(OrderedPoolSum, AFailedLoopAddsNoRunAndRunsNoDeferredWork) {
    for (int threads : {1, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::vector<double> profile(10, 0.0);
        double total = 0.0;
        int works = 0;
        EXPECT_THROW(parallel_groups::ForEachGroup(20000, [&](int i) {
                         const double ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
                         OrderedPoolSum::Add(std::span<double>(profile), ones);
                         OrderedPoolSum::Add(total, 1.0);
                         OrderedPoolSum::Defer([&] { ++works; });
                         if (i == 19000) throw std::runtime_error("late");
                     }),
                     std::runtime_error);
        EXPECT_EQ(profile, std::vector<double>(10, 0.0)) << threads;
        EXPECT_EQ(total, 0.0) << threads;
        EXPECT_EQ(works, 0) << threads;
    }
    parallel_groups::SetThreadCount(0);
}

TEST(OrderedPoolSum, ALoopInsideAnIterationAddsInThatIterationsTurn) {
    // Each outer group adds before, inside and after an inner loop; the
    // total must be that of the nested loops run one group after the other.
    auto term = [](int outer, int inner) { return Term(outer * 100 + inner); };
    double reference = 0.0;
    std::vector<double> referenceRun(4, 0.0);
    for (int o = 0; o < 300; ++o) {
        reference += term(o, -1);
        for (int i = 0; i < 40; ++i) {
            reference += term(o, i);
            for (std::size_t k = 0; k < 4; ++k) referenceRun[k] += term(o, i) * static_cast<double>(k);
        }
        reference += term(o, 99);
    }
    for (int threads : {1, 4, 8}) {
        parallel_groups::SetThreadCount(threads);
        double total = 0.0;
        std::vector<double> run(4, 0.0);
        parallel_groups::ForEachGroupInBlocks(300, 1, [&](int o) {
            OrderedPoolSum::Add(total, term(o, -1));
            parallel_groups::ForEachGroupInBlocks(40, 3, [&](int i) {
                OrderedPoolSum::Add(total, term(o, i));
                const double values[4] = {0, term(o, i), term(o, i) * 2, term(o, i) * 3};
                OrderedPoolSum::Add(std::span<double>(run), values);
            });
            OrderedPoolSum::Add(total, term(o, 99));
        });
        EXPECT_EQ(total, reference) << threads;
        EXPECT_EQ(run, referenceRun) << threads;
    }
    parallel_groups::SetThreadCount(0);
}

}  // namespace

namespace {

// The additions of one group to many figures: a profile month after month
// (single additions to consecutive figures, which a block keeps as one
// run), one figure in each of 62 separate arrays, a single addition that a
// run then goes on from, a figure added to after the one that follows it,
// and an assigned run with an addition right after its end. `Sink` adds
// (or assigns) at once for the reference, through OrderedPoolSum in a loop.
struct ManyFigures {
    std::vector<double> months = std::vector<double>(601, 0.25);
    std::vector<std::unique_ptr<double[]>> years;
    std::vector<double> curve = std::vector<double>(41, -1.0);

    ManyFigures() {
        for (int y = 0; y < 62; ++y) {
            years.push_back(std::make_unique<double[]>(18));
            std::fill(years.back().get(), years.back().get() + 18, 0.5);
        }
    }

    template <class Sink>
    void AddGroup(int i, Sink& sink) {
        const int term = 20 + (i * 37) % 500;
        for (int m = 0; m <= term; ++m)
            sink.Add(months[static_cast<std::size_t>(m)], Term(i) * (1.0 + 1e-3 * m));
        for (int y = 0; y < 62; ++y) sink.Add(years[static_cast<std::size_t>(y)][i % 18], Term(i + y));
        if (i % 7 == 0) {
            sink.Add(months[5], Term(-i));
            std::vector<double> run(30);
            for (std::size_t k = 0; k < run.size(); ++k) run[k] = Term(-i - 1) * static_cast<double>(k + 1);
            sink.AddRun(std::span<double>(months.data() + 6, run.size()), run);
        }
        if (i % 11 == 0) {
            const auto k = static_cast<std::size_t>(i % 590);
            sink.Add(months[k + 1], Term(i * 3));
            sink.Add(months[k], Term(i * 5));
        }
        if (i % 13 == 0) {
            const auto length = static_cast<std::size_t>(1 + i % 40);
            std::vector<double> values(length);
            for (std::size_t k = 0; k < length; ++k) values[k] = i + 0.001 * static_cast<double>(k);
            sink.Assign(std::span<double>(curve.data(), length), values);
            sink.Add(curve[length], Term(i));
        }
    }

    bool operator==(const ManyFigures& other) const {
        for (std::size_t y = 0; y < years.size(); ++y)
            if (!std::equal(years[y].get(), years[y].get() + 18, other.years[y].get())) return false;
        return months == other.months && curve == other.curve;
    }
};

struct AtOnce {
    void Add(double& target, double value) { target += value; }
    void AddRun(std::span<double> targets, std::span<const double> values) {
        for (std::size_t k = 0; k < targets.size(); ++k) targets[k] += values[k];
    }
    void Assign(std::span<double> targets, std::span<const double> values) {
        std::copy(values.begin(), values.end(), targets.begin());
    }
};

struct InGroupOrder {
    void Add(double& target, double value) { OrderedPoolSum::Add(target, value); }
    void AddRun(std::span<double> targets, std::span<const double> values) { OrderedPoolSum::Add(targets, values); }
    void Assign(std::span<double> targets, std::span<const double> values) { OrderedPoolSum::Assign(targets, values); }
};

TEST(OrderedPoolSum, ManyFiguresWithManyAdditionsPerBlockAddAsTheGroupsOneAfterTheOther) {
    const int groups = 4000;
    ManyFigures reference;
    AtOnce atOnce;
    for (int i = 0; i < groups; ++i) reference.AddGroup(i, atOnce);
    // The terms tell the orders apart: the groups the other way round give
    // other sums.
    ManyFigures reversed;
    for (int i = groups - 1; i >= 0; --i) reversed.AddGroup(i, atOnce);
    ASSERT_NE(reversed.months, reference.months);
    ASSERT_FALSE(std::equal(reversed.years[0].get(), reversed.years[0].get() + 18, reference.years[0].get()));

    for (int threads : {1, 2, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        for (int perBlock : {1, 16}) {
            ManyFigures figures;
            InGroupOrder inOrder;
            parallel_groups::ForEachGroupInBlocks(groups, perBlock, [&](int i) {
                if (Busy(i) < 0) return;
                figures.AddGroup(i, inOrder);
            });
            EXPECT_TRUE(figures == reference) << threads << " " << perBlock;
        }
    }
    parallel_groups::SetThreadCount(0);
}

TEST(OrderedPoolSum, AdditionsToNeighbouringFiguresKeepTheOrderOfTheGroups) {
    // One group a block. Four neighbouring figures (one run a group) take
    // 1e16, then 1.5, then -1e16: 1e16 + 1.5 rounds to 1e16 + 2, so in
    // group order each ends at 2; had the -1e16 come before the 1.5 (groups
    // 0, 2, 1) it would be 1.5. The fifth figure, added to alone after the
    // run of each group, takes -1e16, 1e16, then 1.5: 1.5 in group order,
    // 2 had the 1.5 come between the other two.
    for (int threads : {1, 2, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        std::vector<double> figures(5, 0.0);
        const double terms[3] = {1e16, 1.5, -1e16};
        const double fifth[3] = {-1e16, 1e16, 1.5};
        parallel_groups::ForEachGroupInBlocks(3, 1, [&](int i) {
            for (std::size_t k = 0; k < 4; ++k) OrderedPoolSum::Add(figures[k], terms[i]);
            OrderedPoolSum::Add(figures[4], fifth[i]);
        });
        EXPECT_EQ(figures, (std::vector<double>{2.0, 2.0, 2.0, 2.0, 1.5})) << threads;
    }
    parallel_groups::SetThreadCount(0);
}

}  // namespace
