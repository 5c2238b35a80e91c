#include "core/temporary_files.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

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

extern "C" void RemoveAndStop(int signal) {
    const int savedErrno = errno;
    RemoveNamedFiles();
    // The default action ends the process by this signal once the handler
    // returns, so that the parent sees how it ended.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = savedErrno;
}

bool AllDigits(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= to) return false;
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

void RemoveTemporariesOnStop() {
    struct sigaction action {};
    action.sa_handler = RemoveAndStop;
    sigemptyset(&action.sa_mask);
    // Both signals wait while the handler runs, so that it runs once.
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool SplitTemporaryName(const std::string& name, std::string& stem, long& pid) {
    static const std::string kMark = ".partial-";
    const std::size_t mark = name.rfind(kMark);
    if (mark == std::string::npos || mark == 0) return false;
    const std::size_t first = mark + kMark.size();
    const std::size_t dash = name.find('-', first);
    if (dash == std::string::npos || !AllDigits(name, first, dash) || !AllDigits(name, dash + 1, name.size()))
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
            if (!SplitTemporaryName(entry->d_name, entryStem, pid) || pid == self || pid <= 0) continue;
            auto known = gone.find(pid);
            if (known == gone.end())
                known = gone.emplace(pid, ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH).first;
            if (known->second) found->second.emplace(entryStem, entry->d_name);
        }
        ::closedir(entries);
    }
    auto& stale = found->second;
    const auto [first, last] = stale.equal_range(stem);
    for (auto it = first; it != last; ++it) ::unlink((folder + it->second).c_str());
    stale.erase(first, last);
}

void RemoveStaleTemporaries(const std::string& replacedPath) { StaleTemporaries().RemoveFor(replacedPath); }

}  // namespace lumo::files
