#include "core/read_mostly_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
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
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&] {
            while (!stop.load()) {
                std::shared_lock lock(mutex);
                const long long a = first;
                long long sum = 0;
                for (const auto& [key, value] : table) sum += value;
                if (a != second || sum != a) ++mismatches;
                ++reads;
            }
        });
    std::thread writer([&] {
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
    EXPECT_GT(reads.load(), 0);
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
    std::atomic<bool> written{false};
    std::thread writer([&] {
        std::unique_lock lock(mutex);
        written = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(written);  // the first reader still holds it
    first.unlock();
    writer.join();
    EXPECT_TRUE(written);
}

}  // namespace
