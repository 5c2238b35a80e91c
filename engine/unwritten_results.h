#pragma once
// The result files a run does not write because the loans' rows have no
// column to write (RunOptions/CalculatedFields left out, or none of its
// fields visible), or because their scenario does not run: the run says
// so, and an earlier run's files of those names go at the commit, so that
// none stands beside this run's log as if this run had written it.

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

    // A result file at `path` that an earlier run left for the scenario
    // `scenario` ("AA (Value 2)"), which this run does not run: it goes at
    // the commit too, so that it does not stand beside this run's log as
    // if this run had written it.
    void NoteNotRun(const std::string& path, const std::string& scenario);
    // Has `outputs` remove each file NoteNotRun noted that it does not
    // write, and tells those not told before in a Warning record and the
    // line of standard error without the debug log, `where` beginning it.
    void TellNotRun(lumo::files::RunFiles& outputs, const std::string& where);

private:
    struct NotRun {
        std::string path;
        std::string scenario;
    };
    std::vector<NotRun> notRun_;
    std::set<std::string> notRunNoted_;
    std::size_t notRunTold_ = 0;
    std::size_t notRunRemoved_ = 0;

    // In the order first noted, each once.
    std::vector<std::string> paths_;
    std::set<std::string> noted_;
    std::set<std::string> removed_;
    bool told_ = false;
};
