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

TapeLineSplitter::Field TapeLineSplitter::Next() {
    const std::size_t start = position_;
    const std::size_t size = line_.size();
    Field field{};
    std::size_t next;
    if (start < size && line_[start] == '"') {
        const std::size_t close = line_.find('"', start + 1);
        field.quoted = true;
        if (close == std::string_view::npos) {
            field.text = line_.substr(start + 1);
            next = std::string_view::npos;
        } else {
            field.text = line_.substr(start + 1, close - start - 1);
            // Whatever character follows the closing quote separates.
            next = close + 1 < size ? close + 2 : std::string_view::npos;
        }
    } else {
        const std::size_t comma = line_.find(',', start);
        field.quoted = false;
        if (comma == std::string_view::npos) {
            field.text = line_.substr(start);
            next = std::string_view::npos;
        } else {
            field.text = line_.substr(start, comma - start);
            next = comma + 1;
        }
    }
    more_ = next != std::string_view::npos && next <= size;
    field.endsLine = !more_;
    position_ = more_ ? next : size;
    return field;
}
