#pragma once
// What a table element of an "Assumption" holds that its reader does not
// read as it seems: a cell text that is not read whole, a Cell whose Value
// comes before its indexes (it is stored at the indexes of the Cell before),
// a Cell with two Values or given twice (the last is read), a cell missing
// from a row, an index no Cell gives (the table is sized by the number of
// indexes it gives, so a later index falls outside it), and, in a table of
// spectra, bands whose bounds do not ascend. The table is looked at as
// Assumptions::LoadCells reads it, before its cells are stored.

#include <functional>
#include <string>
#include <vector>

#include "config/value_reading.h"

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

struct TableShape {
    // The findings, each a whole text that begins with the place given.
    std::vector<std::string> slips;
    // The lowest index each dimension gives (IDX1, IDX2, IDX3); none for a
    // table without cells.
    std::vector<int> lowest;
    // The Error text for a store outside the table when an index is missing
    // ("ASSUMPTION MatrixIndex,Assumption: <name>: no Cell gives IDX1 3:
    // ..."); empty when no index is missing.
    std::string missingIndexError;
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

TableShape LookAtTable(const xercesc::DOMElement* table, const TableLook& look);
