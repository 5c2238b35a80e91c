#include "core/name_index.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(NameIndex, FindsWhatWasPutAndNothingElse) {
    // Names that share prefixes, lengths or nothing at all, and the empty one.
    const std::vector<std::string> names = {"", "A", "AB", "BA", "ab", "A ", std::string(1, '\0'),
                                            std::string(300, 'x'), std::string(299, 'x') + "y"};
    NameIndex index;
    int item = -1;
    EXPECT_FALSE(index.Find("A", item));  // nothing put yet
    for (std::size_t i = 0; i < names.size(); ++i) index.Put(names[i], static_cast<int>(i) * 10);
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(index.Find(names[i], item)) << i;
        EXPECT_EQ(item, static_cast<int>(i) * 10) << i;
    }
    for (const char* absent : {"B", "a", "ABC", " A", "AB "}) EXPECT_FALSE(index.Find(absent, item)) << absent;
    EXPECT_FALSE(index.Find(std::string(301, 'x'), item));
    EXPECT_EQ(index.Size(), names.size());

    index.Put(names[2], 7);  // a known name takes its new item and stays one name
    ASSERT_TRUE(index.Find("AB", item));
    EXPECT_EQ(item, 7);
    EXPECT_EQ(index.Size(), names.size());

    index.Clear();
    EXPECT_FALSE(index.Find("A", item));
    EXPECT_EQ(index.Size(), 0u);
}

TEST(NameIndex, GrowsWithoutLosingNames) {
    constexpr int kNames = 100000;
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) names.push_back("name" + std::to_string(i));
    NameIndex index;
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{kNames}}) {
        index.Clear(reserved);
        for (int i = 0; i < kNames; ++i) index.Put(names[static_cast<std::size_t>(i)], i);
        int wrong = 0;
        int item = -1;
        for (int i = 0; i < kNames; ++i)
            if (!index.Find(names[static_cast<std::size_t>(i)], item) || item != i) ++wrong;
        EXPECT_EQ(wrong, 0) << reserved;
        EXPECT_FALSE(index.Find("name" + std::to_string(kNames), item));
        EXPECT_EQ(index.Size(), static_cast<std::size_t>(kNames));
    }
}

// One writer adds names, through several growths, while readers look them
// up. A name that the writer has announced as added must be found, with its
// item, by every reader from then on; one not yet added may be found or not,
// but never with another item. The names known before the readers start are
// found throughout.
TEST(NameIndex, ReadersFindEveryNameOnceItIsAdded) {
    constexpr int kKnown = 50;
    constexpr int kAdded = 20000;
    std::vector<std::string> names;
    for (int i = 0; i < kKnown + kAdded; ++i) names.push_back("n" + std::to_string(i));
    NameIndex index;
    for (int i = 0; i < kKnown; ++i) index.Put(names[static_cast<std::size_t>(i)], i);
    std::atomic<int> added{kKnown};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&, t] {
            int item = -1;
            for (int round = 0;; ++round) {
                const int upTo = added.load(std::memory_order_acquire);
                const int known = (round * 7 + t) % kKnown;
                if (!index.Find(names[static_cast<std::size_t>(known)], item) || item != known) ++wrong;
                const int last = upTo - 1;
                if (!index.Find(names[static_cast<std::size_t>(last)], item) || item != last) ++wrong;
                if (upTo < kKnown + kAdded && index.Find(names[static_cast<std::size_t>(upTo)], item) && item != upTo)
                    ++wrong;
                if (upTo == kKnown + kAdded) break;
            }
        });
    for (int i = kKnown; i < kKnown + kAdded; ++i) {
        index.Put(names[static_cast<std::size_t>(i)], i);
        added.store(i + 1, std::memory_order_release);
    }
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
