#pragma once
// The temporary files of a run ("<final>.partial-<pid>-<n>", core/output_file.h)
// beyond the run itself: those of a run stopped by SIGTERM or SIGINT are
// removed by the signal's handler before the process ends, and those that a
// run killed outright left behind are removed by the next run that writes
// the same final name. A live process's temporary files are never touched.
//
// Standard library and POSIX only, so that every program can use it.

#include <map>
#include <string>

namespace lumo::files {

// Keeps a temporary file's path where the signal handler finds it, from
// construction until Release() or destruction. The file need not exist yet.
class TemporaryName {
public:
    explicit TemporaryName(const std::string& path);
    ~TemporaryName();
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    // The file has its final name now, or is gone.
    void Release();

private:
    struct Slot* slot_ = nullptr;
};

// Installs the handler of SIGTERM and SIGINT: it removes every temporary file
// named by a live TemporaryName, then ends the process by the signal as its
// default action would. Nothing but unlink() runs in the handler.
void RemoveTemporariesOnStop();

// The temporary files that killed runs left: "<name>.partial-<pid>-<n>"
// beside the file a final name stands for, whose process `pid` no longer
// exists. A process that may exist (another user's, or one that cannot be
// asked) keeps its files, and so does this process.
class StaleTemporaries {
public:
    // Removes those of `replacedPath` (the file that a final name stands
    // for, links followed). A folder is read once per object.
    void RemoveFor(const std::string& replacedPath);

private:
    // By folder: the stale files' names by the name they stand in for.
    std::map<std::string, std::multimap<std::string, std::string>> byFolder_;
};

// StaleTemporaries().RemoveFor(replacedPath).
void RemoveStaleTemporaries(const std::string& replacedPath);

// Splits a file name "<stem>.partial-<pid>-<n>", both numbers decimal, into
// `stem` and `pid`; false for any other name.
bool SplitTemporaryName(const std::string& name, std::string& stem, long& pid);

}  // namespace lumo::files
