#include "core/commit/commit_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "core/commit/commit_journal.h"
#include "core/commit/disk_steps.h"
#include "core/commit/file_error.h"
#include "core/commit/temporary_files.h"

namespace lumo::files {

namespace {

using FolderKey = std::pair<unsigned long long, unsigned long long>;

struct HeldFolder {
    std::string folder;
    std::string lockPath;
    int fd = -1;
    int holders = 0;
    bool keepJournal = false;  // a journal the next run must replay
    // While the journal is clear, a stop signal that ends the process
    // removes the lock file with the temporary files.
    std::shared_ptr<TemporaryName> removable;
};

// The folders this process holds, and the folders of its outputs. Taking a
// lock may wait for another process: nothing else of this process waits
// for these meanwhile but another taker.
std::recursive_mutex heldMutex;
std::map<FolderKey, HeldFolder>& Held() {
    static std::map<FolderKey, HeldFolder> held;
    return held;
}

std::mutex outputFoldersMutex;
std::set<std::string>& OutputFolders() {
    static std::set<std::string> folders;
    return folders;
}

std::mutex reportMutex;
std::vector<std::string> putBack;
std::vector<std::string> notPutBack;

std::string LockPathIn(const std::string& folder) {
    return folder == "/" ? "/" + kCommitLockName : folder + "/" + kCommitLockName;
}

bool KeyOf(const std::string& folder, FolderKey& key) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    key = {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
    return true;
}

// Opens and locks the lock file of `folder`: 0 with `fd` set, or the error.
// A file that its last holder removed meanwhile is no lock any more: the
// name is opened again.
int OpenLocked(const std::string& lockPath, int& fd) {
    for (;;) {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            fd = -1;
            return error;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            return 0;
        ::close(fd);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[8192];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

int WriteAt(int fd, const std::string& text, off_t at) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return SyncData(fd);
}

// Replays the journal a stopped commit left in the newly locked folder.
void ReplayJournal(HeldFolder& held) {
    const std::string text = ReadAll(held.fd);
    if (text.empty()) {
        held.removable = std::make_shared<TemporaryName>(held.lockPath);
        return;
    }
    const Journal journal = DecodeJournal(text);
    if (!journal.Empty()) {
        const ReplayOutcome outcome = Replay(held.folder, journal);
        std::lock_guard<std::mutex> lock(reportMutex);
        putBack.insert(putBack.end(), outcome.putBack.begin(), outcome.putBack.end());
        notPutBack.insert(notPutBack.end(), outcome.notPutBack.begin(), outcome.notPutBack.end());
        if (!outcome.whole) {
            held.keepJournal = true;
            held.removable.reset();
            return;
        }
    }
    if (::ftruncate(held.fd, 0) == 0) SyncData(held.fd);
    held.removable = std::make_shared<TemporaryName>(held.lockPath);
}

void Release(const FolderKey& key) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    const auto found = Held().find(key);
    if (found == Held().end() || --found->second.holders > 0) return;
    HeldFolder& held = found->second;
    // No longer the handler's to remove: the name may be another's soon.
    held.removable.reset();
    struct stat opened {};
    struct stat named {};
    // Removed while still held: whoever waits for it then sees a removed
    // file and opens the name anew.
    if (!held.keepJournal && ::fstat(held.fd, &opened) == 0 && ::lstat(held.lockPath.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink(held.lockPath.c_str());
    ::close(held.fd);
    Held().erase(found);
}

HeldFolder* HeldFolderOf(const std::string& path) {
    FolderKey key;
    if (!KeyOf(FolderOf(path), key)) return nullptr;
    const auto found = Held().find(key);
    return found == Held().end() ? nullptr : &found->second;
}

}  // namespace

void NoteOutputFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(outputFoldersMutex);
    OutputFolders().insert(FolderOf(path));
}

CommitLock::CommitLock(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;
    for (const std::string& path : paths) folders.push_back(FolderOf(path));
    Take(std::move(folders));
}

CommitLock::CommitLock(EveryOutput) {
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(outputFoldersMutex);
        folders.assign(OutputFolders().begin(), OutputFolders().end());
    }
    Take(std::move(folders));
}

void CommitLock::Take(std::vector<std::string> folders) {
    std::map<FolderKey, std::string> byKey;
    for (const std::string& folder : folders) {
        FolderKey key;
        // A folder that is gone holds no output to commit.
        if (KeyOf(folder, key)) byKey.emplace(key, folder);
    }
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    for (const auto& [key, folder] : byKey) {
        auto found = Held().find(key);
        if (found == Held().end()) {
            HeldFolder held;
            held.folder = folder;
            held.lockPath = LockPathIn(folder);
            const int error = OpenLocked(held.lockPath, held.fd);
            if (error != 0) {
                for (const FolderKey& taken : held_) Release(taken);
                held_.clear();
                throw FileError("Cannot write file ", held.lockPath, error);
            }
            found = Held().emplace(key, held).first;
            ReplayJournal(found->second);
        }
        ++found->second.holders;
        held_.push_back(key);
    }
}

CommitLock::~CommitLock() {
    for (const FolderKey& key : held_) Release(key);
}

int CommitLock::WriteJournal(const std::string& path, const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    HeldFolder* held = HeldFolderOf(path);
    if (!held) return ENOLCK;
    held->removable.reset();
    if (::ftruncate(held->fd, 0) != 0) return errno;
    held->keepJournal = false;
    return WriteAt(held->fd, text, 0);
}

int CommitLock::AppendJournal(const std::string& path, const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    HeldFolder* held = HeldFolderOf(path);
    if (!held) return ENOLCK;
    struct stat status {};
    if (::fstat(held->fd, &status) != 0) return errno;
    return WriteAt(held->fd, text, status.st_size);
}

void CommitLock::EndJournal(const std::string& path, bool whole) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    HeldFolder* held = HeldFolderOf(path);
    if (!held) return;
    if (!whole) {
        held->keepJournal = true;
        held->removable.reset();
        return;
    }
    // Not flushed: a journal that comes back after a power cut only finds
    // its steps finished or undone.
    if (::ftruncate(held->fd, 0) == 0) {
        held->keepJournal = false;
        held->removable = std::make_shared<TemporaryName>(held->lockPath);
    }
}

void PutBackStoppedCommits(const std::vector<std::string>& paths) {
    std::set<FolderKey> seen;
    for (const std::string& path : paths) {
        const std::string folder = FolderOf(path);
        FolderKey key;
        struct stat status {};
        if (!KeyOf(folder, key) || !seen.insert(key).second ||
            ::lstat(LockPathIn(folder).c_str(), &status) != 0 || status.st_size == 0)
            continue;
        try {
            const CommitLock lock({path});
        } catch (const FileError&) {
        }
    }
}

std::string TakeReplayReport() {
    std::lock_guard<std::mutex> lock(reportMutex);
    std::string report;
    if (!putBack.empty()) {
        report = "Put back the previous files of a commit that was stopped: ";
        for (std::size_t i = 0; i < putBack.size(); ++i) report += (i ? "; " : "") + putBack[i];
    }
    if (!notPutBack.empty()) {
        if (report.empty()) report = "A commit that was stopped left files aside";
        report += NotPutBackField(notPutBack);
    }
    putBack.clear();
    notPutBack.clear();
    return report;
}

}  // namespace lumo::files
