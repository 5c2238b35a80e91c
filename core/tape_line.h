#pragma once
// Splitting of data-tape and override lines into fields, in one pass, by
// the one CSV rule of the programs (core/csv_quotes.h): a field that starts
// with a double quote runs to the quote that closes it and keeps the commas
// between them, two quotes in a row being one quote of its text, and the
// character after the closing quote is taken as the separator; one that no
// quote closes runs to the line's end. Any other field runs to the next
// comma. The line end never belongs to a field. A field is a view into the
// line, but for a quoted field with doubled quotes, whose text the splitter
// holds until the next field.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/csv_quotes.h"
#include "core/utf8_bom.h"

// The line without the byte-order mark it starts with: a tape saved with a
// mark and joined after another holds one at the start of an inner line,
// where it is no part of the first cell either.
inline std::string_view WithoutBom(std::string_view line) {
    if (line.starts_with(lumo::files::kUtf8Bom)) line.remove_prefix(lumo::files::kUtf8Bom.size());
    return line;
}

// Whether a line holds nothing but line-end characters (line feeds and
// carriage returns), after a byte-order mark it starts with: such a line of
// a tape is no loan.
inline bool IsBlankTapeLine(std::string_view line) {
    return WithoutBom(line).find_first_not_of("\r\n") == std::string_view::npos;
}

class TapeLineSplitter {
public:
    // The line as a line reader returned it; a final line feed, and one
    // carriage return before it, are the line end.
    explicit TapeLineSplitter(std::string_view line);

    // Whether the line holds nothing but its line end.
    bool Empty() const { return line_.empty(); }
    // Whether another field follows.
    bool HasField() const { return more_; }

    struct Field {
        // The field's text: a doubled quote one quote.
        std::string_view text;
        // As it stands in the line (between its quotes), doubled quotes as
        // written: equal for two fields exactly when their texts are.
        std::string_view raw;
        bool quoted;
        // A quoted field that no quote closes on the line: it runs to the
        // line's end, every byte of it read.
        bool unclosed;
        // No further field follows this one on the line.
        bool endsLine;
    };
    // The next field; call only while HasField(). Its text stays valid until
    // the next call. The unquoted field, which nearly every tape cell is, is
    // cut inline in the caller's loop: handed back through memory from a
    // call, a field's text is stored in halves and read whole, a stall on
    // every cell of the tape.
    [[gnu::always_inline]] Field Next() {
        if (csv::StartsQuotedField(line_, position_)) return NextQuoted();
        return Taken(csv::CutUnquotedField(line_, position_));
    }

private:
    Field NextQuoted();
    // The field of a cut, the splitter moved past it.
    Field Taken(const csv::Field& cut) {
        more_ = cut.next != std::string_view::npos && cut.next <= line_.size();
        position_ = more_ ? cut.next : line_.size();
        return Field{cut.inner, cut.inner, cut.quoted, !cut.closed, !more_};
    }

    std::string_view line_;
    std::size_t position_ = 0;
    bool more_;
    std::string unquoted_;  // the text of a field with doubled quotes
};
