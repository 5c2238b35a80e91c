/*
 * Checks that the lock nests, is released on unwinding and excludes other threads, with a second
 * thread probing whether it is held.
 */
#include "models/common/program_lock.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The probe needs its own thread, because try_lock succeeds for a thread that already holds a
// recursive mutex.
bool HeldByAnotherThread() {
    bool acquired = false;
    std::thread probe([&] {
        acquired = ProgramLock::Mutex().try_lock();
        if (acquired) ProgramLock::Mutex().unlock();
    });
    probe.join();
    return !acquired;
}

TEST(ProgramLock, HolderMayEnterAgain) {
    ProgramLock::Guard outer;
    {
        ProgramLock::Guard inner;  // would dead-lock on a plain mutex
        EXPECT_TRUE(HeldByAnotherThread());
    }
    // Leaving the inner scope gives back one of two levels, so the outer guard still holds.
    EXPECT_TRUE(HeldByAnotherThread());
}

TEST(ProgramLock, ReleasedWhenTheGuardedStepThrows) {
    const auto step = [] {
        ProgramLock::Guard guard;
        ProgramLock::Guard again;
        throw std::runtime_error("CALC,x,Loan: 1");
    };
    EXPECT_THROW(step(), std::runtime_error);
    EXPECT_FALSE(HeldByAnotherThread());
}

TEST(ProgramLock, SerialisesUpdatesFromParallelThreads) {
    double total = 0.0;
    // fetch_add returns the count before it, so non-zero means another thread is inside.
    std::atomic<int> inside{0};
    bool overlapped = false;
    const auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            ProgramLock::Guard guard;
            if (inside.fetch_add(1) != 0) overlapped = true;
            total += 1.0;
            inside.fetch_sub(1);
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(total, 6000.0);
}

}  // namespace
