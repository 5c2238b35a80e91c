#include "core/commit/commit_replay.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

}  // namespace

Decision Decide(const std::vector<const ReplayFolder*>& byIndex, const std::vector<bool>& found) {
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
    // The point's journal is on disk before the first rename and cleared
    // after every other: where its folder holds none while another journal
    // of the commit stays, the commit stopped while its journals were
    // written, before anything moved.
    if (!pointFolder && journal.pointFolder < found.size() && found[journal.pointFolder])
        return {Decision::Verdict::kUndone, ""};
    if (!pointFolder) {
        const JournalFolder& missing = journal.folders[journal.pointFolder];
        decision.why = "the folder " + missing.path + " of its commit point " + journal.pointName + " is not found";
        return decision;
    }
    const std::string point = Join(pointFolder->folder, journal.pointName);
    const FileMark atPoint = MarkAt(point);
    bool previous = false;
    for (const JournalStep& step : pointFolder->journal.steps) {
        if (step.name != journal.pointName) continue;
        if (Recognised(step.moved, atPoint, pointFolder->inCopy)) return {Decision::Verdict::kStands, ""};
        if (Recognised(step.previous, atPoint, pointFolder->inCopy)) previous = true;
    }
    if (!atPoint.known || previous) return {Decision::Verdict::kUndone, ""};
    decision.why = "its commit point " + point + " holds a file that the commit neither moved in nor found there";
    return decision;
}

ReplayOutcome FinishStopped(const ReplayFolder& folder) {
    ReplayOutcome outcome;
    const bool inCopy = folder.inCopy;
    for (const JournalStep& step : folder.journal.steps) {
        if (step.aside.empty()) continue;
        const std::string aside = Join(folder.folder, step.aside);
        const FileMark found = MarkAt(aside);
        if (!found.known) continue;
        if (!Recognised(step.previous, found, inCopy)) {
            outcome.left.push_back(aside + " (not the file the commit set aside)");
            continue;
        }
        if (::unlink(aside.c_str()) != 0 && errno != ENOENT)
            outcome.left.push_back(aside + " (" + SystemReason(errno) + ")");
    }
    for (const JournalObsolete& file : folder.journal.obsolete) {
        const std::string path = Join(folder.folder, file.name);
        if (Recognised(file.mark, MarkAt(path), inCopy)) ::unlink(path.c_str());
    }
    outcome.flushError = SyncFolder(folder.folder);
    return outcome;
}

ReplayOutcome UndoStopped(const ReplayFolder& folder) {
    ReplayOutcome outcome;
    const bool inCopy = folder.inCopy;
    const auto& steps = folder.journal.steps;
    const Journal& journal = folder.journal;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const std::string target = Join(folder.folder, step->name);
        const FileMark atName = MarkAt(target);
        // The failed run's log that took the point's name.
        const bool failedLog = journal.pointFolder == journal.self && step->name == journal.pointName &&
                               Recognised(journal.log, atName, inCopy);
        const bool newThere = Recognised(step->moved, atName, inCopy) || (failedLog && !step->aside.empty());
        if (step->aside.empty()) {
            // A file the commit moved in where there was none goes.
            if (!newThere) continue;
            if (::unlink(target.c_str()) == 0 || errno == ENOENT)
                outcome.putBack.push_back(target);
            else
                outcome.notPutBack.push_back(target + " (" + SystemReason(errno) + ")");
            continue;
        }
        const std::string aside = Join(folder.folder, step->aside);
        const FileMark atAside = MarkAt(aside);
        if (!Recognised(step->previous, atAside, inCopy)) {
            if (atAside.known) {
                outcome.notPutBack.push_back(target + " (" + aside + " is not the previous copy the commit set aside: left as it is)");
                continue;
            }
            // Back at its name already (a replay stopped half way), or never
            // moved aside; or back, then given way to the failed run's log.
            if (Recognised(step->previous, atName, inCopy) || failedLog) continue;
            outcome.notPutBack.push_back(target + " (its previous copy " + aside + " is gone)");
            if (newThere && ::unlink(target.c_str()) != 0 && errno != ENOENT)
                outcome.notPutBack.push_back(target + " (" + SystemReason(errno) + ")");
            continue;
        }
        int error = 0;
        if (!atName.known) {
            error = RenameNoReplace(aside, target);
        } else if (newThere) {
            error = Rename(aside, target);
        } else {
            outcome.notPutBack.push_back(target + " (holds a file the commit did not move in: left as it is; previous copy " +
                                         aside + ")");
            continue;
        }
        if (error == 0)
            outcome.putBack.push_back(target);
        else
            outcome.notPutBack.push_back(target + " (previous copy " + aside + ": " + SystemReason(error) + ")");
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
