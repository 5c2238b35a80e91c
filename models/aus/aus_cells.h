#pragma once
// Reading tape cells as the Australian steps test them: texts compared
// without building a new string where the column keeps texts, flags and
// presence.

#include <string>
#include <string_view>

#include "core/data_field.h"
#include "core/data_field_columns.h"
#include "engine/loan_reads.h"

namespace aus_cells {

// The cell as its column prints it. A text column hands out its own text;
// any other column writes into `buffer`, which the caller keeps.
inline std::string_view Text(const DataFieldBase& column, int row, std::string& buffer) {
    if (column.TypeCode() == DataFieldType::kText) return static_cast<const DataFieldText&>(column).GetTextRef(row);
    buffer.clear();
    column.AppendText(row, buffer);
    return buffer;
}

// The cell is given (not missing) and reads exactly `expected`, one of the
// words `words` declares.
inline bool Reads(const loan_read::WordRead& words, const DataFieldBase& column, int row, std::string_view expected) {
    if (column.IsNull(row)) return false;
    thread_local std::string buffer;
    return words.Is(Text(column, row, buffer), expected);
}

// A missing cell, or a text cell that holds nothing.
inline bool IsEmpty(const DataFieldBase& column, int row) {
    if (column.IsNull(row)) return true;
    return column.TypeCode() == DataFieldType::kText && static_cast<const DataFieldText&>(column).GetTextRef(row).empty();
}

// A flag cell: true when its number is not 0 (a Boolean cell reads 1 or 0).
inline bool IsSet(const DataFieldBase& column, int row) { return column.GetNumber(row) != 0.0; }

// Whether a text holds anything besides white space.
inline bool HasNonBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') return true;
    return false;
}

// The text with every white-space character removed, into `out`.
inline void WithoutBlanks(std::string_view text, std::string& out) {
    out.clear();
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') out.push_back(c);
}

}  // namespace aus_cells
