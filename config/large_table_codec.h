#pragma once
// The content of a large-assumption cache file after its archive header: the
// record of what the table was made from, then the table of one of the eight
// kinds, as little-endian numbers. A count or a text length comes before what
// it counts, and the reader checks it against the bytes left before it
// allocates anything, so that a corrupt or foreign file fails at once
// instead of asking for gigabytes.
//
// The record: the marker "LUMOLTAB", the format (u32, 1), the table's name
// (a text), its kind (u32: 1 to 8, the place of its container in
// LargeAssumptionRef), and whether it was read from a file (u8, 0 or 1);
// for a file, what LargeTableSource holds of it: the data type code and the
// CellDatatype's code (i32 each), the File (a text), the file's bytes and
// digest, its device and file number (u64 each) and the two times (i64
// seconds and nanoseconds each); then what the configuration's definitions
// of the table were (LargeTableDefinitions): their digest (u64) and what
// they say (a text).
//
// Layout: a vector of doubles is its u64 count and the doubles; a map is its
// u64 count and the entries, each key then value. Texts are a u64 byte count
// and the bytes, int and unsigned int 4 bytes, unsigned long 8 bytes, double
// its 8-byte IEEE form.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/large_assumption.h"

// A table content that does not match its kind or its own counts.
class LargeTableFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the table `ref` refers to; empty when it refers to none.
std::string EncodeLargeTable(const LargeAssumptionRef& ref);

// Replaces the content of the table `ref` refers to with the table in
// `bytes`, which must hold exactly one table of that kind. Throws
// LargeTableFormatError saying what is wrong; the table is then left empty.
// A ref to no table reads nothing.
void DecodeLargeTable(std::string_view bytes, const LargeAssumptionRef& ref);

// The record of a cache file (the layout above).
struct LargeTableRecord {
    std::string name;
    std::uint32_t kind = 0;
    // None for a table that was not read from a file.
    std::optional<LargeTableSource> source;
    LargeTableDefinitions definitions;
};

std::string EncodeLargeTableRecord(const LargeTableRecord& record);

// Reads the record at the start of `bytes` and moves `bytes` past it.
// Throws LargeTableFormatError saying what is wrong: "it holds no record of
// what its table was made from" for bytes that do not start with the
// marker (a cache file of an earlier lumorun, or another file), "its record
// is of format 1, not 2" for one written before the record held the
// table's definitions.
LargeTableRecord DecodeLargeTableRecord(std::string_view& bytes);
