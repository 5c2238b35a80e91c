#pragma once
// Where one loan's lines start: the tape line and the lines with the same
// number in the two override files.

#include <cstdint>

// The start of one tape line and of the lines with the same number in the two
// override files (0 for a file that is not used). A plain record, made
// without a value when no value is given (`{}` makes it zero): the list of a
// whole tape's lines is first written by the threads that index it.
struct LinePosition {
    std::int64_t tape;
    std::int64_t inputOverride;
    std::int64_t calculatedOverride;
    bool operator==(const LinePosition&) const = default;
};
