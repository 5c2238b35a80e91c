#include "partell/key_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

TEST(ExtractKeyField, CutsTheSixthFieldAsRawText) {
    struct Case {
        std::string line;
        std::string key;
    };
    const Case cases[] = {
        {"a,b,c,d,e,KEY,g,h", "KEY"},
        {"a,b,c,d,e,KEY", "KEY"},             // no sixth separator: up to the line end
        {",,,,,KEY,", "KEY"},
        {"a,b,c,d,e,,g", ""},                 // empty sixth field
        {"a,b,c,d,e,", ""},
        {"a,b,c,d,e", ""},                    // fewer than five separators
        {"a", ""},
        {"", ""},
        {"a,b,c,d,e,K ,g", "K "},             // no trimming
        {"a,b,c,d,e, K,g", " K"},
        {"a,b,c,d,e,\"K\",g", "\"K\""},       // quotes kept
        {"a,b,c,d,e,\"K\"\"1\",g", "\"K\"\"1\""},  // doubled quotes kept
        {"a,b,c,d,e,\"K,1\",g", "\"K,1\""},   // a quoted comma belongs to the key
        {"\"a,b\",c,d,e,f,K,g", "K"},         // quoted commas in the first five fields
        {"a,\"b,c\",\"d,e\",f,\"g,,h\",K,i", "K"},
        {"\"a\"\"b,c\",d,e,f,g,K,i", "K"},
        {"a,b,c,d,e,\"K,1", "\"K,1"},         // an open quote runs to the line end
        {"\"a,b,c,d,e,f,K,g", ""},            // ... and may swallow every separator
        {"a,b\"c,d\",e,f,g,K,h", "K"},        // a quote need not open the field
        {"a,b,c,d,e,K\r", "K\r"},             // a lone CR is data; the reader strips CR LF
        {std::string("a,b,c,d,e,K\0x,g", 15), std::string("K\0x", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(ExtractKeyField(c.line)), c.key) << c.line;
    }
}

// The key rule walked byte by byte, as the fast scan must reproduce it.
std::string ReferenceKey(const std::string& line) {
    int separators = 0;
    int quotes = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            ++quotes;
        } else if (line[i] == ',' && quotes % 2 == 0) {
            quotes = 0;
            if (++separators == 5) start = i + 1;
            if (separators == 6) return line.substr(start, i - start);
        }
    }
    return separators < 5 ? "" : line.substr(start);
}

TEST(ExtractKeyField, AgreesWithTheByteRuleOnRandomLines) {
    // Few distinct bytes, so that commas and quotes fall at every position
    // of the blocks the scan reads at once; the line ends inside quotes when
    // it holds an odd number of them, wherever they lie.
    const char alphabet[] = {',', ',', '"', 'a', 'b', ' ', '\0', '\x80'};
    std::mt19937 random(20261212);
    for (int n = 0; n < 200000; ++n) {
        std::string line(random() % 200, ' ');
        for (char& c : line) c = alphabet[random() % sizeof alphabet];
        const LineScan scan = ScanLine(line);
        ASSERT_EQ(std::string(scan.key), ReferenceKey(line)) << line;
        ASSERT_EQ(scan.quoteOpen, std::count(line.begin(), line.end(), '"') % 2 == 1) << line;
    }
}

TEST(ScanLine, TellsALineThatEndsInsideQuotes) {
    struct Case {
        std::string line;
        bool open;
    };
    const Case cases[] = {
        {"a,b,c,d,e,K,g", false},
        {"a,b,c,d,\"1 High Street", true},             // before the key
        {"a,b,c,d,e,\"K", true},                       // in the key
        {"a,b,c,d,e,K,\"1 High Street", true},         // after the key
        {"a,b,c,d,e,K,\"x\",y,\"z", true},
        {"a,b,c,d,e,K,\"x\",y,\"z\"", false},
        // Quotes after the key in every position of the blocks read at once.
        {"a,b,c,d,e,K," + std::string(14, 'x') + "\"", true},
        {"a,b,c,d,e,K," + std::string(15, 'x') + "\"", true},
        {"a,b,c,d,e,K," + std::string(16, 'x') + "\"" + std::string(17, 'y') + "\"", false},
        {"a,b,c,d,e,K,\"\"\"" + std::string(40, 'x'), true},
        {"12\" pipe,b,c,d,e,K,g", true},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ScanLine(c.line).quoteOpen, c.open) << c.line;
}

}  // namespace
