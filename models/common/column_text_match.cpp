/*
 * Finds which of a fixed set of words a cell reads. Resolve must run before Index and again once
 * the column or its list changes, because it keeps pointers and a snapshot of the list's words by
 * code.
 */
#include "models/common/column_text_match.h"

#include <stdexcept>

#include "core/data_field_columns.h"

// The texts are views, so their characters must outlive the matcher.
ColumnTextMatch::ColumnTextMatch(std::vector<std::string_view> texts) : texts_(std::move(texts)) {
    // Positions are stored in std::int8_t, which ends at 127.
    if (texts_.size() > 127) throw std::invalid_argument("ColumnTextMatch: too many texts");
}

int ColumnTextMatch::Find(std::string_view text) const {
    // The comparison is exact in case and blanks, and the first of two equal texts wins.
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (texts_[i] == text) return static_cast<int>(i);
    return -1;
}

void ColumnTextMatch::Resolve(const DataFieldBase* column) {
    column_ = column;
    textColumn_ = nullptr;
    listColumn_ = nullptr;
    byCode_.clear();
    outside_ = -1;
    if (column == nullptr) return;
    if (column->TypeCode() == DataFieldType::kText) {
        textColumn_ = static_cast<const DataFieldText*>(column);
    } else if (column->TypeCode() == DataFieldType::kList) {
        const auto* list = static_cast<const DataFieldList*>(column);
        // Without a list the cells print as codes, which are no words.
        if (list->GetLookupList() == nullptr) return;
        listColumn_ = list;
        const LookupList& items = *list->GetLookupList();
        const std::size_t codes = items.ValueTable().size();
        byCode_.resize(codes);
        for (std::size_t code = 0; code < codes; ++code)
            byCode_[code] = static_cast<std::int8_t>(Find(items.GetDisplayNameOfValue(static_cast<int>(code))));
        // A code that no entry of the value table holds reads as the first item.
        outside_ = static_cast<std::int8_t>(Find(items.GetDisplayNameOfValue(-1)));
    }
}

int ColumnTextMatch::Index(int row) const {
    if (listColumn_ != nullptr) {
        const std::int32_t code = listColumn_->CellAt(row);
        // The sign is tested before the cast, which would turn -1 into a huge index.
        if (code >= 0 && static_cast<std::size_t>(code) < byCode_.size()) return byCode_[static_cast<std::size_t>(code)];
        return outside_;
    }
    if (textColumn_ != nullptr) return Find(textColumn_->GetTextRef(row));
    return -1;
}
