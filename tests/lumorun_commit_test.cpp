// How Lumorun's run ends on disk: one commit after every output is complete,
// the log last. A kill at any rename of the commit never leaves a set of
// files that looks complete but mixes two runs; a full disk, a failed write
// or rename of the log, a log path that is a folder, two runs of one log and
// a missing configuration leave every file at a final name as it was or
// whole, and say so.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/lumorun_files_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;
using e2e::kTimestamp;
using e2e::kSeconds;
using lumorun_files::Background;
using lumorun_files::kTape;
using lumorun_files::PausingTape;
using lumorun_files::WaitUntil;

const std::string kShim = FAULT_SHIM;

// Every file in `folder` (not in its subfolders), by name.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// The shim preloaded with these settings; a sanitized program must not
// mind that its runtime is not the first library.
e2e::Environment Shim(e2e::Environment settings) {
    settings.push_back({"LD_PRELOAD", kShim});
    settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
    return settings;
}

class LumorunCommit : public lumorun_files::LumorunFiles {
protected:
    // The outputs of a run that ended OK, with the log: what a final-name set
    // holds when it is complete.
    std::map<std::string, std::string> CompleteRun(const std::string& tape,
                                                   const std::vector<std::string>& args = {"config.xml", "log.csv"}) {
        WriteFile(dir / "tape.csv", tape);
        const e2e::RunResult r = Lumorun(args);
        EXPECT_TRUE(e2e::EndedOk(r, dir.path()));
        std::map<std::string, std::string> files = Files(dir.path());
        for (const char* input : {"tape.csv", "config.xml"}) files.erase(input);
        return files;
    }
    // Puts exactly `files` (and the inputs) in the folder.
    void Restore(const std::map<std::string, std::string>& files, const std::string& tape) {
        for (const auto& [name, text] : Files(dir.path())) fs::remove(dir / name);
        for (const auto& [name, text] : files) WriteFile(dir / name, text);
        WriteFile(dir / "tape.csv", tape);
        WriteFile(dir / "config.xml", Config());
    }
    // The final-name files now (temporary and incomplete ones aside).
    std::map<std::string, std::string> FinalFiles() const {
        std::map<std::string, std::string> files = Files(dir.path());
        for (auto it = files.begin(); it != files.end();) {
            const std::string& name = it->first;
            const bool other = name == "tape.csv" || name == "config.xml" || name.find(".partial-") != std::string::npos ||
                               name.find(".previous-") != std::string::npos ||
                               name.find(".incomplete") != std::string::npos || name == ".lumo-commit";
            it = other ? files.erase(it) : std::next(it);
        }
        return files;
    }
};

