#include "core/commit/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace lumo::files {

// A name the handler may read: `state` says whether `name` holds the path of
// a live temporary file. Slots are never freed, and neither is a name buffer
// that a slot outgrew, so that a handler reading a slot while another thread
// gives it up reads memory that is still there.
struct Slot {
    std::atomic<int> state{0};
    char* name = nullptr;
    std::size_t capacity = 0;
};

namespace {

enum SlotState : int { kFree = 0, kTaken = 1, kNamed = 2 };

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

constexpr std::size_t kSlotsPerBlock = 64;

struct Block {
    Slot slots[kSlotsPerBlock];
    std::atomic<Block*> next{nullptr};
};

Block firstBlock;

Slot* TakeSlot() {
    for (Block* block = &firstBlock;;) {
        for (Slot& slot : block->slots) {
            int expected = kFree;
            if (slot.state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire)) return &slot;
        }
        Block* next = block->next.load(std::memory_order_acquire);
        if (!next) {
            Block* fresh = new Block;
            if (block->next.compare_exchange_strong(next, fresh, std::memory_order_acq_rel)) {
                next = fresh;
            } else {
                delete fresh;  // another thread linked one first: `next` is that one
            }
        }
        block = next;
    }
}

void RemoveNamedFiles() {
    for (Block* block = &firstBlock; block; block = block->next.load(std::memory_order_acquire))
        for (Slot& slot : block->slots)
            if (slot.state.load(std::memory_order_acquire) == kNamed) ::unlink(slot.name);
}

// Holders of StopSignalsHeld, and the signal that came while there were any.
std::atomic<int> holders{0};
std::atomic<int> heldSignal{0};

