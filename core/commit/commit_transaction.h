#pragma once
// THE COMMIT OF A RUN'S FILES. This folder is the whole of it, for all three
// programs; this comment states the protocol, the other headers its parts.
//
// 1. While a run lasts, each output is written under a temporary name of its
//    own beside its final name, "<final>.partial-<pid>-<n>", made new
//    (O_EXCL) and locked (flock) by the process before it has its name
//    (output_file.h, temporary_files.h). Nothing at a final name changes.
//    A stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) removes the temporary
//    files and ends the process; one inherited as ignored stays ignored, and
//    SIGPIPE is ignored: a closed console is a failed console write.
//    Descriptors 0, 1 and 2 are opened on /dev/null when a program starts
//    without them, so that no output takes their place (standard_streams.h).
// 2. A temporary file whose process is gone (unlocked, and no live
//    temporary name of this process) is a leftover: the next run that
//    writes the same final name removes it. Inputs are never leftovers.
// 3. At its end a run takes the commit lock of every folder it writes in
//    (commit_lock.h): ".lumo-commit", flock'd exclusively, taken in one
//    order by every process, waited for while another run commits there.
//    A run that waits can still be stopped. Taking a lock replays a journal
//    left there (step 7). Once held, stop signals wait (StopSignalsHeld)
//    until the end of the run's commit.
// 4. Each output's data is flushed to disk (fdatasync) before it takes its
//    final name (RunFiles, PendingFile::Sync).
// 5. The commit (this class) is planned first, then applied as one step:
//    the journal of every folder (the planned set-asides and moves, and the
//    commit point: the file moved in last, the log where there is one) is
//    written and flushed; then the file at each final name is moved aside
//    as "<final>.previous-<pid>-<n>" and the new file moved in, both by
//    renames that never replace a file (renameat2 RENAME_NOREPLACE). Every
//    folder is flushed (fsync) before the commit point moves in, so that
//    the point on disk means every rename before it is. A step that fails
//    undoes every step before it, the last first; a file that cannot be put
//    back is named in the failure with where its previous copy lies, and
//    its journal stays for the next run.
// 6. After the last rename every folder is flushed again, the journals are
//    marked done and flushed, and only then do the files moved aside, and
//    the ".incomplete" files of earlier failed runs, go (Finish). The lock
//    is given back; the lock file goes with it. Where a folder cannot be
//    flushed, the files aside and the journals stay, as after a power cut.
// 7. A commit stopped in its middle (SIGKILL, a power cut) leaves its journal.
//    The next run that takes the folder's lock replays it before anything
//    else, and the programs do so when they start too, for the folders of
//    their outputs and inputs: when the journal is done, or its commit
//    point holds the file the commit put there and so does every name it
//    moved a file into, the commit stands and the files moved aside go;
//    otherwise every previous file goes back to its name and the stopped
//    run's new files go. The run says in its log what it put back.
// 8. A failed run commits no output: each is kept as "<final>.incomplete",
//    and its log alone takes its name, in one replacing rename under the
//    lock (run_end.h).
//
// What a power cut leaves: before the journal is on disk, the previous set
// with its temporary files (leftovers, step 2); from then until the commit
// point is on disk, a set that the next run puts back; after that, the new
// set whole (every file's data and every rename on disk), and perhaps files
// aside that the next run removes.
//
// Linux: renameat2, O_TMPFILE and flock.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/commit/commit_lock.h"

namespace lumo::files {

class PendingFile;

class CommitTransaction {
public:
    CommitTransaction();
    // Finishes an applied commit; a planned one that was never applied has
    // changed nothing.
    ~CommitTransaction();
    CommitTransaction(const CommitTransaction&) = delete;
    CommitTransaction& operator=(const CommitTransaction&) = delete;

    // Plans the move of the written file to its final name (a file written
    // in place is done already). The file must be flushed (PendingFile::Sync)
    // and outlive the transaction. Callable from several threads at once.
    void Move(PendingFile& file);
    // Plans taking away the file at `path` (moved aside, removed by
    // Finish); nothing when there is none. `name` is how failures name it
    // (the path itself when empty).
    void Remove(const std::string& path, const std::string& name = "");
    // A file that a finished commit makes obsolete (an earlier failed run's
    // incomplete file): removed by Finish.
    void RemoveWhenDone(const std::string& path);

    // Takes the commit lock of every folder of the plan, writes the
    // journals, then takes every step in the order planned. When a step
    // fails, every step before it is undone, the last first, and FileError
    // "Cannot write file <final>: <reason>" is thrown for the file of the
    // failed step, naming any file that could not be put back
    // (FileError::NotPutBack). Stop signals wait meanwhile.
    void Apply();
    // The commit is final: every folder flushed, the journals marked done,
    // then the files moved aside and the obsolete ones go.
    void Finish();

private:
    struct Step {
        PendingFile* file = nullptr;  // null for a removal
        std::string target;           // the name moved into or taken away
        std::string name;             // how a failure names it
        std::string aside;            // where the previous file goes, or empty
        bool done = false;
    };
    // Undoes the steps taken, the last first; the files that could not be
    // put back, "<final> (previous copy <aside>)".
    std::vector<std::string> Undo();
    void PlanAsides();
    // Writes the journal of every folder of the plan: `withPoint`, the whole
    // plan and its commit point; otherwise, after a failure that could not
    // be undone, only the previous files left aside.
    void WriteJournals(bool withPoint);
    std::vector<std::string> Folders() const;
    // A path in each folder of the plan, by the folder's identity.
    std::map<std::pair<unsigned long long, unsigned long long>, std::string> FoldersByKey() const;
    // Writes the names of every folder of the plan to the disk; a folder
    // that cannot be written out clears onDisk_.
    void SyncFolders();

    std::mutex mutex_;
    std::vector<Step> steps_;
    std::vector<std::string> obsolete_;
    std::unique_ptr<CommitLock> lock_;
    bool applied_ = false;
    bool ended_ = false;
    // Every folder was written out when asked: a commit that may not be on
    // disk keeps its previous files and its journal for the next run.
    bool onDisk_ = true;
};

}  // namespace lumo::files
