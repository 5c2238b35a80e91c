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
//    A lock file that is not a regular file of this user with no other
//    name, that it can open for writing and lock, and that no other user
//    may write (a folder, a symbolic link, another user's file, a file of
//    mode 0664) is refused before anything changes (CommitRefused): anyone
//    who may write it could write a journal that the run acts on. The
//    refusal says whose the file is and what it holds, and never to remove
//    one that holds a journal, but the one step that is safe. Another
//    user's lock file is waited for while a commit of theirs holds it, as
//    one of this user's is, and refused if it stays. One that a run makes
//    is 0644, writable by its owner alone whatever the umask, readable by
//    others so that they can wait for it. A run that waits can still be
//    stopped. Taking a lock replays a journal
//    left there (step 7). Once held, stop signals wait (StopSignalsHeld)
//    until the end of the run's commit. The programs end their runs through
//    one function (run_end.h).
// 4. Each output's data is flushed to disk (fdatasync) before it takes its
//    final name (RunFiles, PendingFile::Sync). An output name that holds a
//    link is written where the link points, unless the link lies in a
//    folder others may write and belongs to neither this user nor the
//    folder's owner: that name is refused (EACCES), as the system refuses
//    to follow such a link (output_file.h, ReplacedPath). So is a link on
//    the way of an output or an input in a folder with the sticky bit that
//    others may write, of neither (shared_folder_links.h): an output's is
//    refused when it is made and again under the lock before the commit,
//    an input's before the run reads anything (PutBackStoppedCommits).
// 5. The commit (this class) is planned first, then applied as one step.
//    A journal that a folder of the plan still keeps (a replay of this
//    process that could not write its folder out) is settled first, or
//    the commit is not made ("Cannot write folder"): a journal is never
//    written over. The journal of every folder (commit_journal.h) is
//    written into its empty lock file and flushed, the commit point's
//    folder's last, and every folder is flushed (fsync), so that every
//    lock file's name is on disk, before the first rename; then the file
//    at each final name is moved aside as "<final>.previous-<pid>-<n>" and
//    the new file moved in, both by renames that never replace a file
//    (renameat2 RENAME_NOREPLACE). Every folder is flushed again before the
//    commit point, the file moved in last (the log where there is one),
//    moves in, the setting aside of the file it replaces included, so that
//    the point on disk means every rename before it is. A step or a flush
//    that fails undoes every step before it, the last first, after the
//    undone mark is appended to every journal, the point's first; where a
//    journal cannot take it, nothing is undone and the journals stay as
//    they are for the next run, and every file aside is named as not put
//    back. The run fails with the reason (a folder that cannot be written
//    out is "Cannot write folder <folder>: <reason>"). A file that cannot
//    be put back is named in the failure with where its previous copy
//    lies, and the journals stay.
// 6. After the last rename every folder is flushed, and the done mark is
//    appended to every journal, the point's first: once the point's holds
//    it, the commit stands (a failure there, before, still undoes it).
//    Then the files moved aside, and the ".incomplete" files of earlier
//    failed runs that the journal recognises, go (their names now; a large
//    file's blocks are given back by a process of its own, which does not
//    hold the run: file_removal.h); every folder is flushed
//    once more before the journals are cleared (Finish), each on disk
//    before the next, the point's last. Where that flush fails, the
//    journals stay, marked done, and the next run finishes. The lock is
//    given back; the lock file goes with it.
// 7. A commit stopped in its middle (SIGKILL, a power cut) leaves its
//    journals. The next run that takes one of its folders' locks replays
//    it before anything else, and the programs do so when they start too,
//    for the folders of their outputs and inputs (a loan cache's reader
//    holds its folder's lock shared, CommitReadLock).
//
// No journal is emptied or rewritten while its changes stand: what is
// learnt later (done, undone, the failed run's log at the point) is
// appended; a journal is cleared only once its folder is settled. Every
// journal holds the steps of every folder of its commit, so that a journal
// that is missing (never written yet, cleared once its folder was settled,
// or removed by hand) is never read as "nothing moved": what the point
// holds decides, and the folder is settled from another journal.
//
// The rules of recovery:
//  - A journal is acted on only when it passes every check: the format
//    "lumo commit journal 4", the commit's number, every folder of the
//    commit (identity, absolute path, path relative to this folder), this
//    folder's place among them, the commit point by its name and folder,
//    steps and obsolete files whose names are bare names in the folder (no
//    "/", not "." or "..", no control character; a file aside is
//    "<name>.previous-<pid>-<n>", an obsolete one "<...>.incomplete"), and a
//    checksum of all that; after it only the marks of the commit: done, or
//    undone followed by the failed run's logs (the last counts), the last
//    mark perhaps cut short. Anything else (damaged, cut short, of another
//    format, older or newer, a line end CR LF, names outside its folder,
//    done and undone both) is never acted on: nothing is renamed or
//    removed, the journal is kept, and the run refuses to commit
//    (CommitRefused), naming the journal and what it holds. An empty lock
//    file is a lock without a journal; files set aside beside it are
//    named, never touched.
//  - One commit, one decision: the locks of every folder the journal names
//    are taken (in the one order) and all its journals read. A folder is
//    found at its path relative to the journal's folder when that holds
//    the folder itself (the identity it had at the commit) or a folder
//    that shows the commit (a journal of it as that folder, or a file the
//    commit set aside, moved in or found there), or, seen from a copy
//    elsewhere, any folder, so that a copied tree settles itself;
//    otherwise at its absolute path, with the identity it had at the
//    commit or showing the commit; otherwise, by that identity, among the
//    folders around the journal's (moved beside the others, a bind mount
//    undone). A folder that is not the one the commit named is a copy of
//    it, whose files are known by size and time; put in the place of its
//    original, which is gone (restored from a backup, at its path or
//    beside the commit's other folders), it is that folder, settled with
//    the others; elsewhere, or beside its original, it settles itself
//    alone. The commit stands when any of its journals is marked done, or
//    its commit point holds the very file the commit moved there; it did
//    not when a journal is marked undone, or the point holds nothing, the
//    file the commit found there, or a file of another user (put at the
//    name the commit had emptied: the commit's own would be this user's),
//    or a file of a later run while the point's folder holds no journal
//    of the commit and nothing of it moved in any folder (it stopped while
//    it wrote its journals, the point's last, and a run through another
//    path took the name since); otherwise, or when the point's folder is
//    not found, nothing is done and the run refuses, naming the point's
//    journal and every journal of the commit to remove once the user has
//    decided. What the run says names every path as it was given (through
//    a link to a folder, by the link), and a refusal after a replay that
//    changed files says so. The decision is
//    appended to every journal that does not hold it, the point's first,
//    before anything is acted on, so that a replay stopped at any of its
//    steps is finished alike by the next run. A commit that did not stand
//    is undone in all its folders or in none (a folder that is gone
//    refuses it), the point's folder last, so that at every step of the
//    undo a log at its name stands beside its own run's whole set. A
//    folder the commit named that holds no journal of it is settled from
//    another journal's steps (at its own identity, or, seen from a copy,
//    in a copy of it that holds files the commit moved): what is there to
//    act on is acted on, the rest passed over.
//  - A replay is whole at the point or not made there. It starts only
//    where this user may take every step (a user who may not move the
//    commit's files, another user's in a folder with the sticky bit or a
//    folder not theirs to write, is refused before the decision is
//    written, told whose the files are). The point's name is undone last,
//    once every other previous file is back and on disk; a step the system
//    refuses (an I/O error, an immutable file), or a folder not written
//    out, leaves the point as it is. A refused step keeps every journal and
//    refuses the run, naming the file and the error; a later run that can
//    take it finishes the replay. A journal is cleared only once every
//    step it names is taken.
//  - A reader of a folder where another user's commit was stopped (their
//    lock file, or one this user may not write) reads on where that
//    commit moves none of the files it reads; otherwise it is refused and
//    told to wait for them, never to remove their journal.
//  - A file is the one a journal names when its identity, size and time of
//    last change all agree with the journal's; in a copy of the folder
//    (its identity differs from the journal's: cp -a, a move to another
//    file system), its size and time, the time perhaps without its
//    sub-second part (GNU tar's default format, a file system with
//    whole-second times). Where that makes a file agree with the new file
//    and the previous one alike, the previous file lying aside says that
//    the name holds the new one. Only in the copy is anything done.
//  - Touch only what the commit moved: when it stood, a file aside goes
//    only when it is the previous file the journal names; when it did not,
//    a previous copy goes back only over nothing, over the very file the
//    commit moved in, over the failed run's log at the point, or over a
//    file of another user (put at the name the commit had emptied, in a
//    folder others may write: it never joins the run's set; where this
//    user may not replace it, the run refuses before anything changes,
//    naming both), and a new file goes only when it is that file. A name
//    that holds another file of this user keeps it, the previous copy
//    stays where it lies, and both are named; a previous copy that is gone
//    is said.
//  - Every folder acted on is flushed before its journal is cleared; the
//    journal of the commit point's folder is cleared last, after the
//    others are cleared on disk; where a folder cannot be written out or a
//    journal cannot be written, the journals stay for the next run and
//    this process does not replay that commit again (a reader reads the
//    files as the replay left them) until it is to commit in one of its
//    folders. The run says in its log what the replay put back and what it
//    left (TakeReplayReport).
// 8. A failed run commits no output: each is kept as "<final>.incomplete",
//    and its log alone takes its name, in one replacing rename under the
//    lock (run_end.h). Where a journal kept in the log's folder has the
//    log's name for its point, the journal learns first that the failed
//    log takes it (a log mark after its undone mark); where it cannot be
//    written, or is marked neither done nor undone (its point then decides
//    its commit), the name keeps what it holds and the failure goes to
//    standard error. A failure that cannot be stored
//    makes room only on a full disk; otherwise the previous log stays, and
//    the run says so.
//
// What a power cut leaves: before the journal is on disk, the previous set
// with its temporary files (leftovers, step 2); from then until the commit
// point is on disk, a set that the next run puts back; after that, the new
// set whole (every file's data and every rename on disk), and perhaps files
// aside that the next run removes.
//
// Linux: renameat2, O_TMPFILE, flock and getrandom.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/commit/commit_journal.h"
#include "core/commit/commit_lock.h"
#include "core/commit/file_error.h"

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

    // Takes the commit lock of every folder of the plan (CommitRefused when
    // a folder's lock or journal is not used), writes the journals, then
    // takes every step in the order planned, until the commit stands with
    // its journals marked done. When a step or a flush fails, every step
    // before it is undone, the last first, and FileError is thrown: "Cannot
    // write file <final>: <reason>" for the file of the failed step, or
    // "Cannot write folder <folder>: <reason>" for a folder that could not
    // be written to disk, naming any file that could not be put back
    // (FileError::NotPutBack). Stop signals wait meanwhile.
    void Apply();
    // The commit stands: the files moved aside and the obsolete ones go,
    // every folder is written to disk again, and the journals are cleared.
    // 0, or the system's reason why a folder could not be written out: the
    // journals then stay, marked done, for the next run to finish.
    int Finish();

