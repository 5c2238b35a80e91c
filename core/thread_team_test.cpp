#include "core/thread_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ThreadTeam, EveryCallRunsOnceAndAllRunAtOnce) {
    for (int threads : {1, 2, 5, 8}) {
        // Each call waits until every call has started: the calls can only
        // return when they really run side by side.
        std::atomic<int> started{0};
        std::vector<int> calls(static_cast<std::size_t>(threads), 0);
        std::mutex idsMutex;
        std::set<std::thread::id> ids;
        const int made = thread_team::Run(threads, [&](int t) {
            ++calls[static_cast<std::size_t>(t)];
            {
                std::lock_guard<std::mutex> lock(idsMutex);
                ids.insert(std::this_thread::get_id());
            }
            ++started;
            while (started.load() < threads) std::this_thread::yield();
        });
        EXPECT_EQ(made, threads);
        EXPECT_EQ(calls, std::vector<int>(static_cast<std::size_t>(threads), 1)) << threads;
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads));
    }
}

TEST(ThreadTeam, TheCallingThreadTakesTheFirstCallAndACallFromInsideRunsAlone) {
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id first;
    std::atomic<int> innerMade{0};
    std::atomic<int> innerCalls{0};
    thread_team::Run(4, [&](int t) {
        if (t == 0) first = std::this_thread::get_id();
        innerMade += thread_team::Run(4, [&](int u) {
            EXPECT_EQ(u, 0);
            ++innerCalls;
        });
    });
    EXPECT_EQ(first, caller);
    EXPECT_EQ(innerMade.load(), 4);  // one call each, on the calling thread
    EXPECT_EQ(innerCalls.load(), 4);
}

TEST(ThreadTeam, TheFailureOfTheLowestCallIsRethrownAfterEveryCallEnded) {
    std::atomic<int> ended{0};
    try {
        thread_team::Run(6, [&](int t) {
            ++ended;
            if (t == 2 || t == 5) throw std::runtime_error("call " + std::to_string(t));
        });
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "call 2");
    }
    EXPECT_EQ(ended.load(), 6);
    // The team still works.
    std::atomic<int> calls{0};
    EXPECT_EQ(thread_team::Run(6, [&](int) { ++calls; }), 6);
    EXPECT_EQ(calls.load(), 6);
}

TEST(ThreadTeam, ManyRunsInARowEachMakeEveryCallOnce) {
    // Runs follow one another at once, their sizes changing, so that threads
    // left out of one run (asleep or still spinning) are needed by the next,
    // and a thread woken late for a run it already made must not make it
    // again. Some runs fail, some call the team from inside.
    const int sizes[] = {8, 1, 2, 8, 3, 8, 5, 2, 8, 7};
    for (int run = 0; run < 3000; ++run) {
        const int threads = sizes[run % 10];
        std::vector<std::atomic<int>> calls(static_cast<std::size_t>(threads));
        std::atomic<int> inner{0};
        const bool fails = run % 7 == 3;
        try {
            const int made = thread_team::Run(threads, [&](int t) {
                ++calls[static_cast<std::size_t>(t)];
                if (run % 5 == 1) inner += thread_team::Run(4, [&](int) {});
                if (fails && t == threads - 1) throw std::runtime_error("run " + std::to_string(run));
            });
            EXPECT_FALSE(fails) << run;
            EXPECT_EQ(made, threads) << run;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(fails) << run;
            EXPECT_EQ(e.what(), "run " + std::to_string(run));
        }
        for (int t = 0; t < threads; ++t) ASSERT_EQ(calls[static_cast<std::size_t>(t)].load(), 1) << run << " " << t;
        if (run % 5 == 1) {
            EXPECT_EQ(inner.load(), threads) << run;
        }
    }
}

TEST(ThreadTeam, TheUsersWaitingVariablesAreKept) {
    using Kind = thread_team::SpinPolicy::Kind;
    const struct {
        const char* waitPolicy;
        const char* spinCount;
        Kind kind;
        long long amount;
    } cases[] = {
        {nullptr, nullptr, Kind::kMicroseconds, thread_team::kSpinMicroseconds},
        {"", "", Kind::kMicroseconds, thread_team::kSpinMicroseconds},
        {"PASSIVE", nullptr, Kind::kPauses, 0},
        {"passive", nullptr, Kind::kPauses, 0},
        {"Active", nullptr, Kind::kForever, 0},
        {"sometimes", nullptr, Kind::kMicroseconds, thread_team::kSpinMicroseconds},
        {nullptr, "10000", Kind::kPauses, 10000},
        {"PASSIVE", "300", Kind::kPauses, 300},  // the count wins, as in OpenMP
        {"ACTIVE", "0", Kind::kPauses, 0},
        {nullptr, "INFINITE", Kind::kForever, 0},
        {nullptr, "infinity", Kind::kForever, 0},
        {"passive", "12x", Kind::kPauses, 0},  // a count that is no number is not taken
        {nullptr, "-5", Kind::kMicroseconds, thread_team::kSpinMicroseconds},
    };
    for (const auto& c : cases) {
        const thread_team::SpinPolicy policy = thread_team::SpinPolicyOf(c.waitPolicy, c.spinCount);
        EXPECT_EQ(policy.kind, c.kind) << (c.waitPolicy ? c.waitPolicy : "-") << " " << (c.spinCount ? c.spinCount : "-");
        EXPECT_EQ(policy.amount, c.amount) << (c.waitPolicy ? c.waitPolicy : "-") << " " << (c.spinCount ? c.spinCount : "-");
    }
}

TEST(ThreadTeam, WaitingThreadsSleepInsteadOfSpinning) {
    if (std::getenv("OMP_WAIT_POLICY") != nullptr || std::getenv("GOMP_SPINCOUNT") != nullptr)
        GTEST_SKIP() << "the environment sets how threads wait";
    // The calling thread often works alone between two loops. After each
    // loop the seven other threads may spin a moment, then they sleep until
    // the next loop wakes them, all at once. A team that spun on through the
    // gaps would never have its threads asleep, and this test would wait
    // for ever (until the test runner's time limit).
    for (int loop = 0; loop < 40; ++loop) {
        std::atomic<int> started{0};
        const int made = thread_team::Run(8, [&](int) {
            ++started;
            while (started.load() < 8) std::this_thread::yield();
        });
        EXPECT_EQ(made, 8) << loop;
        while (thread_team::SleepingThreads() < 7) std::this_thread::yield();
    }
}

}  // namespace
