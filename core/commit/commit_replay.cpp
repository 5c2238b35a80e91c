#include "core/commit/commit_replay.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "core/commit/disk_steps.h"

namespace lumo::files {

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether the file at `path` belongs to another user than the one who runs.
bool OfAnotherUser(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && status.st_uid != ::geteuid();
}

// Whether the sticky bit of `folder` keeps `user` from renaming or removing
// `file` there: only the file's owner, the folder's and root may.
bool StickyKeepsFrom(const struct stat& file, const struct stat& folder, uid_t user) {
    return (folder.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user && folder.st_uid != user;
}

// Whether this user may replace the file at `path` by a rename, as far as
// the sticky bit goes.
bool MayReplace(const std::string& path) {
    struct stat file {};
    struct stat folder {};
    if (::lstat(path.c_str(), &file) != 0 || ::stat(FolderOf(path).c_str(), &folder) != 0) return true;
    return !StickyKeepsFrom(file, folder, ::geteuid());
}

// What the name `name` of the commit's folder `index` holds, seen from
// `folder` (whose journal names the steps of every folder): the file the
// commit moved in, the previous file, nothing, or another file. A copy with
// whole-second times may make a file agree with both the new and the
// previous mark (two files of one size written within one second): the
// better agreement counts, and where both agree alike, the previous file
// lying aside says that the name holds the new one.
struct NameState {
    enum class Holds { kNothing, kMoved, kPrevious, kOther };
    Holds holds = Holds::kNothing;
    FileMark atName;
};

NameState StateOf(const ReplayFolder& folder, std::size_t index, const std::string& name) {
    NameState state;
    state.atName = MarkAt(Join(folder.folder, name));
    if (!state.atName.known) return state;
    Agreement moved = Agreement::kNone;
    Agreement previous = Agreement::kNone;
    bool previousAside = false;
    for (const JournalStep& step : folder.journal.steps) {
        if (step.folder != index || step.name != name) continue;
        moved = std::max(moved, AgreementOf(step.moved, state.atName, folder.inCopy));
        previous = std::max(previous, AgreementOf(step.previous, state.atName, folder.inCopy));
        if (!step.aside.empty() && Recognised(step.previous, MarkAt(Join(folder.folder, step.aside)), folder.inCopy))
            previousAside = true;
    }
    if (moved == Agreement::kNone && previous == Agreement::kNone)
        state.holds = NameState::Holds::kOther;
    else if (moved != previous)
        state.holds = moved > previous ? NameState::Holds::kMoved : NameState::Holds::kPrevious;
    else
        state.holds = previousAside ? NameState::Holds::kMoved : NameState::Holds::kPrevious;
    return state;
}

}  // namespace

namespace {

// Whether nothing of the commit was moved in any of its folders, every one
// of them found and given: no previous file aside, no file moved in at its
// name.
bool NothingMoved(const std::vector<const ReplayFolder*>& byIndex, const std::vector<bool>& found) {
    for (std::size_t i = 0; i < byIndex.size(); ++i) {
        if (!byIndex[i] || i >= found.size() || !found[i]) return false;
        if (!FilesAReplayMoves(*byIndex[i], false).empty()) return false;
    }
    return true;
}

}  // namespace

Decision Decide(const std::vector<const ReplayFolder*>& byIndex, const std::vector<bool>& found,
                const std::vector<std::string>& names) {
    const ReplayFolder* any = nullptr;
    for (const ReplayFolder* folder : byIndex) {
        if (!folder) continue;
        any = folder;
        if (folder->journal.undone) return {Decision::Verdict::kUndone, ""};
        // Marked done only once every rename of every folder was on disk.
        if (folder->journal.done) return {Decision::Verdict::kStands, ""};
    }
    Decision decision;
    if (!any) return decision;
    const Journal& journal = any->journal;
    // A commit that never moved anything in never stood.
    if (journal.pointName.empty()) return {Decision::Verdict::kUndone, ""};
    const ReplayFolder* pointFolder = journal.pointFolder < byIndex.size() ? byIndex[journal.pointFolder] : nullptr;
    if (!pointFolder) {
        const std::string& missing = journal.pointFolder < names.size() && !names[journal.pointFolder].empty()
                                         ? names[journal.pointFolder]
                                         : journal.folders[journal.pointFolder].path;
        const bool there = journal.pointFolder < found.size() && found[journal.pointFolder];
        decision.why = there ? "the folder " + missing + " of its commit point " + journal.pointName +
                                   " holds no journal of it and is not the folder the commit named"
                             : "the folder " + missing + " of its commit point " + journal.pointName + " is not found";
        return decision;
    }
    const std::string point = Join(pointFolder->folder, journal.pointName);
    const NameState state = StateOf(*pointFolder, journal.pointFolder, journal.pointName);
    if (state.holds == NameState::Holds::kMoved) return {Decision::Verdict::kStands, ""};
    if (state.holds != NameState::Holds::kOther) return {Decision::Verdict::kUndone, ""};
    // The commit's own file at its point would be this user's: another
    // user's was put at the name the commit had emptied, before its point.
    if (OfAnotherUser(point)) return {Decision::Verdict::kUndone, ""};
    // A later run took the name of a commit that never began its renames.
    if (!pointFolder->ownJournal && NothingMoved(byIndex, found)) return {Decision::Verdict::kUndone, ""};
    decision.why = "its commit point " + point + " holds a file that the commit neither moved in nor found there";
    return decision;
}

ReplayOutcome FinishStopped(const ReplayFolder& folder) {
    ReplayOutcome outcome;
    const bool inCopy = folder.inCopy;
    for (const JournalStep& step : StepsIn(folder.journal, folder.journal.self)) {
        if (step.aside.empty()) continue;
        const std::string aside = Join(folder.folder, step.aside);
        const FileMark found = MarkAt(aside);
        if (!found.known) continue;
        if (!Recognised(step.previous, found, inCopy)) {
            outcome.left.push_back(aside + " (not the file the commit set aside)");
            continue;
        }
        if (::unlink(aside.c_str()) == 0)
            outcome.changed = true;
        else if (errno != ENOENT)
            outcome.failed.push_back(aside + " (cannot be removed: " + SystemReason(errno) + ")");
    }
    for (const JournalObsolete& file : ObsoleteIn(folder.journal, folder.journal.self)) {
        const std::string path = Join(folder.folder, file.name);
        if (!Recognised(file.mark, MarkAt(path), inCopy)) continue;
        if (::unlink(path.c_str()) == 0)
            outcome.changed = true;
        else if (errno != ENOENT)
            outcome.failed.push_back(path + " (cannot be removed: " + SystemReason(errno) + ")");
    }
    outcome.flushError = SyncFolder(folder.folder);
    return outcome;
}

namespace {

// Undoes one step of `folder`'s commit (UndoStopped), saying in `outcome`
// what it did.
void UndoStep(const ReplayFolder& folder, const JournalStep& step, ReplayOutcome& outcome) {
    const bool inCopy = folder.inCopy;
    const Journal& journal = folder.journal;
    const std::string target = Join(folder.folder, step.name);
    const NameState state = StateOf(folder, journal.self, step.name);
    const FileMark& atName = state.atName;
    // The failed run's log that took the point's name.
    const bool failedLog = journal.pointFolder == journal.self && step.name == journal.pointName &&
                           Recognised(journal.log, atName, inCopy);
    const bool newThere = state.holds == NameState::Holds::kMoved || (failedLog && !step.aside.empty());
    if (step.aside.empty()) {
        // A file the commit moved in where there was none goes.
        if (!newThere) return;
        const bool removed = ::unlink(target.c_str()) == 0;
        outcome.changed = outcome.changed || removed;
        if (removed || errno == ENOENT)
            outcome.putBack.push_back(target);
        else
            outcome.failed.push_back(target + " (the stopped run's file cannot be removed: " + SystemReason(errno) + ")");
        return;
    }
    const std::string aside = Join(folder.folder, step.aside);
    const FileMark atAside = MarkAt(aside);
    if (!Recognised(step.previous, atAside, inCopy)) {
        // Not there: back at its name already (a replay stopped half
        // way), never moved aside, or back, then given way to the
        // failed run's log; in a folder without a journal of its own,
        // settled before.
        if (!atAside.known &&
            (state.holds == NameState::Holds::kPrevious || failedLog || (!folder.ownJournal && !newThere)))
            return;
        if (atAside.known) {
            outcome.notPutBack.push_back(target + " (" + aside + " is not the previous copy the commit set aside: left as it is)");
            return;
        }
        outcome.notPutBack.push_back(target + " (its previous copy " + aside + " is gone)");
        if (!newThere) return;
        if (::unlink(target.c_str()) == 0)
            outcome.changed = true;
        else if (errno != ENOENT)
            outcome.failed.push_back(target + " (the stopped run's file cannot be removed: " + SystemReason(errno) + ")");
        return;
    }
    int error = 0;
    std::string over;
    if (!atName.known) {
        error = RenameNoReplace(aside, target);
    } else if (newThere) {
        error = Rename(aside, target);
    } else if (state.holds == NameState::Holds::kOther && OfAnotherUser(target)) {
        // Put at the name the commit had emptied by someone else: it
        // never joins the run's set.
        over = " (over a file of " + UserName(OwnerOf(target)) + " that the commit did not move in)";
        error = Rename(aside, target);
    } else {
        outcome.notPutBack.push_back(target + " (holds a file the commit did not move in: left as it is; previous copy " +
                                     aside + ")");
        return;
    }
    if (error == 0) {
        outcome.putBack.push_back(target + over);
        outcome.changed = true;
    } else {
        outcome.failed.push_back(target + " (previous copy " + aside + ": " + SystemReason(error) + ")");
    }
}

}  // namespace

ReplayOutcome UndoStopped(const ReplayFolder& folder, bool holdPoint) {
    ReplayOutcome outcome;
    const Journal& journal = folder.journal;
    const std::vector<JournalStep> steps = StepsIn(journal, journal.self);
    const auto atPoint = [&journal](const JournalStep& step) {
        return journal.pointFolder == journal.self && step.name == journal.pointName;
    };
    bool pointSteps = false;
    bool otherSteps = false;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (atPoint(*step)) {
            pointSteps = true;
            continue;
        }
        otherSteps = true;
        UndoStep(folder, *step, outcome);
    }
    if (pointSteps) {
        // The point's previous file goes back once every other file of the
        // folder is back on disk, and only then.
        if (otherSteps) outcome.flushError = SyncFolder(folder.folder);
        if (holdPoint || !outcome.failed.empty() || outcome.flushError != 0) return outcome;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            if (atPoint(*step)) UndoStep(folder, *step, outcome);
    }
    // A name taken away first and moved into last (the log) is named once,
    // where its previous file came back.
    std::vector<std::string> once;
    for (std::size_t i = 0; i < outcome.putBack.size(); ++i)
        if (std::find(outcome.putBack.begin() + static_cast<std::ptrdiff_t>(i) + 1, outcome.putBack.end(),
                      outcome.putBack[i]) == outcome.putBack.end())
            once.push_back(outcome.putBack[i]);
    outcome.putBack = std::move(once);
    outcome.flushError = SyncFolder(folder.folder);
    return outcome;
}

