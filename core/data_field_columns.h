#pragma once
// The six column types of the loan table. Each keeps its parsed default and
// its cells, typed and contiguous once a row holds a value of its own (until
// then every row reads one value, see ColumnCells). The models read the cells
// in their hot loops through the typed getters below, and store through the
// setters, which test IsReadOnly() themselves.

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <cstdint>
#include <type_traits>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_field.h"
#include "core/dates.h"
#include "core/lookup_list.h"
#include "core/tape_columns_read.h"

// What every column type shares: the parsed default and the cells, one
// contiguous typed array once a row holds a value of its own (ColumnCells).
// Fixed-size cells go to and come from chunk files as their raw
// little-endian bytes (the default, then a u32 count and the cells).
template <class Cell>
class DataFieldCells : public DataFieldBase {
public:
    // Refills every cell with the default, unless the column is read-only.
    // Integer, Decimal and Text columns refill only with their reset flag set;
    // Boolean, Date and List columns always.
    void ResetToDefault() override {
        if (readOnly_ || !(reset_ || refillAlways_)) return;
        cells_.FillAll(default_);
    }

    void serialise(rmbs::global::OutputSerialisedStream& out) const override {
        DataFieldBase::serialise(out);
        if constexpr (std::is_trivially_copyable_v<Cell>) {
            out.write(&default_, sizeof(Cell));
            const std::vector<Cell> values = cells_.Values();
            rmbs::global::writeUInt32(out, static_cast<std::uint32_t>(values.size()));
            if (!values.empty()) out.write(values.data(), values.size() * sizeof(Cell));
        }
    }
    void deserialise(rmbs::global::InputSerialisedStream& in) override {
        DataFieldBase::deserialise(in);
        if constexpr (std::is_trivially_copyable_v<Cell>) {
            in.read(&default_, sizeof(Cell));
            ReadFixedCells(in, cells_);
        }
    }

    void TakeCellStorage() override { cells_.TakeStorage(); }
    bool HasCellStorage() const override { return cells_.HasStorage(); }

    // The row's cell.
    const Cell& CellAt(int row) const { return cells_.Get(static_cast<std::size_t>(row)); }

    Cell default_{};

protected:
    DataFieldCells(int rowCount, DataFieldType type, bool reset, bool refillAlways, std::string name)
        : DataFieldBase(rowCount, type, reset, std::move(name)),
          refillAlways_(refillAlways),
          cells_(static_cast<std::size_t>(rowCount)) {}

    // Makes `initial` what every new cell holds (the constructors of the
    // column types, before any row is written).
    void SetInitial(const Cell& initial) { cells_.FillAll(initial); }
    void StoreCell(int row, const Cell& value) { cells_.Set(static_cast<std::size_t>(row), value); }
    void StoreDefault(int row) override { StoreCell(row, default_); }

    bool refillAlways_;
    ColumnCells<Cell> cells_;
};

// Boolean: one byte per row, 0 or 1. The default text is true for "1",
// "TRUE", "true", "True", "Y", "y", "S" or "s"; a cell text is true when it
// starts with "1", "Y", "y", "S" or "s" (so the cell "TRUE" is false). A
// cell is read whole only as one of the flag words "1", "Y", "y", "S", "s"
// (true) and "0", "N", "n", "F", "f" (false).
class DataFieldBoolean : public DataFieldCells<std::uint8_t> {
public:
    // With `fill` every cell starts at the default, otherwise at false.
    DataFieldBoolean(int rowCount, bool fill, const std::string& defaultText, std::string name);

    void WriteValue(int row, std::ostream& out) const override;
    void AppendText(int row, std::string& out) const override;
    double GetNumber(int row) const override { return CellAt(row) == 1 ? 1.0 : 0.0; }
    void StoreNumber(int row, double value) override { SetBool(row, value != 0.0); }
    bool HasDefault() const override { return !noDefault_; }

    bool GetBool(int row) const { return CellAt(row) != 0; }
    // Whether a non-empty cell text reads as true (its first character).
    static bool CellReadsTrue(std::string_view text);
    // Stores the flag unless the column is read-only; the marks are left alone.
    void SetBool(int row, bool value) {
        if (!readOnly_) StoreCell(row, value ? 1 : 0);
    }

protected:
    bool StoreParsedText(std::string_view text, int row) override;
};

