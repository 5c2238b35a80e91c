#pragma once
// The UTF-8 byte-order mark that some spreadsheet programs put at the start
// of the CSV texts they save. It is no part of the first cell, so every text
// input skips it.
//
// Standard library only, so that every program of the project can use it.

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace lumo::files {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// 3 when `text` starts with the mark, otherwise 0.
std::size_t Utf8BomLength(std::string_view text);

// Reads past the mark when the open file starts with it, and otherwise leaves
// the read position at the start. Call it right after opening the file.
void SkipUtf8Bom(std::FILE* file);

}  // namespace lumo::files
