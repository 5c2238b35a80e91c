#pragma once
// Files written over in place with their time put back, as rsync --inplace
// -t, cp -p onto an existing file, or a write followed by touch -r leave them:
// the same file, of the same size and time of last modification, with new
// bytes. Only the time of the inode's last change tells.

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace file_rewrite {

inline struct stat StatOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw std::runtime_error("cannot stat " + path.string());
    return status;
}

inline bool Later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// Returns once a change made now to a file beside `path` gets a later inode
// change time than `path` has: file times come from a clock of coarse steps,
// and a rewrite within the step of the file's last change would not move it.
// A condition waited for, not a time.
inline void WaitForALaterChangeTime(const std::filesystem::path& path) {
    const struct stat file = StatOf(path);
    const std::filesystem::path probe = path.string() + ".clock-probe";
    for (;;) {
        std::ofstream(probe, std::ios::binary | std::ios::trunc) << "x";
        const bool later = Later(StatOf(probe).st_ctim, file.st_ctim);
        if (later) break;
    }
    std::filesystem::remove(probe);
}

// Writes `text` over the file at `path` in place (truncated and written, the
// same file) and sets its time of last modification back to what it was.
inline void RewriteInPlaceKeepingTime(const std::filesystem::path& path, const std::string& text) {
    const struct stat before = StatOf(path);
    WaitForALaterChangeTime(path);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path.string());
}

}  // namespace file_rewrite
