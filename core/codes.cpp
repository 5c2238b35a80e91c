/*
 * Maps texts to integer codes, and data type codes back to texts, by linear search. Lookup returns
 * the code of the first whole match or the caller's default, so table order matters only where
 * spellings share a code. Run modes need no code column: the position in run_modes::kNames is the
 * code.
 */
#include "core/codes.h"

#include <array>
#include <utility>

#include "core/run_modes_table.h"

namespace {

using Entry = std::pair<std::string_view, int>;

template <std::size_t N>
int Lookup(const std::array<Entry, N>& table, std::string_view text, int otherwise) {
    for (const auto& [literal, code] : table)
        if (literal == text) return code;
    return otherwise;
}

// Code 3 (text) has no literal: every unknown name falls to it.
constexpr std::array<Entry, 17> kDataTypes{{
    {"DECIMAL", 0},
    {"INTEGER", 1},
    {"DATE", 2},
    {"LIST", 4},
    {"BOOLEAN", 5},
    {"MATRIX1D", 6},
    {"Matrix1D", 6},
    {"MATRIX2D", 7},
    {"Matrix2D", 7},
    {"MATRIX3D", 8},
    {"Matrix3D", 8},
    {"MATRIX1DSPECTRUM", 9},
    {"Matrix1DSpectrum", 9},
    {"MAP1D", 10},
    {"Map1D", 10},
    {"MAP2D", 11},
    {"Map2D", 11},
}};

// UK_BOE shares 0 with UK, so 40 entries cover codes 0 to 38. The declared size must equal the
// number of entries: a spare one would be an empty text with code 0, and "" would then match it.
constexpr std::array<Entry, 40> kCountries{{
    {"UK", 0},   {"UK_BOE", 0}, {"NED", 1},  {"ESP", 2},  {"ITA", 3},  {"POR", 4},  {"GRE", 5},  {"GER", 6},
    {"BEL", 7},  {"ZAF", 8},    {"IRL", 9},  {"FRA", 10}, {"NOR", 11}, {"AUS", 12}, {"US", 13},  {"BRA", 14},
    {"ESE", 15}, {"PTE", 16},   {"ITE", 17}, {"NLE", 18}, {"BEE", 19}, {"IEE", 20}, {"FRE", 21}, {"BSP", 22},
    {"SKE", 23}, {"UKP", 24},   {"UKB", 25}, {"SWI", 26}, {"UKN", 27}, {"GEE", 28}, {"BRI", 29}, {"BRN", 30},
    {"CLI", 31}, {"CLN", 32},   {"COI", 33}, {"CON", 34}, {"MXI", 35}, {"MXN", 36}, {"PAI", 37}, {"SVI", 38},
}};


}  // namespace

int DataTypeCode(std::string_view text) { return Lookup(kDataTypes, text, 3); }

std::string DataTypeName(int code) {
    // Code 3 is not in the table and would otherwise come out as "3".
    if (code == 3) return "TEXT";
    // The upper-case spelling of each code comes first in the table.
    for (const auto& [literal, value] : kDataTypes)
        if (value == code) return std::string(literal);
    return std::to_string(code);
}

int CountryModelCode(std::string_view text) { return Lookup(kCountries, text, 255); }

int RunModeCode(std::string_view text) {
    // The run modes of core/run_modes.csv, by their codes.
    for (std::size_t code = 0; code < run_modes::kNames.size(); ++code)
        if (run_modes::kNames[code] == text) return static_cast<int>(code);
    // The first mode also has code 0, so callers cannot tell an unknown text from it.
    return 0;
}
