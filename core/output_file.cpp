/*
 * Writes go to a temporary path through a buffered stdio stream, and the result takes its final
 * name only in Commit. PendingFile decides the paths and does the rename or removal; OutputFile
 * owns the stream and closes it before either happens. Every failure to open, write or move
 * surfaces as an exception naming the final path.
 */
#include "core/output_file.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace lumo::files {

namespace fs = std::filesystem;

namespace {

// Atomic, so threads that open files at the same time draw different numbers.
std::atomic<unsigned long> temporaryCount{0};

}  // namespace

std::string TemporaryPathFor(const std::string& finalPath) {
    return finalPath + ".partial-" + std::to_string(static_cast<long>(::getpid())) + "-" +
           std::to_string(++temporaryCount);
}

bool WritesInPlace(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // The status follows links, so a link to a device counts as a device; a path that does not
    // exist yet gets a temporary name.
    if (error || !fs::exists(status)) return false;
    return !fs::is_regular_file(status) && !fs::is_directory(status);
}

PendingFile::PendingFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
    std::error_code error;
    if (fs::is_directory(finalPath_, error)) throw std::runtime_error("Cannot open file " + finalPath_);
    inPlace_ = WritesInPlace(finalPath_);
    if (inPlace_) {
        path_ = finalPath_;
        return;
    }
    // A link to a file is followed, so that the file it names is replaced
    // and the link stays.
    std::string target = finalPath_;
    // A link that cannot be resolved leaves the target at the link's own path, so the rename
    // replaces the link.
    if (fs::is_symlink(fs::symlink_status(finalPath_, error))) {
        const fs::path resolved = fs::canonical(finalPath_, error);
        if (!error) target = resolved.string();
    }
    target_ = target;
    path_ = TemporaryPathFor(target_);
}

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Commit() {
    if (committed_) return;
    if (!inPlace_) {
        std::error_code error;
        fs::rename(path_, target_, error);
        if (error) {
            Discard();
            throw std::runtime_error("Cannot write file " + finalPath_);
        }
    }
    committed_ = true;
}

void PendingFile::Discard() {
    if (committed_ || inPlace_) return;
    std::error_code error;
    // The error is swallowed because the destructor comes through here and must not throw.
    fs::remove(path_, error);
}

OutputFile::OutputFile(std::string finalPath) : pending_(std::move(finalPath)) {
    file_ = std::fopen(pending_.Path().c_str(), "wb");
    if (!file_) throw std::runtime_error("Cannot open file " + pending_.FinalPath());
}

// The stream closes here, before the member pending_ is destroyed and removes the uncommitted
// file.
OutputFile::~OutputFile() { Close(); }

void OutputFile::Close() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
}

void OutputFile::Write(std::string_view text) {
    if (text.empty()) return;
    if (!file_ || std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        throw std::runtime_error("Cannot write file " + pending_.FinalPath());
}

void OutputFile::Flush() {
    if (!file_ || std::fflush(file_) != 0) throw std::runtime_error("Cannot write file " + pending_.FinalPath());
}

void OutputFile::Commit() {
    if (pending_.Committed()) return;
    // Closing flushes the last buffered bytes, so a full disk may show only now; the rename must
    // wait for this result.
    const bool closed = file_ != nullptr && std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        pending_.Discard();
        throw std::runtime_error("Cannot write file " + pending_.FinalPath());
    }
    pending_.Commit();
}

}  // namespace lumo::files