// Date: one day number (Julian day number) per row. A cell is read whole
// when it reads as a date whose year is written with four digits or more.
class DataFieldDate : public DataFieldCells<std::int32_t> {
public:
    // Cells start at day number 0. The default is the day number of the
    // default text, 0 when it is empty or no date; a default of 0 means no default.
    DataFieldDate(int rowCount, bool reset, const std::string& defaultText, std::string name);

    void serialise(rmbs::global::OutputSerialisedStream& out) const override;
    void deserialise(rmbs::global::InputSerialisedStream& in) override;
    void WriteValue(int row, std::ostream& out) const override;
    void AppendText(int row, std::string& out) const override;
    double GetNumber(int row) const override { return CellAt(row); }
    int GetInt(int row) const override { return CellAt(row); }
    void StoreNumber(int row, double value) override { SetDate(row, static_cast<std::int32_t>(value)); }
    bool HasDefault() const override { return default_ != 0; }

    std::int32_t GetDate(int row) const { return CellAt(row); }
    // Stores the day number unless the column is read-only; the marks are left alone.
    void SetDate(int row, std::int32_t dayNumber) {
        if (!readOnly_) StoreCell(row, dayNumber);
    }

    // Kept only for the chunk-file layout: no operation reads or changes them.
    Date date_;
    std::array<std::uint8_t, 8> reserved_{};

protected:
    bool StoreParsedText(std::string_view text, int row) override;
};

// Decimal: one double per row; texts are read as the C function atof reads
// them (the leading number, 0.0 when there is none), whole when they are
// wholly a finite number (AtofLike).
class DataFieldDecimal : public DataFieldCells<double> {
public:
    // With `fill` every cell starts at the default, otherwise at 0.0.
    DataFieldDecimal(int rowCount, bool fill, bool reset, const std::string& defaultText,
                     std::string name);

    // The value with the stream's precision set to 14 (left so afterwards).
    void WriteValue(int row, std::ostream& out) const override;
    // General notation, 14 significant digits, three-digit exponent.
    void AppendText(int row, std::string& out) const override;
    double GetNumber(int row) const override { return CellAt(row); }
    void StoreNumber(int row, double value) override { SetNumber(row, value); }
    bool HasDefault() const override { return !noDefault_; }

    // Nothing on a read-only column; otherwise stores the value and, on a
    // column without a default, clears the row's missing mark. Not virtual,
    // as GetValue: the models' hot loops call them for every cell.
    void SetNumber(int row, double value) {
        if (readOnly_) return;
        StoreCell(row, value);
        if (noDefault_) missing_.Set(static_cast<std::size_t>(row), 0);
    }
    double GetValue(int row) const { return CellAt(row); }
    // Stores the value, leaving the row's missing mark as it was (the
    // read-only test is the caller's).
    void SetNumberKeepingMark(int row, double value) { StoreCell(row, value); }

protected:
    bool StoreParsedText(std::string_view text, int row) override;
};

// Integer: one 32-bit int per row; texts are read as the C function atol
// reads them, whole when they are wholly a whole number of 32 bits
// (AtolLike). Also the base of the List column, whose cells are value codes.
class DataFieldInteger : public DataFieldCells<std::int32_t> {
public:
    // Cells start at 0 whatever the default.
    DataFieldInteger(int rowCount, bool reset, const std::string& defaultText, std::string name);

    void WriteValue(int row, std::ostream& out) const override;
    void AppendText(int row, std::string& out) const override;
    double GetNumber(int row) const override { return CellAt(row); }
    int GetInt(int row) const override { return CellAt(row); }
    void StoreNumber(int row, double value) override { SetInt(row, static_cast<std::int32_t>(value)); }
    bool HasDefault() const override { return !noDefault_; }

    // Stores the int (a List column's value code) unless the column is
    // read-only; the marks are left alone.
    void SetInt(int row, std::int32_t value) {
        if (!readOnly_) StoreCell(row, value);
    }

protected:
    // For the List column, whose type code is its own and which always refills.
    DataFieldInteger(int rowCount, DataFieldType type, bool refillAlways, std::string name);

