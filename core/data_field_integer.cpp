#include <ostream>

#include "core/cell_number.h"
#include "core/data_field_columns.h"
#include "core/int_text.h"

namespace {

// The leading integer of a text as atol read it on the original platform,
// whose long has 32 bits (AtolLike stops at that range's limits).
std::int32_t LeadingInt32(std::string_view text) {
    return static_cast<std::int32_t>(AtolLike(text));
}

}  // namespace

DataFieldInteger::DataFieldInteger(int rowCount, bool reset, const std::string& defaultText,
                                   std::string name)
    : DataFieldCells(rowCount, DataFieldType(DataFieldType::kInteger), reset, false, std::move(name)) {
    noDefault_ = defaultText.empty();
    default_ = noDefault_ ? 0 : LeadingInt32(defaultText);
}

DataFieldInteger::DataFieldInteger(int rowCount, DataFieldType type, bool refillAlways,
                                   std::string name)
    : DataFieldCells(rowCount, type, true, refillAlways, std::move(name)) {}

bool DataFieldInteger::StoreParsedText(std::string_view text, int row) {
    bool whole = false;
    StoreCell(row, static_cast<std::int32_t>(AtolLike(text, whole)));
    return whole;
}

void DataFieldInteger::WriteValue(int row, std::ostream& out) const {
    out << CellAt(row);
}

void DataFieldInteger::AppendText(int row, std::string& out) const {
    cellnumber::AppendInt(CellAt(row), out);
}
