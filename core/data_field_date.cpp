#include <ostream>

#include "core/c_space.h"
#include "core/cell_number.h"
#include "core/data_field_columns.h"

DataFieldDate::DataFieldDate(int rowCount, bool reset, const std::string& defaultText,
                             std::string name)
    : DataFieldCells(rowCount, DataFieldType(DataFieldType::kDate), reset, true, std::move(name)) {
    default_ = defaultText.empty() ? 0 : ParseDate(defaultText);
}

namespace {

// Whether the year of a text that reads as a date has four digits or more:
// "21-03-15" is a date of the year 21.
bool HasFullYear(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() >= 4 && digit(text[0]) && digit(text[1]) && digit(text[2]) && digit(text[3])) return true;
    std::size_t p = 0;
    while (p < text.size() && IsCSpace(text[p])) ++p;
    const std::size_t start = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
    return p - start >= 4;
}

}  // namespace

bool DataFieldDate::StoreParsedText(std::string_view text, int row) {
    int month = 0;
    const int day = ParseDate(text, month);
    StoreCell(row, day);
    // A month 0, 13 or 14 is read as a day of another month: not as written.
    return day != 0 && month >= 1 && month <= 12 && HasFullYear(text);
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
