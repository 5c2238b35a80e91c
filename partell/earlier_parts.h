#pragma once
// The part files that a split leaves as they are: files beside its parts
// named as parts of the same input with higher numbers, which an earlier,
// longer split wrote. A split replaces only the parts it writes; an analyst
// who reads the parts by a pattern (tape_*.csv) would read these too, so
// the split names them, with the lines they hold.

#include <cstdint>
#include <string>
#include <vector>

struct EarlierPart {
    std::string name;          // as the parts are named: beside the input, as its path is given
    std::uint64_t lines = 0;   // the line ends it holds, and a last line without one
    std::string unreadable;    // why its lines could not be counted; empty when they were
};

// The files named "<stem>_<n>.csv" beside the parts of `inputPath`, n a
// number above `partsWritten` written as partell writes it (no leading
// zero), in the order of their numbers; files only, links to files
// included.
std::vector<EarlierPart> EarlierParts(const std::string& inputPath, int partsWritten);

// The line partell prints on standard error after a split of
// `partsWritten` parts that leaves `earlier`: "this split wrote 1 part;
// parts of an earlier split stay beside it: tape_2.csv (65000 lines),
// tape_3.csv (20000 lines)". Empty when `earlier` is.
std::string EarlierPartsText(const std::vector<EarlierPart>& earlier, int partsWritten);
