#include "engine/key_numbering.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
