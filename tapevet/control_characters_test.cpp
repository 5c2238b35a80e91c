// Control characters in tape values: found, listed, and shown in a form
// that an XML document holds.

#include <gtest/gtest.h>

#include <string>

#include "tapevet/control_characters.h"

namespace {

TEST(TapevetControlCharacters, ShownAsTheFindingsOfAConfigurationShowThem) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"REPAY\x01MENT", "REPAY\\x01MENT"},
        {"2015\x1B-06-30", "2015\\x1B-06-30"},
        {"a\vb\fc", "a\\x0Bb\\x0Cc"},
        {"tab\there\r", "tab\\there\\r"},
        {std::string("x\0y", 3), "x\\x00y"},
        {"line\nend", "line\\nend"},
        {"del\x7F", "del\\x7F"},
        // U+FFFE and U+FFFF, which XML holds no more than a control character.
        {"a\xEF\xBF\xBF" "b\xEF\xBF\xBE", "a\\xEF\\xBF\\xBFb\\xEF\\xBF\\xBE"},
        // Other characters stay as they are: U+FFFD, U+FEFF, a backslash,
        // every well-formed UTF-8 character up to four bytes.
        {"\xEF\xBF\xBD\xEF\xBB\xBF caf\xC3\xA9 \\x01", "\xEF\xBF\xBD\xEF\xBB\xBF caf\xC3\xA9 \\x01"},
        {"\xF0\x9F\x8F\xA0 \xF4\x8F\xBF\xBD \xE0\xA0\x80", "\xF0\x9F\x8F\xA0 \xF4\x8F\xBF\xBD \xE0\xA0\x80"},
        // A byte of no UTF-8 character is shown as a control character is,
        // as the document, which is UTF-8, would show another character:
        // a Latin-1 byte, a sequence cut short, an overlong form, a
        // surrogate, a code point beyond U+10FFFF, a lone continuation byte.
        {"caf\xE9", "caf\\xE9"},
        {"\xFF", "\\xFF"},
        {"\xEF\xBF", "\\xEF\\xBF"},
        {"x\xC0\x80", "x\\xC0\\x80"},
        {"x\xED\xA0\x80", "x\\xED\\xA0\\x80"},
        {"x\xF4\x90\x80\x80", "x\\xF4\\x90\\x80\\x80"},
        {"\x80" "a", "\\x80a"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
}

TEST(TapevetControlCharacters, FoundAndListedOnceEach) {
    EXPECT_FALSE(HoldsControlCharacter("L0001 High Street, caf\xE9 \xEF\xBF\xBF"));
    EXPECT_TRUE(HoldsControlCharacter("a\tb"));
    EXPECT_TRUE(HoldsControlCharacter("\x7F"));
    EXPECT_TRUE(HoldsControlCharacter(std::string("\0", 1)));
    EXPECT_EQ(ControlCharactersOf("a\x1B\x01z\x1B\t\x01"), "\x1B\x01\t");
    // Every byte at every place of a text longer than a word, among bytes
    // next to the bounds (0x20, 0x7E, 0x80, 0xFF), which are none.
    for (int byte = 0; byte < 256; ++byte) {
        for (std::size_t at = 0; at < 19; ++at) {
            std::string text = "\x20\x7E\x80\xFF\x21\x7E\x80\xFF\x20\x20\x7E\x80\xFF\x21\x7E\x80\xFF\x20\x20";
            text[at] = static_cast<char>(byte);
            EXPECT_EQ(HoldsControlCharacter(text), byte < 0x20 || byte == 0x7F) << byte << " at " << at;
        }
    }
    EXPECT_EQ(ControlCharactersOf("plain"), "");
}

}  // namespace
