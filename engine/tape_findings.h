#pragma once
// What the reading of a run's tapes and override files met that the results
// do not show, told once per run: each tape's lines with fewer or more
// fields than the field definitions, its header lines, its lines that start
// with a byte-order mark, its empty cells of list columns (which read as no
// item), its cells that their column's type does not read whole (a number
// with more after it, a date that is none, a flag outside its words, a text
// that names no item of the list); of its override files, a number of lines
// other than the tape's (their lines go with the tape's by number), header
// lines, blank lines that go with a loan, carriage returns that end no line,
// empty fields and fields not read whole; and the borrower IDs found in
// more than one tape. The figures are those of the reading rules whatever
// is found.
//
// Each finding is a Warning record of the debug log naming the tape lines
// (the first few); without the debug log, standard error counts them in a
// line of the run's summary (config/name_findings.h), one line a kind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/row_read_notes.h"
#include "engine/key_numbering.h"

class LookupList;
class TapeFile;

// How a column reads a cell: its type (DataFieldType) and, for a List
// column, its list; what the findings say a cell not read whole is read as.
struct CellReading {
    std::int32_t type = 0;
    const LookupList* list = nullptr;
    // For a TEXT column whose text the steps compare with fixed words, the
    // words (TapeColumnRead::words).
    std::string_view words = {};
    // For a column whose text the steps read as a date of eight digits
    // (TapeColumnRead::dateText).
    bool dateText = false;
};

// What the first reading of one tape's chunks noted, with the names of the
// columns the notes are kept by.
struct TapeNotes {
    RowReadNotes rows;
    OverrideReadNotes inputOverride;
    OverrideReadNotes calculatedOverride;
    // The names of the input columns, in the table's order; and those of the
    // overridden input and calculated columns, in the files' field order.
    std::vector<std::string> inputNames;
    std::vector<std::string> inputOverrideNames;
    std::vector<std::string> calculatedOverrideNames;
    // Per input column: whether its empty list cells are told (a list
    // column the model reads in this run, and whose empty cell it does not
    // read on purpose).
    std::vector<bool> tellsEmptyListCells;
    // Per input column: how it reads a cell, and whether its cells not read
    // whole are told (a column the model reads in this run).
    std::vector<CellReading> inputReadings;
    std::vector<bool> tellsCellsNotReadWhole;
    // How the overridden columns of each file read a field.
    std::vector<CellReading> inputOverrideReadings;
    std::vector<CellReading> calculatedOverrideReadings;
    // Whether the overridden columns of each file have a value by omission
    // (an empty field takes it rather than being marked missing).
    std::vector<bool> inputOverrideDefaults;
    std::vector<bool> calculatedOverrideDefaults;
    // From the index: the tape line of the last loan, and the lines of each
    // override file (tape_index::TapeIndex).
    long long lastLoanLine = 0;
    long long inputOverrideLines = 0;
    long long calculatedOverrideLines = 0;
    // Whether the input override file's lines are told: not when the rows
    // come from the binary loan cache, which holds their values (the run
    // that wrote it told them).
    bool tellsInputOverride = true;
};

class TapeFindings {
public:
    // `tapes`: the number of tapes of the run (their borrower IDs are
    // compared only when there are several).
    explicit TapeFindings(std::size_t tapes) : tapes_(tapes) {}

    bool ComparesBorrowers() const { return tapes_ > 1; }
    // The borrower keys of the next tape of the run, in tape order: those
    // found in an earlier tape are counted and told.
    void AddBorrowerKeys(const std::string& tapePath, KeyNumbering keys);

    // Tells what the first reading of a tape noted. `tape` is the tape as the
    // run reads it (its lines are numbered from it); the override files are
    // named by their paths (empty: none).
    void TellTape(const TapeFile& tape, const std::string& inputOverridePath,
                  const std::string& calculatedOverridePath, const TapeNotes& notes);

private:
    std::size_t tapes_;
    // Every key of the tapes added so far, the tape each was first found in,
    // and whether it has been found in another one.
    KeyNumbering keys_;
    std::vector<std::uint32_t> tapeOfKey_;
    std::vector<bool> foundAgain_;
    std::vector<std::string> tapePaths_;
    long long idsInSeveralTapes_ = 0;
};

namespace tape_findings {

// The line numbers (from 1) of the lines that start at the given positions
// of the file, in the same order.
std::vector<long long> LineNumbers(const TapeFile& file, const std::vector<std::int64_t>& positions);

}  // namespace tape_findings
