#pragma once
// The recovery of a commit stopped in its middle, from its journals
// (core/commit/commit_transaction.h states the rules): the decision, taken
// once for the whole commit, whether it stood, and what that means in each
// of its folders. The caller holds the lock of every folder it gives.
//
// Linux and the standard library only.

#include <string>
#include <vector>

#include "core/commit/commit_journal.h"

namespace lumo::files {

// One folder of a stopped commit and the journal found there.
struct ReplayFolder {
    std::string folder;  // as the run spells it
    Journal journal;
    // The folder is not the one the journal was written in (its identity
    // differs): a copy, or the folder moved to another file system. Files
    // are recognised by size and time there, and no other folder of the
    // commit is acted on from it.
    bool inCopy = false;
};

struct Decision {
    enum class Verdict { kStands, kUndone, kUndecidable };
    Verdict verdict = Verdict::kUndecidable;
    std::string why;  // kUndecidable: what is missing or not recognised
};

// Whether the commit stood. `byIndex[i]` is the folder i of the commit
// (Journal::folders) with its journal, or null when none of the commit is
// there; `found[i]`, whether that folder is there at all. The commit stands
// when a journal of it is marked done or its commit point holds the file
// the commit moved there; it did not when a journal is marked undone, when
// the point's folder holds no journal of it (its journals were still being
// written: nothing was moved), or when the point holds nothing or a file
// the commit found there; anything else (the point's folder gone, a file at
// the point that the commit neither moved nor found) cannot be decided.
Decision Decide(const std::vector<const ReplayFolder*>& byIndex, const std::vector<bool>& found);

// What a replay did in one folder; paths spelt as the folder is.
struct ReplayOutcome {
    std::vector<std::string> putBack;     // final paths that have their previous file again
    std::vector<std::string> notPutBack;  // "<final> (<why>)": a previous file that is not at its name
    std::vector<std::string> left;        // "<path> (<why>)": files the replay did not recognise
    int flushError = 0;                   // the folder could not be written to disk after the steps
};

// The commit stood: the files it set aside in `folder` go, and so do the
// incomplete files it made obsolete, each only when it is the very file the
// journal names. Then the folder is written to disk.
ReplayOutcome FinishStopped(const ReplayFolder& folder);
// The commit did not stand: each step in `folder` is undone, the last
// first. A previous copy goes back to its name when the name holds nothing
// or the very file the commit moved in; a file the commit moved in where
// there was none goes. A name that holds another file keeps it, and so does
// the previous copy its place; both are named. Then the folder is written
// to disk. Safe to repeat after a replay stopped half way. The failed run's
// log at the point's name (Journal::log) is as good as the file the commit
// moved there: the previous log goes back over it, and where that copy is
// back already, the failed log stays without a word.
ReplayOutcome UndoStopped(const ReplayFolder& folder);

// The names in `folder` of files set aside by a commit ("<final>.previous-
// <pid>-<n>"): files left by a commit whose journal is gone, when the folder
// is locked and its journal empty.
std::vector<std::string> FilesAsideIn(const std::string& folder);

}  // namespace lumo::files
