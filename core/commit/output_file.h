#pragma once
// Output files that are never seen half-written under their final name.
//
// A file is written under a temporary name of its own process, beside its
// final name ("<final>.partial-<pid>-<n>"), and moved to the final name in
// one rename once it is whole. A run that is killed therefore leaves at most
// files whose names say that they are unfinished, and two runs that write
// the same file leave the whole file of one of them, never a mix of both.
// A file that a failed run wrote can be kept as "<final>.incomplete" instead.
// A path that names a device or pipe (/dev/null, /dev/stdout) is written in
// place: it cannot be replaced by a rename, and nothing reads it back.
// (core/commit/commit_transaction.h states the whole protocol.)
//
// Linux (O_TMPFILE, flock), so that every program of the project can use it.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/commit/commit_journal.h"
#include "core/commit/file_error.h"
#include "core/commit/temporary_files.h"

namespace lumo::files {

// The temporary name under which `finalPath` is written by this process:
// unique within the process and, through the process id, between processes.
std::string TemporaryPathFor(const std::string& finalPath);

// The name under which a commit keeps the file at `finalPath` aside while
// it puts the new one there: "<final>.previous-<pid>-<n>".
std::string AsidePathFor(const std::string& finalPath);

// True when `path` exists and is neither a regular file nor a folder (a
// device, a pipe or a socket): such a path is written in place.
bool WritesInPlace(const std::string& path);

// The file that a rename to `finalPath` replaces: the path itself, or the
// file a link at the path names (through every link of a chain, whether the
// file exists or not), so that the link stays. A link in a folder that
// other users may write, owned by neither this user nor the folder's owner,
// is not followed (the system's rule for shared folders): the chain stops
// there, and `untrusted`, when given, says so.
std::string ReplacedPath(const std::string& finalPath, bool* untrusted = nullptr);

// The name under which a failed run keeps what it wrote for `finalPath`.
std::string IncompletePathFor(const std::string& finalPath);

class CommitTransaction;

// A final path reserved for writing: Path() is where the writer writes,
// Commit() puts the written file under the final name. Unless committed or
// kept, the destructor removes what was written under the temporary name, so
// a failed write leaves the final name as it was. Until then the temporary
// name is one that a stop signal removes (core/commit/temporary_files.h).
// The temporary file is made (empty, never over another file) at once,
// locked by this process until the object ends, so that no other run takes
// it for a leftover; a writer opens it by Path() and writes it from its
// start. Its folder, and the folder of the final path, are noted as output
// folders of the process (core/commit/commit_lock.h).
class PendingFile {
public:
    // Throws FileError "Cannot write file <final>: <reason>" when the final
    // path is a folder. A temporary file that cannot be made is not thrown
    // here: Created() is false and Error() says why (EACCES for a link of
    // another user that ReplacedPath does not follow, or one on the way to
    // the file that the rule of core/commit/shared_folder_links.h does not
    // follow, which Failure() names).
    explicit PendingFile(std::string finalPath);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& FinalPath() const { return finalPath_; }
    // The path to write to: the temporary name, or the final path itself when
    // it is written in place; empty when no temporary file could be made.
    const std::string& Path() const { return path_; }
    // The file the commit replaces (ReplacedPath of the final path).
    const std::string& Target() const { return target_; }
    bool InPlace() const { return inPlace_; }
    bool Committed() const { return committed_; }
    // The temporary file exists (always for a path written in place).
    bool Created() const { return inPlace_ || lock_ >= 0 || settled_; }
    // Why the temporary file could not be made, or why the last commit or
    // keeping failed: the system's error number (0 when unknown).
    int Error() const { return error_; }
    // Error() as the run tells it: "Cannot write file <final>: <reason>",
    // with the link not followed where that is the reason.
    FileError Failure() const;
    // Whether the open file `fd` is this temporary file.
    bool IsTemporaryFile(int fd) const;

    // Flushes the written data to the disk (nothing for a path written in
    // place): 0, or the system's error number.
    int Sync();
    // For a file that is whole and will not be written again: flushes its
    // data (Sync), notes what recognises it (Mark) and gives back the
    // descriptor that held its lock, so that a run of many files holds none
    // per file until its commit. Its temporary name then is kept from other
    // runs by this process's id alone. 0, or the system's error number.
    int Settle();
    // What recognises the written file (core/commit/commit_journal.h).
    FileMark Mark() const;
    // Moves the written file to its final name, alone, replacing the file
    // there, under the folder's commit lock: the data flushed first, the
    // folder after (nothing to do for a path written in place). Throws
    // FileError "Cannot write file <final>: <reason>" when the move fails;
    // the temporary file is then removed.
    void Commit();
    // Commit that reports a failure by false and leaves the temporary file
    // as it is.
    bool TryCommit();
    // Moves the written file to IncompletePathFor(final path), replacing a
    // file of that name; true when it is there. Nothing for a path written in
    // place. The temporary file is removed when the move fails.
    bool KeepIncomplete();
    // Removes the temporary file now (nothing for a path written in place).
    void Discard();

private:
    friend class CommitTransaction;
    void ReleaseLock();

    std::string finalPath_;
    std::string target_;
    std::string path_;
    std::optional<TemporaryName> registered_;
    int lock_ = -1;  // the descriptor holding the temporary file's lock
    int error_ = 0;  // the system's reason of the last failed step
    std::string note_;  // what more the run knows of error_ (the link it did not follow)
    bool inPlace_ = false;
    bool synced_ = false;
    bool settled_ = false;  // the lock is given back; mark_ recognises the file
    FileMark mark_;
    bool committed_ = false;
    bool ended_ = false;  // committed, kept or discarded
};

// A binary output file opened on a PendingFile: written through Write, closed
// by Close and made final by Commit. Dropped uncommitted, it leaves no file
// at its final name (and none under its temporary one).
class OutputFile {
public:
    // Throws FileError "Cannot write file <final>: <reason>" when the file
    // cannot be created.
    explicit OutputFile(std::string finalPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& FinalPath() const { return pending_.FinalPath(); }
    const std::string& Path() const { return pending_.Path(); }
    const PendingFile& Pending() const { return pending_; }
    PendingFile& Pending() { return pending_; }
    // Closed, and every write and the close succeeded: ready to be moved.
    bool Whole() const { return !file_ && !failed_; }
    bool Committed() const { return pending_.Committed(); }
    bool Open() const { return file_ != nullptr; }

    // Throws FileError "Cannot write file <final>".
    void Write(std::string_view text);
    // Pushes what is written so far to the system (a killed process then
    // leaves it in the temporary file), and has the system start writing it
    // out to disk meanwhile; throws like Write.
    void Flush();
    // The open file, for a writer that writes it by itself (on a thread of
    // its own); its failures are that writer's to report. Null once closed.
    std::FILE* Stream() const { return file_; }
    // Closes the file; throws "Cannot write file <final>" when anything
    // written could not be stored. Nothing to do once closed.
    void Close();
    // Closes the file and moves it to its final name; throws "Cannot write
    // file <final>" when the close or the move fails.
    void Commit();
    // The move of Commit for a file closed without failure (Close): false
    // when the file is still open, failed, or cannot be moved; the temporary
    // file then stays as it is.
    bool TryCommit();
    // Closes the file, ignoring failures, and keeps it under
    // IncompletePathFor(final path); true when it is there.
    bool KeepIncomplete();
    // Closes and removes the file.
    void Discard();

private:
    [[noreturn]] void Fail(int error);

    PendingFile pending_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;  // a write or close failed: never committed
    int error_ = 0;        // the system's reason of the first failed write or close
};

}  // namespace lumo::files
