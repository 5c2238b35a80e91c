#include "core/commit/shared_folder_links.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>

#include "core/commit/commit_replay.h"
#include "core/commit/disk_steps.h"

namespace lumo::files {

namespace {

// Links of a chain longer than this are a loop, as the system counts them.
constexpr int kMostLinks = 40;

// Whether the rule refuses to follow the link `link` in the folder `folder`.
bool Refused(const struct stat& link, const struct stat& folder) {
    const uid_t me = ::geteuid();
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && link.st_uid != me &&
           link.st_uid != folder.st_uid;
}

std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t cut = path.find('/', from);
        const std::size_t end = cut == std::string::npos ? path.size() : cut;
        if (end > from) parts.push_back(path.substr(from, end - from));
        if (cut == std::string::npos) break;
        from = cut + 1;
    }
    return parts;
}

// Where the open folder `fd` lies, as the system names it.
std::string WhereIs(int fd) {
    char buffer[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "?";
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

class Folder {
public:
    explicit Folder(int fd) : fd_(fd) {}
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

}  // namespace

std::optional<SharedFolderLink> SharedFolderLinkOn(const std::string& path, bool withLast) {
    if (path.empty()) return std::nullopt;
    const auto root = [] { return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC); };
    Folder folder(path.front() == '/' ? root() : ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) return std::nullopt;
    // Each part of the walk: a name, and whether it is one of the path
    // given (the links met are spelt as given up to them) or of a link's
    // target (spelt where it lies).
    struct Part {
        std::string name;
        bool given;
    };
    std::deque<Part> parts;
    for (const std::string& name : Parts(path)) parts.push_back({name, true});
    std::string spelt = path.front() == '/' ? "/" : "";
    int links = 0;
    while (!parts.empty()) {
        const Part part = parts.front();
        parts.pop_front();
        const bool last = parts.empty();
        if (last && !withLast) return std::nullopt;
        if (part.name == ".") continue;
        const std::string here = part.given ? Join(spelt, part.name) : "";
        struct stat status {};
        if (::fstatat(folder.Get(), part.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
        if (S_ISLNK(status.st_mode)) {
            struct stat around {};
            if (::fstat(folder.Get(), &around) != 0) return std::nullopt;
            if (Refused(status, around)) {
                SharedFolderLink found;
                found.link = part.given ? here : Join(WhereIs(folder.Get()), part.name);
                found.folder = part.given ? (spelt.empty() ? "." : FolderOf(here)) : WhereIs(folder.Get());
                found.owner = status.st_uid;
                found.folderOwner = around.st_uid;
                found.folderMode = around.st_mode;
                return found;
            }
            if (++links > kMostLinks) return std::nullopt;
            std::vector<char> target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
            const ssize_t n = ::readlinkat(folder.Get(), part.name.c_str(), target.data(), target.size());
            if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
            const std::string to(target.data(), static_cast<std::size_t>(n));
            if (to.front() == '/') {
                folder.Reset(root());
                if (folder.Get() < 0) return std::nullopt;
            }
            const std::vector<std::string> names = Parts(to);
            for (auto name = names.rbegin(); name != names.rend(); ++name) parts.push_front({*name, false});
            if (part.given) spelt = here;
            continue;
        }
        if (part.given) spelt = here;
        if (last) return std::nullopt;
        if (!S_ISDIR(status.st_mode)) return std::nullopt;
        const int next = ::openat(folder.Get(), part.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return std::nullopt;
        folder.Reset(next);
    }
    return std::nullopt;
}

std::string Describe(const SharedFolderLink& link) {
    return "the link " + link.link + " of " + UserName(link.owner) + " lies in " + link.folder +
           ", a folder with the sticky bit that others may write (mode " + ModeText(link.folderMode) + ", of " +
           UserName(link.folderOwner) + "): it is not followed";
}

}  // namespace lumo::files
