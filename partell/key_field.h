#pragma once
// The key of a line: the raw text of its sixth field, which keeps the lines
// of a borrower together.

#include <string_view>

// What one look at a line finds: its key, and whether it ends inside double
// quotes.
struct LineScan {
    std::string_view key;
    // The line holds an odd number of double quotes: it ends inside a quoted
    // field, which goes on after the line end, or the line has a quote
    // without its pair.
    bool quoteOpen = false;
};

// The raw text of the line's sixth field: what lies between the fifth and the
// sixth comma that is not inside double quotes (or the end of the line).
// Whether a comma separates is the parity of all quotes before it. Quotes
// are kept as they are. A line with fewer than five separators has an empty
// key. The view points into `line`.
std::string_view ExtractKeyField(std::string_view line);

// The key, and whether the line ends inside quotes.
LineScan ScanLine(std::string_view line);
