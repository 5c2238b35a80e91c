#include "core/csv_quotes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr auto kNone = std::string_view::npos;

TEST(CsvQuotes, AQuotedFieldClosesAtAQuoteThatNoOtherFollows) {
    const struct {
        std::string_view text;  // from just after the opening quote
        std::size_t close;
    } cases[] = {
        {"abc\",x", 3},
        {"\",x", 0},                 // the empty field
        {"BANK \"\"A\"\"\",x", 10},  // doubled quotes are text
        {"\"\"\"", 2},               // a doubled quote, then the closing one
        {"a\"\"", kNone},            // a doubled quote at the end closes nothing
        {"a\"", 1},                  // a quote at the end closes
        {"abc", kNone},
        {"", kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(csv::ClosingQuote(c.text, 0), c.close) << c.text;
    EXPECT_EQ(csv::ClosingQuote("\"x\"\"y\",z", 1), 5u);  // from past an opening quote
}

TEST(CsvQuotes, TheTextOfAQuotedFieldHasOneQuoteForTwo) {
    const struct {
        std::string_view inner;
        std::string text;
    } cases[] = {
        {"BANK \"\"A\"\"", "BANK \"A\""},
        {"\"\"", "\""},
        {"\"\"\"\"", "\"\""},
        {"1,5", "1,5"},
        {"a\"", "a\""},  // a quote alone (of a field no quote closes) stays
        {"", ""},
    };
    std::string out = "earlier";
    for (const auto& c : cases) {
        csv::AssignUnquoted(c.inner, out);
        EXPECT_EQ(out, c.text) << c.inner;
    }
}

TEST(CsvQuotes, AFieldIsWrittenSoThatItReadsBackTheSame) {
    const struct {
        std::string_view value;
        std::string written;
    } cases[] = {
        {"plain", "plain"},
        {"12\" pipe", "12\" pipe"},  // a quote inside: no reader cuts there
        {"a,b", "\"a,b\""},
        {"1 \"High\" St, Leeds", "\"1 \"\"High\"\" St, Leeds\""},
        {"\"q\"", "\"\"\"q\"\"\""},  // a quote first would open a quoted field
        {"cr\rin", "\"cr\rin\""},  // a line end would end the line for a CSV reader
        {"lf\nin", "\"lf\nin\""},
        {"end\r", "\"end\r\""},    // ... or be taken for the line's own
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out = "x,";
        csv::AppendField(c.value, out);
        EXPECT_EQ(out, "x," + c.written) << c.value;
        // Read back as a quoted field is.
        if (c.written.starts_with('"')) {
            const std::string_view written = c.written;
            const std::size_t close = csv::ClosingQuote(written, 1);
            ASSERT_EQ(close, written.size() - 1) << c.value;
            std::string read;
            csv::AssignUnquoted(written.substr(1, close - 1), read);
            EXPECT_EQ(read, c.value);
        }
    }
}

// The fields of a line as the rule cuts them: what stands between a
// field's quotes, whether a quote closes it, whether its text differs from
// that by a doubled quote, and where the next field starts.
TEST(CsvQuotes, AFieldIsCutWhereTheRuleEndsIt) {
    const struct {
        std::string_view line;
        std::size_t at;
        std::string_view inner;
        bool quoted, closed, doubled;
        std::size_t next;
    } cases[] = {
        {"ab,cd", 0, "ab", false, true, false, 3},
        {"ab,cd", 3, "cd", false, true, false, kNone},
        {"ab,", 3, "", false, true, false, kNone},  // after a trailing comma: an empty field, the last
        {"\"a,b\",c", 0, "a,b", true, true, false, 6},
        {"\"a\"\"b\",c", 0, "a\"\"b", true, true, true, 7},
        {"\"ab\"xq", 0, "ab", true, true, false, 5},    // the character after the closing quote separates
        {"\"ab\"", 0, "ab", true, true, false, kNone},  // a closing quote that ends the line
        {"\"open,y", 0, "open,y", true, false, false, kNone},
        {"\"open \"\"q\"\"", 0, "open \"\"q\"\"", true, false, true, kNone},
        {"12\" pipe,x", 0, "12\" pipe", false, true, false, 9},
    };
    for (const auto& c : cases) {
        const csv::Field field = csv::CutField(c.line, c.at);
        EXPECT_EQ(field.inner, c.inner) << c.line;
        EXPECT_EQ(field.quoted, c.quoted) << c.line;
        EXPECT_EQ(field.closed, c.closed) << c.line;
        EXPECT_EQ(field.doubled, c.doubled) << c.line;
        EXPECT_EQ(field.next, c.next) << c.line;
    }
}

// A value a writer has appended where it goes is made a field in place:
// enclosed where it must be, or always, its quotes doubled either way.
TEST(CsvQuotes, AnAppendedValueIsQuotedInPlace) {
    const struct {
        std::string value;
        bool always;
        std::string field;
    } cases[] = {
        {"plain", false, "plain"},         {"plain", true, "\"plain\""},
        {"a\"b", false, "a\"b"},           {"a\"b", true, "\"a\"\"b\""},
        {"a,b", false, "\"a,b\""},         {"\"", false, "\"\"\"\""},
        {"", false, ""},                   {"", true, "\"\""},
    };
    for (const auto& c : cases) {
        std::string text = "17,";
        text += c.value;
        csv::QuoteAppended(text, 3, c.always);
        EXPECT_EQ(text, "17," + c.field) << c.value << " " << c.always;
    }
}

}  // namespace
