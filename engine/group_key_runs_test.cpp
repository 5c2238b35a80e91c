/*
 * Checks the grouping against groups worked out by hand or by arithmetic, with the same
 * expectations at several thread counts, and which exception comes out when two rows fail.
 */
#include "engine/group_key_runs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/parallel_groups.h"

namespace {

// Turns the bounds into plain row lists, so that one comparison covers the group count, the order
// of groups and their rows.
std::vector<std::vector<int>> Groups(const KeyRuns& runs) {
    std::vector<std::vector<int>> groups;
    for (int g = 0; g < runs.GroupCount(); ++g) groups.emplace_back(runs.GroupBegin(g), runs.GroupEnd(g));
    return groups;
}

TEST(SortRowsByKey, GroupsComeInByteOrderOfTheKeyWithTheirRowsAscending) {
    const std::vector<std::string> keys{"b", "a", "b", "", "B", "a"};
    for (int threads : {1, 4}) {
        parallel_groups::SetThreadCount(threads);
        const KeyRuns runs = SortRowsByKey(6, [&](int row) { return keys[static_cast<std::size_t>(row)]; });
        // The empty key sorts first, and "B" (byte 66) comes before "a" (byte 97).
        EXPECT_EQ(Groups(runs), (std::vector<std::vector<int>>{{3}, {4}, {1, 5}, {0, 2}})) << threads;
    }
    parallel_groups::SetThreadCount(0);
    EXPECT_EQ(SortRowsByKey(0, [](int) { return std::string(); }).GroupCount(), 0);
}

TEST(SortRowsByKey, ManyRowsGiveTheSameGroupsOnAnyNumberOfThreads) {
    // Row r has the key (7 r mod 1000) in three digits; as 7 * 143 = 1001,
    // key k belongs to the rows 143 k mod 1000 + 1000 j for j = 0 to 4.
    constexpr int kRows = 5000;
    const auto keyOf = [](int row) {
        char text[8];
        // The zero padding makes byte order the numeric order, so group k holds key k: row 286
        // gives 2002 mod 1000, hence "002", in group 2.
        std::snprintf(text, sizeof text, "%03d", (row * 7) % 1000);
        return std::string(text);
    };
    for (int threads : {1, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        const KeyRuns runs = SortRowsByKey(kRows, keyOf);
        // A wrong count ends the test here, since the loop below reads the bounds of 1000 groups.
        ASSERT_EQ(runs.GroupCount(), 1000) << threads;
        for (int k = 0; k < 1000; ++k) {
            const int first = (143 * k) % 1000;
            EXPECT_EQ(std::vector<int>(runs.GroupBegin(k), runs.GroupEnd(k)),
                      (std::vector<int>{first, first + 1000, first + 2000, first + 3000, first + 4000}))
                << threads << " " << k;
        }
    }
    parallel_groups::SetThreadCount(0);
}

TEST(SortRowsByKey, TheFailureOfTheLowestRowLeaves) {
    for (int threads : {1, 8}) {
        parallel_groups::SetThreadCount(threads);
        try {
            SortRowsByKey(5000, [](int row) {
                // With several threads row 4000 may fail before row 3000 does; the outcome must
                // not depend on that.
                if (row == 4000 || row == 3000) throw std::runtime_error("row " + std::to_string(row));
                return std::to_string(row);
            });
            FAIL() << threads;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "row 3000") << threads;
        }
    }
    parallel_groups::SetThreadCount(0);
}

}  // namespace
