#pragma once
// The commit lock of an output folder (core/commit/commit_transaction.h
// states the whole protocol): the file ".lumo-commit" in the folder, locked
// exclusively (flock) by the one process that changes the final names there,
// from before its first set-aside to the end of its commit. It holds the
// journal of that commit (core/commit/commit_journal.h). Whoever takes the
// lock first replays a journal that a stopped commit left, and the last
// holder removes the file once its journal is clear, so that an output
// folder holds it only while a commit runs or after one was stopped.
//
// Linux: flock, and a lock file removed while held (a process that waited
// for a removed file's lock opens the file anew).

#include <string>
#include <utility>
#include <vector>

namespace lumo::files {

// The lock file's name in every output folder. A run never takes it for a
// leftover (it has no temporary name) and refuses it as an output.
inline const std::string kCommitLockName = ".lumo-commit";

// Notes the folder of `path` as one where this process writes or removes
// outputs (every temporary file's folder is noted when the file is made).
void NoteOutputFolder(const std::string& path);

// The folders' commit locks, held by this object and shared with any other
// holder of the same folder in this process. Taken in one order that every
// process follows (by device and file number of the folder), so that two
// runs never wait for each other; each waits as long as another process
// holds a folder. A journal found on taking a folder is replayed first
// (TakeReplayReport says what it put back).
class CommitLock {
public:
    struct EveryOutput {};

    // The folders of `paths` (the folder each path lies in). Throws
    // FileError "Cannot write file <folder>/.lumo-commit: <reason>" when a
    // lock cannot be made or taken; none is held then.
    explicit CommitLock(const std::vector<std::string>& paths);
    // Every folder noted by NoteOutputFolder.
    explicit CommitLock(EveryOutput);
    ~CommitLock();
    CommitLock(const CommitLock&) = delete;
    CommitLock& operator=(const CommitLock&) = delete;

    // The journal of the held folder that `path` lies in: written anew,
    // appended to, each on disk when it returns (0, or the error number).
    static int WriteJournal(const std::string& path, const std::string& text);
    static int AppendJournal(const std::string& path, const std::string& text);
    // The commit of the journal is over: `whole`, it is cleared; otherwise
    // it stays for the next run of these outputs to replay.
    static void EndJournal(const std::string& path, bool whole);

private:
    void Take(std::vector<std::string> folders);

    std::vector<std::pair<unsigned long long, unsigned long long>> held_;
};

// Replays the journals that stopped commits left in the folders of `paths`,
// where there are any, each under its folder's lock, taken and given back
// at once. Folders that cannot be locked are passed over: the commit's own
// lock reports them.
void PutBackStoppedCommits(const std::vector<std::string>& paths);

// What the replays of this process have done since the last call, for the
// run's log: "Put back the previous files of a commit that was stopped:
// <a>; <b>", then ", not put back: <c> (previous copy <c'>)" for files it
// could not put back (their journal stays); empty when nothing was replayed.
std::string TakeReplayReport();

}  // namespace lumo::files