// The commit is killed before each of its renames in turn. Whatever the
// moment, the final names hold the previous run's complete set with its log,
// or no log at all, or the new run's complete set with its log: never a log
// beside files of the other run.
TEST_F(LumorunCommit, AKillAtAnyRenameOfTheCommitLeavesNoSetThatMixesTwoRuns) {
    settings["@LOGICAL@"] = "TRUE";  // group result files and group deal XMLs too
    const std::string newTape = std::regex_replace(kTape, std::regex("000,"), "001,");
    // The previous run's log holds its time profile: no log of a later run
    // can be the same text.
    const std::map<std::string, std::string> before = CompleteRun(kTape, {"config.xml", "log.csv", "-tprof", "true"});
    const std::map<std::string, std::string> after = CompleteRun(newTape);
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, text] : before) ASSERT_NE(after.at(name), text) << name;
    ASSERT_GT(before.size(), 8u);

    // The renames of a whole run, in order.
    Restore(before, newTape);
    const std::string renameLog = (dir / ".." / (dir.path().filename().string() + "_renames")).string();
    ASSERT_EQ(e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                       Shim({{"LUMO_FAULT_RENAME_LOG", renameLog}}))
                  .exitCode,
              0);
    std::vector<std::string> targets;
    for (const std::string& line : SplitLines(ReadFile(renameLog))) targets.push_back(line.substr(line.find('\t') + 1));
    fs::remove(renameLog);
    std::map<std::string, std::string> whole = FinalFiles();
    whole.erase("log.csv");
    std::map<std::string, std::string> expected = after;
    expected.erase("log.csv");
    EXPECT_EQ(whole, expected);
    // One rename to a final name per output and one for the log (the others
    // move the previous files aside); the log last, and just before it the
    // whole pool's deal result XML.
    std::vector<std::string> finals;
    for (const std::string& target : targets)
        if (target.find(".partial-") == std::string::npos && target.find(".previous-") == std::string::npos)
            finals.push_back(target);
    ASSERT_EQ(finals.size(), after.size());
    EXPECT_EQ(targets.back(), "log.csv");
    EXPECT_EQ(fs::path(finals[finals.size() - 2]).filename(), "deal.xml");

    for (std::size_t k = 1; k <= targets.size(); ++k) {
        SCOPED_TRACE("killed at rename " + std::to_string(k) + " of " + std::to_string(targets.size()));
        Restore(before, newTape);
        const e2e::RunResult r =
            e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                     Shim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(k)}}));
        EXPECT_EQ(r.exitCode, -1) << "not killed";
        std::map<std::string, std::string> now = FinalFiles();
        if (now.count("log.csv") == 0) {
            // No log: the set says it is not complete. Nothing of the
            // previous set is lost: each file is at its name or aside.
            std::map<std::string, std::string> found = now;
            for (const auto& [name, text] : Files(dir.path())) {
                const auto aside = name.find(".previous-");
                if (aside != std::string::npos) found[name.substr(0, aside)] = text;
            }
            for (const auto& [name, text] : before)
                EXPECT_TRUE(found.count(name) && found.at(name) == text) << name;
            continue;
        }
        if (now.at("log.csv") == before.at("log.csv")) {
            EXPECT_EQ(now, before);
            continue;
        }
        // The new run's log (its time stamp may differ from the whole run's).
        EXPECT_TRUE(std::regex_match(now.at("log.csv"), std::regex(kTimestamp + ",OK"))) << now.at("log.csv");
        now.erase("log.csv");
        std::map<std::string, std::string> expected = after;
        expected.erase("log.csv");
        EXPECT_EQ(now, expected);
    }
}

// The renames of a whole run over the previous set, in order, with the
// fault library's settings `extra`: their targets.
std::vector<std::string> RenameTargets(const fs::path& folder, const e2e::Environment& extra = {}) {
    const std::string renameLog = (folder / ".." / (folder.filename().string() + "_renames")).string();
    e2e::Environment settings = extra;
    settings.push_back({"LUMO_FAULT_RENAME_LOG", renameLog});
    e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, folder, "", Shim(settings));
    std::vector<std::string> targets;
    for (const std::string& line : SplitLines(ReadFile(renameLog))) targets.push_back(line.substr(line.find('\t') + 1));
    fs::remove(renameLog);
    return targets;
}

