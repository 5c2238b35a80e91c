#include "core/commit/commit_transaction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "core/commit/disk_steps.h"
#include "core/commit/file_removal.h"
#include "core/commit/output_file.h"
#include "core/commit/shared_folder_links.h"
#include "core/commit/temporary_files.h"

namespace lumo::files {

namespace {

namespace fs = std::filesystem;

// Set-aside names tried before a commit gives up: others are taken only by
// runs of other process namespaces that shared this process's id.
constexpr int kAsideAttempts = 100;

// The folder as the system resolves it, so that a journal names it whatever
// the working folder of the run that reads it.
std::string Resolved(const std::string& folder) {
    std::error_code error;
    const fs::path resolved = fs::canonical(folder, error);
    if (!error) return resolved.string();
    return fs::absolute(folder, error).lexically_normal().string();
}

std::string RelativeFrom(const std::string& from, const std::string& to) {
    const fs::path relative = fs::path(to).lexically_relative(from);
    return relative.empty() ? to : relative.string();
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

std::vector<std::string> CommitTransaction::Paths() const {
    std::vector<std::string> paths;
    for (const Step& step : steps_) paths.push_back(step.target);
    for (const std::string& path : obsolete_) paths.push_back(path);
    return paths;
}

void CommitTransaction::PlanAsides() {
    // A name an earlier step takes away is empty when a later one comes (the
    // previous log, taken away first and moved into last).
    std::set<std::string> takenAway;
    for (Step& step : steps_) {
        // A journal names bare names only: a name it could not give is
        // never committed.
        if (!IsBareName(NameOf(step.target))) throw FileError("Cannot write file ", step.name, EINVAL);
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
        step.previous = MarkAt(step.target);
    }
    obsoleteMarks_.clear();
    for (const std::string& path : obsolete_) obsoleteMarks_.push_back(MarkAt(path));
}

void CommitTransaction::PlanJournals() {
    folders_.clear();
    for (const std::string& path : Paths()) {
        const std::string folder = FolderOf(path);
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0) throw FileError("Cannot write file ", path, errno);
        const FolderKey key{static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
        if (!folders_.count(key)) folders_[key].path = path;
    }
    // Every journal names every folder of the commit, by its place in this
    // list, its identity and where it lies.
    std::vector<JournalFolder> all;
    std::map<FolderKey, std::size_t> index;
    for (const auto& [key, folder] : folders_) {
        index[key] = all.size();
        all.push_back({key.first, key.second, Resolved(FolderOf(folder.path)), ""});
    }
    const auto keyOf = [](const std::string& path) {
        struct stat status {};
        ::stat(FolderOf(path).c_str(), &status);
        return FolderKey{static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
    };
    // The commit point: the file moved in last.
    std::size_t pointFolder = 0;
    std::string pointName;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        if (!step->file) continue;
        pointFolder = index.at(keyOf(step->target));
        pointName = NameOf(step->target);
        break;
    }
    for (const auto& [key, at] : index)
        if (at == pointFolder) pointKey_ = key;
    // Every journal holds the steps of every folder: a folder whose own
    // journal is missing is settled from another's.
    std::vector<JournalStep> steps;
    for (const Step& step : steps_) {
        // A removal of nothing takes no step.
        if (!step.file && step.aside.empty()) continue;
        JournalStep entry;
        entry.name = NameOf(step.target);
        if (!step.aside.empty()) {
            entry.aside = NameOf(step.aside);
            entry.previous = step.previous;
        }
        if (step.file) entry.moved = step.file->Mark();
        entry.folder = index.at(keyOf(step.target));
        steps.push_back(std::move(entry));
    }
    std::vector<JournalObsolete> obsolete;
    for (std::size_t i = 0; i < obsolete_.size(); ++i)
        if (obsoleteMarks_[i].known)
            obsolete.push_back({NameOf(obsolete_[i]), obsoleteMarks_[i], index.at(keyOf(obsolete_[i]))});
    const std::string commit = NewCommitNumber();
    for (auto& [key, folder] : folders_) {
        Journal& journal = folder.journal;
        journal.commit = commit;
        journal.self = index.at(key);
        journal.folders = all;
        for (JournalFolder& other : journal.folders) other.relative = RelativeFrom(all[journal.self].path, other.path);
        journal.pointFolder = pointFolder;
        journal.pointName = pointName;
        journal.steps = steps;
        journal.obsolete = obsolete;
    }
}

std::vector<const CommitTransaction::Folder*> CommitTransaction::Ordered(bool pointFirst) const {
    std::vector<const Folder*> ordered;
    for (const auto& [key, folder] : folders_)
        if (key != pointKey_) ordered.push_back(&folder);
    const auto point = folders_.find(pointKey_);
    if (point != folders_.end()) ordered.insert(pointFirst ? ordered.begin() : ordered.end(), &point->second);
    return ordered;
}

int CommitTransaction::WriteJournals(std::string& failed) {
    for (const Folder* folder : Ordered(false)) {
        const int error = CommitLock::WriteJournal(folder->path, EncodeJournal(folder->journal));
        if (error != 0) {
            failed = FolderOf(folder->path) + "/" + kCommitLockName;
            return error;
        }
    }
    return 0;
}

int CommitTransaction::AppendMarks(const std::function<std::string(const Journal&)>& mark, std::string& failed,
                                   bool& pointMarked) {
    pointMarked = false;
    for (const Folder* folder : Ordered(true)) {
        const int error = CommitLock::AppendJournal(folder->path, mark(folder->journal));
        if (error != 0) {
            failed = FolderOf(folder->path) + "/" + kCommitLockName;
            return error;
        }
        pointMarked = true;
    }
    return 0;
}

int CommitTransaction::SyncFolders(std::string& failed) {
    for (const auto& [key, folder] : folders_) {
        const int error = SyncFolder(FolderOf(folder.path));
        if (error != 0) {
            failed = FolderOf(folder.path);
            return error;
        }
    }
    return 0;
}

void CommitTransaction::EndJournals(bool whole) {
    if (!whole) {
        for (const Folder* folder : Ordered(false)) CommitLock::EndJournal(folder->path, false);
        return;
    }
    // Each on disk before the next; the point's last, and only once all the
    // others are: while any journal of the commit stays, the one that
    // decides it stays too.
    bool cleared = true;
    for (const Folder* folder : Ordered(false)) {
        const bool point = folders_.count(pointKey_) && folder == &folders_.at(pointKey_);
        if (point && !cleared) {
            CommitLock::EndJournal(folder->path, false);
            continue;
        }
        if (CommitLock::EndJournal(folder->path, true, !point) != 0) cleared = false;
    }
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
    lock_ = std::make_unique<CommitLock>(Paths());
    const StopSignalsHeld held;
    std::string failed;
    int error = 0;
    try {
        // A journal kept in a folder of the plan (a replay of this process
        // that could not write its folder out) is never written over: its
        // commit is settled first, or this one is not made.
        error = CommitLock::SettleKept(Paths(), failed);
        if (error == 0) {
            PlanAsides();
            PlanJournals();
        }
    } catch (...) {
        lock_.reset();
        throw;
    }
    if (error != 0) {
        lock_.reset();
        throw FileError::Folder(failed, error);
    }
    // A link on the way of a file that the rule of shared folders does not
    // follow, put there since the file was made, takes it nowhere (each
    // folder looked at once; a link at a file's name was judged when the
    // file was made).
    std::set<std::string> walked;
    for (const Step& step : steps_) {
        if (!step.file || !walked.insert(FolderOf(step.name)).second) continue;
        const auto link = SharedFolderLinkOn(step.name, false);
        if (!link) continue;
        lock_.reset();
        throw FileError::WithNote("Cannot write file ", step.name, EACCES, Describe(*link));
    }
    // The journals, and the lock files that hold them, are on disk before
    // the first rename.
    error = WriteJournals(failed);
    if (error != 0) {
        EndJournals(true);
        lock_.reset();
        throw FileError("Cannot write file ", failed, error);
    }
    error = SyncFolders(failed);
    if (error != 0) {
        EndJournals(true);
        lock_.reset();
        throw FileError::Folder(failed, error);
    }
    // The commit point, the file moved in last, stands for the whole commit
    // once on disk: every rename before it, the setting aside of the file it
    // replaces too, is on disk first.
    std::size_t point = steps_.size();
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].file) point = i;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Step& step = steps_[i];
        if (!step.aside.empty()) {
            error = RenameNoReplace(step.target, step.aside);
            // Gone since the plan: nothing to keep aside.
            if (error == ENOENT) {
                step.aside.clear();
                error = 0;
            } else if (error == 0) {
                step.asideDone = true;
            }
            if (error != 0) Fail(FileError("Cannot write file ", step.name, error));
        }
        if (i == point) {
            error = SyncFolders(failed);
            if (error != 0) Fail(FileError::Folder(failed, error));
        }
        if (step.file) {
            error = RenameNoReplace(step.file->path_, step.target);
            if (error != 0) Fail(FileError("Cannot write file ", step.name, error));
            step.file->registered_.reset();
            step.file->committed_ = true;
            step.file->ended_ = true;
        }
        step.done = true;
    }
    // Every rename on disk before the commit is marked done, and marked done
    // before the previous files go: the point's journal first, which decides
    // alone once marked (the others' marks only repeat it).
    error = SyncFolders(failed);
    if (error != 0) Fail(FileError::Folder(failed, error));
    bool pointMarked = false;
    error = AppendMarks(DoneMark, failed, pointMarked);
    if (error != 0 && !pointMarked) Fail(FileError("Cannot write file ", failed, error));
    applied_ = true;
}

