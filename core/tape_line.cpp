#include "core/tape_line.h"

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

TapeLineSplitter::Field TapeLineSplitter::NextQuoted() {
    const csv::Field cut = csv::CutQuotedField(line_, position_);
    Field field = Taken(cut);
    if (cut.doubled) {
        csv::AssignUnquoted(cut.inner, unquoted_);
        field.text = unquoted_;
    }
    return field;
}
