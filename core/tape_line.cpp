#include "core/tape_line.h"

#include "core/csv_quotes.h"

namespace {

std::string_view WithoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
        // Tapes written on the original platform end their lines with CR LF,
        // which its text-mode reading turned into a line feed.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    return line;
}

}  // namespace

TapeLineSplitter::TapeLineSplitter(std::string_view line)
    : line_(WithoutLineEnd(line)), more_(!line_.empty()) {}

TapeLineSplitter::Field TapeLineSplitter::Next() {
    const csv::Field cut = csv::CutField(line_, position_);
    Field field{cut.inner, cut.inner, cut.quoted, !cut.closed, false};
    if (cut.doubled) {
        csv::AssignUnquoted(cut.inner, unquoted_);
        field.text = unquoted_;
    }
    more_ = cut.next != std::string_view::npos && cut.next <= line_.size();
    field.endsLine = !more_;
    position_ = more_ ? cut.next : line_.size();
    return field;
}
