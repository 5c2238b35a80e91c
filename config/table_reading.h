#pragma once
// The reader of the table elements of an "Assumption" (Matrix1D ... Map2D),
// and what a table holds that is not read as it seems. A Cell is read whole,
// its parts in any order: its indexes (an index it does not give carries
// over from the Cell before), its Value and, in a table of spectra, its
// band's lower bound (which does not carry over). The set stores the cells
// as they were read (Assumptions::LoadCells) and sizes its tables by them
// (Assumptions::GetSizeDimMatrix), so what is named is what is stored.
//
// LookAtTable names, beyond what the read itself names (a Cell with two
// Values, a Cell without its Value): a cell text that is not read whole, a
// Cell given twice (the last is read), a cell missing from a row, an index no
// Cell gives (the table is sized by the number of indexes it gives, so a
// later index falls outside it), and, in a table of spectra, bands whose
// bounds do not ascend.

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/config_element.h"
#include "config/value_reading.h"

// One Cell with its Value, as the set stores it.
struct TableCell {
    // IDX1, IDX2, IDX3 (0 where neither the Cell nor one before gives it).
    std::array<int, 3> at{};
    std::string value;
    // The band's lower bound (MinInclusive); empty for none.
    std::string bound;
    // The Cell's place among the table's Cells, from 1.
    int cell = 0;
};

// One KeyValue with its Value; a key it does not give carries over.
struct TableKeyValue {
    std::string key1, key2, value;
    // Its place among the table's KeyValues, from 1.
    int entry = 0;
};

struct TableRead {
    // "Country UK, Model/..., assumption aX": where the findings stand.
    std::string place;
    // The element's tag (Matrix1D ... Map2D).
    std::string tag;
    // The CellDatatype text; empty when the table has none.
    std::string cellDatatype;
    std::vector<TableCell> cells;
    std::vector<TableKeyValue> keyValues;
    // The File of its ExternalSource, as written (empty for an
    // ExternalSource without one); none without an ExternalSource.
    std::optional<std::string> externalFile;
    // The ListCode of Indexes/Dim1 and Dim2.
    std::array<std::string, 2> dimListCodes;
    // The Cells, counted whether they have a Value or not.
    int cellElements = 0;
    // The indexes of the Cells without a Value, which are left out.
    std::vector<std::array<int, 3>> cellsWithoutValue;
    // The indexes of each dimension that Cells give themselves, with a
    // Value or not: the table is sized by them.
    std::array<std::set<int>, 3> givenIndexes;
    // What the read names, each a whole finding beginning with `place`; they
    // are reported with the assumption (LookAtTable's slips).
    std::vector<std::string> slips;
};

// Reads a table element; `place` names it in findings. Keeps as slips a
// Cell with two Values (the last is read), a Cell or KeyValue without a
// Value (it is left out) and an index that is not a whole number.
// `code` is the data type code the cells are stored with (6, 7, 8 or 9),
// which gives the indexes a Cell is named by.
TableRead ReadTable(const ConfigElement& table, const std::string& place, int code);

struct TableShape {
    // The findings, each a whole text that begins with the place given.
    std::vector<std::string> slips;
    // The lowest index each dimension gives (IDX1, IDX2, IDX3); none for a
    // table without cells.
    std::vector<int> lowest;
    // The Error text for a store outside the table when an index is missing
    // ("ASSUMPTION MatrixIndex,Assumption: <name>: no Cell gives IDX1 3:
    // ..."), of the first dimension that misses one; empty when no index is
    // missing.
    std::string missingIndexError;
    // Per dimension (IDX1, IDX2, IDX3): the Error text of its first missing
    // index and the number of entries the dimension is sized with; an empty
    // text for a dimension that misses none.
    std::vector<std::pair<std::string, int>> missingByDimension;

    // The Error text that explains a store outside the table, given the
    // indexes of the store ("[3][8]"): the missing index of the dimension
    // whose index fell outside.
    std::string MissingIndexErrorFor(const std::vector<int>& storedAt) const;
};

struct TableLook {
    std::string name;
    // "Country UK, Model/Assumptions/..., assumption aX": the findings' place.
    std::string place;
    // The data type code the cells are stored with (6, 7, 8 or 9; another
    // code stores no cells).
    int code = 0;
    // How the set reads a cell's Value.
    value_reading::Reading reading = value_reading::Reading::kNumber;
    // For a list item: what a Value that names no item reads as ("names no
    // item of lstX: it is read as its first item, A"); empty when it names one.
    std::function<std::string(const std::string& text)> listSlip;
    // The table is sized from the element (an element of the model; a deal's
    // override writes only the cells it names): cells and indexes missing
    // from it are named.
    bool sized = true;
    // A hook of the set stores the cells its own way: their texts are not
    // looked at, nor what is missing.
    bool ownCells = false;
};

TableShape LookAtTable(const TableRead& table, const TableLook& look);
