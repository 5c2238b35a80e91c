#pragma once
// The files of a run checked before anything is deleted or written: every
// input must be a regular file, no output may be an input, and no two outputs
// may be one file unless they are meant to be (the result file of one
// scenario, which every data file appends to).

#include <stdexcept>
#include <string>
#include <vector>

// What a failed run's output is left under, beside its final name: that
// name is an output of the run too.
inline const std::string kIncompleteSuffix = ".incomplete";

struct RunFile {
    std::string path;
    // Outputs with the same non-empty share key may be one file.
    std::string shareKey;
    // The run log: a clash of the log cannot be recorded in it.
    bool log = false;
    // An input that must be a regular file (a tape, the configuration); other
    // inputs are read when they exist.
    bool required = false;
};

// An output that is an input or another output; the message names both paths.
class FileClash : public std::runtime_error {
public:
    FileClash(const std::string& message, bool involvesLog) : std::runtime_error(message), involvesLog_(involvesLog) {}
    // True when the log itself clashes with an input or an output, so that
    // nothing may be written to it.
    bool InvolvesLog() const { return involvesLog_; }

private:
    bool involvesLog_;
};

// Throws std::runtime_error "Cannot open file <path>" for a required input
// that is not a regular file (missing, a folder, a device) and for any other
// input that exists but is not one, and FileClash for the
// first clash, in the order: outputs against inputs, then outputs against
// the outputs listed before them. Every output but the log also stands for
// its name with kIncompleteSuffix, checked after all the outputs as they are
// given. Empty paths are skipped; outputs that are devices (/dev/null) are
// shared sinks and never clash.
void CheckRunFiles(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs);

// Throws FileClash (involving the log) when `logPath` names a chunk of the
// binary loan cache at `cacheBase` (engine/loan_cache.h) of any of the
// `dataFiles` data files, whether the chunk exists yet or not:
// "Output files <chunk> and <log> are one file".
void CheckLogAgainstCacheChunks(const std::string& logPath, const std::string& cacheBase, int dataFiles);
