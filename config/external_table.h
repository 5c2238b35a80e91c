#pragma once
// The files that the configuration names for its tables and lists: the
// external CSV tables of the assumptions (the ExternalSource/File of a
// Matrix1D, Matrix2D, Map1D or Map2D) and the list files (an ExternalSource
// among a List's Items). How a line of them splits into cells, and how a set
// reads the cells of its tables' lines.
//
// A line is cut at its commas; a cell that starts with a double quote runs
// to the next one, commas included. The white space around a cell (blanks,
// tabs, the line end) is no part of its value, as it is no part of any text
// of the configuration: "26787, Rest of West Germany " is the key 26787 and
// the region "Rest of West Germany". A line of white space alone is an empty
// line, which is passed over.

#include <array>
#include <string>
#include <string_view>

namespace external_table {

// The text without the white space around it.
std::string_view Trimmed(std::string_view text);

// The cells of one line (its line end included or not): the first kKept of
// them, trimmed and unquoted, and how many it holds; none for an empty line.
struct Cells {
    static constexpr int kKept = 4;
    std::array<std::string_view, kKept> at{};
    int count = 0;
    // The first cell after the kept ones that holds a text (empty when none
    // does), for the finding that names it.
    std::string_view firstMore{};
};
Cells Split(std::string_view line);

}  // namespace external_table

// How a set reads the cells of the lines of one of its external tables,
// beyond what the table's CellDatatype says: the base set keeps the keys as
// written and reads a value by the CellDatatype (DECIMAL: the number it
// starts with; INTEGER: the whole number it starts with; any other type: the
// text). The reader names a cell that is not read as written by this, and
// refuses a line that the set cannot read at all (a header line where the
// keys are whole numbers).
struct ExternalTableReading {
    enum class Cell {
        kText,         // as written
        kNumber,       // the number it starts with, as C's atof reads it (0 for none)
        kWholeNumber,  // the whole number it starts with, as C's atoi reads it (0 for none)
        kStoi,         // the same, but a text without one ends the run, as std::stoi does
        kListItem,     // the name of an item of `list`; another text reads as its first item
    };
    // The set keeps the lines of the table; the lines of a table it does not
    // keep are not looked at (the report of the names that take no effect
    // names such a table).
    bool kept = true;
    // Key 1 and key 2 of a map.
    Cell key1 = Cell::kText;
    Cell key2 = Cell::kText;
    // A value of a text CellDatatype.
    Cell text = Cell::kText;
    // The code of the list of kListItem.
    std::string list{};
};
