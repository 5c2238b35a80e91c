/*
 * Tells whether two paths name one file, and what kind of thing a path names. Existing paths are
 * judged by what the file system knows of them, the others by their resolved spelling. File system
 * errors arrive as error codes and lead to a fallback or false, not to an exception.
 */
#include "core/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace lumo::files {

namespace fs = std::filesystem;

namespace {

fs::path Resolved(const std::string& path) {
    std::error_code error;
    // Made absolute first, because weakly_canonical may leave a relative path relative when no
    // part of it exists.
    fs::path absolute = fs::absolute(path, error);
    if (error) return fs::path(path).lexically_normal();
    fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code errorA;
    std::error_code errorB;
    const bool existsA = fs::exists(a, errorA);
    const bool existsB = fs::exists(b, errorB);
    if (existsA && existsB) {
        std::error_code error;
        const bool same = fs::equivalent(a, b, error);
        if (!error) return same;
    }
    if (existsA != existsB) return false;
    return Resolved(a) == Resolved(b);
}

std::string IdentityKey(const std::string& path) {
    if (path.empty()) return {};
    struct stat status {};
    // stat follows links, so a link gets the key of its target.
    if (::stat(path.c_str(), &status) == 0)
        return "file " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    return "path " + Resolved(path).string();
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

bool IsDeviceOrPipe(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return !error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

}  // namespace lumo::files
