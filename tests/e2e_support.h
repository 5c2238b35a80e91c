#pragma once
// Helpers for the end-to-end tests: run a built program in a scratch folder
// and look at what it left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// What a log or standard output shows of the time: a time stamp without
// leading zeros, and a number of seconds as the runtime prints it.
inline const std::string kTimestamp = R"(\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2})";
inline const std::string kSeconds = R"(\d+(\.\d+)?(e[+-]\d+)?)";
// What an earlier run left at the log path: a log, which a run may replace.
inline const std::string kEarlierTimestamp = "2026-12-1 9:0:0";
inline const std::string kEarlierLog = kEarlierTimestamp + ",OK";

struct RunResult {
    int exitCode = -1;   // as a shell sees it (0..255); -1 when the program did not exit normally
    std::string out;     // standard output
    std::string err;     // standard error
};

// Environment variables set for one run, name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// In a child process about to run a program: the stop signals and SIGPIPE
// back to their default actions, as a program started from a terminal has
// them, whatever the test program inherited (a script's background job
// ignores SIGINT and SIGQUIT, and the programs keep a signal they inherit
// as ignored).
void DefaultSignalsInChild();

// Runs `exe` with `args` (argv[1..]) in `cwd`, with `environment` added to the
// test's own. argv[0] is `exe` itself unless `argv0` is given.
RunResult Run(const std::string& exe, const std::vector<std::string>& args,
              const std::filesystem::path& cwd, const std::string& argv0 = "",
              const Environment& environment = {});

// A fresh folder below the system temp folder, removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& p);

// With LUMO_E2E_KEEP set to a folder, every run of Run() leaves a copy of its
// working folder there, under the test's name and the run's number, so that
// the outputs of two builds can be compared file by file
// (scripts/capture_outputs.sh).
void KeepOutputs(const std::filesystem::path& cwd);

// python3 on the PATH (the build's dependencies install it); empty when
// there is none.
std::string FindPython();
void WriteFile(const std::filesystem::path& p, const std::string& text);
// Marks the log at `p` that a run has just written as an earlier run's, its
// time stamps set to kEarlierTimestamp: they go by whole seconds, so a run
// in the same second writes the same text, and a test that tells the
// previous log from a new one by its text would take the one for the other.
inline void MarkEarlierLog(const std::filesystem::path& p) {
    WriteFile(p, std::regex_replace(ReadFile(p), std::regex(kTimestamp), kEarlierTimestamp));
}
std::vector<std::string> SplitLines(const std::string& text);
// The texts of the Warning records of a debug log, in its order: what
// follows "<seconds>,Warning,<function>,<line>,".
std::vector<std::string> WarningTexts(const std::string& log);

// Writes `configTemplate`, every placeholder key of `settings` replaced by its
// value, as `dir`/config.xml and runs the lumorun build `exe` on it with the
// log "log.csv"; threads > 0 runs it under OMP_NUM_THREADS=threads.
RunResult RunOnConfig(const std::string& exe, std::string configTemplate,
                      const std::map<std::string, std::string>& settings, const std::filesystem::path& dir,
                      int threads = 0);

// The run ended in order: exit code 0 and "log.csv" in `dir` ending with the
// "OK" record.
::testing::AssertionResult EndedOk(const RunResult& r, const std::filesystem::path& dir);

}  // namespace e2e
