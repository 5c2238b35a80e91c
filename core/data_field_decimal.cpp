#include <algorithm>
#include <bit>
#include <cstdint>
#include <ostream>

#include "core/cell_number.h"
#include "core/data_field_columns.h"
#include "core/int_text.h"

DataFieldDecimal::DataFieldDecimal(int rowCount, bool fill, bool reset,
                                   const std::string& defaultText, std::string name)
    : DataFieldCells(rowCount, DataFieldType(DataFieldType::kDecimal), reset, false, std::move(name)) {
    noDefault_ = defaultText.empty();
    default_ = noDefault_ ? 0.0 : AtofLike(defaultText);
    // The cells start at +0.0; only another first value fills them again.
    if (fill && std::bit_cast<std::uint64_t>(default_) != 0) SetInitial(default_);
}

bool DataFieldDecimal::StoreParsedText(std::string_view text, int row) {
    bool whole = false;
    StoreCell(row, AtofLike(text, whole));
    return whole;
}

void DataFieldDecimal::WriteValue(int row, std::ostream& out) const {
    // The stream keeps precision 14 afterwards. In the default float format
    // the digits come from the result files' formatter (three-digit
    // exponents), so a stream and a row text never differ.
    out.precision(14);
    if ((out.flags() & std::ios_base::floatfield) != std::ios_base::fmtflags()) {
        out << CellAt(row);
        return;
    }
    std::string text;
    AppendText(row, text);
    out << text;
}

void DataFieldDecimal::AppendText(int row, std::string& out) const {
    cellnumber::AppendGeneral14(CellAt(row), out);
}