std::vector<std::string> FilesAReplayMoves(const ReplayFolder& folder, bool stands) {
    std::vector<std::string> files;
    const Journal& journal = folder.journal;
    for (const JournalStep& step : StepsIn(journal, journal.self)) {
        const std::string aside = Join(folder.folder, step.aside);
        if (!step.aside.empty() && Recognised(step.previous, MarkAt(aside), folder.inCopy)) files.push_back(aside);
        if (!stands && StateOf(folder, journal.self, step.name).holds == NameState::Holds::kMoved)
            files.push_back(Join(folder.folder, step.name));
    }
    if (stands)
        for (const JournalObsolete& file : ObsoleteIn(journal, journal.self)) {
            const std::string path = Join(folder.folder, file.name);
            if (Recognised(file.mark, MarkAt(path), folder.inCopy)) files.push_back(path);
        }
    return files;
}

bool HoldsFilesOfItsCommit(const ReplayFolder& folder) {
    if (!FilesAReplayMoves(folder, true).empty()) return true;
    const Journal& journal = folder.journal;
    for (const JournalStep& step : StepsIn(journal, journal.self)) {
        const NameState::Holds holds = StateOf(folder, journal.self, step.name).holds;
        if (holds == NameState::Holds::kMoved || holds == NameState::Holds::kPrevious) return true;
    }
    return false;
}

