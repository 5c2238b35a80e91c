#pragma once
// The final names of a run's files changed as one step: at the end either
// every file of the run is in place, or every file that was there before is
// back as it was.
//
// A file whose final name is taken is preceded by a move of the file there
// aside ("<final>.previous-<pid>-<n>"), so that a move that fails later (a
// file made immutable, a folder where the user may not replace a
// colleague's file, a full directory) can put everything back. The files
// moved aside go only when the commit is finished. No run ever takes them
// for leftovers: a process killed outright in the middle of its commit, or
// a step that cannot be undone, leaves the previous file under that name
// rather than losing it.
//
// A transaction is meant to run while stop signals are held
// (core/commit/temporary_files.h, StopSignalsHeld), so that it is never stopped
// half done.
//
// Standard library and POSIX only, so that every program can use it.

#include <mutex>
#include <string>
#include <vector>

namespace lumo::files {

class PendingFile;

class CommitTransaction {
public:
    CommitTransaction() = default;
    // Rolls back unless finished.
    ~CommitTransaction();
    CommitTransaction(const CommitTransaction&) = delete;
    CommitTransaction& operator=(const CommitTransaction&) = delete;

    // Moves the written file to its final name (a file written in place is
    // done already). False when a move fails: nothing has changed then, and
    // the file stays under its temporary name. Callable from several
    // threads at once; `file` must outlive the transaction.
    bool Move(PendingFile& file);
    // Takes the file at `path` away (moved aside, removed by Finish); true
    // also when there is none. False when it cannot be moved.
    bool Remove(const std::string& path);
    // A file that a finished commit makes obsolete (an earlier failed run's
    // incomplete file): removed by Finish, left alone by RollBack.
    void RemoveWhenDone(const std::string& path);

    // The commit is final: the files moved aside and the obsolete ones go.
    void Finish();
    // Undoes every step, the last first: each file moved in goes back to its
    // temporary name, each file moved aside back to its name. False when a
    // step could not be undone.
    bool RollBack();

private:
    struct Step {
        PendingFile* file = nullptr;  // null for a removal
        std::string target;           // the name moved into or taken away
        std::string aside;            // where the previous file is, or empty
    };
    // Moves the file at `target` aside into `step`; false when it is there
    // and cannot be moved.
    static bool MoveAside(const std::string& target, Step& step);
    static void PutBack(Step& step, bool& whole);

    std::mutex mutex_;
    std::vector<Step> steps_;
    std::vector<std::string> obsolete_;
    bool ended_ = false;
};

}  // namespace lumo::files
