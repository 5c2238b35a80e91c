#pragma once
// Which of a fixed set of texts the cells of a loan-table column read, found
// without building a text per cell. A step that compares a column's text with
// known words resolves the column once per scenario run (a list column's codes
// are mapped to the words once); the per-row answer is then a table look-up
// or a comparison in place.

#include <cstdint>
#include <string_view>
#include <vector>

class DataFieldBase;
class DataFieldList;
class DataFieldText;

class ColumnTextMatch {
public:
    explicit ColumnTextMatch(std::vector<std::string_view> texts);

    // Maps the column's cells as they read now. The text of a list cell is
    // its item's display text (the item name when the list has none); number
    // and date columns never read one of the words. A null column matches
    // nothing.
    void Resolve(const DataFieldBase* column);

    // The position among the texts of the text the row's cell reads, -1 when
    // it reads none of them.
    int Index(int row) const;
    bool Is(int row, int text) const { return Index(row) == text; }
    const DataFieldBase* Column() const { return column_; }

private:
    int Find(std::string_view text) const;

    std::vector<std::string_view> texts_;
    const DataFieldBase* column_ = nullptr;
    const DataFieldText* textColumn_ = nullptr;
    const DataFieldList* listColumn_ = nullptr;
    // Per value code of the list; codes outside read as `outside_`.
    std::vector<std::int8_t> byCode_;
    std::int8_t outside_ = -1;
};