// A rename that fails at any step of the commit (a file made immutable, a
// colleague's file in a shared folder) takes every step back: the previous
// run's outputs stand, each byte as it was, and the log says Error, naming
// every output of the run as incomplete.
TEST_F(LumorunCommit, ARenameThatFailsAtAnyStepPutsThePreviousSetBack) {
    settings["@LOGICAL@"] = "TRUE";
    const std::string d = dir.path().string() + "/";
    const std::string newTape = std::regex_replace(kTape, std::regex("000,"), "001,");
    const std::map<std::string, std::string> before = CompleteRun(kTape);
    Restore(before, newTape);
    const std::vector<std::string> targets = RenameTargets(dir.path());
    ASSERT_GT(targets.size(), 2 * before.size() - 2);
    for (std::size_t k = 1; k <= targets.size(); ++k) {
        SCOPED_TRACE("rename " + std::to_string(k) + " of " + std::to_string(targets.size()) + " fails: " +
                     targets[k - 1]);
        Restore(before, newTape);
        const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                                          Shim({{"LUMO_FAULT_RENAME_FAIL_AT", std::to_string(k)}}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<std::string, std::string> now = FinalFiles();
        const std::string log = now["log.csv"];
        EXPECT_TRUE(std::regex_match(log, std::regex(kTimestamp + kSeconds + ",Error,Cannot write file [^,]+,incomplete files: " +
                                                     Escaped(d) + "res_AAA\\.csv\\.incomplete; .*\n")))
            << log;
        now.erase("log.csv");
        std::map<std::string, std::string> expected = before;
        expected.erase("log.csv");
        EXPECT_EQ(now, expected);
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
    }
}

// A stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) at any rename of the
// commit waits for the last one: the run ends by the signal, with its whole
// set and its log in place, and no lock file. SIGPIPE changes nothing: the
// run ends by itself.
TEST_F(LumorunCommit, AStopSignalAtAnyRenameOfTheCommitTakesEffectAfterTheWholeSet) {
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    settings["@LOGICAL@"] = "TRUE";
    const std::string newTape = std::regex_replace(kTape, std::regex("000,"), "001,");
    const std::map<std::string, std::string> before = CompleteRun(kTape);
    const std::map<std::string, std::string> after = CompleteRun(newTape);
    Restore(before, newTape);
    const std::size_t renames = RenameTargets(dir.path()).size();
    ASSERT_GT(renames, after.size());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) {
        for (std::size_t k = 1; k <= renames; ++k) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at rename " + std::to_string(k));
            Restore(before, newTape);
            const e2e::RunResult r =
                e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                         Shim({{"LUMO_FAULT_SIGNAL", std::to_string(signal)},
                               {"LUMO_FAULT_SIGNAL_AT_RENAME", std::to_string(k)}}));
            EXPECT_EQ(r.exitCode, signal == SIGPIPE ? 0 : -1) << "not ended as the signal says";
            EXPECT_FALSE(fs::exists(dir / ".lumo-commit"));
            std::map<std::string, std::string> now = FinalFiles();
            EXPECT_TRUE(std::regex_match(now["log.csv"], std::regex(kTimestamp + ",OK"))) << now["log.csv"];
            now.erase("log.csv");
            std::map<std::string, std::string> expected = after;
            expected.erase("log.csv");
            EXPECT_EQ(now, expected);
            for (const auto& entry : fs::directory_iterator(dir.path()))
                EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
        }
    }
}

// A tape or a configuration whose name looks like a leftover of a killed
// run is an input, never a leftover.
TEST_F(LumorunCommit, InputsNamedLikeLeftoversAreKept) {
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    const std::string gone = std::to_string(pidMax + 1);
    const std::string tape = "res_AAA.csv.partial-" + gone + "-0";
    const std::string config = "log.csv.partial-" + gone + "-1";
    settings["@TAPE@"] = tape;
    WriteFile(dir / tape, kTape);
    WriteFile(dir / config, Config());
    const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {config, "log.csv"}, dir.path());
    EXPECT_TRUE(e2e::EndedOk(r, dir.path()));
    EXPECT_EQ(Read(tape), kTape);
    EXPECT_EQ(Read(config), Config());
    EXPECT_EQ(e2e::SplitLines(Read("res_AAA.csv")).size(), 5u);
}

