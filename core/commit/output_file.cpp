#include "core/commit/output_file.h"

#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace lumo::files {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned long> temporaryCount{0};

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

std::string ReplacedPath(const std::string& finalPath) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(finalPath, error))) {
        const fs::path resolved = fs::canonical(finalPath, error);
        if (!error) return resolved.string();
    }
    return finalPath;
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
    target_ = ReplacedPath(finalPath_);
    // A name may be taken by a process of another process namespace (the
    // same process id) sharing the folder: the next number is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = TemporaryPathFor(target_);
        // Known to the signal handler before the file exists, so that there
        // is no moment in which the file is there and unknown.
        registered_.emplace(path_);
        lock_ = CreateLockedFile(path_);
        if (lock_ >= 0 || errno != EEXIST) break;
        registered_.reset();
    }
}

PendingFile::~PendingFile() {
    Discard();
    ReleaseLock();
}

void PendingFile::ReleaseLock() {
    if (lock_ < 0) return;
    ::close(lock_);
    lock_ = -1;
}

void PendingFile::Commit() {
    if (TryCommit()) return;
    Discard();
    throw FileError("Cannot write file ", finalPath_);
}

bool PendingFile::TryCommit() {
    if (committed_) return true;
    if (ended_) return false;
    if (!inPlace_) {
        std::error_code error;
        fs::rename(path_, target_, error);
        if (error) return false;
        registered_.reset();
        ReleaseLock();
    }
    committed_ = true;
    ended_ = true;
    return true;
}

bool PendingFile::KeepIncomplete() {
    if (ended_ || inPlace_) return false;
    std::error_code error;
    fs::rename(path_, IncompletePathFor(finalPath_), error);
    if (error) {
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
    std::error_code error;
    fs::remove(path_, error);
    registered_.reset();
    ReleaseLock();
    ended_ = true;
}

OutputFile::OutputFile(std::string finalPath) : pending_(std::move(finalPath)) {
    errno = 0;
    file_ = std::fopen(pending_.Path().c_str(), "wb");
    if (!file_) throw FileError("Cannot write file ", pending_.FinalPath(), errno);
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
}

void OutputFile::Write(std::string_view text) {
    if (text.empty()) return;
    errno = 0;
    if (!file_ || std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        failed_ = true;
        throw FileError("Cannot write file ", pending_.FinalPath(), errno);
    }
}

void OutputFile::Flush() {
    if (!file_ || std::fflush(file_) != 0) {
        failed_ = true;
        throw FileError("Cannot write file ", pending_.FinalPath());
    }
}

void OutputFile::Close() {
    if (!file_) {
        if (failed_) throw FileError("Cannot write file ", pending_.FinalPath());
        return;
    }
    // A writer of its own may have failed without telling: the stream says so.
    if (std::ferror(file_)) failed_ = true;
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = closed ? 0 : errno;
    if (!closed) failed_ = true;
    file_ = nullptr;
    if (failed_) throw FileError("Cannot write file ", pending_.FinalPath(), closeError);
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
