#pragma once
// The result files a run does not write because the loans' rows have no
// column to write (RunOptions/CalculatedFields left out, or none of its
// fields visible): the run says so, and an earlier run's files of those
// names go at the commit, so that none stands beside this run's log as if
// this run had written it.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/calculated_fields.h"
#include "core/commit/run_files.h"

class UnwrittenResults {
public:
    // A result or investor file a chunk would have written.
    void Note(const std::string& path);
    // Has `outputs` remove at its commit each noted file it does not write.
    void RemoveAtCommit(lumo::files::RunFiles& outputs);
    // RemoveAtCommit, then, when a file was noted, its Warning record and
    // the line of standard error without the debug log, naming why:
    // `settings` are the CalculatedFields read (none without the element),
    // `where` the Country's place ("Country UK").
    void Tell(lumo::files::RunFiles& outputs, const std::optional<std::vector<CalculatedFieldSetting>>& settings,
              const std::string& where);

private:
    // In the order first noted, each once.
    std::vector<std::string> paths_;
    std::set<std::string> noted_;
    std::set<std::string> removed_;
    bool told_ = false;
};