void RemoveAndEnd(int signal) {
    RemoveNamedFiles();
    // The default action ends the process by this signal once the handler
    // returns, so that the parent sees how it ended.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

extern "C" void RemoveAndStop(int signal) {
    const int savedErrno = errno;
    if (holders.load() > 0) {
        heldSignal.store(signal);
        // The last holder may have ended meanwhile without seeing the
        // signal: then whoever takes it back first acts on it.
        if (holders.load() > 0 || heldSignal.exchange(0) == 0) {
            errno = savedErrno;
            return;
        }
    }
    RemoveAndEnd(signal);
    errno = savedErrno;
}

// The inputs of the run by device and file number.
std::mutex inputsMutex;
std::set<std::pair<dev_t, ino_t>>& Inputs() {
    static std::set<std::pair<dev_t, ino_t>> inputs;
    return inputs;
}

bool IsInput(const struct stat& status) {
    std::lock_guard<std::mutex> lock(inputsMutex);
    return Inputs().count({status.st_dev, status.st_ino}) > 0;
}

// A process of this id may exist here: another user's, or one that cannot
// be asked, counts as existing.
bool MayBeAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

// Takes the lock of `fd` without waiting, tried again where only a signal
// interrupted it: 0, or -1 with errno set.
int LockAlone(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

// Removes the leftover `path` when it is a regular file that is no input and
// that no process holds locked; the lock is held while it goes, so that no
// other run takes it for its own meanwhile. Opened for writing where it may
// be: a network file system grants an exclusive lock only to a descriptor
// that may write.
void RemoveIfUnlocked(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && !IsInput(opened) &&
        LockAlone(fd) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink(path.c_str());
    ::close(fd);
}

// A number as this system writes it: digits, the first not 0.
bool WrittenNumber(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= to || text[from] == '0') return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

TemporaryName::TemporaryName(const std::string& path) {
    slot_ = TakeSlot();
    if (slot_->capacity < path.size() + 1) {
        // The old buffer stays allocated: see Slot.
        slot_->capacity = path.size() + 1 < 256 ? 256 : path.size() + 1;
        slot_->name = new char[slot_->capacity];
    }
    std::memcpy(slot_->name, path.c_str(), path.size() + 1);
    slot_->state.store(kNamed, std::memory_order_release);
}

TemporaryName::~TemporaryName() { Release(); }

void TemporaryName::Release() {
    if (!slot_) return;
    slot_->state.store(kFree, std::memory_order_release);
    slot_ = nullptr;
}

StopSignalsHeld::StopSignalsHeld() { holders.fetch_add(1); }

StopSignalsHeld::~StopSignalsHeld() {
    if (holders.fetch_sub(1) != 1) return;
    const int signal = heldSignal.exchange(0);
    if (signal != 0) ::raise(signal);
}

int CreateLockedFile(const std::string& path) {
    const std::size_t cut = path.find_last_of('/');
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    // A file without a name is locked before it gets one, so that no other
    // run ever sees it unlocked; where the file system cannot make one, the
    // file is locked right after it is made.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        // Nobody else knows the file yet: the lock is free.
        if (LockAlone(fd) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
        const int error = errno;
        ::close(fd);
        errno = error;
        if (error == EEXIST) return -1;
    }
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (LockAlone(fd) != 0) {
        // Unlocked, it would be anyone's leftover.
        const int error = errno;
        ::unlink(path.c_str());
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void KeepAsInputs(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat status {};
        if (path.empty() || ::stat(path.c_str(), &status) != 0) continue;
        std::lock_guard<std::mutex> lock(inputsMutex);
        Inputs().insert({status.st_dev, status.st_ino});
    }
}

void RemoveTemporariesOnStop() {
    struct sigaction action {};
    action.sa_handler = RemoveAndStop;
    sigemptyset(&action.sa_mask);
    // Every stop signal waits while the handler runs, so that it runs once.
    for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kStopSignals) {
        struct sigaction inherited {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
    ::signal(SIGPIPE, SIG_IGN);
}

bool IsOwnLiveTemporary(const std::string& path) {
    const std::size_t cut = path.find_last_of('/');
    const char* name = path.c_str() + (cut == std::string::npos ? 0 : cut + 1);
    for (Block* block = &firstBlock; block; block = block->next.load(std::memory_order_acquire)) {
        for (Slot& slot : block->slots) {
            if (slot.state.load(std::memory_order_acquire) != kNamed) continue;
            const char* own = std::strrchr(slot.name, '/');
            if (std::strcmp(own ? own + 1 : slot.name, name) == 0) return true;
        }
    }
    return false;
}

bool SplitTemporaryName(const std::string& name, std::string& stem, long& pid) {
    static const std::string kMark = ".partial-";
    const std::size_t mark = name.rfind(kMark);
    if (mark == std::string::npos || mark == 0) return false;
    const std::size_t first = mark + kMark.size();
    const std::size_t dash = name.find('-', first);
    if (dash == std::string::npos || !WrittenNumber(name, first, dash) || !WrittenNumber(name, dash + 1, name.size()))
        return false;
    // More digits than a process id has: not a name of this scheme.
    if (dash - first > 9) return false;
    stem = name.substr(0, mark);
    pid = std::stol(name.substr(first, dash - first));
    return true;
}

void StaleTemporaries::RemoveFor(const std::string& replacedPath) {
    // The folder as the system sees it: only "/" separates there.
    const std::size_t cut = replacedPath.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : replacedPath.substr(0, cut + 1);
    const std::string stem = cut == std::string::npos ? replacedPath : replacedPath.substr(cut + 1);
    if (stem.empty()) return;
    auto found = byFolder_.find(folder);
    if (found == byFolder_.end()) {
        found = byFolder_.emplace(folder, std::multimap<std::string, std::string>()).first;
        DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!entries) return;
        const long self = static_cast<long>(::getpid());
        std::map<long, bool> gone;
        while (const dirent* entry = ::readdir(entries)) {
            std::string entryStem;
            long pid = 0;
            if (!SplitTemporaryName(entry->d_name, entryStem, pid)) continue;
            // This process's own id: its own live names are kept, any other
            // is a run's of another process namespace, which its lock judges.
            if (pid == self) {
                if (!IsOwnLiveTemporary(entry->d_name)) found->second.emplace(entryStem, entry->d_name);
                continue;
            }
            auto known = gone.find(pid);
            if (known == gone.end()) known = gone.emplace(pid, !MayBeAlive(pid)).first;
            if (known->second) found->second.emplace(entryStem, entry->d_name);
        }
        ::closedir(entries);
    }
    auto& stale = found->second;
    const auto [first, last] = stale.equal_range(stem);
    for (auto it = first; it != last; ++it) RemoveIfUnlocked(folder + it->second);
    stale.erase(first, last);
}

void RemoveStaleTemporaries(const std::string& replacedPath) { StaleTemporaries().RemoveFor(replacedPath); }

}  // namespace lumo::files
