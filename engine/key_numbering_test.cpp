#include "engine/key_numbering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/parallel_groups.h"

namespace {

TEST(KeyNumbering, KeysAreNumberedByFirstOccurrenceAcrossGrowth) {
    KeyNumbering numbers;
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 3000; ++k) {
            const auto [number, isNew] = numbers.Insert("B" + std::to_string(k));
            EXPECT_EQ(number, static_cast<std::size_t>(k));
            EXPECT_EQ(isNew, round == 0);
        }
    EXPECT_EQ(numbers.size(), 3000u);
    EXPECT_EQ(numbers.Find("B2999"), 2999u);
    EXPECT_EQ(numbers.KeyAt(17), "B17");
    EXPECT_EQ(numbers.Find("B3000"), KeyNumbering::npos);
    numbers.Clear();
    EXPECT_EQ(numbers.Find("B17"), KeyNumbering::npos);
    EXPECT_EQ(numbers.Insert("B17"), std::make_pair(std::size_t{0}, true));
}

TEST(KeyNumbering, KeysOfOneHashStayApartAndTheGivenHashFilesAsTheOwn) {
    // Keys whose hashes collide (here made to) are told apart by their text.
    KeyNumbering numbers;
    const struct {
        const char* key;
        std::size_t hash;
        std::size_t number;
        bool isNew;
    } cases[] = {
        {"a", 5, 0, true}, {"b", 5, 1, true}, {"c", 5 + (std::size_t{1} << 40), 2, true},
        {"a", 5, 0, false}, {"b", 5, 1, false}, {"c", 5 + (std::size_t{1} << 40), 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers.Insert(c.key, c.hash), std::make_pair(c.number, c.isNew)) << c.key;
    // A key inserted with its Hash is found, and found again by Insert.
    EXPECT_EQ(numbers.Insert("d", KeyNumbering::Hash("d")), std::make_pair(std::size_t{3}, true));
    EXPECT_EQ(numbers.Find("d"), 3u);
    EXPECT_EQ(numbers.Insert("d"), std::make_pair(std::size_t{3}, false));
}

// What numbering the keys one after the other by hand gives: numbers by
// first occurrence, the next place of each key, the first place of each.
KeyNumbering::Numbered NumberedByHand(const std::vector<KeyNumbering::KeyText>& keys) {
    KeyNumbering::Numbered expected;
    std::unordered_map<std::string, std::uint32_t> numberOf;
    std::vector<std::int32_t> lastPlace;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string text(keys[i].Text());
        const auto [it, isNew] = numberOf.emplace(text, static_cast<std::uint32_t>(numberOf.size()));
        expected.numbers.push_back(it->second);
        expected.nextSame.push_back(-1);
        const auto place = static_cast<std::int32_t>(i);
        if (isNew) {
            expected.firstOfNew.push_back(place);
            lastPlace.push_back(place);
        } else {
            expected.nextSame[static_cast<std::size_t>(lastPlace[it->second])] = place;
            lastPlace[it->second] = place;
        }
    }
    return expected;
}

TEST(KeyNumbering, KeysNumberedAllAtOnceTakeTheNumbersOfOneByOneOnAnyThreads) {
    // Texts live here; the lists view them.
    std::vector<std::string> texts;
    const auto list = [&texts](std::size_t from, std::size_t to, auto hashOf) {
        std::vector<KeyNumbering::KeyText> keys;
        for (std::size_t i = from; i < to; ++i) keys.push_back(KeyNumbering::KeyText::Of(texts[i], hashOf(texts[i], i)));
        return keys;
    };
    const auto ownHash = [](const std::string& text, std::size_t) { return KeyNumbering::Hash(text); };
    // Every 7th key shares the first slot, and the high half, of 6 others.
    const auto colliding = [](const std::string& text, std::size_t) {
        return KeyNumbering::Hash(text.substr(0, text.size() - 1)) | 7;
    };
    // Keys of one hash crowd a region: the keys are numbered one by one.
    const auto oneHash = [](const std::string&, std::size_t) { return std::size_t{12345}; };
    // 40,000 places, 9,000 keys of a few repeats each, the empty key among
    // them; 1,500 places of long texts of one hash.
    for (int i = 0; i < 40000; ++i) texts.push_back(i % 9000 == 8999 ? "" : "L" + std::to_string((i * 7) % 9000));
    for (int i = 0; i < 1500; ++i) texts.push_back("a long key text past the short-string size " + std::to_string(i % 1000));
    const struct {
        const char* name;
        std::vector<KeyNumbering::KeyText> keys;
    } cases[] = {
        {"own hashes", list(0, 40000, ownHash)},
        {"colliding hashes", list(0, 40000, colliding)},
        {"one hash", list(40000, 41500, oneHash)},
        {"a few keys", list(0, 5, ownHash)},
        {"no key", {}},
    };
    for (const auto& c : cases) {
        const KeyNumbering::Numbered expected = NumberedByHand(c.keys);
        for (int threads : {1, 2, 3, 8}) {
            parallel_groups::SetThreadCount(threads);
            KeyNumbering numbers;
            KeyNumbering::Numbered got;
            numbers.InsertAll(c.keys, got);
            EXPECT_EQ(got.numbers, expected.numbers) << c.name << " " << threads;
            EXPECT_EQ(got.nextSame, expected.nextSame) << c.name << " " << threads;
            EXPECT_EQ(got.firstOfNew, expected.firstOfNew) << c.name << " " << threads;
            ASSERT_EQ(numbers.size(), expected.firstOfNew.size()) << c.name << " " << threads;
            // The table goes on as one filled one key after the other.
            for (std::size_t n = 0; n < numbers.size(); ++n) {
                const KeyNumbering::KeyText& key = c.keys[static_cast<std::size_t>(expected.firstOfNew[n])];
                ASSERT_EQ(numbers.KeyAt(n), key.Text()) << c.name << " " << threads;
                ASSERT_EQ(numbers.Insert(key.Text(), key.hash), std::make_pair(n, false)) << c.name << " " << threads;
            }
            const std::size_t next = numbers.size();
            EXPECT_EQ(numbers.Insert("never seen", 12345), std::make_pair(next, true)) << c.name << " " << threads;
            EXPECT_EQ(numbers.Insert("never seen", 12345), std::make_pair(next, false)) << c.name << " " << threads;
            // A list into a table that holds keys is numbered after them.
            KeyNumbering::Numbered again;
            numbers.InsertAll(c.keys, again);
            EXPECT_EQ(again.numbers, expected.numbers) << c.name << " " << threads;
            EXPECT_EQ(again.nextSame, expected.nextSame) << c.name << " " << threads;
            EXPECT_TRUE(again.firstOfNew.empty()) << c.name << " " << threads;
        }
    }
    parallel_groups::SetThreadCount(0);
    KeyNumbering numbers;
    KeyNumbering::Numbered got;
    numbers.InsertAll(cases[0].keys, got);
    // Places 0 to 8998 hold "L" and 7 times the place, modulo 9000, all
    // apart; place 8999 holds the empty key.
    EXPECT_EQ(numbers.Find("L63"), 9u);
    EXPECT_EQ(numbers.Find(""), 8999u);
    EXPECT_EQ(numbers.size(), 9000u);
    EXPECT_EQ(numbers.Find("L8993"), KeyNumbering::npos);
}

}  // namespace
