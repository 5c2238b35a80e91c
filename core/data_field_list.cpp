#include <ostream>

#include "core/cell_number.h"
#include "core/data_field_columns.h"
#include "core/int_text.h"

DataFieldList::DataFieldList(int rowCount, const std::string& defaultText, std::string name)
    : DataFieldInteger(rowCount, DataFieldType(DataFieldType::kList), true, std::move(name)) {
    // The default code comes with the list (SetLookupList); until then it is 0.
    noDefault_ = defaultText.empty();
}

void DataFieldList::SetLookupList(LookupList* list, const std::string& defaultText) {
    list_ = list;
    if (!defaultText.empty() && list_ != nullptr) default_ = list_->GetValue(defaultText);
}

bool DataFieldList::StoreParsedText(std::string_view text, int row) {
    bool whole = false;
    // A column without a list (the calculated list columns) holds plain value
    // codes, so its texts are read as codes.
    StoreCell(row, list_ != nullptr ? list_->GetValue(text, whole) : static_cast<std::int32_t>(AtolLike(text, whole)));
    return whole;
}

void DataFieldList::WriteValue(int row, std::ostream& out) const {
    const std::int32_t code = CellAt(row);
    if (list_ != nullptr)
        out << list_->GetDisplayNameOfValue(code);
    else
        out << code;
}

void DataFieldList::AppendText(int row, std::string& out) const {
    const std::int32_t code = CellAt(row);
    if (list_ != nullptr)
        out.append(list_->GetDisplayNameOfValue(code));
    else
        cellnumber::AppendInt(code, out);
}

std::string DataFieldList::GetItemName(int row) const {
    const std::int32_t code = CellAt(row);
    if (list_ != nullptr) return list_->GetNameOfValue(code);
    std::string text;
    cellnumber::AppendInt(code, text);
    return text;
}

void DataFieldList::serialise(rmbs::global::OutputSerialisedStream& out) const {
    DataFieldInteger::serialise(out);
    rmbs::global::writeFlag(out, list_ == nullptr);
    if (list_ != nullptr) list_->serialise(out);
}

void DataFieldList::deserialise(rmbs::global::InputSerialisedStream& in) {
    DataFieldInteger::deserialise(in);
    bool noList = false;
    rmbs::global::readFlag(in, noList);
    if (noList) {
        // The list belongs to the assumption set, which keeps it.
        list_ = nullptr;
        return;
    }
    if (list_ == nullptr)
        ThrowChunkMismatch(in, "stored with a lookup list, but the column has none");
    list_->deserialise(in);
}
