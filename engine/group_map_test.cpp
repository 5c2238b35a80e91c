#include "engine/group_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/parallel_groups.h"

namespace {

// Enough keys to make the table grow several times from its first size.
constexpr int kKeys = 5000;

std::vector<LoanGroup> GroupsOfMap(const GroupMap& map) { return {map.begin(), map.end()}; }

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
    EXPECT_EQ(GroupsOfMap(sharing), (std::vector<LoanGroup>{{0, 2}, {1, 3}, {4}}));
    EXPECT_EQ(GroupsOfMap(owner), (std::vector<LoanGroup>{{0, 2}, {1}}));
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
    EXPECT_EQ(GroupsOfMap(sharing), (std::vector<LoanGroup>{{0, 2}, {1}}));
    EXPECT_EQ(*sharing.Find("y"), (LoanGroup{1}));
    // Both file on afresh, each into its own groups.
    owner.Add("y", 5);
    sharing.Add("z", 6);
    EXPECT_EQ(GroupsOfMap(owner), (std::vector<LoanGroup>{{5}}));
    EXPECT_EQ(GroupsOfMap(sharing), (std::vector<LoanGroup>{{0, 2}, {1}, {6}}));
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
    EXPECT_EQ(GroupsOfMap(given), groups);
    for (std::size_t g = 0; g < keys.size(); ++g) EXPECT_EQ(given.KeyAt(g), keys[g]);

    GroupMap hashed;
    GroupMap plain;
    for (std::size_t row = 0; row < filings.size(); ++row) {
        const std::string key = filings[row].key;
        hashed.Add(key, KeyNumbering::Hash(key), static_cast<int>(row));
        plain.Add(key, static_cast<int>(row));
    }
    EXPECT_EQ(GroupsOfMap(hashed), groups);
    EXPECT_EQ(GroupsOfMap(plain), groups);
    // Keys filed with their own hash are found by their text.
    EXPECT_EQ(*hashed.Find("b"), (LoanGroup{1, 6}));
    EXPECT_EQ(hashed.Find("f"), nullptr);
}

// Copies of a filing worked out by hand: copy c files `pattern` (a key
// letter per row) under keys "<letter>-<c>", rows numbered on from `first`
// a copy after the other; the groups of copy c are those of `groups`
// (offsets of rows within the copy) with its rows.
struct Filing {
    std::vector<std::string> texts;
    std::vector<KeyNumbering::KeyText> keys;
    std::vector<int> rows;
    std::vector<LoanGroup> groups;
    std::vector<std::string> groupKeys;
};

Filing CopiesOf(const std::string& pattern, const std::vector<LoanGroup>& groups, int copies, int first) {
    Filing filing;
    const auto width = static_cast<int>(pattern.size());
    for (int c = 0; c < copies; ++c) {
        for (int i = 0; i < width; ++i) {
            filing.texts.push_back(std::string(1, pattern[static_cast<std::size_t>(i)]) + "-" + std::to_string(c));
            filing.rows.push_back(first + c * width + i);
        }
        for (const LoanGroup& group : groups) {
            LoanGroup rows;
            for (int offset : group) rows.push_back(first + c * width + offset);
            filing.groups.push_back(rows);
            filing.groupKeys.push_back(filing.texts[static_cast<std::size_t>(c * width + group.front())]);
        }
    }
    for (const std::string& text : filing.texts)
        filing.keys.push_back(KeyNumbering::KeyText::Of(text, KeyNumbering::Hash(text)));
    return filing;
}

void ExpectFiled(const GroupMap& map, const Filing& filing, const std::string& where) {
    EXPECT_EQ(GroupsOfMap(map), filing.groups) << where;
    ASSERT_EQ(map.size(), filing.groupKeys.size()) << where;
    for (std::size_t g = 0; g < map.size(); ++g) ASSERT_EQ(map.KeyAt(g), filing.groupKeys[g]) << where << " " << g;
}

struct Storage {
    const int* data;
    std::size_t capacity;
};
std::vector<Storage> StorageOf(const GroupMap& map) {
    std::vector<Storage> storage;
    for (const LoanGroup& group : map) storage.push_back({group.data(), group.capacity()});
    return storage;
}

// New group k of a filing into a map with spares takes spare S - 1 - k of
// S, those of the groups cleared last in their order: its rows stay in that
// storage when it has room for them.
void ExpectSpareStorageTaken(const GroupMap& map, const std::vector<Storage>& spares, const std::string& where) {
    const std::size_t taken = std::min(spares.size(), map.size());
    for (std::size_t k = 0; k < taken; ++k) {
        const Storage& spare = spares[spares.size() - 1 - k];
        if (map.GroupAt(k).size() <= spare.capacity) {
            ASSERT_EQ(map.GroupAt(k).data(), spare.data) << where << " " << k;
        }
    }
}