// A run in another process namespace (a container sharing the folder) sees
// process ids that mean nothing here: the first run's temporary files are
// kept all the same, and both runs end with their whole sets.
TEST_F(LumorunCommit, ARunInAnotherProcessNamespaceKeepsTheFirstRunsFiles) {
    if (e2e::Run("/usr/bin/unshare", {"-pf", "--mount-proc", "true"}, dir.path()).exitCode != 0)
        GTEST_SKIP() << "unshare -pf cannot make a process namespace here (needs root)";
    WriteFile(dir / "tape.csv", PausingTape(3));
    WriteFile(dir / "config.xml", Config());
    settings["@TAPE@"] = "tape2.csv";
    WriteFile(dir / "tape2.csv", kTape);
    WriteFile(dir / "config2.xml", Config());
    Background first({"config.xml", "log.csv"}, dir.path());
    WaitUntil([&] {
        const auto partials = Partials(first.Pid());
        return fs::exists(dir / "paused") && partials.count("res_AAA.csv") && partials.count("log.csv");
    });
    const e2e::RunResult second = e2e::Run("/usr/bin/unshare", {"-pf", "--mount-proc", LUMORUN_RUN_TESTMODEL_EXE,
                                                                "config2.xml", "log.csv"},
                                           dir.path());
    EXPECT_TRUE(e2e::EndedOk(second, dir.path()));
    EXPECT_TRUE(Partials(first.Pid()).count("res_AAA.csv")) << "the first run's files were taken for leftovers";
    WriteFile(dir / "go", "");
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_TRUE(LogEndsOk("log.csv")) << Read("log.csv");
    EXPECT_EQ(e2e::SplitLines(Read("res_AAA.csv")).size(), 5u);
}

// Writes that fail as on a full disk (injected at a fixed number of bytes, in
// one output or in every file) end the run without touching a final name; a
// log that cannot be written is not put over the previous one either.
TEST_F(LumorunCommit, AFullDiskLeavesEveryFinalNameAsItWas) {
    const std::string d = dir.path().string() + "/";
    const std::map<std::string, std::string> before = CompleteRun(kTape);
    const std::string newTape = std::regex_replace(kTape, std::regex("000,"), "001,");
    const struct {
        const char* match;
        const char* limit;
        int exitCode;
        std::string record;  // a pattern for the log's last record; empty: no log can be written
    } cases[] = {
        {"res_EXP.csv", "40", 0,
         ",Error,Cannot write file " + d + "res_EXP\\.csv: No space left on device,incomplete files: " + d + "res_AAA\\.csv\\.incomplete; " + d +
             "res_EXP\\.csv\\.incomplete\n"},
        {"deal.xml", "100", 0,
         ",Error,Cannot save the deal result XML " + d + "deal\\.xml: No space left on device,incomplete files: " + d +
             "res_AAA\\.csv\\.incomplete; " + d + "res_EXP\\.csv\\.incomplete; " + d + "deal\\.xml\\.incomplete\n"},
        {"", "0", 1, ""},
        {"", "150", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.match) + " after " + c.limit + " bytes");
        Restore(before, newTape);
        const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                                          Shim({{"LUMO_FAULT_WRITE_MATCH", c.match}, {"LUMO_FAULT_WRITE_LIMIT", c.limit}}));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        std::map<std::string, std::string> now = FinalFiles();
        if (c.record.empty()) {
            // No earlier run's log stands for this run: the previous log
            // gave way, and the outputs are the previous run's.
            EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "Cannot write file log.csv: No space left on device\n");
            std::map<std::string, std::string> expected = before;
            expected.erase("log.csv");
            EXPECT_EQ(now, expected);
        } else {
            EXPECT_TRUE(std::regex_match(now.at("log.csv"), std::regex(kTimestamp + kSeconds + c.record)))
                << now.at("log.csv");
            now.erase("log.csv");
            std::map<std::string, std::string> expected = before;
            expected.erase("log.csv");
            EXPECT_EQ(now, expected);
        }
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
    }
}

