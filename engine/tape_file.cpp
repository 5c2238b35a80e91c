#include "engine/tape_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

#include "core/utf8_bom.h"

TapeFile::TapeFile(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (descriptor_ < 0) throw std::runtime_error("Cannot open file " + path);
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
