/*
 * Opens a file once and serves positional reads from that descriptor, noting the file's state at
 * opening so that later checks can compare with it. CheckUnchanged looks at size and time first
 * and reads the bytes again only for a changed inode, which passes only if a digest was kept
 * beforehand. TapeFiles shares one such object per path.
 */
#include "engine/tape_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

#include "core/utf8_bom.h"

TapeFile::TapeFile(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), path_(path) {
    if (descriptor_ < 0) throw std::runtime_error("Cannot open file " + path);
    if (const std::optional<input_identity::FileState> state = input_identity::StateOf(descriptor_)) {
        opened_ = *state;
        openedSize_ = static_cast<std::int64_t>(state->size);
    }
}

TapeFile::~TapeFile() { ::close(descriptor_); }

std::size_t TapeFile::Read(std::int64_t position, char* into, std::size_t bytes) const {
    std::size_t filled = 0;
    while (filled < bytes) {
        const ssize_t read = ::pread(descriptor_, into + filled, bytes - filled,
                                     static_cast<off_t>(position + static_cast<std::int64_t>(filled)));
        // The system may return fewer bytes than asked, hence the loop; the end of the file and a
        // failed read both stop it, and the caller sees only the smaller count.
        if (read <= 0) break;
        filled += static_cast<std::size_t>(read);
    }
    return filled;
}

std::size_t TapeFile::BomLength() const {
    char start[3];
    return lumo::files::Utf8BomLength(std::string_view(start, Read(0, start, 3)));
}

std::int64_t TapeFile::Size() const {
    struct stat status {};
    return ::fstat(descriptor_, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : 0;
}

void TapeFile::KeepFirstDigest(std::uint64_t digest) {
    if (!firstDigest_) firstDigest_ = digest;
}

void TapeFile::KeepFirstDigest() {
    if (firstDigest_) return;
    firstDigest_ = input_identity::DigestOf(descriptor_);
}

void TapeFile::CheckUnchanged() const {
    const std::optional<input_identity::FileState> now = input_identity::StateOf(descriptor_);
    if (!now) return;
    const std::string what = input_identity::Change(opened_, *now);
    if (!what.empty()) input_identity::ThrowChanged(path_, opened_.size, what);
    if (!input_identity::InodeChanged(opened_, *now)) return;
    // Size and time agree, and the inode changed: new bytes under the old
    // time, or a change that leaves the bytes alone.
    if (!firstDigest_ || input_identity::DigestOf(descriptor_) != firstDigest_)
        input_identity::ThrowChanged(path_, opened_.size, input_identity::kWrittenAgain);
    // Taking over the new change time spares the next check another reading of the whole file.
    opened_.changed = now->changed;
}

std::shared_ptr<TapeFile> TapeFiles::Open(const std::string& path) {
    std::shared_ptr<TapeFile>& file = files_[path];
    if (!file) {
        try {
            file = std::make_shared<TapeFile>(path);
        } catch (...) {
            // The lookup has already put an empty pointer under the path; left there,
            // CheckUnchanged would dereference it.
            files_.erase(path);
            throw;
        }
    }
    return file;
}

void TapeFiles::CheckUnchanged() const {
    for (const auto& [path, file] : files_) file->CheckUnchanged();
}