// The same on a file system that is really full: a small tmpfs holds the
// previous complete run but not a second set of files beside it.
TEST_F(LumorunCommit, AFullFileSystemLeavesEveryFinalNameAsItWas) {
    const fs::path mount = dir / "small";
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mount};
    // Outputs in the tmpfs; the tape and the log outside it.
    std::string tape;
    for (int i = 1; i <= 3000; ++i)
        tape += std::to_string(i) + ",B" + std::to_string(i) + ",P" + std::to_string(i) + "," + std::to_string(i) + "000,North\n";
    settings["@FILES@"] = mount.string();
    settings["@TAPE@"] = (dir / "tape.csv").string();
    settings["@CHUNK@"] = "1000";
    WriteFile(dir / "tape.csv", tape);
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    const std::map<std::string, std::string> before = Files(mount);
    std::size_t bytes = 0;
    for (const auto& [name, text] : before) bytes += text.size();
    // Room for the previous files and half as much again.
    const std::string size = "size=" + std::to_string((bytes * 3 / 2 / 4096 + 1) * 4096);
    ASSERT_EQ(::mount("tmpfs", mount.c_str(), "tmpfs", MS_REMOUNT, size.c_str()), 0);

    WriteFile(dir / "tape.csv", std::regex_replace(tape, std::regex("000,"), "001,"));
    const e2e::RunResult r = Lumorun();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + kSeconds + ",Error,Cannot write file " +
                                                             mount.string() +
                                                             "/res_[A-Z]+\\.csv: No space left on device,incomplete files: .*\n")))
        << Read("log.csv");
    std::map<std::string, std::string> now = Files(mount);
    for (auto it = now.begin(); it != now.end();)
        it = it->first.find(".incomplete") != std::string::npos ? now.erase(it) : std::next(it);
    EXPECT_EQ(now, before);
}

TEST_F(LumorunCommit, TwoRunsOfOneLogEachLeaveTheirWholeLog) {
    // The slow run holds in its second chunk; the fast one, on other result
    // files but the same log, starts and fails meanwhile, with a record far
    // longer than the slow run's "OK".
    WriteFile(dir / "slow.csv", PausingTape(3));
    WriteFile(dir / "fast.csv", std::regex_replace(kTape, std::regex("4,B3,P4,4000"), "4,B3,P4,-5"));
    settings["@TAPE@"] = "slow.csv";
    WriteFile(dir / "slow_config.xml", Config());
    settings["@TAPE@"] = "fast.csv";
    settings["@RESULT@"] = "fast";
    settings["@DEAL@"] = "fast_deal.xml";
    WriteFile(dir / "fast_config.xml", Config());
    Background slow({"slow_config.xml", "shared.csv"}, dir.path());
    WaitUntil([&] { return fs::exists(dir / "paused"); });
    const e2e::RunResult fast = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"fast_config.xml", "shared.csv"}, dir.path());
    EXPECT_EQ(fast.exitCode, 0);
    EXPECT_TRUE(std::regex_match(Read("shared.csv"),
                                 std::regex(kTimestamp + kSeconds + ",Error,CALC,negative balance,[^\n]*\n")))
        << Read("shared.csv");
    WriteFile(dir / "go", "");
    EXPECT_EQ(slow.Wait(), 0);
    EXPECT_TRUE(std::regex_match(Read("shared.csv"), std::regex(kTimestamp + ",OK"))) << Read("shared.csv");
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}

// A folder at the log path is refused before anything is written, and kept.
TEST_F(LumorunCommit, ALogPathThatIsAFolderIsRefusedAndKept) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "not empty");
        fs::remove_all(dir / "log.csv");
        fs::create_directories(dir / "log.csv");
        if (!empty) WriteFile(dir / "log.csv" / "inside", "kept\n");
        const e2e::RunResult r = Lumorun();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "Cannot write file log.csv: it is a folder\n");
        EXPECT_TRUE(fs::is_directory(dir / "log.csv"));
        if (!empty) {
            EXPECT_EQ(Read("log.csv/inside"), "kept\n");
        }
        EXPECT_EQ(Files(dir.path()).size(), 2u) << "only the tape and the configuration";
    }
}

