/*
 * Gathers paths of result files this run won't produce, asks RunFiles to remove them at its commit
 * and warns about it. Files without columns and files of scenarios not run are kept in separate
 * lists with their own warnings. A path found in FinalPaths() is not removed, so call the removing
 * methods once the outputs are known. Nothing here locks, so calls must not overlap.
 */
#include "engine/unwritten_results.h"

#include <algorithm>

#include "config/name_findings.h"
#include "core/debug_log.h"
#include "core/int_text.h"

void UnwrittenResults::Note(const std::string& path) {
    // The set refuses a path seen before, while the vector keeps the order of first noting for the
    // message.
    if (path.empty() || !noted_.insert(path).second) return;
    paths_.push_back(path);
}

void UnwrittenResults::RemoveAtCommit(lumo::files::RunFiles& outputs) {
    const std::vector<std::string> written = outputs.FinalPaths();
    for (const std::string& path : paths_) {
        if (std::find(written.begin(), written.end(), path) != written.end()) continue;
        // Tell comes through here on every call; removed_ makes sure each path is handed over
        // once.
        if (removed_.insert(path).second) outputs.RemoveAtCommit(path);
    }
}

void UnwrittenResults::Tell(lumo::files::RunFiles& outputs,
                            const std::optional<std::vector<CalculatedFieldSetting>>& settings,
                            const std::string& where) {
    // Done before the early return, so files noted after the warning was given are still removed.
    RemoveAtCommit(outputs);
    // With nothing noted told_ stays false, and a later call can still warn.
    if (paths_.empty() || told_) return;
    told_ = true;
    std::string why;
    if (!settings) {
        why = where + ", RunOptions: it has no CalculatedFields";
    } else {
        // An empty list has no visible field, so it gets the second wording.
        const bool anyVisible =
            std::any_of(settings->begin(), settings->end(), [](const CalculatedFieldSetting& s) { return s.visible; });
        why = where + ", RunOptions/CalculatedFields: " +
              (anyVisible ? "no Field of <IsVisible>TRUE</IsVisible> names a column"
                          : "no Field has <IsVisible>TRUE</IsVisible>");
    }
    std::string files;
    // Names two files at most: one gives "a", two give "a and b", five give "a, b and 3 more".
    const std::size_t shown = std::min<std::size_t>(paths_.size(), 2);
    for (std::size_t i = 0; i < shown; ++i) files += (i == 0 ? "" : paths_.size() == 2 ? " and " : ", ") + paths_[i];
    if (paths_.size() > shown) files += " and " + LongToString(static_cast<long>(paths_.size() - shown)) + " more";
    const std::string text = why + ": the loans' rows have no column, so no result file is written (" + files +
                             "), and " +
                             (paths_.size() == 1 ? "an earlier run's file of this name goes"
                                                 : "an earlier run's files of these names go") +
                             "; give the columns to write in RunOptions/CalculatedFields, each with "
                             "<IsVisible>TRUE</IsVisible>";
    rmbs::logWriter::WriteDebugRecord("Warning", "UnwrittenResults::Tell", __LINE__, text);
    name_findings::SetSummaryLine("no result files", text);
}

void UnwrittenResults::NoteNotRun(const std::string& path, const std::string& scenario) {
    // A path noted again under another scenario keeps the first scenario's name.
    if (path.empty() || !notRunNoted_.insert(path).second) return;
    notRun_.push_back({path, scenario});
}

void UnwrittenResults::TellNotRun(lumo::files::RunFiles& outputs, const std::string& where) {
    const std::vector<std::string> written = outputs.FinalPaths();
    std::vector<const NotRun*> told;
    // Starts after the entries earlier calls dealt with: if three were noted before the first call
    // and two since, this call looks at indexes 3 and 4.
    for (std::size_t i = notRunTold_; i < notRun_.size(); ++i) {
        const NotRun& file = notRun_[i];
        if (std::find(written.begin(), written.end(), file.path) != written.end()) continue;
        outputs.RemoveAtCommit(file.path);
        // The pointers stay valid because notRun_ doesn't grow during this call.
        told.push_back(&file);
    }
    // Moves past skipped entries too, and before the early return, so no entry is looked at twice.
    notRunTold_ = notRun_.size();
    if (told.empty()) return;
    notRunRemoved_ += told.size();
    std::string files;
    for (std::size_t i = 0; i < told.size(); ++i)
        files += std::string(i == 0 ? "" : i + 1 == told.size() ? " and " : ", ") + told[i]->path + " of " +
                 told[i]->scenario;
    const std::string text =
        where + ", RunOptions/StressScenarios: a scenario that does not run writes no result file, and " +
        (told.size() == 1 ? "an earlier run's file of such a scenario goes: "
                          : "earlier runs' files of such scenarios go: ") +
        files + "; set a scenario's Run to TRUE to have its file written";
    rmbs::logWriter::WriteDebugRecord("Warning", "UnwrittenResults::TellNotRun", __LINE__, text);
    // Carries the total over all calls. Names are listed only while this call's files are the
    // whole total: after 2 files and then 3, it says 5 and points to the debug log.
    name_findings::SetSummaryLine(
        "result files of scenarios not run",
        where + ", RunOptions/StressScenarios: " +
            (notRunRemoved_ == 1
                 ? std::string("1 result file an earlier run wrote for a scenario that does not run goes")
                 : LongToString(static_cast<long>(notRunRemoved_)) +
                       " result files earlier runs wrote for scenarios that do not run go") +
            (notRunRemoved_ == told.size() ? ": " + files : std::string(": run with -dlog true to list them")));
}
