#include "engine/group_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(GroupMap, ASharingMapServesTheOtherMapsGroupsUntilItFilesOrClears) {
    GroupMap owner;
    owner.Add("b", 0);
    owner.Add("a", 1);
    owner.Add("b", 2);
    GroupMap sharing;
    sharing.Add("z", 9);  // dropped: sharing starts from an empty map
    sharing.ShareGroupsOf(owner);
    EXPECT_TRUE(sharing.SharesGroups());
    ASSERT_EQ(sharing.size(), 2u);
    EXPECT_EQ(sharing.KeyAt(0), "b");
    EXPECT_EQ(sharing.GroupAt(0), (LoanGroup{0, 2}));
    EXPECT_EQ(*sharing.Find("a"), (LoanGroup{1}));
    EXPECT_EQ(sharing.Find("z"), nullptr);
    EXPECT_EQ(sharing.Groups(), owner.Groups());
    // Sharing a sharing map shares its owner.
    GroupMap second;
    second.ShareGroupsOf(sharing);
    EXPECT_EQ(&second.Groups(), &owner.Groups());

    // Filing copies the groups first; the owner keeps its own.
    sharing.Add("a", 3);
    sharing.Add("c", 4);
    EXPECT_FALSE(sharing.SharesGroups());
    EXPECT_EQ(sharing.Groups(), (std::vector<LoanGroup>{{0, 2}, {1, 3}, {4}}));
    EXPECT_EQ(owner.Groups(), (std::vector<LoanGroup>{{0, 2}, {1}}));
    EXPECT_EQ(owner.Find("c"), nullptr);

    second.Clear();
    EXPECT_FALSE(second.SharesGroups());
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(owner.size(), 2u);
}

TEST(GroupMap, TakingSharedGroupsLeavesTheOwnerEmptyAndTheGroupsWhole) {
    GroupMap owner;
    GroupMap sharing;
    sharing.ShareGroupsOf(owner);
    owner.Add("x", 0);
    owner.Add("y", 1);
    owner.Add("x", 2);
    // Not shared by this map: nothing changes hands.
    GroupMap other;
    other.TakeSharedGroups(owner);
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(owner.size(), 2u);

    sharing.TakeSharedGroups(owner);
    EXPECT_FALSE(sharing.SharesGroups());
    EXPECT_TRUE(owner.empty());
    EXPECT_EQ(owner.Find("x"), nullptr);
    EXPECT_EQ(sharing.Groups(), (std::vector<LoanGroup>{{0, 2}, {1}}));
    EXPECT_EQ(*sharing.Find("y"), (LoanGroup{1}));
    // Both file on afresh, each into its own groups.
    owner.Add("y", 5);
    sharing.Add("z", 6);
    EXPECT_EQ(owner.Groups(), (std::vector<LoanGroup>{{5}}));
    EXPECT_EQ(sharing.Groups(), (std::vector<LoanGroup>{{0, 2}, {1}, {6}}));
}

TEST(GroupMap, FilingWithHashesWorkedOutAheadGivesTheGroupsOfFilingWithout) {
    // Keys filed with their own hash, and keys filed under hashes chosen to
    // fall on one slot: the same high half and low bits (only the keys tell
    // them apart), or the same low bits under another high half.
    constexpr std::size_t kHigh = std::size_t{1} << 40;
    struct Filing {
        const char* key;
        std::size_t hash;
    };
    const std::vector<Filing> filings = {
        {"a", 5}, {"b", 5}, {"c", 5 + kHigh}, {"a", 5}, {"d", 5 + 16}, {"c", 5 + kHigh}, {"b", 5}, {"e", 6},
    };
    GroupMap given;
    for (std::size_t row = 0; row < filings.size(); ++row) {
        if (row + 1 < filings.size()) given.Prefetch(filings[row + 1].hash);
        given.Add(filings[row].key, filings[row].hash, static_cast<int>(row));
    }
    const std::vector<LoanGroup> groups = {{0, 3}, {1, 6}, {2, 5}, {4}, {7}};
    const std::vector<std::string> keys = {"a", "b", "c", "d", "e"};
    EXPECT_EQ(given.Groups(), groups);
    for (std::size_t g = 0; g < keys.size(); ++g) EXPECT_EQ(given.KeyAt(g), keys[g]);

    GroupMap hashed;
    GroupMap plain;
    for (std::size_t row = 0; row < filings.size(); ++row) {
        const std::string key = filings[row].key;
        hashed.Add(key, KeyNumbering::Hash(key), static_cast<int>(row));
        plain.Add(key, static_cast<int>(row));
    }
    EXPECT_EQ(hashed.Groups(), groups);
    EXPECT_EQ(plain.Groups(), groups);
    // Keys filed with their own hash are found by their text.
    EXPECT_EQ(*hashed.Find("b"), (LoanGroup{1, 6}));
    EXPECT_EQ(hashed.Find("f"), nullptr);
}

}  // namespace
