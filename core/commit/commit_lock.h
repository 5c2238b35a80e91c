#pragma once
// The commit lock of a folder (core/commit/commit_transaction.h states the
// whole protocol): the file ".lumo-commit" in the folder, locked
// exclusively (flock) by the one process that changes the final names
// there, from before its first set-aside to the end of its commit, and
// shared by runs that read a set of files there (a loan cache). It holds
// the journal of that commit (core/commit/commit_journal.h). Whoever takes
// the lock first replays a journal that a stopped commit left, together
// with the journals of the commit's other folders, whose locks it takes
// too; the last holder removes the file once its journal is clear, so that
// a folder holds it only while a commit runs or after one was stopped.
//
// Linux: flock, and a lock file removed while held (a process that waited
// for a removed file's lock opens the file anew).

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/commit/commit_journal.h"

namespace lumo::files {

// The lock file's name in every output folder. A run never takes it for a
// leftover (it has no temporary name) and refuses it as an output.
inline const std::string kCommitLockName = ".lumo-commit";

// A folder where no run may commit before someone looks: its lock file is
// not a regular file of this user that it can lock and write, or it holds
// a journal that is not acted on (damaged, of another format, naming files
// outside its folder, or a commit that cannot be decided), or one whose
// replay this user may not take whole. Nothing was changed; but where a
// replay met a step the system refused, what it could put back is back,
// and the commit's point and journals are as they were. what() is the
// message for standard error; it names the lock file or the file, says
// what is wrong and what it holds, and how to clear it.
class CommitRefused : public std::runtime_error {
public:
    CommitRefused(const std::string& message, std::string lockPath)
        : std::runtime_error(message), lockPath_(std::move(lockPath)) {}
    const std::string& LockPath() const { return lockPath_; }

private:
    std::string lockPath_;
};

// Notes the folder of `path` as one where this process writes or removes
// outputs (every temporary file's folder is noted when the file is made).
void NoteOutputFolder(const std::string& path);

// The folders' commit locks, held exclusively by this object and shared
// with any other holder of the same folder in this process. Taken in one
// order that every process follows (by device and file number of the
// folder), so that two runs never wait for each other; each waits as long
// as another process holds a folder. A journal found on taking a folder is
// replayed first, with the other folders of its commit (TakeReplayReport
// says what it did).
class CommitLock {
public:
    struct EveryOutput {};

    // The folders of `paths` (the folder each path lies in). Throws
    // CommitRefused for a lock file or a journal that is not used, and
    // FileError "Cannot write file <folder>/.lumo-commit: <reason>" when the
    // lock cannot be made or taken; none is held then.
    explicit CommitLock(const std::vector<std::string>& paths);
    // Every folder noted by NoteOutputFolder.
    explicit CommitLock(EveryOutput);
    ~CommitLock();
    CommitLock(const CommitLock&) = delete;
    CommitLock& operator=(const CommitLock&) = delete;

    // The journal of the held folder that `path` lies in: written into an
    // empty lock file (never over a journal: EBUSY, or why the journal
    // there could not be settled), or appended to after its last whole
    // line; each on disk when it returns (0, or the error number). A failed
    // append leaves no mark.
    static int WriteJournal(const std::string& path, const std::string& text);
    static int AppendJournal(const std::string& path, const std::string& text);
    // The commit of the journal is over: `whole`, it is cleared (on disk
    // when `flushed`); otherwise it stays for the next run to replay.
    // 0, or the error number of the flush.
    static int EndJournal(const std::string& path, bool whole, bool flushed = false);
    // The file `mark` (a failed run's log) is about to take the name `path`
    // alone (PendingFile::TryCommit): where the held folder keeps the
    // journal of a commit whose point is that name, the journal learns it
    // first (a log mark after its undone mark), so that the next run puts
    // the previous log back over it and tells the commit's files from it.
    // 0 to go on; otherwise why the name must keep what it holds: the
    // journal cannot be written, or it does not say that its commit was
    // undone (the point then decides it).
    static int PrepareLogStore(const std::string& path, const FileMark& mark);
    // A journal kept in a held folder of `paths` (a replay of this process
    // that could not write the folder out, a failed commit that could not
    // put everything back) is settled before a commit writes its own
    // there: 0 once none is left, otherwise why, with the folder in
    // `failed`. Never written over.
    static int SettleKept(const std::vector<std::string>& paths, std::string& failed);

private:
    void Take(std::vector<std::string> folders);

