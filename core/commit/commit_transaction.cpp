#include "core/commit/commit_transaction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>
#include <set>

#include "core/commit/commit_journal.h"
#include "core/commit/disk_steps.h"
#include "core/commit/output_file.h"
#include "core/commit/temporary_files.h"

namespace lumo::files {

namespace {

// Set-aside names tried before a commit gives up: others are taken only by
// runs of other process namespaces that shared this process's id.
constexpr int kAsideAttempts = 100;

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// The folder's identity, so that two spellings of one folder share a journal.
std::pair<unsigned long long, unsigned long long> FolderKey(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return {0, 0};
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
}

}  // namespace

CommitTransaction::CommitTransaction() = default;

CommitTransaction::~CommitTransaction() {
    if (applied_ && !ended_) Finish();
}

void CommitTransaction::Move(PendingFile& file) {
    if (file.committed_ || file.inPlace_) {
        file.committed_ = true;
        file.ended_ = true;
        return;
    }
    Step step;
    step.file = &file;
    step.target = file.target_;
    step.name = file.finalPath_;
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(std::move(step));
}

void CommitTransaction::Remove(const std::string& path, const std::string& name) {
    Step step;
    step.target = path;
    step.name = name.empty() ? path : name;
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(std::move(step));
}

void CommitTransaction::RemoveWhenDone(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    obsolete_.push_back(path);
}

std::vector<std::string> CommitTransaction::Folders() const {
    std::vector<std::string> folders;
    for (const Step& step : steps_) folders.push_back(step.target);
    for (const std::string& path : obsolete_) folders.push_back(path);
    return folders;
}

void CommitTransaction::PlanAsides() {
    // A name an earlier step takes away is empty when a later one comes (the
    // previous log, taken away first and moved into last).
    std::set<std::string> takenAway;
    for (Step& step : steps_) {
        if (!takenAway.insert(step.target).second) continue;
        struct stat status {};
        if (::lstat(step.target.c_str(), &status) != 0) {
            if (errno != ENOENT) throw FileError("Cannot write file ", step.name, errno);
            continue;
        }
        if (S_ISDIR(status.st_mode)) throw FileError("Cannot write file ", step.name, EISDIR);
        for (int attempt = 0; attempt < kAsideAttempts && step.aside.empty(); ++attempt) {
            std::string aside = AsidePathFor(step.target);
            struct stat taken {};
            if (::lstat(aside.c_str(), &taken) != 0) step.aside = std::move(aside);
        }
        if (step.aside.empty()) throw FileError("Cannot write file ", step.name, EEXIST);
    }
}

void CommitTransaction::WriteJournals(bool withPoint) {
    // The commit point: the file moved in last.
    std::string pointPath;
    FileIdentity point;
    for (auto step = steps_.rbegin(); step != steps_.rend() && withPoint; ++step) {
        if (!step->file) continue;
        pointPath = Absolute(step->target);
        point = IdentityOf(step->file->lock_);
        break;
    }
    struct Folder {
        std::string path;  // a path in the folder
        Journal journal;
    };
    std::map<std::pair<unsigned long long, unsigned long long>, Folder> folders;
    const auto folderOf = [&folders](const std::string& path) -> Journal& {
        Folder& folder = folders[FolderKey(FolderOf(path))];
        if (folder.path.empty()) folder.path = path;
        return folder.journal;
    };
    for (const Step& step : steps_) {
        // A removal of nothing takes no step; once the commit has failed,
        // only the previous files left aside are the next run's to put back.
        if ((!step.file || !withPoint) && step.aside.empty()) continue;
        JournalStep entry;
        entry.name = NameOf(step.target);
        entry.aside = step.aside.empty() ? std::string() : NameOf(step.aside);
        if (step.file && withPoint) entry.moved = IdentityOf(step.file->lock_);
        folderOf(step.target).steps.push_back(std::move(entry));
    }
    if (withPoint)
        for (const std::string& path : obsolete_) folderOf(path).obsolete.push_back(NameOf(path));
    for (auto& [key, folder] : folders) {
        folder.journal.pointPath = pointPath;
        folder.journal.point = point;
        const int error = CommitLock::WriteJournal(folder.path, EncodeJournal(folder.journal));
        if (error != 0) throw FileError("Cannot write file ", FolderOf(folder.path) + "/" + kCommitLockName, error);
    }
}

std::map<std::pair<unsigned long long, unsigned long long>, std::string> CommitTransaction::FoldersByKey() const {
    std::map<std::pair<unsigned long long, unsigned long long>, std::string> byKey;
    for (const std::string& path : Folders()) byKey.emplace(FolderKey(FolderOf(path)), path);
    return byKey;
}

void CommitTransaction::SyncFolders() {
    for (const auto& [key, path] : FoldersByKey())
        if (SyncFolder(FolderOf(path)) != 0) onDisk_ = false;
}

void CommitTransaction::Apply() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (applied_ || ended_) return;
    // Every file's data is on disk before any of them takes its name.
    for (Step& step : steps_) {
        if (!step.file) continue;
        const int error = step.file->Sync();
        if (error != 0) throw FileError("Cannot write file ", step.name, error);
    }
    // Waiting for another run's commit can still be stopped; from the
    // moment the lock is held, stop signals wait for the end of the commit.
    lock_ = std::make_unique<CommitLock>(Folders());
    const StopSignalsHeld held;
    try {
        PlanAsides();
        WriteJournals(true);
    } catch (...) {
        for (const std::string& path : Folders()) CommitLock::EndJournal(path, true);
        lock_.reset();
        throw;
    }
    // The commit point, the file moved in last, stands for the whole commit
    // once on disk: every rename before it is on disk first.
    std::size_t point = steps_.size();
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].file) point = i;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Step& step = steps_[i];
        if (i == point && i > 0) SyncFolders();
        int error = 0;
        if (!step.aside.empty()) {
            error = RenameNoReplace(step.target, step.aside);
            // Gone since the plan: nothing to keep aside.
            if (error == ENOENT) {
                step.aside.clear();
                error = 0;
            }
        }
        std::vector<std::string> notPutBack;
        if (error == 0 && step.file) {
            error = RenameNoReplace(step.file->path_, step.target);
            if (error != 0 && !step.aside.empty() && RenameNoReplace(step.aside, step.target) != 0)
                notPutBack.push_back(step.target + " (previous copy " + step.aside + ")");
        }
        if (error != 0) {
            for (std::string& more : Undo()) notPutBack.push_back(std::move(more));
            // The commit never stood: a journal that stays for the next run
            // keeps only the previous files left aside, without the point,
            // which the failed run's log may take (its file is the one this
            // commit would have moved in last).
            if (!notPutBack.empty()) {
                try {
                    WriteJournals(false);
                } catch (const FileError&) {
                }
            }
            for (const std::string& path : Folders()) CommitLock::EndJournal(path, notPutBack.empty());
            lock_.reset();
            throw FileError("Cannot write file ", step.name, error, std::move(notPutBack));
        }
        step.done = true;
        if (step.file) {
            step.file->registered_.reset();
            step.file->committed_ = true;
            step.file->ended_ = true;
        }
    }
    applied_ = true;
}

