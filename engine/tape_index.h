#pragma once
// Counting and indexing a data tape on all threads, in bounded memory.
//
// The tape is read in windows one after the other; each window is cut into
// fixed slices, each read and cut into lines on one of the threads of the
// parallel loops, which also cuts every line's borrower key and hashes it
// and keeps the keys' texts (not the lines'). Once the whole tape is read,
// its keys are numbered in order of first occurrence and each key's lines
// chained, on all threads for a large tape. The slices and windows are fixed
// by sizes alone, and the numbers are those of numbering the keys in tape
// order, so that the index is the same whatever the number of threads, and
// the same as a reader that took the lines one by one.
//
// A line is what a line reader returns: the lines are split at every line
// feed and nowhere else (a quoted field holding a line feed runs over two
// lines), a carriage return before the line feed belongs to the line end, a
// last line without line feed counts, and a byte-order mark at the start is
// no part of the first line. The slice where a line starts reads on to its
// end, however far.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/key_numbering.h"
#include "engine/line_position.h"
#include "engine/uninitialized_vector.h"

class TapeFile;

namespace tape_index {

// How a file is read. Windows of a few slices per thread keep the bytes
// read at once few. Small sizes let tests cut a few lines across slices and
// windows.
struct Reading {
    std::size_t windowBytes = 4 << 20;
    std::size_t sliceBytes = 256 << 10;
    // Windows smaller than this are worked through on the calling thread.
    std::size_t bytesWorthTheTeam = 1 << 20;
    // Tapes of fewer loans have their keys numbered on the calling thread.
    std::size_t loansWorthTheTeam = 65536;
};

// The lines of a file counted from its first byte: all of them (a last line
// without line feed counts), and those that are loans, that is, hold more
// than line-end characters; and the XXH3 digest of every byte counted.
// Throws "Cannot open file <path>" and "Too many lines in file <path>".
struct LineCount {
    long long lines = 0;
    long long loans = 0;
    std::uint64_t digest = 0;
};
LineCount CountLines(const std::string& path, const Reading& reading = {});
// The same through a file the caller holds open.
LineCount CountLines(const TapeFile& file, const Reading& reading = {});

// The loans of a tape in tape order and, per borrower key (numbered in order
// of first occurrence), the chain of its lines.
// The lists of lines and keys are made without values and written on the
// threads that index the tape.
struct TapeIndex {
    UninitializedVector<LinePosition> lines;
    UninitializedVector<int> nextLineOfKey;   // per line: the next line of its key, or -1
    UninitializedVector<int> firstLineOfKey;  // per key
    UninitializedVector<int> lastLineOfKey;   // per key
    // Per chunk: the number of keys up to its end. A chunk closes at the key
    // of every `chunkSize`-th loan.
    std::vector<int> chunkBoundaries;
    // With IndexRequest::digest: the XXH3 digest (64 bits) of every byte of
    // the tape as this pass read it; otherwise 0.
    std::uint64_t digest = 0;
    // With IndexRequest::keepKeys: the borrower keys of the indexed lines,
    // numbered as firstLineOfKey numbers them.
    KeyNumbering keys;
    // With override files: the tape line (from 1) of the last loan, and per
    // override file the number of its last line that holds more than line
    // ends (0 for none): the lines each file has, blank lines at the end of
    // either left out.
    long long lastLoanLine = 0;
    long long inputOverrideLines = 0;
    long long calculatedOverrideLines = 0;
    // Per override file: whether it holds lines of text and not one comma,
    // so that every line is one field, its key (a file separated by
    // semicolons or tabs), and the file overrides nothing.
    bool inputOverrideOneField = false;
    bool calculatedOverrideOneField = false;
};

struct IndexRequest {
    int keyColumn = 0;
    long long chunkSize = 1;
    // Tape line numbers (from 1) to index; empty: every line.
    const std::map<int, int>* selectedLines = nullptr;
    std::string tapePath;
    // Override files whose line of the same number goes with each tape line;
    // empty: not used (its positions are 0).
    std::string inputOverridePath;
    std::string calculatedOverridePath;
    // Whether to take the tape's digest while its bytes are read.
    bool digest = false;
    // Whether to hand the numbered keys back (TapeIndex::keys).
    bool keepKeys = false;
    // Files the caller holds open, read in the place of the paths above
    // (which then only name them); null: each path is opened here.
    const TapeFile* tapeFile = nullptr;
    const TapeFile* inputOverrideFile = nullptr;
    const TapeFile* calculatedOverrideFile = nullptr;
};

// Indexes the tape's loans. Blank lines are no loans but keep their line
// numbers. Opens the tape, then the input override, then the calculated
// override; throws "Cannot open file <path>" for the first that fails.
TapeIndex IndexTape(const IndexRequest& request, const Reading& reading = {});

}  // namespace tape_index