std::string WhyNotWritableBy(const std::string& folder, unsigned long user) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return "";
    const auto uid = static_cast<uid_t>(user);
    const bool writable = uid == ::geteuid() ? ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0
                                             : uid == 0 || (status.st_mode & (status.st_uid == uid ? S_IWUSR
                                                                                                   : S_IWGRP | S_IWOTH)) != 0;
    if (writable) return "";
    return uid == ::geteuid() && errno == EROFS
               ? "its folder " + folder + " lies on a file system mounted read-only"
               : "its folder " + folder + " may not be written (mode " + ModeText(status.st_mode) + ", of " +
                     UserName(status.st_uid) + ")";
}

std::string WhyNotMovableBy(const std::string& path, unsigned long user) {
    const std::string folder = FolderOf(path);
    struct stat file {};
    struct stat status {};
    if (::lstat(path.c_str(), &file) != 0 || ::stat(folder.c_str(), &status) != 0) return "";
    const std::string why = WhyNotWritableBy(folder, user);
    if (!why.empty()) return why;
    if (StickyKeepsFrom(file, status, static_cast<uid_t>(user)))
        return "a file of " + UserName(file.st_uid) + " in a folder with the sticky bit";
    return "";
}

bool MovesFilesNamed(const Journal& journal, std::size_t folder, const std::string& name) {
    const auto named = [&name](const std::string& other) { return other.compare(0, name.size(), name) == 0; };
    for (const JournalStep& step : StepsIn(journal, folder))
        if (named(step.name)) return true;
    for (const JournalObsolete& file : ObsoleteIn(journal, folder))
        if (named(file.name)) return true;
    return false;
}