// The log's rename fails: standard error says so, and names the run's files
// kept incomplete (only a full disk makes them give way), and the exit code
// is not 0; no ",OK" on standard output, and no temporary log is left.
TEST_F(LumorunCommit, AFailedRenameOfTheLogIsAFailure) {
    const e2e::RunResult r =
        Lumorun({"config.xml", "log.csv"}, Shim({{"LUMO_FAULT_RENAME_FAIL_MATCH", "log.csv"}}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(std::regex_match(r.err, std::regex("Cannot write file log\\.csv: Permission denied\n"
                                                   "incomplete files: [^\n]*res_AAA\\.csv\\.incomplete; [^\n]*\n")))
        << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
    EXPECT_FALSE(fs::exists(dir / "log.csv"));
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}

// Without its configuration the run knows none of its files: a file at the
// log path is replaced by the Error log only when it is a log itself.
TEST_F(LumorunCommit, AMissingOrUnreadableConfigurationReplacesOnlyALog) {
    fs::create_directories(dir / "folder");
    WriteFile(dir / "broken.xml", "<RunConfiguration><General>");
    const std::string earlierLog = "2026-12-14 9:5:30.5,Error,an earlier run\n";
    const struct {
        std::string config;
        std::string atLogPath;  // "": nothing there
        bool replaced;
    } cases[] = {
        {"typo.xml", kTape, false},       {"broken.xml", kTape, false}, {"folder", kTape, false},
        {"typo.xml", "", true},           {"typo.xml", earlierLog, true},
        {"broken.xml", earlierLog, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config + " over " + (c.atLogPath.empty() ? "nothing" : c.atLogPath));
        fs::remove(dir / "target.csv");
        if (!c.atLogPath.empty()) WriteFile(dir / "target.csv", c.atLogPath);
        const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {c.config, "target.csv"}, dir.path());
        if (c.replaced) {
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_TRUE(std::regex_match(Read("target.csv"), std::regex(kTimestamp + kSeconds + ",Error,.*\n")))
                << Read("target.csv");
        } else {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(Read("target.csv"), c.atLogPath);
            EXPECT_NE(r.err.find("Not written: target.csv holds no log of an earlier run\n"), std::string::npos)
                << r.err;
        }
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
    }
}

// Temporary files of runs that were killed outright are removed by the next
// run that writes the same names, the log's included; those of a live
// process, and other names, are kept.
TEST_F(LumorunCommit, TheNextRunRemovesTheTemporariesOfKilledRunsOnly) {
    WriteFile(dir / "tape.csv", PausingTape(3));
    WriteFile(dir / "config.xml", Config());
    pid_t killed = 0;
    {
        Background run({"config.xml", "log.csv"}, dir.path());
        WaitUntil([&] {
            const auto partials = Partials(run.Pid());
            return fs::exists(dir / "paused") && partials.count("res_AAA.csv") && partials.count("res_EXP.csv");
        });
        killed = run.Pid();
        run.Kill(SIGKILL);
        run.Wait();
    }
    // A process id above the system's highest cannot be alive; this test's
    // own process is.
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    const std::string gone = std::to_string(pidMax + 1), alive = std::to_string(::getpid());
    for (const std::string& name : {"deal.xml.partial-" + gone + "-7", "log.csv.partial-" + gone + "-1"})
        WriteFile(dir / name, "stale");
    const std::vector<std::string> kept = {"res_AAA.csv.partial-" + alive + "-2", "log.csv.partial-" + alive + "-1",
                                           "other.csv.partial-" + gone + "-1"};
    for (const std::string& name : kept) WriteFile(dir / name, "kept");

    WriteFile(dir / "go", "");
    WriteFile(dir / "tape.csv", kTape);
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    // The killed run's own files go too, unless its process id has been
    // given to a new process meanwhile, whose files they might be.
    if (::kill(killed, 0) == 0 || errno != ESRCH) GTEST_SKIP() << "process id " << killed << " is in use again";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".partial-") != std::string::npos) left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

}  // namespace
