#include "core/timestamp.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(Timestamp, NumbersWithoutLeadingZeros) {
    std::tm t{};
    t.tm_year = 2020 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(FormatTimestamp(t), "2020-3-7 9:5:3");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 0;
    EXPECT_EQ(FormatTimestamp(t), "2020-12-31 23:59:0");
    EXPECT_TRUE(std::regex_match(Timestamp(), std::regex(R"(\d{4}-[1-9]\d?-[1-9]\d? (0|[1-9]\d?):(0|[1-9]\d?):(0|[1-9]\d?))")));
}

}  // namespace
