#include <algorithm>
#include <ostream>

#include "core/cell_number.h"
#include "core/data_field_columns.h"

DataFieldDate::DataFieldDate(int rowCount, bool reset, const std::string& defaultText,
                             std::string name)
    : DataFieldBase(rowCount, DataFieldType(DataFieldType::kDate), reset, std::move(name)),
      default_(defaultText.empty() ? 0 : ParseDate(defaultText)),
      values_(static_cast<std::size_t>(rowCount), 0) {}

void DataFieldDate::StoreParsedText(std::string_view text, int row) {
    values_[static_cast<std::size_t>(row)] = ParseDate(text);
}

void DataFieldDate::ResetToDefault() {
    if (readOnly_) return;
    std::fill(values_.begin(), values_.end(), default_);
}

void DataFieldDate::WriteValue(int row, std::ostream& out) const {
    out << values_[static_cast<std::size_t>(row)];
}

void DataFieldDate::AppendText(int row, std::string& out) const {
    cellnumber::AppendInt(values_[static_cast<std::size_t>(row)], out);
}

void DataFieldDate::serialise(rmbs::global::OutputSerialisedStream& out) const {
    DataFieldBase::serialise(out);
    rmbs::global::writeInt32(out, default_);
    rmbs::global::writeVectorInt32(out, values_);
    date_.serialise(out);
    out.write(reserved_.data(), reserved_.size());
}

void DataFieldDate::deserialise(rmbs::global::InputSerialisedStream& in) {
    DataFieldBase::deserialise(in);
    rmbs::global::readInt32(in, default_);
    ReadFixedCells(in, values_);
    date_.deserialise(in);
    in.read(reserved_.data(), reserved_.size());
}
