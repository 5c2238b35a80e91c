#pragma once
// Single-precision text conversion with the behaviour and failure texts of
// std::stof (leading blanks skipped, an optional sign, trailing characters
// ignored), in the "C" locale whatever the process locale is. The integer
// conversions are core's Stoi, AtolLike and AtofLike.

#include <string_view>

// Throws std::invalid_argument("invalid stof argument") or
// std::out_of_range("stof argument out of range").
float StringToFloat(std::string_view text);
