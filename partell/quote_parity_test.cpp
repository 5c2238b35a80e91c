#include "partell/quote_parity.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The rule line by line: each line's quotes counted on their own.
bool EachLineEven(const std::string& bytes, bool carriageReturns) {
    int quotes = 0;
    for (const char c : bytes) {
        if (c == '"') {
            ++quotes;
        } else if (c == '\n' || (carriageReturns && c == '\r')) {
            if (quotes % 2 != 0) return false;
            quotes = 0;
        }
    }
    return quotes % 2 == 0;
}

TEST(EveryLineHasEvenQuotes, FindsTheFirstLineThatEndsInsideQuotes) {
    struct Case {
        std::string bytes;
        bool carriageReturns;
        bool even;
    };
    const Case cases[] = {
        {"", false, true},
        {"a,\"b\"\nc\n", false, true},
        {"a,\"b\nc\"\n", false, false},         // a quoted line feed
        {"a,\"b\"\nc,\"d", false, false},       // the last line, without its line end
        {"\"\"\"\"\n\"\"\n", false, true},
        {"a\"\rb\"\n", false, true},            // a lone CR is no line end here
        {"a\"\rb\"\r", true, false},            // ... but is here
        {"a\"\"\rb\r\nc\n", true, true},
        // Odd lines that make the quotes from the start even again.
        {"a\"\nb\"\n", false, false},
        {std::string(63, 'x') + "\"\n\"" + std::string(70, 'y') + "\n", false, false},
        {std::string(63, 'x') + "\"\"\n\"" + std::string(70, 'y') + "\"\n", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EveryLineHasEvenQuotes(c.bytes.data(), c.bytes.size(), c.carriageReturns), c.even) << c.bytes;
}

TEST(EveryLineHasEvenQuotes, AgreesWithTheLineByLineRuleOnRandomBlocks) {
    // Few distinct bytes and few quotes, so that both answers come often and
    // line ends and quotes fall at every position of the sixty-four bytes
    // looked at together.
    const char alphabet[] = {'"', '\n', '\r', 'a', 'a', 'a', 'a', ',', ',', 'b', 'b', 'b'};
    std::mt19937 random(20261216);
    int even = 0;
    for (int n = 0; n < 100000; ++n) {
        std::string bytes(random() % 300, ' ');
        for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
        for (const bool carriageReturns : {false, true}) {
            const bool expected = EachLineEven(bytes, carriageReturns);
            ASSERT_EQ(EveryLineHasEvenQuotes(bytes.data(), bytes.size(), carriageReturns), expected)
                << carriageReturns << " [" << bytes << "]";
            even += expected;
        }
    }
    EXPECT_GT(even, 10000);
}

}  // namespace
