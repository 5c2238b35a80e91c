#include "core/commit/file_removal.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace lumo::files {

namespace {

// Below this much, the blocks are given back here: starting a process
// costs more.
constexpr long long kWorthAProcess = 32LL << 20;

// The program that holds the files: it reads its input to its end, which
// comes once this process has let go of the files, then ends.
constexpr const char* kHolder = "/bin/cat";

// Whether the file system of the open file `fd` frees a removed file's
// blocks at its last close, with no name of it left meanwhile: local ones.
bool FreesAtLastClose(int fd) {
    struct statfs status {};
    if (::fstatfs(fd, &status) != 0) return false;
    switch (static_cast<unsigned long>(status.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
            return true;
        default:
            return false;
    }
}

// Gives the open files `fds` to a process of their own, which holds them
// until this one has closed its descriptors of them, so that their last
// close is its: false, with nothing closed, when none can be started.
bool HandOver(const std::vector<int>& fds) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return false;
    // Out of the way of the numbers the files take in the process (3, 4,
    // ...), so that no duplicate made there writes over one still to come.
    const int above = 3 + static_cast<int>(fds.size());
    std::vector<int> moved;
    bool ready = true;
    for (const int fd : fds) {
        const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, above);
        if (high < 0) {
            ready = false;
            break;
        }
        moved.push_back(high);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    pid_t holder = 0;
    int error = -1;
    if (ready && ::posix_spawn_file_actions_init(&actions) == 0) {
        if (::posix_spawnattr_init(&attributes) == 0) {
            ::posix_spawn_file_actions_adddup2(&actions, channel[0], 0);
            ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            for (std::size_t i = 0; i < moved.size(); ++i)
                ::posix_spawn_file_actions_adddup2(&actions, moved[i], 3 + static_cast<int>(i));
            ::posix_spawn_file_actions_addclosefrom_np(&actions, above);
            // Signals held back during the commit are not the holder's.
            sigset_t none;
            sigemptyset(&none);
            ::posix_spawnattr_setsigmask(&attributes, &none);
            ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
            char name[] = "cat";
            char* argv[] = {name, nullptr};
            char* envp[] = {nullptr};
            error = ::posix_spawn(&holder, kHolder, &actions, &attributes, argv, envp);
            ::posix_spawnattr_destroy(&attributes);
        }
        ::posix_spawn_file_actions_destroy(&actions);
    }
    for (const int fd : moved) ::close(fd);
    ::close(channel[0]);
    if (error != 0) {
        ::close(channel[1]);
        return false;
    }
    // This process lets go of the files first; the holder's input ends
    // only after that.
    for (const int fd : fds) ::close(fd);
    ::close(channel[1]);
    return true;
}

}  // namespace

std::size_t RemoveFiles(const std::vector<std::string>& paths) {
    std::vector<int> held;
    long long size = 0;
    std::size_t removed = 0;
    for (const std::string& path : paths) {
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        struct stat status {};
        if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !FreesAtLastClose(fd))) {
            ::close(fd);
            fd = -1;
        }
        if (::unlink(path.c_str()) == 0) ++removed;
        if (fd < 0) continue;
        held.push_back(fd);
        size += static_cast<long long>(status.st_blocks) * 512;
    }
    if (size >= kWorthAProcess && HandOver(held)) return removed;
    for (const int fd : held) ::close(fd);
    return removed;
}

}  // namespace lumo::files
