#pragma once
// What reading tape and override lines into rows meets that the rows do not
// show, for the run to tell: lines with fewer or more fields than the table
// has input columns, lines that name the fields (a header line), lines that
// start with a byte-order mark (tapes joined), lines with a quote that no
// quote closes on the line (a quoted field cut by a line end), empty cells
// of list columns
// that have no value by omission (they read as no item), cells that their
// column's type does not read whole (DataFieldBase::SetText: a number with
// more after it, a date that is none, a flag outside its words, a text that
// names no item), and the empty fields, cells not read whole, header lines,
// blank lines and lone carriage returns of an override file. The reading
// rules stay as they are; these notes only count.
//
// A set of notes is filled by one thread (a block of a chunk's lines) and
// allocates nothing per cell; the blocks' notes are added together in block
// order. Each kind keeps the places (the tape positions of the lines, given
// by the caller) of the first few lines it met, the smallest places whatever
// the order the lines were read in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RowPlaces {
public:
    static constexpr std::size_t kKept = 5;

    // Counts a line at `place`; keeps its place when it is among the
    // kKept smallest so far, with a copy of `value` beside it when one is
    // given (only a kept value is copied).
    void Add(std::int64_t place, std::string_view value = {});
    // Counts the other's lines and keeps the smallest places of both.
    void Merge(const RowPlaces& other);

    long long Count() const { return count_; }
    std::size_t KeptCount() const { return kept_; }
    // The kept places in increasing order, and the value kept with each
    // (empty when none was given).
    std::int64_t Place(std::size_t k) const { return places_[k]; }
    std::string Value(std::size_t k) const { return values_.empty() ? std::string() : values_[k]; }

private:
    long long count_ = 0;
    std::size_t kept_ = 0;
    std::array<std::int64_t, kKept> places_{};
    // kKept values once the first value is given; none before.
    std::vector<std::string> values_;
};

struct RowReadNotes {
    // The most fields a line gave the table's input columns (at most their
    // number).
    std::size_t widestLine = 0;
    RowPlaces shortLines;
    RowPlaces longLines;
    RowPlaces headerLines;
    RowPlaces bomLines;
    RowPlaces unclosedQuoteLines;
    // Per input column (sized at the first empty list cell noted): the loans
    // whose cell of that list column reads as no item.
    std::vector<RowPlaces> emptyListCells;
    // The input columns whose empty list cells are noted; null: all.
    const std::vector<bool>* listColumnsNoted = nullptr;
    // Per input column (sized at the first such cell noted): the loans whose
    // cell of that column its type does not read whole, each with the cell.
    std::vector<RowPlaces> cellsNotReadWhole;
    // The input columns whose cells not read whole are noted; null: all.
    const std::vector<bool>* readColumnsNoted = nullptr;

    void NoteEmptyListCell(std::size_t column, std::size_t columns, std::int64_t place) {
        if (listColumnsNoted && (column >= listColumnsNoted->size() || !(*listColumnsNoted)[column])) return;
        if (emptyListCells.size() < columns) emptyListCells.resize(columns);
        emptyListCells[column].Add(place);
    }
    void NoteCellNotReadWhole(std::size_t column, std::size_t columns, std::int64_t place, std::string_view cell) {
        if (readColumnsNoted && (column >= readColumnsNoted->size() || !(*readColumnsNoted)[column])) return;
        if (cellsNotReadWhole.size() < columns) cellsNotReadWhole.resize(columns);
        cellsNotReadWhole[column].Add(place, cell);
    }
    void Merge(const RowReadNotes& other);
};

// Per field of an override file (the k-th overridden column, from 0): the
// lines whose field is empty, each with the text the cell reads after it,
// and those whose field is not read whole;
// and the file's lines that go with a loan and name the overridden columns
// (more than half of their fields after the key), hold nothing but line
// ends, or hold a carriage return that ends no line (not before a line
// feed: a file saved with CR line ends is one line), or a quote that no
// quote closes on the line.
struct OverrideReadNotes {
    std::vector<RowPlaces> emptyFields;
    // Per field: the lines whose field the column's type does not read
    // whole, each with the field's text.
    std::vector<RowPlaces> fieldsNotReadWhole;
    RowPlaces headerLines;
    RowPlaces blankLines;
    RowPlaces carriageReturnLines;
    RowPlaces unclosedQuoteLines;

    void Merge(const OverrideReadNotes& other);
};
