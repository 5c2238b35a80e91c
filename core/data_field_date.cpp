#include <ostream>

#include "core/cell_number.h"
#include "core/data_field_columns.h"

DataFieldDate::DataFieldDate(int rowCount, bool reset, const std::string& defaultText,
                             std::string name)
    : DataFieldCells(rowCount, DataFieldType(DataFieldType::kDate), reset, true, std::move(name)) {
    default_ = defaultText.empty() ? 0 : ParseDate(defaultText);
}

void DataFieldDate::StoreParsedText(std::string_view text, int row) {
    StoreCell(row, ParseDate(text));
}

void DataFieldDate::WriteValue(int row, std::ostream& out) const {
    out << CellAt(row);
}

void DataFieldDate::AppendText(int row, std::string& out) const {
    cellnumber::AppendInt(CellAt(row), out);
}

void DataFieldDate::serialise(rmbs::global::OutputSerialisedStream& out) const {
    DataFieldCells::serialise(out);
    date_.serialise(out);
    out.write(reserved_.data(), reserved_.size());
}

void DataFieldDate::deserialise(rmbs::global::InputSerialisedStream& in) {
    DataFieldCells::deserialise(in);
    date_.deserialise(in);
    in.read(reserved_.data(), reserved_.size());
}