TEST(GroupMap, FilingAllAtOnceMakesTheGroupsAndTakesTheSpareStorageFromTheBack) {
    // Per copy: b {0, 2, 6}, a {1, 4}, c {3}, d {5}, e {7}; then p {0},
    // q {1}, r {2}, s {3, 4}, t {5, 6, 7}, u {8}; then v {0}, w {1}. Enough
    // copies for many blocks of groups.
    constexpr int kCopies = 1500;
    const Filing first = CopiesOf("babcadbe", {{0, 2, 6}, {1, 4}, {3}, {5}, {7}}, kCopies, 10);
    const Filing second = CopiesOf("pqrsstttu", {{0}, {1}, {2}, {3, 4}, {5, 6, 7}, {8}}, kCopies, 0);
    const Filing third = CopiesOf("vw", {{0}, {1}}, 2, 50);
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        const std::string where = std::to_string(threads) + " threads";
        GroupMap map;
        map.AddAll(first.keys, first.rows);
        ExpectFiled(map, first, where + ", into an empty map");
        const LoanGroup* found = map.Find("a-7");
        ASSERT_NE(found, nullptr) << where;
        EXPECT_EQ(*found, (LoanGroup{10 + 7 * 8 + 1, 10 + 7 * 8 + 4})) << where;

        // Another map takes the groups' storage as spares and files into it.
        std::vector<Storage> spares = StorageOf(map);
        GroupMap next;
        next.TakeStorage(map);
        EXPECT_TRUE(map.empty()) << where;
        next.AddAll(second.keys, second.rows);
        ExpectFiled(next, second, where + ", into spares");
        ExpectSpareStorageTaken(next, spares, where + ", into spares");

        // Cleared, it files fewer groups than it keeps spare: the rest stay
        // spare, the last ones first for the groups to come.
        spares = StorageOf(next);
        next.Clear();
        EXPECT_TRUE(next.empty()) << where;
        EXPECT_EQ(next.Find("p-0"), nullptr) << where;
        next.AddAll(third.keys, third.rows);
        ExpectFiled(next, third, where + ", after Clear");
        ExpectSpareStorageTaken(next, spares, where + ", after Clear");
        next.Add("y", 99);
        EXPECT_EQ(*next.Find("y"), (LoanGroup{99})) << where;
        EXPECT_EQ(next.GroupAt(4).data(), spares[spares.size() - 5].data) << where;
        // The map it took the storage from files afresh.
        map.AddAll(third.keys, third.rows);
        ExpectFiled(map, third, where + ", the emptied map");
    }
    parallel_groups::SetThreadCount(0);
}

TEST(GroupMap, RowsFiledAllAtOnceGiveTheGroupsOfRowsFiledOneByOneOnAnyThreads) {
    // Row r of 30,000 (numbered from 100) under key r * 7919 mod 12,000:
    // 12,000 keys, the first 6,000 of them with three rows, the others two;
    // keys over 11,000 are empty texts (one group), and every third key
    // shares its hash with two others (only the texts tell them apart).
    constexpr int kRows = 30000;
    std::vector<std::string> texts;
    std::vector<KeyNumbering::KeyText> keys;
    std::vector<int> rows;
    for (int i = 0; i < kRows; ++i) {
        const int k = static_cast<int>(static_cast<long long>(i) * 7919 % 12000);
        texts.push_back(k > 11000 ? "" : "loan-id-of-a-long-text-" + std::to_string(k));
        rows.push_back(100 + i);
    }
    for (int i = 0; i < kRows; ++i) {
        const int k = static_cast<int>(static_cast<long long>(i) * 7919 % 12000);
        keys.push_back(KeyNumbering::KeyText::Of(texts[static_cast<std::size_t>(i)],
                                                 k > 11000 ? KeyNumbering::Hash("") : KeyNumbering::Hash(std::to_string(k / 3))));
    }
    // The straightforward reference: groups in the order of their first
    // row, rows in filing order.
    std::map<std::string, std::size_t> numberOf;
    std::vector<LoanGroup> groups;
    std::vector<std::string> groupKeys;
    for (int i = 0; i < kRows; ++i) {
        const auto [it, isNew] = numberOf.emplace(texts[static_cast<std::size_t>(i)], groups.size());
        if (isNew) {
            groups.emplace_back();
            groupKeys.push_back(it->first);
        }
        groups[it->second].push_back(rows[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(groups.size(), 11002u);
    for (int threads : {1, 2, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        // A map of the last chunk hands its storage over, as chunk after
        // chunk does; the next chunk's map files all at once into it.
        GroupMap last;
        last.AddAll(keys, rows);
        EXPECT_EQ(GroupsOfMap(last), groups) << threads;
        GroupMap next;
        next.TakeStorage(last);
        EXPECT_TRUE(last.empty()) << threads;
        next.AddAll(std::span(keys).subspan(0, 20000), std::span(rows).subspan(0, 20000));
        std::size_t firstRows = 0;
        while (firstRows < groups.size() && groups[firstRows].front() < 100 + 20000) ++firstRows;
        ASSERT_EQ(next.size(), firstRows) << threads;
        for (std::size_t g = 0; g < next.size(); ++g) {
            LoanGroup expected;
            for (int row : groups[g])
                if (row < 100 + 20000) expected.push_back(row);
            ASSERT_EQ(next.GroupAt(g), expected) << threads << " " << g;
            ASSERT_EQ(next.KeyAt(g), groupKeys[g]) << threads << " " << g;
        }
        // The rest joins the groups filed, as Add of each row does.
        next.AddAll(std::span(keys).subspan(20000), std::span(rows).subspan(20000));
        EXPECT_EQ(GroupsOfMap(next), groups) << threads;
        ASSERT_NE(next.Find(""), nullptr) << threads;
        EXPECT_EQ(*next.Find(""), groups[numberOf[""]]) << threads;
        // Keys filed under other hashes than their own are not found by text.
        EXPECT_EQ(next.Find("loan-id-of-a-long-text-4321"), nullptr) << threads;
        // A sharing map copies the groups and files after them.
        GroupMap sharing;
        sharing.ShareGroupsOf(next);
        sharing.AddAll(std::span(keys).subspan(0, 1), std::span(rows).subspan(0, 1));
        EXPECT_FALSE(sharing.SharesGroups()) << threads;
        EXPECT_EQ(sharing.GroupAt(0).back(), 100) << threads;
        EXPECT_EQ(next.GroupAt(0), groups[0]) << threads;
    }
    parallel_groups::SetThreadCount(0);
}

}  // namespace
