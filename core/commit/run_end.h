#pragma once
// How a run's files and its log end on disk, for every program that keeps a
// log: committed together, the log last, or, after a failure, the log alone
// with the outcome, whatever room the disk has left. The caller holds the
// commit locks of every output folder meanwhile (CommitLock::EveryOutput),
// so that no other run's commit comes between; core/commit/commit_transaction.h
// states the whole protocol.
//
// Linux, so that every program can use it.

#include <functional>
#include <string>
#include <vector>

#include "core/commit/commit_transaction.h"
#include "core/commit/output_file.h"

namespace lumo::files {

// The run's files and its log take their final names in one transaction:
// the previous log goes first, so that while the outputs are moved no log
// stands beside them; `commitOutputs` plans the outputs' moves; the log comes
// last, flushed to disk first: a log at its final name says that the files
// of its run are in place. A step that fails takes every step back; then its
// FileError, or whatever `commitOutputs` threw, is thrown ("Cannot write
// file <log>: <reason>" for the log).
void CommitWithLog(PendingFile& log, const std::string& logName,
                   const std::function<void(CommitTransaction&)>& commitOutputs);

// Stores a failed run's outcome: `store(incomplete)` writes the outcome,
// naming the files the run kept incomplete, and commits the log; true when
// it is stored. Where the disk has no room for it, the incomplete files give
// way (they are removed, and `incomplete` is emptied), then the previous log:
// no earlier run's log may stand for this one. Without success the
// temporary log is removed. Returns whether the outcome is stored.
bool StoreFailure(PendingFile& log, std::vector<std::string>& incomplete,
                  const std::function<bool(const std::vector<std::string>&)>& store);

}  // namespace lumo::files