    bool StoreParsedText(std::string_view text, int row) override;
};

// List: one value code of a LookupList item per row. The list belongs to the
// assumption set; the column only points to it. A calculated List column has
// no list: it reads and prints its cells as plain value codes. A text is
// read whole when it is a name or alias the list was built with (without a
// list, when it is wholly a whole number).
class DataFieldList : public DataFieldInteger {
public:
    // Cells start at 0; the default code is given when a list is attached.
    DataFieldList(int rowCount, const std::string& defaultText, std::string name);

    void serialise(rmbs::global::OutputSerialisedStream& out) const override;
    void deserialise(rmbs::global::InputSerialisedStream& in) override;
    // Only marked when the column's definition carries a default text.
    bool IsValueByOmission(int row) const override {
        return valueByOmissionFlag_ && valueByOmission_.Get(static_cast<std::size_t>(row)) != 0;
    }
    // The item's display text (its "Value", else its name).
    void WriteValue(int row, std::ostream& out) const override;
    void AppendText(int row, std::string& out) const override;

    // Attaches the list; a non-empty default text makes the default code the
    // list's value of that text (an unknown text gives the first item's code
    // and is entered into the list's name table).
    void SetLookupList(LookupList* list, const std::string& defaultText);
    LookupList* GetLookupList() const { return list_; }
    // The item name of the row's code (not its display text); without a list,
    // the code in digits.
    std::string GetItemName(int row) const;

    LookupList* list_ = nullptr;

protected:
    bool StoreParsedText(std::string_view text, int row) override;
};

// Text: one text per row, stored unchanged; read whole, unless the column is
// read as the names of a list's items (ReadAsItemsOf).
class DataFieldText : public DataFieldCells<std::string> {
public:
    // Cells start empty; the default is the text itself (empty: no default).
    DataFieldText(int rowCount, bool reset, const std::string& defaultText, std::string name);

    void serialise(rmbs::global::OutputSerialisedStream& out) const override;
    void deserialise(rmbs::global::InputSerialisedStream& in) override;
    void WriteValue(int row, std::ostream& out) const override;
    std::string GetText(int row) const override { return CellAt(row); }
    void AppendText(int row, std::string& out) const override {
        out.append(CellAt(row));
    }
    // A text cell has no number.
    double GetNumber(int /*row*/) const override { return 0.0; }
    int GetInt(int /*row*/) const override { return 0; }
    // The number's 14-digit text, unless the column is read-only.
    void StoreNumber(int row, double value) override;
    bool HasDefault() const override { return !default_.empty(); }

    // Stores the text unless the column is read-only; the marks are left alone.
    void SetString(int row, std::string_view text) {
        if (!readOnly_) AssignText(row, text);
    }
    const std::string& GetTextRef(int row) const { return CellAt(row); }
    // For a column whose text the model reads as the name of an item of
    // `list` (null: none): SetText then says whether the list names the
    // text (an item's name or alias), the text is kept as it is.
    void ReadAsItemsOf(const LookupList* list) { itemsOf_ = list; }
    // For a column whose text the steps compare with `words`
    // (TapeColumnRead::words; empty: none): SetText then says whether the
    // text is not one of them only in other letter case or with blanks.
    void ComparesWords(std::string_view words) { words_ = words; }
    // For a column whose text the steps read as a date of eight digits
    // (TapeColumnRead::dateText): SetText then says whether the text is one.
    void ReadsDates(bool dates) { dates_ = dates; }

protected:
    bool StoreParsedText(std::string_view text, int row) override {
        AssignText(row, text);
        if (!words_.empty() && MatchesWordOnlyLoosely(text, words_)) return false;
        if (dates_ && ParseDateYYYYMMDD(text) == 0) return false;
        return itemsOf_ == nullptr || itemsOf_->Names(text);
    }

private:
    const LookupList* itemsOf_ = nullptr;
    std::string_view words_;
    bool dates_ = false;

    // Assigns in place, so that a cell keeps its text's storage.
    void AssignText(int row, std::string_view text) {
        if (!cells_.HasStorage() && text == cells_.Shared()) return;
        cells_.Ref(static_cast<std::size_t>(row)).assign(text);
    }
};
