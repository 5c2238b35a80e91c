#pragma once
// Hands the pool run the loan lines of one data file in chunks. The tape is
// indexed once: every line's file position is remembered under the value of
// its borrower key column, and the keys are cut into chunks so that all lines
// of one borrower land in the same chunk. A chunk's lines are then read by
// seeking to their positions, together with the lines of the same number in
// the input-override and calculated-override files.
//
// Lines that hold nothing but line-end characters are no loans: they are not
// indexed, counted or read, while every real line keeps its line number (for
// the loan selection and for the override lines it is paired with).
//
// File positions are 64-bit and lines are read whole, whatever their length.
// A tape or override file that cannot be opened ends the run with an error
// naming the path.
//
// Every file is opened once, when the tape is indexed, and read through that
// open file from then on (engine/tape_file.h): the run's TapeFiles keeps it
// open for the logical groups' runs too. After every chunk the files read
// are checked for a change in place, which ends the run with an error naming
// the file.
//
// A manager that is told to note its findings (TellFindings: the run's
// reading of the whole pool, not a logical group's) counts, the first time
// it reads each chunk, what the lines meet that the rows do not show
// (engine/tape_findings.h), and tells it once the last chunk is read.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chunk_lines.h"
#include "engine/line_position.h"
#include "engine/tape_findings.h"
#include "engine/uninitialized_vector.h"

class AlgoManager;
class TapeFile;
class TapeFiles;

// Logical group name -> data-file index -> the group's loans.
using LogicalGroups = std::map<std::string, std::map<int, std::vector<LinePosition>>>;

class DataManager {
public:
    // `files`: the run's open input files; null: the manager opens its own.
    explicit DataManager(int chunkSize, std::shared_ptr<TapeFiles> files = nullptr);
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Has the manager note and tell its findings in `findings` (before the
    // tape is indexed).
    void TellFindings(std::shared_ptr<TapeFindings> findings) { findings_ = std::move(findings); }

    // Counts and indexes the tape, pairing the override files line by line;
    // with `digest`, takes the tape's digest as it reads it (TapeDigest).
    void IndexRezaDedi(int keyColumn, int lineLimit, int modelCode, const std::string& tapePath,
                       const std::string& inputOverridePath, const std::string& calculatedOverridePath,
                       const std::string& loanSelection, bool digest = false);
    void CountLoans(int lineLimit, int modelCode, const std::string& loanSelection, const std::string& tapePath);
    // The key field of a line (quoted fields run to the closing quote).
    static std::string GetCsvField(std::string_view line, int fieldNumber);
    // The same as a view into the line.
    static std::string_view CsvField(std::string_view line, int fieldNumber);

    // Reads the loans of a chunk into the run manager. With `groups`, every
    // loan is also recorded under its logical group (when the assumption set
    // asks for logical groups).
    void ReadDataAll(int dataFileIndex, int chunkIndex, LogicalGroups* groups, AlgoManager& manager);
    // The chunk's rows came from the binary cache: only the calculated
    // override lines and the logical groups are read.
    void ReadCompanionData(int dataFileIndex, int chunkIndex, LogicalGroups* groups, AlgoManager& manager);
    // Cuts a list of loans into chunks of the chunk size, and reads one.
    void SetChunkBoundaries(const std::vector<LinePosition>& loans);
    void ReadChunk(int dataFileIndex, int chunkIndex, const std::vector<LinePosition>& loans, LogicalGroups* groups,
                   AlgoManager& manager);

    int ChunkCount() const { return static_cast<int>(chunkBoundaries_.size()); }
    int GroupChunkCount() const { return static_cast<int>(groupChunkBoundaries_.size()); }
    // The number of loans of chunk k (every line of the chunk's keys).
    int ChunkLoanCount(int chunk) const;
    int GroupChunkLoanCount(int chunk) const;
    int LineCount() const { return lineCount_; }
    bool AllLines() const { return allLines_; }
    // The tape line of the loan selection; 0 when every loan is read.
    int SelectedLine() const { return selectedLines_.empty() ? 0 : selectedLines_.begin()->first; }
    // The XXH3 digest of the tape's bytes from the index pass that asked
    // for it; 0 otherwise.
    std::uint64_t TapeDigest() const { return tapeDigest_; }
    // The tape's size in bytes when it was indexed.
    std::uint64_t TapeBytes() const;
    // The XXH3 digest of the input override file as the run reads it; 0
    // without one.
    std::uint64_t InputOverrideDigest() const;
    const std::vector<int>& ChunkBoundaries() const { return chunkBoundaries_; }
    const std::vector<int>& GroupChunkBoundaries() const { return groupChunkBoundaries_; }
    // The records of the chunk's loans in reading order.
    UninitializedVector<LinePosition> ChunkLoans(int chunk) const;
    // The tape line (from 1) of the loan read into `row` of chunk `chunk`:
    // of the tape's chunks, or with `groupLoans` of the chunks cut from
    // those loans (SetChunkBoundaries); 0 for a row the chunk lacks.
    long long TapeLineOfRow(int chunk, int row, const std::vector<LinePosition>* groupLoans = nullptr) const;
    const std::string& TapePath() const { return tapePath_; }

private:
    struct Reader;
    void ReadLoans(int dataFileIndex, std::span<const LinePosition> loans, LogicalGroups* groups,
                   AlgoManager& manager, bool fromCache, bool profile, bool note);
    // Whether the chunk's reading is noted: the first reading of each chunk
    // by a manager that tells its findings. Counts it as read.
    bool NotesChunk(int chunkIndex);
    // Takes the names of the table's columns that the notes are kept by.
    void NameNotedColumns(AlgoManager& manager);
    // Checks that no file the chunk was read from changed in place.
    void CheckFilesUnchanged(bool fromCache) const;
    void AddLogicalGroupLoan(int counter, int dataFileIndex, const LinePosition& record, LogicalGroups& groups,
                             AlgoManager& manager);
    std::pair<int, int> GroupChunkRange(int chunk) const;
    // Frees the text of the chunk's lines after the last chunk of a pass;
    // the chunks before it hand their storage on to the next, and a tape of
    // one chunk to its second pass.
    void ReleaseChunkText();

    int chunkSize_;
    std::shared_ptr<TapeFiles> files_;
    std::shared_ptr<TapeFile> tape_;
    std::shared_ptr<TapeFile> inputOverride_;
    std::shared_ptr<TapeFile> calculatedOverride_;
    std::shared_ptr<TapeFindings> findings_;
    TapeNotes notes_;
    int notedChunks_ = 0;
    std::string tapePath_;
    std::string inputOverridePath_;
    std::string calculatedOverridePath_;
    // The indexed lines in tape order, and per key the chain of its lines:
    // first and last line of each key, and the next line of the same key.
    UninitializedVector<LinePosition> lines_;
    UninitializedVector<int> nextLineOfKey_;
    UninitializedVector<int> firstLineOfKey_;
    UninitializedVector<int> lastLineOfKey_;
    std::vector<int> groupChunkBoundaries_;
    std::vector<int> chunkBoundaries_;
    int firstLine_ = 1;
    int lineCount_ = 0;
    std::map<int, int> selectedLines_;
    // The lines of the chunk being read (its run of the tape, and the lines
    // read on their own), kept for the next chunk's lines of the pass.
    ChunkBytes chunkText_;
    std::string chunkLinesAlone_;
    bool textKeptForNextPass_ = false;
    bool allLines_ = false;
    std::uint64_t tapeDigest_ = 0;
};
