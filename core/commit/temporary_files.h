#pragma once
// The temporary files of a run ("<final>.partial-<pid>-<n>",
// core/commit/output_file.h) beyond the run itself: those of a run stopped
// by a stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) are removed by the
// signal's handler before the process ends, and those that a run killed
// outright left behind are removed by the next run that writes the same
// final name. A live run's temporary files are never touched, in whatever
// process namespace or on whatever host it runs: each one is locked (flock)
// by its process for as long as the process may use it, and a lock outlives
// no process. (core/commit/commit_transaction.h states the whole protocol.)
//
// Linux: O_TMPFILE and /proc/self/fd make a file that is locked before it
// has a name; elsewhere the file is locked right after it is made.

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

// Installs the handler of the stop signals (SIGTERM, SIGINT, SIGHUP and
// SIGQUIT): it removes every temporary file named by a live TemporaryName,
// then ends the process by the signal as its default action would. Nothing
// but unlink() runs in the handler. While a StopSignalsHeld lives, the
// handler only notes the signal instead. A stop signal that the process
// inherited as ignored (nohup, a script's background job) stays ignored.
// SIGPIPE is ignored: a closed console stream makes a console write fail,
// nothing more.
void RemoveTemporariesOnStop();

// Holds the stop signals back while the files of a run take their final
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

// Creates the file `path`, which must not exist yet (a file of that name is
// never replaced or cut), locked by this process from the moment it has its
// name. Returns the descriptor that holds the lock (open for writing; the
// file is flushed but neither read nor written through it), or -1 with
// errno set: EEXIST when the name is taken, the lock's failure when the
// file cannot be locked (it is removed then).
int CreateLockedFile(const std::string& path);

// Whether `path` is the name of a live TemporaryName of this process (its
// file name compared: the numbers of this process's names never repeat).
bool IsOwnLiveTemporary(const std::string& path);

// The run's inputs: never removed as leftovers, whatever their names. Kept
// for the life of the process; a path that does not exist is ignored.
void KeepAsInputs(const std::vector<std::string>& paths);

// The temporary files that killed runs left: "<name>.partial-<pid>-<n>"
// beside the file a final name stands for, regular files that no process
// holds locked and that are no inputs of the run (KeepAsInputs). A name of
// another live process here is kept whatever its lock says (it may not have
// locked its file yet); a name of this process's own id is judged by its
// lock alone, unless it is one of this process's live temporary names: a
// run of another process namespace with the same id left it.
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

// Splits a file name "<stem>.partial-<pid>-<n>", both numbers decimal as
// this system writes them (no leading zero, neither 0), into `stem` and
// `pid`; false for any other name ("out.csv.partial-2024-06" is a user's).
bool SplitTemporaryName(const std::string& name, std::string& stem, long& pid);

}  // namespace lumo::files
