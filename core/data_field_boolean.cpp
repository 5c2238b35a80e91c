#include <ostream>

#include "core/data_field_columns.h"

namespace {

// A default text is true only as one of these whole texts.
bool DefaultTextIsTrue(std::string_view text) {
    return text == "1" || text == "TRUE" || text == "true" || text == "True" || text == "Y" ||
           text == "y" || text == "S" || text == "s";
}

}  // namespace

DataFieldBoolean::DataFieldBoolean(int rowCount, bool fill, const std::string& defaultText,
                                   std::string name)
    : DataFieldCells(rowCount, DataFieldType(DataFieldType::kBoolean), true, true, std::move(name)) {
    noDefault_ = defaultText.empty();
    default_ = DefaultTextIsTrue(defaultText) ? 1 : 0;
    SetInitial(fill ? default_ : 0);
}

bool DataFieldBoolean::StoreParsedText(std::string_view text, int row) {
    // A cell is read by its first character only (so "TRUE" is false).
    const char first = text.front();
    const bool value = first == '1' || first == 'Y' || first == 'y' || first == 'S' || first == 's';
    StoreCell(row, value ? 1 : 0);
    return text.size() == 1 && (value || first == '0' || first == 'N' || first == 'n' || first == 'F' || first == 'f');
}

void DataFieldBoolean::WriteValue(int row, std::ostream& out) const {
    out << (CellAt(row) == 1 ? 1 : 0);
}

void DataFieldBoolean::AppendText(int row, std::string& out) const {
    out.push_back(CellAt(row) == 1 ? '1' : '0');
}
