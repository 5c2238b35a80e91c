#pragma once
// The quoted field of CSV: a field that starts with a double quote runs to
// the quote that closes it, two quotes in a row being one quote of its text
// ("BANK ""A""" is the text BANK "A"). Tapevet cuts the values of its tape
// by it, and Partell follows the records of its input by it. Standard
// library alone: Partell takes it as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace csv {

// The position of the quote that closes a quoted field whose text starts at
// `from` in `text` (just after its opening quote): the first quote that no
// other follows; npos when `text` holds none past `from`.
inline std::size_t ClosingQuote(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find('"', from); at != std::string_view::npos; at = text.find('"', at + 2))
        if (at + 1 == text.size() || text[at + 1] != '"') return at;
    return std::string_view::npos;
}

// Sets `out` to the text of a quoted field from the text between its quotes:
// each doubled quote one quote (a quote alone, at the end of a field that no
// quote closes, stays).
inline void AssignUnquoted(std::string_view inner, std::string& out) {
    std::size_t quote = inner.find('"');
    if (quote == std::string_view::npos) {
        out.assign(inner);
        return;
    }
    out.clear();
    std::size_t start = 0;
    while (quote != std::string_view::npos) {
        out.append(inner.substr(start, quote + 1 - start));
        start = quote + 1 < inner.size() && inner[quote + 1] == '"' ? quote + 2 : quote + 1;
        quote = inner.find('"', start);
    }
    out.append(inner.substr(start));
}

// Appends `value` as a field of a CSV line: enclosed in quotes, each of its
// quotes doubled, when it holds a comma or starts with a quote (a reader
// would otherwise cut it elsewhere); as it is otherwise.
inline void AppendField(std::string_view value, std::string& out) {
    if (value.find(',') == std::string_view::npos && !value.starts_with('"')) {
        out.append(value);
        return;
    }
    out += '"';
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace csv
