#pragma once

#include <string>

// The longest line the data-tape readers take in one read, without its end.
inline constexpr int kMaxLineChars = 31999;

// Lines of a text file as the tape reader sees them: a line longer than
// kMaxLineChars counts once per stretch of that many characters, and a last
// line without a line end counts. 0 when the file cannot be opened.
int CountFileLines(const std::string& path);
