/*
 * Checks the PCRE2-backed regex class against std::regex, which serves as the reference for
 * ECMAScript behaviour. Generated short values are run through each distinct catalogue pattern on
 * both engines, comparing whole-value answers, groups and positions. Further tests pin down the
 * dot and dollar rules, groups that took no part, the error text of a bad pattern, and cells too
 * long for the reference engine's recursion.
 */
#include "tapevet/transformation_regex.h"

#include "tapevet/transformation_catalogue.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Short values built from pieces that the catalogue's patterns look for, plus
// single characters that test the edges ("." against CR and LF, bytes above
// 127, letters near the ND and Q forms).
std::vector<std::string> GeneratedValues() {
    // Several pieces are near misses, such as "Q5" beside "Q3" or "nd" beside "ND", so that
    // joining them yields values just outside a pattern as well as inside it.
    const std::vector<std::string> pieces = {
        "0",  "1",  "2",  "3",    "5",    "6",  "9",  "00", "01", "12", "31", "69", "70",  "99", "2010",
        "1999", "3010", "Q", "Q3", "Q5", "-",  "/",  ".",  " ",  "x",  "ND", "nd", "\r", "\n", "\xE9",
        "-0", "0.", ".0", "+", ",",   "Q1-", "-Q4", " text"};
    // The fixed seed makes a failing value come up again on the next run of the same build.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<int> byte(0, 255);
    std::set<std::string> values = {"", "Q3-2010", "2010-Q1", "31/12/2010", "1/2/2010", "01022010",
                                    "01.02.2010 extra", "31/12/99", "1-1-70", "01/02/2010 x", "01/02/2010x",
                                    "2010-05-31", "-0.0", "00.0", "ND5", "12.5", "5.", "-5.5"};
    // The length is drawn once, in the loop's initialiser, so a value has zero to six pieces; an
    // empty one merely repeats an entry already in the set.
    for (int i = 0; i < 6000; ++i) {
        std::string value;
        for (int k = length(random); k > 0; --k) value += pieces[pick(random)];
        values.insert(value);
    }
    // Raw bytes from 0 to 255 bring in embedded NULs and bytes that are not valid UTF-8, which the
    // engine must treat as single characters.
    for (int i = 0; i < 2000; ++i) {
        std::string value;
        for (int k = length(random); k > 0; --k) value += static_cast<char>(byte(random));
        values.insert(value);
    }
    // Date-shaped values: up to three digit runs joined by varied separators,
    // with optional quarter marks, signs and trailing text.
    const std::vector<std::string> separators = {"/", "-", ".", "x", " ", "\r", "\n", "", "//", "-Q"};
    // The repeated empty strings are weights: half of the heads drawn are empty, and three in ten
    // of the tails.
    const std::vector<std::string> heads = {"", "", "", "Q", "-", "ND"};
    const std::vector<std::string> tails = {"", "", "", " ", " x", "x", " 12/1", "\n", ".0", "-Q2"};
    std::uniform_int_distribution<int> digitCount(0, 5);
    std::uniform_int_distribution<int> digit(0, 9);
    // A run may be empty, so separators can also end up next to each other or at either end of the
    // value.
    auto digits = [&] {
        std::string run;
        for (int k = digitCount(random); k > 0; --k) run += static_cast<char>('0' + digit(random));
        return run;
    };
    auto any = [&](const std::vector<std::string>& choices) {
        return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
    };
    // One to three digit runs are joined here. For example, head "", runs "31", "12" and "2010"
    // with "/" twice, and tail " x" give "31/12/2010 x".
    for (int i = 0; i < 12000; ++i) {
        std::string value = any(heads) + digits();
        const int runs = std::uniform_int_distribution<int>(0, 2)(random);
        for (int k = 0; k < runs; ++k) value += any(separators) + digits();
        values.insert(value + any(tails));
    }
    return {values.begin(), values.end()};
}

// Collects search and match patterns into one set, so a pattern used by several definitions is
// tested once. An absent pattern is left out, since an empty string stands for having none.
std::vector<std::string> CataloguePatterns() {
    std::set<std::string> patterns;
    for (int n = 1; n <= kCatalogueSize; ++n) {
        const auto& definition = CatalogueDefinition(n);
        if (definition.HasSearch()) patterns.insert(definition.GetSearchPattern());
        if (definition.HasMatch()) patterns.insert(definition.GetMatchPattern());
    }
    return {patterns.begin(), patterns.end()};
}

