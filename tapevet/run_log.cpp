#include "tapevet/run_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The room taken for the log: the stage lines and an outcome line naming a
// few long paths. A disk without that much takes what one block holds.
constexpr off_t kLogRoom = 16 * 1024;
constexpr off_t kLastRoom = 4 * 1024;

}  // namespace

RunLog::RunLog(const std::string& finalPath) : pending_(finalPath) {}

bool RunLog::Open() {
    if (!pending_.Created()) return false;
    errno = 0;
    if (pending_.InPlace()) {
        stream_.open(pending_.Path(), std::ios::out);
        return stream_.is_open();
    }
    // The temporary file exists (PendingFile makes it): its room is taken
    // and it is written from its start without being cut, which would give
    // the room back; WriteOutcome cuts it to its length.
    const int fd = ::open(pending_.Path().c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (::posix_fallocate(fd, 0, kLogRoom) != 0) ::posix_fallocate(fd, 0, kLastRoom);
    ::close(fd);
    stream_.open(pending_.Path(), std::ios::in | std::ios::out | std::ios::binary);
    return stream_.is_open();
}

void RunLog::EndStages(bool whole) {
    if (!stream_.is_open()) return;
    stream_.flush();
    const std::streamoff at = stream_.tellp();
    whole = whole && stream_.good() && at >= 0;
    stream_.close();
    outcomeAt_ = whole && !stream_.fail() ? static_cast<std::uintmax_t>(at) : 0;
}

bool RunLog::WriteOutcome(const std::string& line) {
    const int fd = ::open(pending_.Path().c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    const auto at = static_cast<off_t>(outcomeAt_);
    bool stored = pending_.InPlace() || ::lseek(fd, at, SEEK_SET) == at;
    for (std::size_t done = 0; stored && done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            stored = false;
            error_ = n < 0 ? errno : 0;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (stored && !pending_.InPlace() && ::ftruncate(fd, at + static_cast<off_t>(line.size())) != 0) {
        stored = false;
        error_ = errno;
    }
    if (::close(fd) != 0 && stored) {
        stored = false;
        error_ = errno;
    }
    return stored;
}
