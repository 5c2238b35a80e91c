#include "core/commit/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/commit/commit_lock.h"
#include "core/commit/disk_steps.h"
#include "core/commit/shared_folder_links.h"

namespace lumo::files {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned long> temporaryCount{0};

// Links of a chain longer than this are a loop.
constexpr int kMostLinks = 40;

// Whether the link `link` may be followed: the system's rule for links in
// shared folders (fs.protected_symlinks), applied where links are followed
// by hand. In a folder that other users may write, a link that neither this
// user nor the folder's owner owns may have been put there to make this
// user's run write where its owner cannot: it is not followed.
bool MayFollow(const std::string& link) {
    struct stat linkStatus {};
    struct stat folderStatus {};
    if (::lstat(link.c_str(), &linkStatus) != 0) return false;
    if (::stat(FolderOf(link).c_str(), &folderStatus) != 0) return false;
    if ((folderStatus.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folderStatus.st_uid;
}

}  // namespace

std::string TemporaryPathFor(const std::string& finalPath) {
    return finalPath + ".partial-" + std::to_string(static_cast<long>(::getpid())) + "-" +
           std::to_string(++temporaryCount);
}

std::string AsidePathFor(const std::string& finalPath) {
    return finalPath + ".previous-" + std::to_string(static_cast<long>(::getpid())) + "-" +
           std::to_string(++temporaryCount);
}

bool WritesInPlace(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return false;
    return !fs::is_regular_file(status) && !fs::is_directory(status);
}

std::string ReplacedPath(const std::string& finalPath, bool* untrusted) {
    if (untrusted) *untrusted = false;
    // A link is followed by hand, so that one that names no file yet (the
    // log's, say) still gets its file there instead of being replaced.
    fs::path path = finalPath;
    for (int links = 0; links < kMostLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) break;
        // As the system does for the links it follows in shared folders: a
        // link of another user is not followed.
        if (!MayFollow(path.string())) {
            if (untrusted) *untrusted = true;
            break;
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    if (path == fs::path(finalPath)) return finalPath;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal().string() : resolved.string();
}

std::string IncompletePathFor(const std::string& finalPath) { return finalPath + ".incomplete"; }

PendingFile::PendingFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
    std::error_code error;
    if (fs::is_directory(finalPath_, error)) throw FileError("Cannot write file ", finalPath_, EISDIR);
    inPlace_ = WritesInPlace(finalPath_);
    if (inPlace_) {
        path_ = finalPath_;
        return;
    }
    if (finalPath_.empty()) {
        error_ = ENOENT;
        return;
    }
    bool untrusted = false;
    target_ = ReplacedPath(finalPath_, &untrusted);
    // Another user's link in a shared folder is refused, as the system
    // refuses to follow it.
    if (untrusted) {
        error_ = EACCES;
        return;
    }
    // So is one on the way to the file, in a shared folder with the
    // sticky bit, as the system refuses to follow it there.
    if (const auto link = SharedFolderLinkOn(finalPath_, true)) {
        error_ = EACCES;
        note_ = Describe(*link);
        return;
    }
    // The lock file of a folder is no output: replaced, it would no longer
    // exclude anyone.
    if (NameOf(target_) == kCommitLockName || NameOf(finalPath_) == kCommitLockName) {
        error_ = EPERM;
        return;
    }
    NoteOutputFolder(target_);
    NoteOutputFolder(finalPath_);
    // A name may be taken by a process of another process namespace (the
    // same process id) sharing the folder: the next number is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = TemporaryPathFor(target_);
        // Known to the signal handler before the file exists, so that there
        // is no moment in which the file is there and unknown.
        registered_.emplace(path);
        lock_ = CreateLockedFile(path);
        if (lock_ >= 0) {
            path_ = path;
            return;
        }
        error_ = errno;
        registered_.reset();
        if (error_ != EEXIST) return;
    }
}

FileError PendingFile::Failure() const { return FileError::WithNote("Cannot write file ", finalPath_, error_, note_); }

PendingFile::~PendingFile() {
    Discard();
    ReleaseLock();
}

void PendingFile::ReleaseLock() {
    if (lock_ < 0) return;
    ::close(lock_);
    lock_ = -1;
}

bool PendingFile::IsTemporaryFile(int fd) const {
    const FileMark mine = MarkOf(lock_);
    const FileMark other = MarkOf(fd);
    return mine.known && other.known && mine.device == other.device && mine.number == other.number;
}

int PendingFile::Sync() {
    if (inPlace_ || synced_) return 0;
    if (lock_ < 0) return error_ != 0 ? error_ : EBADF;
    const int error = SyncData(lock_);
    synced_ = error == 0;
    return error;
}

int PendingFile::Settle() {
    if (inPlace_ || settled_) return 0;
    const int error = Sync();
    if (error != 0) return error;
    mark_ = MarkOf(lock_);
    settled_ = true;
    ReleaseLock();
    return 0;
}

FileMark PendingFile::Mark() const { return settled_ ? mark_ : MarkOf(lock_); }

void PendingFile::Commit() {
    if (TryCommit()) return;
    Discard();
    throw FileError("Cannot write file ", finalPath_, error_);
}

bool PendingFile::TryCommit() {
    if (committed_) return true;
    if (ended_) return false;
    if (!inPlace_) {
        if (lock_ < 0 && !settled_) return false;
        try {
            const CommitLock lock({target_});
            StopSignalsHeld held;
            int error = Sync();
            // A journal kept there learns first what takes its point's name.
            if (error == 0) error = CommitLock::PrepareLogStore(target_, Mark());
            if (error == 0) error = Rename(path_, target_);
            if (error != 0) {
                error_ = error;
                return false;
            }
            registered_.reset();
            // The file stands at its name whatever the disk says; a folder
            // that cannot be written out is this commit's failure to tell.
            error_ = SyncFolder(FolderOf(target_));
        } catch (const FileError& e) {
            error_ = e.SystemError();
            return false;
        }
        ReleaseLock();
    }
    committed_ = true;
    ended_ = true;
    return true;
}

bool PendingFile::KeepIncomplete() {
    if (ended_ || inPlace_) return false;
    if (lock_ < 0 && !settled_) {
        ended_ = true;
        return false;
    }
    const std::string incomplete = IncompletePathFor(finalPath_);
    int error = 0;
    try {
        const CommitLock lock({incomplete});
        error = Rename(path_, incomplete);
    } catch (const FileError& e) {
        error = e.SystemError() != 0 ? e.SystemError() : EIO;
    }
    if (error != 0) {
        Discard();
        return false;
    }
    registered_.reset();
    ReleaseLock();
    ended_ = true;
    return true;
}

void PendingFile::Discard() {
    if (ended_ || inPlace_) return;
    if (lock_ >= 0 || settled_) ::unlink(path_.c_str());
    registered_.reset();
    ReleaseLock();
    ended_ = true;
}

OutputFile::OutputFile(std::string finalPath) : pending_(std::move(finalPath)) {
    if (!pending_.Created()) throw pending_.Failure();
    errno = 0;
    if (pending_.InPlace()) {
        file_ = std::fopen(pending_.Path().c_str(), "wb");
    } else {
        // The file this process made, and no other that took its name since.
        const int fd = ::open(pending_.Path().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && !pending_.IsTemporaryFile(fd)) {
            ::close(fd);
            errno = EEXIST;
        } else if (fd >= 0) {
            file_ = ::fdopen(fd, "wb");
            if (!file_) ::close(fd);
        }
    }
    if (!file_) throw FileError("Cannot write file ", pending_.FinalPath(), errno);
}

void OutputFile::Fail(int error) {
    failed_ = true;
    if (error_ == 0) error_ = error;
    throw FileError("Cannot write file ", pending_.FinalPath(), error);
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
}

void OutputFile::Write(std::string_view text) {
    if (text.empty()) return;
    errno = 0;
    if (!file_ || std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
}

void OutputFile::Flush() {
    errno = 0;
    if (!file_ || std::fflush(file_) != 0) Fail(errno);
    // The system starts writing the data out now, while the run goes on,
    // so that the flush before the file takes its name (Sync) finds little
    // left to write. It waits for nothing and may fail without harm: that
    // flush still writes out whatever is left.
    if (!pending_.InPlace()) ::sync_file_range(::fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void OutputFile::Close() {
    if (!file_) {
        if (failed_) throw FileError("Cannot write file ", pending_.FinalPath(), error_);
        return;
    }
    // A writer of its own may have failed without telling: the stream says so.
    if (std::ferror(file_)) failed_ = true;
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    if (!closed) {
        failed_ = true;
        if (error_ == 0) error_ = errno;
    }
    file_ = nullptr;
    if (failed_) throw FileError("Cannot write file ", pending_.FinalPath(), error_);
}

void OutputFile::Commit() {
    if (pending_.Committed()) return;
    try {
        Close();
    } catch (...) {
        pending_.Discard();
        throw;
    }
    pending_.Commit();
}

bool OutputFile::TryCommit() {
    if (pending_.Committed()) return true;
    if (file_ || failed_) return false;
    return pending_.TryCommit();
}

bool OutputFile::KeepIncomplete() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    return pending_.KeepIncomplete();
}

void OutputFile::Discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    pending_.Discard();
}

}  // namespace lumo::files
