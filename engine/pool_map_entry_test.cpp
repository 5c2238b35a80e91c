#include "engine/pool_map_entry.h"

#include <gtest/gtest.h>

#include <map>

#include "core/parallel_groups.h"

namespace {

// Each block of a loop seems to take 100 us, so that the team takes it.
long long entryClock = 0;
long long SlowEntryClock() { return entryClock += 100000; }

// 3000 groups add 1 to the year 2030 + g % 5 and g to the month g % 3; the
// last group alone meets the year 2100.
TEST(PoolMapEntry, EntriesMadeFromEveryThreadHoldTheSumsOfOneThread) {
    for (int threads : {1, 8}) {
        std::map<int, double> years, months;
        parallel_groups::SetThreadCount(threads);
        parallel_groups::SetCostClock(SlowEntryClock);
        parallel_groups::ForEachGroup(3000, [&](int g) {
            OrderedPoolSum::Add(PoolMapEntry(years, 2030 + g % 5), 1.0);
            OrderedPoolSum::Add(PoolMapEntry(months, g % 3), g);
            if (g == 2999) OrderedPoolSum::Add(PoolMapEntry(years, 2100), 1.0);
        });
        parallel_groups::SetCostClock(nullptr);
        parallel_groups::SetThreadCount(0);
        const std::map<int, double> expectedYears{{2030, 600}, {2031, 600}, {2032, 600}, {2033, 600}, {2034, 600},
                                                  {2100, 1}};
        // 0 + 3 + ... + 2997, 1 + 4 + ... + 2998, 2 + 5 + ... + 2999.
        const std::map<int, double> expectedMonths{{0, 1498500}, {1, 1499500}, {2, 1500500}};
        EXPECT_EQ(years, expectedYears) << threads;
        EXPECT_EQ(months, expectedMonths) << threads;
    }
}

TEST(PoolMapEntry, AMissingKeyIsMadeWithZeroAndAPresentOneKeepsItsValue) {
    std::map<int, double> map{{1, 5.0}};
    PoolMapEntry(map, 2) += 3.0;
    EXPECT_EQ(PoolMapEntry(map, 1), 5.0);
    EXPECT_EQ(map, (std::map<int, double>{{1, 5.0}, {2, 3.0}}));
}

}  // namespace