void CommitTransaction::Fail(FileError failure) {
    std::vector<std::string> notPutBack = Undo();
    lock_.reset();
    if (failure.IsFolder()) throw FileError::Folder(failure.Path(), failure.SystemError(), std::move(notPutBack));
    throw FileError("Cannot write file ", failure.Path(), failure.SystemError(), std::move(notPutBack));
}

std::vector<std::string> CommitTransaction::Undo() {
    std::vector<std::string> notPutBack;
    // Every journal says that the commit never stands before anything goes
    // back, the point's first: the failed run's log may take the point's
    // name. Where a journal cannot say it, nothing goes back: the journals
    // stay as they are for the next run, which decides by them and by what
    // the point holds.
    std::string failed;
    bool pointMarked = false;
    if (AppendMarks(UndoneMark, failed, pointMarked) != 0) {
        for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
            if (step->asideDone) notPutBack.push_back(step->target + " (previous copy " + step->aside + ")");
        EndJournals(false);
        return notPutBack;
    }
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        if (!step->done && !step->asideDone) continue;
        bool newFileThere = false;
        if (step->done && step->file) {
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
        step->done = false;
        if (step->asideDone) {
            const int error =
                newFileThere ? Rename(step->aside, step->target) : RenameNoReplace(step->aside, step->target);
            if (error != 0)
                notPutBack.push_back(step->target + " (previous copy " + step->aside + ")");
            else
                step->asideDone = false;
        } else if (newFileThere) {
            ::unlink(step->target.c_str());
        }
    }
    // All back on disk before the journals go; otherwise they stay for the
    // next run.
    EndJournals(notPutBack.empty() && SyncFolders(failed) == 0);
    return notPutBack;
}

int CommitTransaction::Finish() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!applied_ || ended_) return 0;
    const StopSignalsHeld held;
    std::vector<std::string> asides;
    for (Step& step : steps_) {
        if (step.asideDone) asides.push_back(step.aside);
        if (step.file) step.file->ReleaseLock();
    }
    // The names go now; a large file's blocks are given back without
    // holding the run.
    bool removed = RemoveFiles(asides) > 0;
    for (std::size_t i = 0; i < obsolete_.size(); ++i)
        if (Recognised(obsoleteMarks_[i], MarkAt(obsolete_[i]), false) && ::unlink(obsolete_[i].c_str()) == 0)
            removed = true;
    // The removals on disk before the journals go: a journal marked done
    // that stays has the next run remove what is left.
    std::string failed;
    const int error = removed ? SyncFolders(failed) : 0;
    EndJournals(error == 0);
    lock_.reset();
    steps_.clear();
    obsolete_.clear();
    ended_ = true;
    return error;
}

}  // namespace lumo::files
