#pragma once
// The one CSV rule of the three programs, for every line they read and every
// CSV file they write.
//
// Reading: a field that starts with a double quote runs to the quote that
// closes it, two quotes in a row being one quote of its text ("BANK ""A"""
// is the text BANK "A"), and the character after the closing quote is taken
// as the separator. A quote that no quote closes on the line leaves the
// field running to the line's end, every byte of it the field's. Any other
// field runs to the next comma; a quote inside it is an ordinary character.
// lumorun cuts its tapes and override files by it, Tapevet the values of
// its tape and header file, and Partell follows the records of its input by
// it (where a line end inside a quoted field goes on into the next line).
//
// Writing: a value that holds a comma, a carriage return or a line feed, or
// that starts with a quote, is enclosed in quotes, each of its quotes
// doubled; any other value is written as it is, unless the file encloses
// every value of its kind (lumorun's text columns). Read back by this rule,
// or by any reader of RFC 4180 files (a spreadsheet, Python's csv module),
// every value is the one written.
//
// Standard library alone: Partell takes it as it is.

#include <cstddef>
#include <cstring>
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

// Appends to `out` the text of a quoted field from the text between its
// quotes: each doubled quote one quote (a quote alone stays).
inline void AppendUnquoted(std::string_view inner, std::string& out) {
    std::size_t start = 0;
    for (std::size_t quote = inner.find('"'); quote != std::string_view::npos; quote = inner.find('"', start)) {
        out.append(inner.substr(start, quote + 1 - start));
        start = quote + 1 < inner.size() && inner[quote + 1] == '"' ? quote + 2 : quote + 1;
    }
    out.append(inner.substr(start));
}

// Sets `out` to the text of a quoted field (AppendUnquoted).
inline void AssignUnquoted(std::string_view inner, std::string& out) {
    if (inner.find('"') == std::string_view::npos) {
        out.assign(inner);
        return;
    }
    out.clear();
    AppendUnquoted(inner, out);
}

// One field of a line, as the rule cuts it.
struct Field {
    // What stands between the field's quotes (to the line's end when no
    // quote closes it), doubled quotes as written; an unquoted field whole.
    std::string_view inner;
    bool quoted = false;
    // A quote closes the quoted field on the line (always true unquoted).
    bool closed = true;
    // The quoted field holds a doubled quote: its text is not `inner` as it
    // stands (AssignUnquoted).
    bool doubled = false;
    // Where the next field starts; npos when this one ends the line.
    std::size_t next = std::string_view::npos;
};

// Cuts the quoted field that starts at `at` of `line` (CutField).
inline Field CutQuotedField(std::string_view line, std::size_t at) {
    Field field;
    field.quoted = true;
    const std::size_t close = ClosingQuote(line, at + 1);
    if (close == std::string_view::npos) {
        field.inner = line.substr(at + 1);
        field.closed = false;
    } else {
        field.inner = line.substr(at + 1, close - at - 1);
        // Whatever character follows the closing quote separates.
        if (close + 1 < line.size()) field.next = close + 2;
    }
    // Between a closing quote and its opening one only pairs of quotes
    // stand; to the line's end, too.
    field.doubled = field.inner.find('"') != std::string_view::npos;
    return field;
}

// Cuts the unquoted field that starts at `at` of `line` (CutField).
inline Field CutUnquotedField(std::string_view line, std::size_t at) {
    Field field;
    const std::size_t comma = line.find(',', at);
    if (comma == std::string_view::npos) {
        field.inner = line.substr(at);
    } else {
        field.inner = line.substr(at, comma - at);
        field.next = comma + 1;
    }
    return field;
}

// Whether the field that starts at `at` of `line` is quoted.
inline bool StartsQuotedField(std::string_view line, std::size_t at) { return at < line.size() && line[at] == '"'; }

// Cuts the field that starts at `at` of `line` (the line without its line
// end; `at` at most its size).
inline Field CutField(std::string_view line, std::size_t at) {
    return StartsQuotedField(line, at) ? CutQuotedField(line, at) : CutUnquotedField(line, at);
}

// Whether a value must be enclosed in quotes to read back as written: it
// holds a comma, a carriage return or a line feed, or starts with a quote.
// One pass over the bytes: every cell a result file writes comes here, and a
// search for each of three bytes costs a library call per byte.
inline bool NeedsQuotes(std::string_view value) {
    if (value.starts_with('"')) return true;
    for (const char c : value)
        if (c == ',' || c == '\n' || c == '\r') return true;
    return false;
}

// Appends `value` enclosed in quotes, each of its quotes doubled.
inline void AppendQuoted(std::string_view value, std::string& out) {
    out += '"';
    for (std::size_t start = 0;;) {
        const std::size_t quote = value.find('"', start);
        if (quote == std::string_view::npos) {
            out.append(value.substr(start));
            break;
        }
        out.append(value.substr(start, quote + 1 - start));
        out += '"';
        start = quote + 1;
    }
    out += '"';
}

// Appends `value` as a field of a CSV line: enclosed in quotes, each of its
// quotes doubled, when it needs them (NeedsQuotes); as it is otherwise.
inline void AppendField(std::string_view value, std::string& out) {
    if (NeedsQuotes(value)) AppendQuoted(value, out);
    else out.append(value);
}

// Makes the value that `text` holds from `start` on a field of a CSV line
// in place, as AppendField writes it, or, with `alwaysQuoted`, enclosed in
// quotes whatever it holds (its quotes doubled). For writers that append a
// value's text where it goes before they know what it holds.
inline void QuoteAppended(std::string& text, std::size_t start, bool alwaysQuoted) {
    const std::string_view value = std::string_view(text).substr(start);
    if (!alwaysQuoted && !NeedsQuotes(value)) return;
    if (value.find('"') == std::string_view::npos) {
        text.insert(start, 1, '"');
        text += '"';
        return;
    }
    const std::string held(value);
    text.resize(start);
    AppendQuoted(held, text);
}

}  // namespace csv
