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
#include "engine/uninitialized_vector.h"

class AlgoManager;

// Logical group name -> data-file index -> the group's loans.
using LogicalGroups = std::map<std::string, std::map<int, std::vector<LinePosition>>>;

class DataManager {
public:
    explicit DataManager(int chunkSize);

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
    const std::vector<int>& ChunkBoundaries() const { return chunkBoundaries_; }
    const std::vector<int>& GroupChunkBoundaries() const { return groupChunkBoundaries_; }
    // The records of the chunk's loans in reading order.
    UninitializedVector<LinePosition> ChunkLoans(int chunk) const;

private:
    struct Reader;
    void ReadLoans(int dataFileIndex, std::span<const LinePosition> loans, LogicalGroups* groups,
                   AlgoManager& manager, bool fromCache, bool profile);
    void AddLogicalGroupLoan(int counter, int dataFileIndex, const LinePosition& record, LogicalGroups& groups,
                             AlgoManager& manager);
    std::pair<int, int> GroupChunkRange(int chunk) const;
    // Frees the text of the chunk's lines after the last chunk of a pass;
    // the chunks before it hand their storage on to the next, and a tape of
    // one chunk to its second pass.
    void ReleaseChunkText();

    int chunkSize_;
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
