// Tapevet's end on disk is one step: the normalised tape, the documentation,
// the result document and the log take their names together or not at all.
// A rename that fails at any step of the commit, a stop at any rename and a
// file system filled to any level leave at the final names the previous
// files with the previous log, the new files with their OK log, or the
// previous files with an Error log naming the incomplete ones: never a mix,
// and never the previous OK log as the answer of a run that failed.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/background_run.h"
#include "tests/e2e_support.h"

namespace tapevet_commit {

namespace fs = std::filesystem;
using e2e::kEarlierLog;
using e2e::kTimestamp;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kExe = TAPEVET_EXE;
const std::string kShim = FAULT_SHIM;
const std::string kDocumentation = "Lumo Rezadedi AUTO DOCUMENTATION (for Developers) v0.01.html";
const std::vector<std::string> kArgs = {"config.xml", "tape.csv", "result.xml", "log.csv"};

// Every balance above 0 is a warning, so that the result document lists
// every row.
const std::string kConfig =
    "<?xml version=\"1.0\"?>\n<Config>\n"
    "  <FieldsAndBaseValidation>\n"
    "    <Field><Code>loanID</Code><Name>Loan</Name><Datatype>TEXT</Datatype></Field>\n"
    "    <Field><Code>balance</Code><Name>Balance</Name><Datatype>DECIMAL</Datatype>"
    "<ValidationWarning><MaxInclusive>0</MaxInclusive></ValidationWarning></Field>\n"
    "  </FieldsAndBaseValidation>\n"
    "</Config>\n";

// Rows "L<i>,<i><decimals>".
std::string Tape(int rows, const std::string& decimals) {
    std::string tape;
    for (int i = 1; i <= rows; ++i) tape += "L" + std::to_string(i) + "," + std::to_string(i) + decimals + "\n";
    return tape;
}

// Every file in `folder` by name, the documentation's dates masked.
std::map<std::string, std::string> Files(const fs::path& folder) {
    static const std::regex date(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d{2}:\d{2}:\d{2} \d{4})");
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = std::regex_replace(ReadFile(entry.path()), date, "DATE");
    return files;
}

// The files at final names: no input, marker, temporary or incomplete file.
std::map<std::string, std::string> FinalFiles(const fs::path& folder) {
    std::map<std::string, std::string> files = Files(folder);
    for (auto it = files.begin(); it != files.end();) {
        const std::string& name = it->first;
        const bool other = name == "config.xml" || name == "tape.csv" || name == "AUDIT_DEVELOPER" ||
                           name.find(".partial-") != std::string::npos || name.find(".previous-") != std::string::npos ||
                           name.find(".incomplete") != std::string::npos;
        it = other ? files.erase(it) : std::next(it);
    }
    return files;
}

e2e::Environment Shim(e2e::Environment settings) {
    settings.push_back({"LD_PRELOAD", kShim});
    settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
    return settings;
}

// Runs Tapevet in `cwd` with the fault library raising `signal` before the
// k-th rename; whether the run ended as it should: by that signal, or, for
// SIGPIPE, which the run ignores, by itself with exit code 0.
bool StoppedAtRename(const fs::path& cwd, int signal, std::size_t k) {
    const e2e::Environment settings = Shim({{"LUMO_FAULT_SIGNAL", std::to_string(signal)},
                                            {"LUMO_FAULT_SIGNAL_AT_RENAME", std::to_string(k)}});
    for (const auto& [name, value] : settings) ::setenv(name.c_str(), value.c_str(), 1);
    background_run::Background run(kExe, kArgs, cwd);
    for (const auto& [name, value] : settings) ::unsetenv(name.c_str());
    const int status = run.Wait();
    if (signal == SIGPIPE) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

class TapevetCommit : public ::testing::Test {
protected:
    // The previous run's complete set (its documentation and log told apart
    // from any new run's), and the new run's, each with its log.
    void SetUp() override {
        WriteFile(dir / "config.xml", kConfig);
        WriteFile(dir / "AUDIT_DEVELOPER", "");
        WriteFile(dir / "tape.csv", Tape(20, ".5"));
        ASSERT_EQ(e2e::Run(kExe, kArgs, dir.path()).exitCode, 0);
        before = FinalFiles(dir.path());
        before[kDocumentation] = "the previous run's documentation\n";
        before["log.csv"] = kEarlierLog;
        WriteFile(dir / "tape.csv", Tape(21, ".6"));
        ASSERT_EQ(e2e::Run(kExe, kArgs, dir.path()).exitCode, 0);
        after = FinalFiles(dir.path());
        ASSERT_EQ(after.size(), 4u);
        for (const auto& [name, text] : before) ASSERT_NE(after.at(name), text) << name;
    }
    // The previous set at the final names, and nothing else but the inputs.
    void Restore() {
        for (const auto& [name, text] : Files(dir.path())) fs::remove(dir / name);
        for (const auto& [name, text] : before) WriteFile(dir / name, text);
        WriteFile(dir / "config.xml", kConfig);
        WriteFile(dir / "tape.csv", Tape(21, ".6"));
        WriteFile(dir / "AUDIT_DEVELOPER", "");
    }
    // The new set with an OK log of its own.
    ::testing::AssertionResult IsNewSet(std::map<std::string, std::string> now) const {
        if (!std::regex_match(now["log.csv"], std::regex(kTimestamp + ",OK\n")))
            return ::testing::AssertionFailure() << "log: " << now["log.csv"];
        now.erase("log.csv");
        std::map<std::string, std::string> expected = after;
        expected.erase("log.csv");
        if (now != expected) return ::testing::AssertionFailure() << "not the new run's files";
        return ::testing::AssertionSuccess();
    }
    // The renames of a whole run over the previous set, "<from>\t<to>".
    std::vector<std::string> Renames() {
        Restore();
        const std::string renameLog = dir.path().string() + "_renames";
        const e2e::RunResult r = e2e::Run(kExe, kArgs, dir.path(), "", Shim({{"LUMO_FAULT_RENAME_LOG", renameLog}}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(IsNewSet(FinalFiles(dir.path())));
        const std::vector<std::string> renames = SplitLines(ReadFile(renameLog));
        fs::remove(renameLog);
        return renames;
    }

    e2e::ScratchDir dir;
    std::map<std::string, std::string> before, after;
};

// Each rename of the commit fails in turn (a file made immutable, a folder
// where the previous file is a colleague's): every file goes back, the new
// files are kept as incomplete ones, byte for byte, and the Error log names
// the file that could not be moved and them.
TEST_F(TapevetCommit, AFailedRenameAtAnyStepPutsEveryPreviousFileBack) {
    const std::vector<std::string> renames = Renames();
    // Each file, the previous log first, is moved aside and then each new
    // one takes its name, the result document after the others and the log
    // last.
    ASSERT_GE(renames.size(), 4u);
    EXPECT_EQ(renames.size(), 8u);
    EXPECT_EQ(renames.front().substr(0, 8), "log.csv\t");
    EXPECT_EQ(renames.back().substr(renames.back().find('\t')), "\tlog.csv");
    const std::string& beforeLog = renames[renames.size() - 2];
    EXPECT_EQ(beforeLog.substr(beforeLog.find('\t')), "\tresult.xml");
    for (std::size_t k = 1; k <= renames.size(); ++k) {
        const std::string& rename = renames[k - 1];
        SCOPED_TRACE("rename " + std::to_string(k) + ": " + rename);
        // The final name that rename moves away or into.
        const std::string from = rename.substr(0, rename.find('\t')), to = rename.substr(rename.find('\t') + 1);
        const std::string named = from.find(".partial-") == std::string::npos ? from : to;
        Restore();
        const e2e::RunResult r =
            e2e::Run(kExe, kArgs, dir.path(), "", Shim({{"LUMO_FAULT_RENAME_FAIL_AT", std::to_string(k)}}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<std::string, std::string> now = FinalFiles(dir.path());
        const std::string log = now["log.csv"];
        // In the order the files were begun: the documentation with the
        // configuration, then the normalised tape, then the result document.
        const std::string line = ",Cannot write in file: " + named + ": Permission denied,incomplete files: " + kDocumentation +
                                 ".incomplete; tapeNorm.csv.incomplete; result.xml.incomplete\n";
        EXPECT_TRUE(std::regex_match(log, std::regex(kTimestamp + std::regex_replace(line, std::regex(R"([.()])"), R"(\$&)"))))
            << log;
        EXPECT_EQ(r.err, log);
        now.erase("log.csv");
        std::map<std::string, std::string> expected = before;
        expected.erase("log.csv");
        EXPECT_EQ(now, expected);
        const std::map<std::string, std::string> all = Files(dir.path());
        for (const std::string name : {"tapeNorm.csv", kDocumentation.c_str(), "result.xml"})
            EXPECT_EQ(all.at(name + ".incomplete"), after.at(name)) << name;
        for (const auto& [name, text] : all) EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
    }
}

// A stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) before any rename of the
// commit waits for its end: the run ends by the signal with the whole new
// set and its OK log in place, and no lock file. SIGPIPE changes nothing.
TEST_F(TapevetCommit, AStopAtAnyRenameTakesEffectAfterTheWholeSet) {
    const std::size_t renames = Renames().size();
    ASSERT_GE(renames, 4u);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) {
        for (std::size_t k = 1; k <= renames; ++k) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at rename " + std::to_string(k));
            Restore();
            EXPECT_TRUE(StoppedAtRename(dir.path(), signal, k));
            EXPECT_TRUE(IsNewSet(FinalFiles(dir.path())));
            for (const auto& [name, text] : Files(dir.path())) {
                EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
                EXPECT_EQ(name.find(".incomplete"), std::string::npos) << name;
                EXPECT_NE(name, ".lumo-commit");
            }
        }
    }
}

// Every write refused as on a full disk: no log can be written, and the
// previous log goes, so that its OK does not answer for this run; the
// previous outputs stay, standard error says why and the exit code is 2.
TEST_F(TapevetCommit, ALogThatCannotBeWrittenLeavesNoEarlierLogAsTheAnswer) {
    Restore();
    const e2e::RunResult r = e2e::Run(kExe, kArgs, dir.path(), "",
                                      Shim({{"LUMO_FAULT_WRITE_MATCH", ""}, {"LUMO_FAULT_WRITE_LIMIT", "0"}}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(std::regex_match(r.err, std::regex("Cannot write in file: log\\.csv: No space left on device\n" + kTimestamp +
                                                   ",Cannot write in file: tapeNorm\\.csv: No space left on device\n")))
        << r.err;
    std::map<std::string, std::string> expected = before;
    expected.erase("log.csv");
    EXPECT_EQ(FinalFiles(dir.path()), expected);
    for (const auto& [name, text] : Files(dir.path())) {
        EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".incomplete"), std::string::npos) << name;
    }
}

// A file system that is really full, at every level of free space from none
// to a little less than the new normalised tape and result document need:
// the log's one line is the run's outcome, the previous outputs stay byte
// for byte, and the incomplete files the line names are there.
TEST(TapevetFullFileSystem, AtEveryFillLevelTheLogHoldsTheRunsOutcome) {
    e2e::ScratchDir dir;
    const fs::path mount = dir / "small";
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mount};
    WriteFile(mount / "config.xml", kConfig);
    WriteFile(mount / "tape.csv", Tape(3000, ".5"));
    ASSERT_EQ(e2e::Run(kExe, kArgs, mount).exitCode, 0);
    const std::string normalised = ReadFile(mount / "tapeNorm.csv"), result = ReadFile(mount / "result.xml");
    WriteFile(mount / "tape.csv", Tape(3000, ".6"));
    const std::size_t page = 4096;
    const std::size_t most = normalised.size() + result.size() - 8192;
    ASSERT_GT(most, 20 * page) << "too few levels";
    for (std::size_t level = 0; level <= most; level += page) {
        SCOPED_TRACE("free bytes " + std::to_string(level));
        for (const auto& entry : fs::directory_iterator(mount)) {
            const std::string name = entry.path().filename().string();
            if (name != "config.xml" && name != "tape.csv") fs::remove(entry.path());
        }
        WriteFile(mount / "tapeNorm.csv", normalised);
        WriteFile(mount / "result.xml", result);
        WriteFile(mount / "log.csv", kEarlierLog);
        struct statvfs space {};
        ASSERT_EQ(::statvfs(mount.c_str(), &space), 0);
        const std::size_t free = static_cast<std::size_t>(space.f_bavail) * space.f_frsize;
        ASSERT_GE(free, level);
        {
            std::ofstream filler(mount / "filler", std::ios::binary);
            const std::string block(page, 'f');
            for (std::size_t n = 0; n < (free - level) / page; ++n) filler.write(block.data(), page);
            ASSERT_TRUE(filler.flush()) << "the filler does not fit";
        }
        const e2e::RunResult r = e2e::Run(kExe, kArgs, mount);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string log = ReadFile(mount / "log.csv");
        std::smatch found;
        ASSERT_TRUE(std::regex_match(log, found,
                                     std::regex(kTimestamp + ",(Cannot write in file: (tapeNorm\\.csv|result\\.xml|log\\.csv)"
                                                             ": No space left on device(,incomplete files: (.*))?)\n")))
            << log;
        EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), log.size())), log);
        EXPECT_EQ(ReadFile(mount / "tapeNorm.csv") == normalised, true);
        EXPECT_EQ(ReadFile(mount / "result.xml") == result, true);
        std::vector<std::string> named;
        if (found[4].matched)
            for (std::string names = found[4].str() + "; "; !names.empty(); names.erase(0, names.find("; ") + 2))
                named.push_back(names.substr(0, names.find("; ")));
        for (const std::string& name : named) EXPECT_TRUE(fs::exists(mount / name)) << name;
        for (const auto& entry : fs::directory_iterator(mount)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
            if (name.find(".incomplete") != std::string::npos) {
                EXPECT_NE(std::find(named.begin(), named.end(), name), named.end()) << name << " is named nowhere";
            }
        }
    }
}

}  // namespace tapevet_commit
