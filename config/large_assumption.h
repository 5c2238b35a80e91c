#pragma once
// The large tables of the country sets (maps and vectors read from external
// CSV files) as the registry of the binary cache sees them, the value of
// one external table line, and what a table was made from.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

using TextDoubleMap = std::unordered_map<std::string, double>;
using TextTextMap = std::unordered_map<std::string, std::string>;
using TextIntMap = std::unordered_map<std::string, int>;
using IntDoubleMap = std::unordered_map<int, double>;
using IntIntMap = std::unordered_map<int, int>;
using IntTextMap = std::unordered_map<int, std::string>;
using UIntULongMap = std::unordered_map<unsigned int, unsigned long>;
using DoubleVector = std::vector<double>;

// A reference to one large table member, one of eight container kinds (in this
// order); monostate when it refers to nothing. It does not own the table. A
// subclass registers `largeAssumptions_["aMapZipToHPI"] = &aMapZipToHPI;`.
using LargeAssumptionRef = std::variant<std::monostate, TextDoubleMap*, TextTextMap*, TextIntMap*, IntDoubleMap*,
                                        IntIntMap*, IntTextMap*, UIntULongMap*, DoubleVector*>;

// The value of one external table line: a double, an int or a text, by the
// table's cell data type (0.0 when the line has no usable value field).
using LargeAssumptionValue = std::variant<double, int, std::string>;

// What a large table given by an ExternalSource was made from: the
// assumption's data type code (10 MAP1D, 11 MAP2D, 6 MATRIX1D, 7 MATRIX2D),
// its CellDatatype's code, the File as the configuration writes it and the
// file as it was read. A cache file of the table records it, and a run that
// reads the cache compares it with what the configuration gives and with the
// file as it is now.
struct LargeTableSource {
    std::int32_t code = 0;
    std::int32_t cellCode = 0;
    std::string file;
    // The file's bytes: their number and their XXH3 digest (64 bits).
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    // What the system said of the file: which file it was (device and file
    // number), its time of last modification and the time its inode last
    // changed (seconds, nanoseconds), which no writer can set back. While
    // they are the same, the bytes are; otherwise the digest tells.
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    bool operator==(const LargeTableSource&) const = default;
};

// What the configuration's definitions of a table (every Assumption element
// of its name in ModelAssumptions and DealAssumptions, not the deal's
// overrides, which a run applies over its cache) made it of, in the order
// read: a digest of each one's CellDatatype, Cells, KeyValues and File, and
// what they were ("an ExternalSource (zip_hpi.csv), then 5 KeyValues"). The
// table a definition gives depends on what the definitions before it gave
// (a map takes a later definition's keys over the earlier ones): the
// digest holds them all. A cache file holds a table as its definitions
// made it, and a run reads it only while they are the same.
struct LargeTableDefinitions {
    std::uint64_t digest = 0;
    std::string said;
    bool operator==(const LargeTableDefinitions& other) const { return digest == other.digest; }
};
