#pragma once
// The content of a large-assumption cache file after its archive header: the
// table of one of the eight kinds, as little-endian numbers. A count or a
// text length comes before what it counts, and the reader checks it against
// the bytes left before it allocates anything, so that a corrupt or foreign
// file fails at once instead of asking for gigabytes.
//
// Layout: a vector of doubles is its u64 count and the doubles; a map is its
// u64 count and the entries, each key then value. Texts are a u64 byte count
// and the bytes, int and unsigned int 4 bytes, unsigned long 8 bytes, double
// its 8-byte IEEE form.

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
