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

}  // namespace
