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

}  // namespace
