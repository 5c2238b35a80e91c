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
    struct stat status {};
    if (::fstat(descriptor_, &status) == 0) {
        openedSize_ = static_cast<std::int64_t>(status.st_size);
        openedChange_ = status.st_mtim;
    }
}

TapeFile::~TapeFile() { ::close(descriptor_); }

std::size_t TapeFile::Read(std::int64_t position, char* into, std::size_t bytes) const {
    std::size_t filled = 0;
    while (filled < bytes) {
        const ssize_t read = ::pread(descriptor_, into + filled, bytes - filled,
                                     static_cast<off_t>(position + static_cast<std::int64_t>(filled)));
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

void TapeFile::CheckUnchanged() const {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return;
    const auto size = static_cast<std::int64_t>(status.st_size);
    const bool sameTime =
        status.st_mtim.tv_sec == openedChange_.tv_sec && status.st_mtim.tv_nsec == openedChange_.tv_nsec;
    if (size == openedSize_ && sameTime) return;
    std::string what = std::to_string(openedSize_) + " bytes when first read, ";
    what += size == openedSize_ ? "written again since" : std::to_string(size) + " bytes now";
    throw std::runtime_error("Input file " + path_ + " was changed while the run read it (" + what +
                             "): run again once it is written");
}

std::shared_ptr<TapeFile> TapeFiles::Open(const std::string& path) {
    std::shared_ptr<TapeFile>& file = files_[path];
    if (!file) {
        try {
            file = std::make_shared<TapeFile>(path);
        } catch (...) {
            files_.erase(path);
            throw;
        }
    }
    return file;
}

void TapeFiles::CheckUnchanged() const {
    for (const auto& [path, file] : files_) file->CheckUnchanged();
}