// Every catalogue pattern gives the same whole-value answer as regex_match and
// the same first match with the same groups as regex_search of the standard
// library's ECMAScript grammar.
TEST(TransformationRegex, AgreesWithEcmaScriptOnEveryCataloguePattern) {
    const std::vector<std::string> values = GeneratedValues();
    for (const std::string& pattern : CataloguePatterns()) {
        SCOPED_TRACE(pattern);
        const std::regex reference(pattern);
        const TransformationRegex engine(pattern);
        // Counts agreed whole-value matches, so that a pattern which no generated value matches
        // fails the test instead of passing on rejections alone.
        int wholeMatches = 0;
        for (const std::string& value : values) {
            const bool expected = std::regex_match(value, reference);
            ASSERT_EQ(engine.FullMatch(value), expected) << "value [" << value << "]";
            wholeMatches += expected;

            std::smatch found;
            const bool searched = std::regex_search(value, found, reference);
            RegexGroups groups;
            ASSERT_EQ(engine.Search(value, groups), searched) << "value [" << value << "]";
            // With no match there are no groups to compare.
            if (!searched) continue;
            ASSERT_EQ(groups.Count(), found.size()) << "value [" << value << "]";
            for (std::size_t k = 0; k < found.size(); ++k) {
                // The reference distinguishes a group that took no part from one that matched
                // empty text; RegexGroups reads as empty for both, so both are reduced to an empty
                // string here.
                const std::string expectedGroup = found[k].matched ? found[k].str() : std::string();
                ASSERT_EQ(std::string(groups[k]), expectedGroup) << "value [" << value << "] group " << k;
                if (found[k].matched) {
                    // The groups are views into the value, so the pointer difference is the
                    // group's offset. This catches a group with the right text taken from the
                    // wrong place, as with the two equal numbers in "1-1-70".
                    ASSERT_EQ(groups[k].data() - value.data(), found.position(k)) << "value [" << value << "]";
                }
            }
        }
        // The generator reaches every pattern's matching side too.
        EXPECT_GT(wholeMatches, 0);
    }
}

TEST(TransformationRegex, DotStopsAtCarriageReturnAndLineFeedDollarOnlyAtEnd) {
    const TransformationRegex anything("^(.+)$");
    EXPECT_TRUE(anything.FullMatch("a b"));
    EXPECT_FALSE(anything.FullMatch("a\rb"));
    EXPECT_FALSE(anything.FullMatch("a\nb"));
    EXPECT_FALSE(anything.FullMatch("ab\n"));  // "$" does not stop before a final line feed
    EXPECT_FALSE(anything.FullMatch(""));
}

TEST(TransformationRegex, SearchGivesEmptyTextForGroupsThatDidNotTakePart) {
    // The unescaped dot in the separator groups accepts any character but CR and LF. On "1/2/2010"
    // groups 1 to 5 are "1", "/", "2", "/" and "2010", while the optional group 6 is unset yet
    // still counted, giving seven with the whole match.
    const TransformationRegex pattern("^(\\d+)(/|-|.)(\\d+)(/|-|.)(\\d+)( .*)?");
    RegexGroups groups;
    ASSERT_TRUE(pattern.Search("1/2/2010", groups));
    EXPECT_EQ(groups.Count(), 7u);
    EXPECT_EQ(groups[5], "2010");
    EXPECT_EQ(groups[6], "");
    EXPECT_EQ(groups[9], "");  // beyond the pattern's groups
    // Reuses the filled object on purpose: a failed search must clear the earlier groups.
    EXPECT_FALSE(pattern.Search("no date", groups));
    EXPECT_EQ(groups.Count(), 0u);
}

TEST(TransformationRegex, BadPatternIsRejectedWithTheEngineText) {
    try {
        // The group is never closed, so the constructor must throw; FAIL is reached only if it
        // returns.
        TransformationRegex bad("(\\d");
        FAIL() << "compiled";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing closing parenthesis"), std::string::npos) << e.what();
    }
}

// The longest cell a tape line can hold: every catalogue pattern runs on it
// without overflowing the stack, in both directions of the answer.
TEST(TransformationRegex, LongCellsRunOnEveryCataloguePattern) {
    const std::size_t n = 31998;
    // Each cell is exactly n characters long, the prefix being subtracted from the filler. Later
    // checks pick cells by position, index 3 for the decimal and 4 for the date, so new entries
    // belong at the end.
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"digits", std::string(n, '7')},
        {"zeros", std::string(n, '0')},
        {"minus zeros", "-" + std::string(n - 1, '0')},
        {"decimal", std::string(n / 2, '1') + "." + std::string(n - n / 2 - 1, '2')},
        {"date and text", "01/02/2010 " + std::string(n - 11, 'x')},
        {"ND and text", "ND" + std::string(n - 2, 'y')},
        {"separators", std::string(n, '/')},
    };
    for (const std::string& pattern : CataloguePatterns()) {
        const TransformationRegex engine(pattern);
        for (const auto& [label, cell] : cells) {
            SCOPED_TRACE(pattern + " on " + label);
            RegexGroups groups;
            // The answers are ignored here. A match that runs into a stack or heap limit surfaces
            // as an exception, while a plain mismatch does not.
            EXPECT_NO_THROW(engine.FullMatch(cell));
            EXPECT_NO_THROW(engine.Search(cell, groups));
        }
    }
    // The group inside the repeat captures anew for each digit, which makes a long number heavy on
    // match state.
    const TransformationRegex decimal("^([-])?(\\d)+([.])?(\\d)*$");
    EXPECT_TRUE(decimal.FullMatch(cells[3].second));
    const TransformationRegex dateText("^(\\d+)(/|-|.)(\\d+)(/|-|.)(\\d+)( .*)?");
    RegexGroups groups;
    ASSERT_TRUE(dateText.Search(cells[4].second, groups));
    EXPECT_EQ(groups[5], "2010");
    // Group 6 takes the space and the n - 11 filler characters, hence n - 10, or 31988.
    EXPECT_EQ(groups[6].size(), n - 10);
}

}  // namespace