    std::vector<std::pair<unsigned long long, unsigned long long>> held_;
};

// The commit lock of the folder of `path`, shared with other readers: no
// commit changes the files there while it is held, so that a set of files
// (the chunks of a loan cache) is read whole from one commit. A stopped
// commit there is replayed first. Never taken while this process holds the
// same folder's lock as a CommitLock in another object, nor the other way
// round. A replay that cannot write the folder out to disk leaves its
// journal for the next run; the files are then read as it put them. A
// folder this user cannot write and that holds no lock file is read
// without a lock. A commit of another user stopped there (their lock file,
// or one this user may not write) is theirs to settle: it is no obstacle
// where it moves none of the files read (`path` names one, or begins the
// names of a set), otherwise the reader is refused and told to wait for
// them. Throws like CommitLock.
class CommitReadLock {
public:
    explicit CommitReadLock(const std::string& path);
    // The files `paths` (one at least) of one folder.
    explicit CommitReadLock(const std::vector<std::string>& paths);
    ~CommitReadLock();
    CommitReadLock(const CommitReadLock&) = delete;
    CommitReadLock& operator=(const CommitReadLock&) = delete;

private:
    int fd_ = -1;
    std::string lockPath_;
};

// Replays the journals that stopped commits left in the folders of `paths`,
// where there are any (a lock file is there), each under its folder's lock,
// taken and given back at once. Throws CommitRefused as CommitLock does, so
// that a run refuses before it starts (its message told as
// RefusalWithReplays tells it); a lock that cannot be taken for another
// reason is passed over: the commit's own lock reports it. Returns
// whether a lock file was found in any of the folders. `inputs`: files the
// run only reads, whose folders' locks are taken as CommitReadLock takes
// them, so that another user's lock file without a journal, or with one
// that moves none of the files read there, is no obstacle. A path with a
// link on its way that the rule of core/commit/shared_folder_links.h does
// not follow is not settled through it; an input's refuses the run
// ("Cannot read file <path>: Permission denied (the link ... of <owner>
// ...)"), nothing read.
bool PutBackStoppedCommits(const std::vector<std::string>& paths, bool inputs = false);

// Refuses (CommitRefused) the first of `inputs` with a link on its way
// that the rule of core/commit/shared_folder_links.h does not follow:
// "Cannot read file <input>: Permission denied (the link <link> of <owner>
// ...); nothing was changed", nothing read.
void RefuseLinksNotFollowed(const std::vector<std::string>& inputs);

// The message of `refused` as the run tells it: followed by what the
// replays of this process did before it (TakeReplayReport, taken), and,
// where they moved or removed a file, saying "nothing else was changed"
// where it says "nothing was changed".
std::string RefusalWithReplays(const CommitRefused& refused);

// Removes the file at `path` under the commit lock of its folder (taken
// here, after any commit stopped there is replayed, or held already): 0
// once it is gone, otherwise why it stays. Nothing is removed where the
// lock cannot be taken (the reason: FileError's, EBUSY for a refusal), and,
// unless `ownFile` (a file of this run's own, such as the incomplete file
// it kept), nothing that a commit stopped there may still be decided by:
// where a journal stays in the folder, or files a commit set aside lie
// there whose journal was not found, the file stays (EBUSY): its journals
// elsewhere may decide by what that name holds.
int RemoveUnderLock(const std::string& path, bool ownFile);

// What the replays of this process have done since the last call, for the
// run's log: "Put back the previous files of a commit that was stopped:
// <a>; <b>", then ",not put back: <c> (<why>)" for each previous file that
// is not at its name (where its copy lies, or that it is gone), and ",left
// as they are: <d> (<why>)" for files that no replay recognised; empty when
// nothing was replayed.
std::string TakeReplayReport();

}  // namespace lumo::files
