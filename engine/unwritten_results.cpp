#include "engine/unwritten_results.h"

#include <algorithm>

#include "config/name_findings.h"
#include "core/debug_log.h"
#include "core/int_text.h"

void UnwrittenResults::Note(const std::string& path) {
    if (path.empty() || !noted_.insert(path).second) return;
    paths_.push_back(path);
}

void UnwrittenResults::RemoveAtCommit(lumo::files::RunFiles& outputs) {
    const std::vector<std::string> written = outputs.FinalPaths();
    for (const std::string& path : paths_) {
        if (std::find(written.begin(), written.end(), path) != written.end()) continue;
        if (removed_.insert(path).second) outputs.RemoveAtCommit(path);
    }
}

void UnwrittenResults::Tell(lumo::files::RunFiles& outputs,
                            const std::optional<std::vector<CalculatedFieldSetting>>& settings,
                            const std::string& where) {
    RemoveAtCommit(outputs);
    if (paths_.empty() || told_) return;
    told_ = true;
    std::string why;
    if (!settings) {
        why = where + ", RunOptions: it has no CalculatedFields";
    } else {
        const bool anyVisible =
            std::any_of(settings->begin(), settings->end(), [](const CalculatedFieldSetting& s) { return s.visible; });
        why = where + ", RunOptions/CalculatedFields: " +
              (anyVisible ? "no Field of <IsVisible>TRUE</IsVisible> names a column"
                          : "no Field has <IsVisible>TRUE</IsVisible>");
    }
    std::string files;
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
