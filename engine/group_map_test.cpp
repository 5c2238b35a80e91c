#include "engine/group_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Enough keys to make the table grow several times from its first size.
constexpr int kKeys = 5000;

TEST(GroupMap, GroupsKeepFirstFilingOrderAndTheirRowsAcrossGrowth) {
    GroupMap map;
    for (int row = 0; row < 2 * kKeys; ++row) map.Add("key" + std::to_string(row % kKeys), row);
    ASSERT_EQ(map.size(), static_cast<std::size_t>(kKeys));
    for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(map.KeyAt(static_cast<std::size_t>(k)), "key" + std::to_string(k));
        EXPECT_EQ(map.GroupAt(static_cast<std::size_t>(k)), (LoanGroup{k, k + kKeys}));
    }
    const LoanGroup* found = map.Find("key4321");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, (LoanGroup{4321, 4321 + kKeys}));
    EXPECT_EQ(map.Find("key5000"), nullptr);
    EXPECT_EQ(map.Find(""), nullptr);
}

TEST(GroupMap, EmptyKeysAndClearedMapsFileAfresh) {
    GroupMap map;
    EXPECT_EQ(map.Find("a"), nullptr);
    map.Reserve(3);
    map.Add("", 0);
    map.Add("b", 1);
    map.Add("", 2);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(*map.Find(""), (LoanGroup{0, 2}));
    map.Clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.Find(""), nullptr);
    EXPECT_EQ(map.Find("b"), nullptr);
    map.Add("b", 7);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.KeyAt(0), "b");
    EXPECT_EQ(*map.Find("b"), (LoanGroup{7}));
}

TEST(GroupMap, AMapTakingAnotherOnesStorageFilesOnlyItsOwnRows) {
    GroupMap last;
    for (int row = 0; row < 100; ++row) last.Add("k" + std::to_string(row % 40), row);
    GroupMap next;
    next.TakeStorage(last);
    EXPECT_TRUE(last.empty());
    EXPECT_EQ(last.Find("k1"), nullptr);
    next.Add("x", 0);
    next.Add("k1", 1);
    next.Add("x", 2);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next.KeyAt(0), "x");
    EXPECT_EQ(next.GroupAt(0), (LoanGroup{0, 2}));
    EXPECT_EQ(*next.Find("k1"), (LoanGroup{1}));
    // The emptied map files afresh too, with storage of its own.
    last.Add("y", 5);
    EXPECT_EQ(*last.Find("y"), (LoanGroup{5}));
}

}  // namespace
