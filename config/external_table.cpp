// External CSV tables of assumptions: read line by line and handed to the
// subclass row by row, without an intermediate table.

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "config/assumptions.h"
#include "core/line_reader.h"
#include "core/int_text.h"
#include "core/time_profiler.h"

namespace {

// A DECIMAL field: the number at its start; 0.0 when it holds none.
double ParseDecimalField(std::string_view field) {
    const char* begin = field.data();
    const char* end = begin + field.size();
    if (begin != end && *begin == '+') ++begin;
    double value = 0.0;
    if (std::from_chars(begin, end, value).ec != std::errc()) return 0.0;
    return value;
}

// The field converted by the cell data type; false when the type takes no value.
bool ConvertField(std::string_view field, int cellCode, LargeAssumptionValue& value) {
    switch (cellCode) {
        case 0:
            value = ParseDecimalField(field);
            return true;
        case 1:
            value = ParseInt(field);
            return true;
        case 3:
            value = std::string(field);
            return true;
        default:
            return false;
    }
}

}  // namespace

void Assumptions::LoadCellAssumption(const std::string& name, int code, int cellCode, const std::string& path) {
    TimeProfiler::Section section("LARGE_ASSUMPTION", "Assumptions::LoadCellAssumption");
    externalFilesRead_.push_back(path);
    // Pieces of at most kMaxLineChars characters, each keeping its line feed,
    // as the table's size was counted.
    LineReader reader;
    if (!reader.Open(path)) {
        // An empty map would let every loan miss its key without a word.
        if (code == 10 || code == 11) throw std::runtime_error("Cannot open file " + path);
        return;
    }
    externalTableRow_ = 1;
    std::string line;
    while (reader.ReadLine(line)) {
        ParseCellAssumptionLine(line, name, code, cellCode);
        ++externalTableRow_;
    }
}

void Assumptions::ParseCellAssumptionLine(const std::string& rawLine, const std::string& name, int code,
                                          int cellCode) {
    // The line end belongs to no field: dropping it from whichever field holds
    // it gives the last field of a line its plain text, and leaves a value
    // field that is quoted or followed by further fields whole.
    std::string_view line = rawLine;
    if (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) return;
    const bool isMatrix = code == 6 || code == 7;

    LargeAssumptionValue value = 0.0;
    std::string key1 = isMatrix ? IntToString(externalTableRow_) : std::string();
    std::string key2;

    std::size_t pos = 0;
    bool reachedEnd = false;
    for (int fieldNumber = 1; !reachedEnd; ++fieldNumber) {
        std::string_view field;
        if (pos < line.size() && line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) {
                field = line.substr(pos + 1);
                reachedEnd = true;
            } else {
                field = line.substr(pos + 1, close - pos - 1);
                pos = close + 2;
                reachedEnd = pos >= line.size();
            }
        } else {
            const std::size_t comma = line.find(',', pos);
            if (comma == std::string_view::npos) {
                field = pos < line.size() ? line.substr(pos) : std::string_view();
                reachedEnd = true;
            } else {
                field = line.substr(pos, comma - pos);
                pos = comma + 1;
            }
        }

        if (isMatrix) {
            if (fieldNumber == 1) {
                // A matrix number is written with one character either side.
                if (cellCode == 0 || cellCode == 1) {
                    field = field.size() > 2 ? field.substr(1, field.size() - 2) : std::string_view();
                }
                ConvertField(field, cellCode, value);
            } else if (fieldNumber == 2) {
                key2 = field;
            } else if (fieldNumber == 3) {
                ConvertField(field, cellCode, value);
            }
        } else if (code == 10) {
            if (fieldNumber == 1) {
                key1 = field;
            } else if (fieldNumber == 2 || fieldNumber == 3) {
                ConvertField(field, cellCode, value);
            }
        } else if (code == 11) {
            if (fieldNumber == 1) {
                key1 = field;
            } else if (fieldNumber == 2) {
                key2 = field;
            } else if (fieldNumber == 3) {
                ConvertField(field, cellCode, value);
            }
        }
    }
    SetCountryLargeAssumptionRow(name, code, cellCode, value, key1, key2);
}