std::vector<std::string> CommitTransaction::Undo() {
    std::vector<std::string> notPutBack;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        if (!step->done) continue;
        step->done = false;
        bool newFileThere = false;
        if (step->file) {
            PendingFile& file = *step->file;
            if (RenameNoReplace(step->target, file.path_) == 0) {
                file.registered_.emplace(file.path_);
                file.committed_ = false;
                file.ended_ = false;
            } else {
                // Its new content gives way to the previous file: it is kept
                // nowhere.
                newFileThere = true;
                file.committed_ = false;
            }
        }
        if (!step->aside.empty()) {
            const int error =
                newFileThere ? Rename(step->aside, step->target) : RenameNoReplace(step->aside, step->target);
            if (error != 0) notPutBack.push_back(step->target + " (previous copy " + step->aside + ")");
        } else if (newFileThere) {
            ::unlink(step->target.c_str());
        }
    }
    return notPutBack;
}

void CommitTransaction::Finish() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!applied_ || ended_) return;
    const StopSignalsHeld held;
    // Every rename on disk before the commit is marked done, and marked done
    // before the previous files go.
    SyncFolders();
    bool onDisk = onDisk_;
    const auto byKey = FoldersByKey();
    for (const auto& [key, path] : byKey) onDisk = onDisk && CommitLock::AppendJournal(path, DoneMark()) == 0;
    for (Step& step : steps_) {
        // A commit that may not be on disk keeps the previous files and its
        // journal: the next run finds its log there and removes them, or,
        // after a power cut that lost the renames, puts them back.
        if (!step.aside.empty() && onDisk) ::unlink(step.aside.c_str());
        if (step.file) step.file->ReleaseLock();
    }
    if (onDisk)
        for (const std::string& path : obsolete_) ::unlink(path.c_str());
    for (const auto& [key, path] : byKey) CommitLock::EndJournal(path, onDisk);
    lock_.reset();
    steps_.clear();
    obsolete_.clear();
    ended_ = true;
}

}  // namespace lumo::files