std::string UndoBlockedBy(const ReplayFolder& folder) {
    const Journal& journal = folder.journal;
    for (const JournalStep& step : StepsIn(journal, journal.self)) {
        if (step.aside.empty()) continue;
        const std::string target = Join(folder.folder, step.name);
        const std::string aside = Join(folder.folder, step.aside);
        const NameState state = StateOf(folder, journal.self, step.name);
        if (!state.atName.known || state.holds != NameState::Holds::kOther || !OfAnotherUser(target) ||
            !Recognised(step.previous, MarkAt(aside), folder.inCopy) || MayReplace(target))
            continue;
        const std::string owner = UserName(OwnerOf(target));
        return "Not committed: " + target + " holds a file of " + owner +
               " that a stopped commit did not move in, and the previous file of that name lies aside as " + aside +
               "; nothing was changed. This user may not replace that file (its folder has the sticky bit): ask " +
               owner + " to move it away, then run again, which puts the previous file back";
    }
    return "";
}

unsigned long OwnerOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<unsigned long>(status.st_uid) : 0;
}

std::string ModeText(unsigned long mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04lo", mode & 07777);
    return text;
}

namespace {

// The name of the user `uid`, empty where it has none.
std::string NameOfUser(unsigned long uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name)
        return found->pw_name;
    return "";
}

}  // namespace

std::string UserName(unsigned long uid) {
    const std::string name = NameOfUser(uid);
    return name.empty() ? "uid " + std::to_string(uid) : "user " + name;
}

std::string LoginOf(unsigned long uid) {
    const std::string name = NameOfUser(uid);
    return name.empty() ? std::to_string(uid) : name;
}

std::vector<std::string> FilesAsideIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    static const std::string_view kMark = ".previous-";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const std::size_t at = name.rfind(kMark);
        if (at == std::string_view::npos || at == 0) continue;
        const std::string_view numbers = name.substr(at + kMark.size());
        const std::size_t dash = numbers.find('-');
        if (dash == std::string_view::npos || !AllDigits(numbers.substr(0, dash)) || !AllDigits(numbers.substr(dash + 1)))
            continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lumo::files
