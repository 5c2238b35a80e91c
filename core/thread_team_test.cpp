#include "core/thread_team.h"

#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Processor time so far, in seconds, of the whole process and of the
// calling thread.
double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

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
    // The calling thread often works alone for some milliseconds between two
    // loops. The seven other threads may spin for some tens of microseconds
    // after each loop, then sleep: over forty such gaps of 5 ms they use a
    // few milliseconds of processor time, where threads that spun through
    // the gaps would use over a second.
    std::atomic<double> sink{0.0};
    auto work = [&](int t) {
        double x = t;
        for (int k = 0; k < 20000; ++k) x = x * 0.999 + 1.0;
        sink.store(x, std::memory_order_relaxed);
    };
    thread_team::Run(8, work);
    const double processBefore = ProcessSeconds();
    const double callerBefore = ThreadSeconds();
    double teamInLoops = 0.0;
    for (int gap = 0; gap < 40; ++gap) {
        const double before = ProcessSeconds() - ThreadSeconds();
        thread_team::Run(8, work);
        teamInLoops += ProcessSeconds() - ThreadSeconds() - before;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    const double others = (ProcessSeconds() - processBefore) - (ThreadSeconds() - callerBefore);
    EXPECT_LT(others - teamInLoops, 0.1);
}

}  // namespace
