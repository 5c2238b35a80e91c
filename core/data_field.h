#pragma once
// One column of the loan table: a typed cell per row of a chunk, a missing
// mark and a value-by-omission mark per row, the parsed default of the
// column's definition, and the column-wide flags read-only, reset between
// scenarios and visible in the investor run mode.
//
// Rows of one column are written from several threads of the parallel
// calculation loops, each thread its own rows, so every per-row entry is a
// whole byte (never a packed bit) and no two rows share a memory word. The
// per-row entries take memory only once a row needs one of its own (see
// ColumnCells): most columns never mark a row missing or valued by omission.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/column_cells.h"
#include "core/serialised_stream.h"

// The type code of a column as the chunk files store it. These codes are a set
// of their own, apart from the data type codes of the configuration.
class DataFieldType : public rmbs::global::Serialisable {
public:
    enum Code : std::int32_t {
        kBoolean = 1,
        kDate = 2,
        kDecimal = 3,
        kInteger = 5,
        kList = 7,
        kText = 8,
    };

    DataFieldType() = default;
    explicit DataFieldType(std::int32_t code) : code_(code) {}

    void serialise(rmbs::global::OutputSerialisedStream& out) const override;

    std::int32_t code_ = 0;
};

class DataFieldBase : public rmbs::global::Serialisable {
public:
    DataFieldBase(int rowCount, DataFieldType type, bool reset, std::string name);
    ~DataFieldBase() override;
    DataFieldBase(const DataFieldBase&) = delete;
    DataFieldBase& operator=(const DataFieldBase&) = delete;

    // The column record of a chunk file: the common part here, the type's part
    // in the column classes.
    void serialise(rmbs::global::OutputSerialisedStream& out) const override;
    virtual void deserialise(rmbs::global::InputSerialisedStream& in);

    // Refills every cell with the default (between rating scenarios). Nothing
    // on a read-only column; see the column classes for the reset flag.
    virtual void ResetToDefault() = 0;

    // A tape or override cell. A non-empty text clears the missing mark and is
    // parsed by the column's type; an empty text sets the missing mark, or,
    // when the column has a default, stores the default and sets the
    // value-by-omission mark instead. Read-only is not looked at.
    // Returns whether the cell holds what the text says: false for a text
    // the type's reading does not take whole (see the column classes), which
    // the cell holds as that reading makes it all the same.
    virtual bool SetText(std::string_view text, int row);

    virtual bool IsNull(int row) const { return missing_.Get(static_cast<std::size_t>(row)) != 0; }
    virtual bool IsValueByOmission(int row) const {
        return valueByOmission_.Get(static_cast<std::size_t>(row)) != 0;
    }
    virtual bool IsRIVisible(int /*row*/) const { return riVisible_; }
    virtual void SetRIVisible(bool visible) { riVisible_ = visible; }

    // The cell as a result file prints it: on a stream, as a new text, or
    // appended to a caller's buffer (the row texts reuse one buffer).
    virtual void WriteValue(int row, std::ostream& out) const = 0;
    virtual std::string GetText(int row) const;
    virtual void AppendText(int row, std::string& out) const = 0;

    virtual double GetNumber(int row) const = 0;
    virtual std::string GetName() const { return name_; }
    const std::string& Name() const { return name_; }
    // GetNumber truncated toward zero.
    virtual int GetInt(int row) const;

    virtual void SetReadOnly() { readOnly_ = true; }
    bool IsReadOnly() const { return readOnly_; }

    // Stores a number into the cell whatever the column's type, unless the
    // column is read-only: a Decimal cell takes it as it is (as SetNumber
    // does), Integer, List and Date cells take it truncated toward zero, a
    // Boolean cell takes whether it is non-zero, a Text cell its 14-digit text.
    virtual void StoreNumber(int row, double value) = 0;
    // StoreNumber that also counts the cell as given: on a column without a
    // default the row's missing mark is cleared, as the Decimal SetNumber
    // does, whatever the column's type. Nothing on a read-only column. For
    // steps that write a value into an input column which later steps test
    // for presence.
    void StoreNumberPresent(int row, double value) {
        if (readOnly_) return;
        StoreNumber(row, value);
        if (!HasDefault()) missing_.Set(static_cast<std::size_t>(row), 0);
    }

    // Whether an empty text is replaced by a default (see SetText).
    virtual bool HasDefault() const = 0;

    // Remembers whether the column's definition carries a default text; the
    // investor row writes missing cells of such columns like any other.
    void SetValueByOmissionFlag(std::string_view defaultText) {
        valueByOmissionFlag_ = !defaultText.empty();
    }
    bool HasValueByOmissionFlag() const { return valueByOmissionFlag_; }

    // Takes the storage of the cells at once, on the calling thread, rather
    // than at the first value of a row's own (a column every row receives
    // a value of, such as a tape column).
    virtual void TakeCellStorage() = 0;
    // Whether the cells hold storage, or every row reads one value.
    virtual bool HasCellStorage() const = 0;

    std::int32_t TypeCode() const { return type_.code_; }
    int RowCount() const { return static_cast<int>(missing_.size()); }
    bool ResetFlag() const { return reset_; }
    bool NoDefault() const { return noDefault_; }

protected:
    // A chunk file that does not fit the column: std::runtime_error naming
    // the file, the column and the fault.
    [[noreturn]] void ThrowChunkMismatch(const rmbs::global::InputSerialisedStream& in,
                                         const std::string& fault) const;
    // Reads the cell count of a chunk record and checks it against the rows.
    void CheckStoredCount(const rmbs::global::InputSerialisedStream& in, std::size_t count) const;
    // Reads a u32 count and that many fixed-size cells straight into the
    // column's array; the count must be the column's row count.
    template <class Cell>
    void ReadFixedCells(rmbs::global::InputSerialisedStream& in, ColumnCells<Cell>& cells) const {
        std::uint32_t count = 0;
        rmbs::global::readUInt32(in, count);
        CheckStoredCount(in, count);
        if (count != 0) in.read(cells.Storage().data(), count * sizeof(Cell));
    }

    // Parses a non-empty text into the row's cell; false when the reading
    // did not take the text whole.
    virtual bool StoreParsedText(std::string_view text, int row) = 0;
    // Stores the default into the row's cell.
    virtual void StoreDefault(int row) = 0;

    DataFieldType type_;
    std::string name_;
    bool readOnly_ = false;
    bool noDefault_ = false;
    ColumnCells<std::uint8_t> missing_;
    ColumnCells<std::uint8_t> valueByOmission_;
    bool reset_ = false;
    bool riVisible_ = false;
    bool valueByOmissionFlag_ = false;
};
