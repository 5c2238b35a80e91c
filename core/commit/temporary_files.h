#pragma once
// The temporary files of a run ("<final>.partial-<pid>-<n>", core/commit/output_file.h)
// beyond the run itself: those of a run stopped by SIGTERM or SIGINT are
// removed by the signal's handler before the process ends, and those that a
// run killed outright left behind are removed by the next run that writes
// the same final name. A live run's temporary files are never touched, in
// whatever process namespace or on whatever host it runs: each one is locked
// (flock) by its process for as long as the process may use it, and a lock
// outlives no process.
//
// Standard library and POSIX only, so that every program can use it.

#include <map>
#include <string>
#include <vector>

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
// default action would. Nothing but unlink() runs in the handler. While a
// StopSignalsHeld lives, the handler only notes the signal instead.
void RemoveTemporariesOnStop();

// Holds SIGTERM and SIGINT back while the files of a run take their final
// names, so that a stop never leaves half of two runs: a signal that comes
// meanwhile takes effect (the temporary files removed, the process ended by
// it) when the last holder ends. Holders nest, on any thread.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
};

// Creates the file `path`, which must not exist yet, locked by this process
// from the moment it has its name. Returns the descriptor that holds the
// lock (the file is neither read nor written through it), or -1 with errno
// set; EEXIST when the name is taken.
int CreateLockedFile(const std::string& path);

// Whether the file at `path` is locked by some process (flock). False for a
// file that cannot be opened.
bool IsLocked(const std::string& path);

// The run's inputs: never removed as leftovers, whatever their names. Kept
// for the life of the process; a path that does not exist is ignored.
void KeepAsInputs(const std::vector<std::string>& paths);

// The temporary files that killed runs left: "<name>.partial-<pid>-<n>"
// beside the file a final name stands for, regular files that no process
// holds locked, whose process `pid` does not exist here either (a name of a
// process that may be alive is kept whatever its lock says) and that are no
// inputs of the run (KeepAsInputs).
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
