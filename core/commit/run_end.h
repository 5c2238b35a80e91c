#pragma once
// How a run ends on disk, for all three programs (core/commit/
// commit_transaction.h states the whole protocol): under the commit locks
// of every folder the run writes in, with stop signals held, what replays
// of stopped commits did is told first; then a run that succeeded commits
// its files and its log together, the log last, and a failed run keeps its
// files as incomplete ones and stores its log alone with the outcome,
// whatever room the disk has left. A folder whose lock or journal is not
// used refuses the run before anything changes: the previous set and its
// log stay whole.
//
// Linux, so that every program can use it.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/commit/commit_transaction.h"
#include "core/commit/file_error.h"
#include "core/commit/output_file.h"

namespace lumo::files {

// The run's files and its log take their final names in one transaction:
// the previous log goes first, so that while the outputs are moved no log
// stands beside them; `commitOutputs` plans the outputs' moves; the log comes
// last, flushed to disk first: a log at its final name says that the files
// of its run are in place. A step that fails takes every step back; then its
// FileError, or whatever `commitOutputs` threw, is thrown ("Cannot write
// file <log>: <reason>" for the log). Returns what Finish returns: 0, or why
// the files set aside could not be removed for good.
int CommitWithLog(PendingFile& log, const std::string& logName,
                  const std::function<void(CommitTransaction&)>& commitOutputs);

// Stores a failed run's outcome: `store(incomplete)` writes the outcome,
// naming the files the run kept incomplete, and commits the log: 0 when it
// is stored, otherwise the system's reason (-1 when not known). Where the
// disk is full (ENOSPC, EDQUOT), the incomplete files give way (they are
// removed, and left out of `incomplete`), then the previous log: no earlier
// run's log may stand for this one. Each goes under its folder's commit
// lock, or stays (RemoveUnderLock): the log's name may be the point of a
// commit that was stopped, which no failed run decides. For any other
// reason nothing gives way. `previousKept` says whether the previous log
// stands at its name.
// Without success the temporary log is removed. Returns whether the
// outcome is stored.
bool StoreFailure(PendingFile& log, std::vector<std::string>& incomplete,
                  const std::function<int(const std::vector<std::string>&)>& store, bool& previousKept);

// What a program does at the end of its run, in its own words.
class RunEndSteps {
public:
    virtual ~RunEndSteps() = default;
    // Tells what replays of stopped commits did (TakeReplayReport), before
    // the outcome; `problems`: a file was not put back or not recognised.
    virtual void TellReplay(const std::string& report, bool problems) = 0;
    // Writes the outcome of success into the log before anything moves: a
    // log that cannot take it never stands for moved outputs. The failure
    // text, or empty.
    virtual std::string WriteSuccess() = 0;
    // Plans the moves of the run's outputs.
    virtual void PlanOutputs(CommitTransaction& transaction) = 0;
    // The program's text of a failure of the commit.
    virtual std::string FailureText(const std::exception& failure) = 0;
    // Keeps the run's outputs as incomplete files: their names.
    virtual std::vector<std::string> KeepIncomplete() = 0;
    // Writes the failure and the incomplete files as the log's outcome and
    // commits the log alone: true when stored. For a run without a log,
    // tells them.
    virtual bool StoreFailure(const std::string& failure, const std::vector<std::string>& incomplete) = 0;
    // Why the last StoreFailure stored nothing: the system's error number,
    // 0 when not known. Only a full disk makes files give way to the
    // outcome.
    virtual int StoreError() const { return 0; }
};

struct RunEnding {
    enum class Kind {
        kCommitted,  // the run's files and its log took their names
        kFailed,     // the failure is stored (in the log, or told)
        kNotStored,  // the failure could not be stored
        kRefused,    // a folder's lock or journal is not used: nothing changed
    };
    Kind kind = Kind::kCommitted;
    std::string failure;  // the failure's text, or the refusal's message
    // Committed, but the files set aside could not be removed for good (the
    // folder could not be written out): the next run removes them.
    int unfinished = 0;
    // kNotStored, where the previous log stands as it was: the message that
    // says so ("The previous log <log> is kept as it was: it tells of an
    // earlier run, not of this one"); empty otherwise.
    std::string previousLog;
};

// Ends a run: `failure` is the run's failure before its end, if any; `log`
// the log committed with the outputs, null for a run without one.
RunEnding EndRun(RunEndSteps& steps, PendingFile* log, const std::string& logName, std::optional<std::string> failure);

}  // namespace lumo::files