private:
    struct Step {
        PendingFile* file = nullptr;  // null for a removal
        std::string target;           // the name moved into or taken away
        std::string name;             // how a failure names it
        std::string aside;            // where the previous file goes, or empty
        FileMark previous;            // the file found at the name when aside is planned
        bool asideDone = false;       // the previous file is aside
        bool done = false;
    };
    using FolderKey = std::pair<unsigned long long, unsigned long long>;
    struct Folder {
        std::string path;  // a path in the folder, as the plan spells it
        Journal journal;
    };

    // Undoes the steps taken, the last first, after every journal says
    // that the commit never stands (nothing is undone where one cannot);
    // the files that could not be put back, "<final> (previous copy
    // <aside>)". Flushes the folders and clears the journals when all went
    // back.
    std::vector<std::string> Undo();
    // Undoes and throws FileError for `failure`.
    [[noreturn]] void Fail(FileError failure);
    void PlanAsides();
    // The journal of every folder of the plan.
    void PlanJournals();
    // The folders of the plan, the commit point's first or last.
    std::vector<const Folder*> Ordered(bool pointFirst) const;
    // Writes every folder's journal, the point's last: 0, or the first
    // error with the lock file in `failed`.
    int WriteJournals(std::string& failed);
    // Appends `mark` of its journal to every folder's journal, the point's
    // first: 0, or the first error with the lock file in `failed`;
    // `pointMarked`, whether the point's journal holds the mark.
    int AppendMarks(const std::function<std::string(const Journal&)>& mark, std::string& failed, bool& pointMarked);
    std::vector<std::string> Paths() const;
    // Writes the names of every folder of the plan to the disk: 0, or the
    // first error, with the folder in `failed`.
    int SyncFolders(std::string& failed);
    // `whole`: clears every journal, the point's last once the others are
    // cleared on disk (where one cannot be, the point's stays); otherwise
    // every journal stays for the next run.
    void EndJournals(bool whole);

    std::mutex mutex_;
    std::vector<Step> steps_;
    std::vector<std::string> obsolete_;
    std::vector<FileMark> obsoleteMarks_;
    std::map<FolderKey, Folder> folders_;
    FolderKey pointKey_;  // the folder of the commit point
    std::unique_ptr<CommitLock> lock_;
    bool applied_ = false;
    bool ended_ = false;
};

}  // namespace lumo::files
