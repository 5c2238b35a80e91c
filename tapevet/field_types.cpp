/*
 * Maps configuration type names to EDatatype and keeps the current row's cells. Define fixes each
 * code's position, and Clear empties the texts without moving the cells, so positions stay usable
 * from row to row.
 */
#include "tapevet/field_types.h"

EDatatype ParseDatatype(std::string_view text) {
    if (text == "DECIMAL") return EDatatype::Decimal;
    if (text == "INTEGER") return EDatatype::Integer;
    if (text == "DATE") return EDatatype::Date;
    if (text == "LIST") return EDatatype::List;
    if (text == "BOOLEAN") return EDatatype::Boolean;
    return EDatatype::Text;
}

void RowValues::Define(const std::vector<std::string>& codes) {
    values_.assign(codes.size(), std::string());
    index_.clear();
    // A repeated code keeps its first position, though each occurrence still gets a cell.
    for (size_t i = 0; i < codes.size(); ++i) index_.emplace(codes[i], static_cast<int>(i));
    defined_ = true;
}

int RowValues::IndexOf(const std::string& code) const {
    const auto it = index_.find(code);
    return it == index_.end() ? -1 : it->second;
}

const std::string* RowValues::Find(const std::string& code) const {
    const int i = IndexOf(code);
    return i < 0 ? nullptr : &values_[static_cast<size_t>(i)];
}

void RowValues::Clear() {
    for (auto& v : values_) v.clear();
}
