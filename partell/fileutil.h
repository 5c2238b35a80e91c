#pragma once
// Partell: splits a large CSV file into numbered part files of at most 65000
// records. A record is a line, or the lines of a quoted field that holds line
// ends (partell/record_reader.h). The first record is a header and goes to no
// part; blank lines go to none either. Consecutive records that share their
// sixth field (a run) stay in one part, unless the run alone is longer than a
// part; every written record is its number within the part, a comma, the
// record and a line feed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/commit/run_files.h"
#include "partell/key_field.h"
#include "partell/record_reader.h"

class HeldLines;
class PartFile;

// Data lines per part file.
inline constexpr std::uint32_t kLinesPerPart = 65000;

// The name of part `partNumber` of the input `inputPath`: the path up to its
// last ".csv" (looked for in the file name only, case-sensitive), or the whole
// path when the file name holds none, then "_", the number and ".csv".
std::string MakePartFileName(const std::string& inputPath, int partNumber);

// The splitting of one input file.
class CsvSplitter {
public:
    // `linesPerPart` is the part size and `maxRecordBytes` the bound of a
    // record of several lines (partell/record_reader.h); only tests choose
    // others.
    explicit CsvSplitter(std::uint32_t linesPerPart = kLinesPerPart, std::size_t maxRecordBytes = kMaxRecordBytes);

    // Writes the part files of `inputPath` under temporary names, each one
    // flushed to disk and holding no descriptor once closed. Throws an
    // InputError when the input cannot be opened or read, holds no byte or
    // has a quote without its pair, and a PartFileError when a part file
    // cannot be created, written or closed.
    void Split(const std::string& inputPath);
    // Plans the moves of the parts to their names as steps of one commit
    // (lumo::files::EndRun), so that the part names never hold parts of
    // two splits.
    void PlanCommit(lumo::files::CommitTransaction& transaction);
    // After a failed Split: keeps the parts written so far as
    // "<part>.incomplete" and returns those names, in the order of the
    // parts. Parts neither committed nor kept are removed with the object.
    std::vector<std::string> KeepIncomplete();
    // The parts the split wrote (after Split).
    int PartsWritten() const { return partNumber_; }

private:
    // Throws a PartFileError when a file at a part name, or at the name a
    // failed split keeps a part under, is the input.
    void CheckPartsAgainstInput(const std::string& inputPath);
    // Opens the current part, unless its name is the input's file.
    void OpenPart(PartFile& part, const std::string& inputPath);
    // Writes the pending run, taken out of the part it did not fit in, to
    // `part`, numbered on from the lines the part already holds.
    void WritePendingRun(PartFile& part, HeldLines&& taken);

    lumo::files::RunFiles files_;
    std::uint32_t linesPerPart_;
    std::size_t maxRecordBytes_;
    // The pending run: the lines of the current run when it follows others
    // in its part. They are written at once but held back in the part's
    // buffer, so that the run can still move whole to the next part. A run
    // that opened its part goes to the file as it is read.
    std::string runKey_;
    std::uint32_t writtenToPart_ = 0;
    int partNumber_ = 1;
};

// Splits `inputPath`, and ends the split as every program ends its run
// (lumo::files::EndRun): its parts take their names in one commit, or are
// kept incomplete. Returns 0 after a successful split and -1 after any
// failure. An input that cannot be split (InputError), a part file that
// cannot be created, written, closed or renamed, or that is the input itself,
// a folder that cannot be written to disk, and a refusal of the parts' folder
// (its commit lock or journal), are reported on standard error, naming the
// file; a line "incomplete files: <part>.incomplete; ..." follows when the
// failed split had written parts. After a split, the parts of an earlier
// split that it left beside its own are named on standard error
// (partell/earlier_parts.h).
// `linesPerPart` and `maxRecordBytes` as for CsvSplitter.
int SplitFile(const std::string& inputPath, std::uint32_t linesPerPart = kLinesPerPart,
              std::size_t maxRecordBytes = kMaxRecordBytes);
