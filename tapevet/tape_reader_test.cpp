// How a tape's bytes become its lines: the line end, a NUL, a byte-order mark.

#include <gtest/gtest.h>

#include <string>

#include "tapevet/tape_reader.h"

namespace {

TEST(TapevetTapeLine, ByteOrderMarkCarriageReturnAndNul) {
    const struct {
        std::string bytes;  // without the line feed
        bool lineFeed;
        std::string text;
        bool lineEnd;
        bool mark;
    } cases[] = {
        {"a,b\r", true, "a,b", true, false},
        {"a,b\r", false, "a,b\r", false, false},           // a carriage return ends no last line
        {"\xEF\xBB\xBF" "a,b", true, "a,b", true, true},
        {"\xEF\xBB\xBF" "a,b\r", true, "a,b", true, true},
        {"\xEF\xBB\xBF" "\xEF\xBB\xBF" "a", true, "\xEF\xBB\xBF" "a", true, true},  // one mark a line
        {"a\xEF\xBB\xBF", true, "a\xEF\xBB\xBF", true, false},  // only at the start
        {"\xEF\xBB", true, "\xEF\xBB", true, false},
        {"\xEF\xBB\xBF", true, "", true, true},            // an empty line
        {"\xEF\xBB\xBF", false, "", true, true},           // alone at the end of the tape: an empty line too
        // A NUL is a byte of the line like any other.
        {std::string("\xEF\xBB\xBF\0a", 5), true, std::string("\0a", 2), true, true},
        {std::string("\0a", 2), true, std::string("\0a", 2), true, false},
        {std::string("BANK\0 A\r", 8), true, std::string("BANK\0 A", 7), true, false},
        {std::string("\0", 1), false, std::string("\0", 1), false, false},
        {"", false, "", false, false},
    };
    for (const auto& c : cases) {
        const TapeLine line = MakeTapeLine(c.bytes.data(), c.bytes.size(), c.lineFeed);
        EXPECT_EQ(line.text, c.text) << c.bytes;
        EXPECT_EQ(line.lineEnd, c.lineEnd) << c.bytes;
        EXPECT_EQ(line.byteOrderMark, c.mark) << c.bytes;
    }
}

}  // namespace
