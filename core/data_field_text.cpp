/*
 * Keeps a column of text cells with a default text, turns numbers stored into it to text, and
 * saves and restores both.
 */
#include <ostream>

#include "core/cell_number.h"
#include "core/data_field_columns.h"

DataFieldText::DataFieldText(int rowCount, bool reset, const std::string& defaultText,
                             std::string name)
    : DataFieldCells(rowCount, DataFieldType(DataFieldType::kText), reset, false, std::move(name)) {
    default_ = defaultText;
}

void DataFieldText::WriteValue(int row, std::ostream& out) const {
    out << CellAt(row);
}

// A read-only column drops the number silently. The formatter appends, so without the clear the
// old text would stay in front of the number.
void DataFieldText::StoreNumber(int row, double value) {
    if (readOnly_) return;
    std::string& cell = cells_.Ref(static_cast<std::size_t>(row));
    cell.clear();
    cellnumber::AppendGeneral14(value, cell);
}

// deserialise reads in this same order: base part, default, cells.
void DataFieldText::serialise(rmbs::global::OutputSerialisedStream& out) const {
    DataFieldCells::serialise(out);
    out.writeString(default_);
    rmbs::global::writeVectorString(out, cells_.Values());
}

// The stored count is checked but sizes nothing: the loop fills the cells already in storage. The
// default goes through a fresh string so that an empty stored one replaces the old.
void DataFieldText::deserialise(rmbs::global::InputSerialisedStream& in) {
    DataFieldCells::deserialise(in);
    std::string storedDefault;
    in.readString(storedDefault);
    default_ = std::move(storedDefault);
    std::uint32_t count = 0;
    rmbs::global::readUInt32(in, count);
    CheckStoredCount(in, count);
    for (std::string& cell : cells_.Storage()) {
        // An empty stored text is the length 0 alone, which leaves the target
        // as it was: clear first so that the cell becomes empty.
        cell.clear();
        in.readString(cell);
    }
}
