#include "core/read_mostly_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

// Readers walk a map while a writer keeps inserting into it and moving two
// totals that must always agree; any reader that overlaps a writer sees the
// totals differ (or crashes in the map).
TEST(ReadMostlyMutex, ReadersNeverOverlapAWriter) {
    ReadMostlyMutex mutex;
    std::map<int, int> table;
    long long first = 0, second = 0;
    std::atomic<bool> stop{false};
    std::atomic<long long> mismatches{0}, reads{0};
    std::atomic<int> readersIn{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&] {
            bool firstRead = true;
            while (!stop.load()) {
                std::shared_lock lock(mutex);
                const long long a = first;
                long long sum = 0;
                for (const auto& [key, value] : table) sum += value;
                if (a != second || sum != a) ++mismatches;
                ++reads;
                if (firstRead) ++readersIn;
                firstRead = false;
            }
        });
    std::thread writer([&] {
        // Every reader is reading before the first write.
        while (readersIn.load() < 6) std::this_thread::yield();
        for (int i = 1; i <= 3000; ++i) {
            std::unique_lock lock(mutex);
            ++first;
            table[i] = 1;
            ++second;
        }
        stop.store(true);
    });
    writer.join();
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_GE(reads.load(), 6);
    EXPECT_EQ(table.size(), 3000u);
}

TEST(ReadMostlyMutex, ReadersShareTheLockAndAWriterWaitsForThem) {
    ReadMostlyMutex mutex;
    std::shared_lock first(mutex);
    std::atomic<bool> secondReaderIn{false};
    std::thread reader([&] {
        std::shared_lock second(mutex);
        secondReaderIn = true;
    });
    reader.join();
    EXPECT_TRUE(secondReaderIn);
    std::atomic<bool> firstHeld{true};
    std::atomic<bool> writerStarted{false};
    bool writtenWhileFirstHeld = true;
    std::thread writer([&] {
        writerStarted = true;
        std::unique_lock lock(mutex);
        writtenWhileFirstHeld = firstHeld.load();
    });
    while (!writerStarted.load()) std::this_thread::yield();
    // Time for the writer to reach the lock and wait; the outcome does not
    // depend on it, only whether the wait is put to the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    firstHeld = false;
    first.unlock();
    writer.join();
    EXPECT_FALSE(writtenWhileFirstHeld);
}

}  // namespace
