// Lumorun's commit among other runs and after a stop: two runs that end
// together commit one after the other, each whole; every output is on disk
// before it takes its name and the folder before the previous files go; a
// commit killed at any step is put back by the next run before it starts,
// which says so in its log, and one killed once it stood is finished; a
// commit that fails and cannot be undone names what it left aside, and the
// next run puts it back; runs of two process namespaces with one process id
// keep the previous set.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/commit_events.h"
#include "tests/e2e_support.h"
#include "tests/lumorun_files_support.h"

namespace lumorun_commit_lock {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;
using e2e::kTimestamp;
using e2e::kSeconds;
using lumorun_files::kTape;
using lumorun_files::PausingTape;
using lumorun_files::WaitUntil;

const std::string kLockShim = FAULT_SHIM;

e2e::Environment LockShim(e2e::Environment settings) {
    settings.push_back({"LD_PRELOAD", kLockShim});
    settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
    return settings;
}

// A tape whose figures differ from kTape's by `cents` in every balance.
std::string TapeOff(const std::string& cents) { return std::regex_replace(kTape, std::regex("000,"), cents + ","); }

// Names that say a run left something behind.
bool IsLeftover(const std::string& name) {
    return name.find(".partial-") != std::string::npos || name.find(".previous-") != std::string::npos ||
           name.find(".incomplete") != std::string::npos || name == ".lumo-commit";
}

class LumorunCommitLock : public lumorun_files::LumorunFiles {
protected:
    // A lumorun run in the background with the fault library's `settings`.
    std::unique_ptr<background_run::Background> Start(const std::vector<std::string>& args,
                                                      const e2e::Environment& settings,
                                                      const std::string& exe = LUMORUN_RUN_TESTMODEL_EXE) {
        const e2e::Environment all = LockShim(settings);
        for (const auto& [name, value] : all) ::setenv(name.c_str(), value.c_str(), 1);
        auto run = std::make_unique<background_run::Background>(exe, args, dir.path(), "background.out");
        for (const auto& [name, value] : all) ::unsetenv(name.c_str());
        return run;
    }
    // The result files and the deal result XML.
    std::map<std::string, std::string> Outputs() const {
        std::map<std::string, std::string> outputs;
        for (const char* name : {"res_AAA.csv", "res_EXP.csv", "deal.xml"})
            if (fs::exists(dir / name)) outputs[name] = Read(name);
        return outputs;
    }
    // Every regular file of the folder but the inputs, by name.
    std::map<std::string, std::string> Finals() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || IsLeftover(name) || name.find("config") != std::string::npos ||
                name.find("tape") != std::string::npos || name == "go" || name == "paused" || name == "background.out")
                continue;
            files[name] = ReadFile(entry.path());
        }
        return files;
    }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (IsLeftover(entry.path().filename().string())) left.push_back(entry.path().filename().string());
        return left;
    }
    // The outputs of a plain run of `tape`.
    std::map<std::string, std::string> OutputsOf(const std::string& tape) {
        WriteFile(dir / "tape.csv", tape);
        EXPECT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
        return Outputs();
    }
    // The renames of a whole run of the configuration over what is there.
    std::vector<std::string> RenameTargets() {
        const std::string renameLog = side.path().string() + "/renames";
        fs::remove(renameLog);
        e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                 LockShim({{"LUMO_FAULT_RENAME_LOG", renameLog}}));
        std::vector<std::string> targets;
        for (const std::string& line : SplitLines(ReadFile(renameLog))) targets.push_back(line.substr(line.find('\t') + 1));
        return targets;
    }
    // Exactly `files` and the inputs in the folder.
    void Restore(const std::map<std::string, std::string>& files, const std::string& tape) {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        for (const auto& [name, text] : files) WriteFile(dir / name, text);
        WriteFile(dir / "tape.csv", tape);
        WriteFile(dir / "config.xml", Config());
    }

    e2e::ScratchDir side;  // the notes of the fault library and the test
};

// Two runs of one configuration on two tapes end together. The first holds
// before rename k of its commit, with the folder's commit lock. In most
// trials the second has got past its start before (it holds after its first
// write until then) and now reaches its own commit, where it waits for the
// lock; in the others it starts while the first commits, and waits at its
// start. Each trial leaves the second run's whole set (it commits last), each
// run's OK log (one log shared, or one each) and nothing else. Without the
// lock the second run committed in the middle of the first one's commit and
// removed files that it had put aside.
TEST_F(LumorunCommitLock, TwoRunsThatEndTogetherCommitOneAfterTheOther) {
    const std::map<std::string, std::string> previous = OutputsOf(TapeOff("002"));
    const std::map<std::string, std::string> second = OutputsOf(TapeOff("001"));
    const std::map<std::string, std::string> first = OutputsOf(kTape);
    for (const auto& [name, text] : first) ASSERT_NE(second.at(name), text) << name;
    const struct {
        int rename;        // the first run's rename before which it holds
        bool oneLog;       // both runs write log A
        bool secondFirst;  // the second run started before the first one's commit
    } trials[] = {{1, true, true},  {2, false, true}, {3, true, true},   {4, false, true},
                  {5, true, true},  {6, false, true}, {2, true, false},  {5, false, false}};
    for (const auto& trial : trials) {
        SCOPED_TRACE("rename " + std::to_string(trial.rename) + (trial.oneLog ? ", one log" : ", two logs") +
                     (trial.secondFirst ? ", the second run waits at its commit" : ", the second run waits at its start"));
        std::map<std::string, std::string> before = previous;
        before["logA.csv"] = e2e::kEarlierLog;
        before["logB.csv"] = e2e::kEarlierLog;
        Restore(before, kTape);
        settings["@TAPE@"] = "tapeB.csv";
        WriteFile(dir / "tapeB.csv", TapeOff("001"));
        WriteFile(dir / "configB.xml", Config());
        settings["@TAPE@"] = "tape.csv";
        for (const char* note : {"A_paused", "B_paused", "B_waits", "go", "B_go"}) fs::remove(side / note);
        const std::vector<std::string> argsB = {"configB.xml", trial.oneLog ? "logA.csv" : "logB.csv"};
        e2e::Environment settingsB = {{"LUMO_FAULT_LOCK_WAIT_NOTE", (side / "B_waits").string()}};
        std::unique_ptr<background_run::Background> b;
        if (trial.secondFirst) {
            // Held after its first write to a result file: past its start.
            settingsB.push_back({"LUMO_FAULT_PAUSE_WRITE_MATCH", "res_AAA.csv.partial-"});
            settingsB.push_back({"LUMO_FAULT_PAUSE_NOTE", (side / "B_paused").string()});
            settingsB.push_back({"LUMO_FAULT_PAUSE_UNTIL", (side / "B_go").string()});
            b = Start(argsB, settingsB);
            WaitUntil([&] { return fs::exists(side / "B_paused") || b->Ended(); });
            ASSERT_TRUE(fs::exists(side / "B_paused")) << "the second run ended before its first write";
        }
        auto a = Start({"config.xml", "logA.csv"}, {{"LUMO_FAULT_PAUSE_AT_RENAME", std::to_string(trial.rename)},
                                                    {"LUMO_FAULT_PAUSE_NOTE", (side / "A_paused").string()},
                                                    {"LUMO_FAULT_PAUSE_UNTIL", (side / "go").string()}});
        WaitUntil([&] { return fs::exists(side / "A_paused") || a->Ended(); });
        ASSERT_TRUE(fs::exists(side / "A_paused")) << "the first run ended before its rename";
        if (trial.secondFirst) {
            WriteFile(side / "B_go", "");
        } else {
            b = Start(argsB, settingsB);
        }
        // The second run waits for the lock that the first one holds.
        WaitUntil([&] { return fs::exists(side / "B_waits") || b->Ended(); });
        EXPECT_FALSE(b->Ended()) << "the second run did not wait for the first one's commit";
        WriteFile(side / "go", "");
        EXPECT_EQ(a->Wait(), 0);
        EXPECT_EQ(b->Wait(), 0);

        EXPECT_EQ(Outputs(), second);
        const std::regex ok(kTimestamp + ",OK");
        EXPECT_TRUE(std::regex_match(Read("logA.csv"), ok)) << Read("logA.csv");
        if (!trial.oneLog) {
            EXPECT_TRUE(std::regex_match(Read("logB.csv"), ok)) << Read("logB.csv");
        }
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

// Every output and the log are on disk (fdatasync) before they take their
// names, the journal before the first rename, and the folder (fsync) and the
// journal's done mark after the last rename, before any previous file goes.
TEST_F(LumorunCommitLock, EveryOutputIsOnDiskBeforeItTakesItsName) {
    settings["@LOGICAL@"] = "TRUE";
    const std::map<std::string, std::string> previous = OutputsOf(TapeOff("002"));
    std::map<std::string, std::string> before = Finals();
    WriteFile(dir / "tape.csv", kTape);
    const std::string eventLog = (side / "events").string();
    const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                                      LockShim({{"LUMO_FAULT_EVENT_LOG", eventLog}}));
    ASSERT_TRUE(e2e::EndedOk(r, dir.path()));
    // Every output of the group run and the log.
    EXPECT_TRUE(commit_events::FlushedInOrder(commit_events::ReadEvents(eventLog), before.size()));
}

// A commit killed outright before any of its renames: the next run puts the
// previous set back before it starts, whole with its log (seen while it
// holds in its second chunk), says what it put back in a record before its
// outcome, and ends with its own set and no leftover.
TEST_F(LumorunCommitLock, AKillAtAnyRenameIsPutBackByTheNextRun) {
    settings["@LOGICAL@"] = "TRUE";
    OutputsOf(TapeOff("002"));
    const std::map<std::string, std::string> before = Finals();
    Restore(before, kTape);
    const std::size_t renames = RenameTargets().size();
    ASSERT_GT(renames, 8u);
    for (std::size_t k = 1; k <= renames; ++k) {
        SCOPED_TRACE("killed at rename " + std::to_string(k) + " of " + std::to_string(renames));
        Restore(before, kTape);
        const e2e::RunResult killed = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                                               LockShim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(k)}}));
        ASSERT_EQ(killed.exitCode, -1) << "not killed";
        // The run holds at the last loan, in its second chunk; every group
        // of the killed run is one of this run's too.
        WriteFile(dir / "tape.csv", PausingTape(4));
        fs::remove(dir / "go");
        fs::remove(dir / "paused");
        lumorun_files::Background next({"config.xml", "log.csv"}, dir.path());
        WaitUntil([&] { return fs::exists(dir / "paused"); });
        EXPECT_EQ(Finals(), before);
        for (const std::string& name : Leftovers())
            EXPECT_EQ(name.find(".previous-"), std::string::npos) << name << " is still aside";
        WriteFile(dir / "go", "");
        EXPECT_EQ(next.Wait(), 0);
        const std::string log = Read("log.csv");
        // The first rename takes the previous log aside: from then on the
        // next run has something to put back, the log first.
        const std::string record = k == 1 ? "" : kSeconds + ",Warning,Put back the previous files of a commit "
                                                              "that was stopped: [^\n]*log\\.csv[^\n]*\n";
        EXPECT_TRUE(std::regex_match(log, std::regex(kTimestamp + record + ",OK"))) << log;
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

// A commit killed once it stood (while its previous files go): the next run
// finishes it, and the new set stands with its own log; nothing is put back.
TEST_F(LumorunCommitLock, AKillAfterTheCommitStoodIsFinishedByTheNextRun) {
    OutputsOf(TapeOff("002"));
    const std::map<std::string, std::string> before = Finals();
    const std::map<std::string, std::string> after = OutputsOf(kTape);
    Restore(before, kTape);
    const std::string eventLog = (side / "events").string();
    e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
             LockShim({{"LUMO_FAULT_EVENT_LOG", eventLog}}));
    // The removal of the first previous file, counted among all removals.
    std::size_t unlinks = 0, atPrevious = 0;
    for (const commit_events::Event& event : commit_events::ReadEvents(eventLog)) {
        if (event.kind != "unlink") continue;
        ++unlinks;
        if (atPrevious == 0 && event.path.find(".previous-") != std::string::npos) atPrevious = unlinks;
    }
    ASSERT_GT(atPrevious, 0u);
    Restore(before, kTape);
    const e2e::RunResult killed = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                                           LockShim({{"LUMO_FAULT_KILL_AT_UNLINK", std::to_string(atPrevious)}}));
    ASSERT_EQ(killed.exitCode, -1) << "not killed";
    EXPECT_EQ(Outputs(), after);
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK")));
    // A run of other outputs in the same folder takes the lock first.
    settings["@RESULT@"] = "other";
    settings["@DEAL@"] = "other.xml";
    const e2e::RunResult next = Lumorun({"config.xml", "other_log.csv"});
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_TRUE(std::regex_match(Read("other_log.csv"), std::regex(kTimestamp + ",OK"))) << Read("other_log.csv");
    EXPECT_EQ(Outputs(), after);
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK")));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// The folder cannot be written out to disk (every fsync of it fails): the
// commit is undone, not left as after a power cut with an OK log. The log's
// Error record and standard error say so with the system's reason, the
// previous set stands byte for byte, and nothing is left aside; the next
// run ends with its own set.
TEST_F(LumorunCommitLock, ACommitWhoseFolderCannotBeWrittenOutIsUndoneAndSaysWhy) {
    const std::map<std::string, std::string> previous = OutputsOf(TapeOff("002"));
    const std::map<std::string, std::string> before = Finals();
    const std::map<std::string, std::string> after = OutputsOf(kTape);
    Restore(before, kTape);
    const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                                      LockShim({{"LUMO_FAULT_FOLDER_SYNC_FAIL", "5"}}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "Cannot write folder .: Input/output error\n");
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + kSeconds +
                                                             ",Error,Cannot write folder \\.: Input/output error,"
                                                             "incomplete files: [^\n]*res_AAA\\.csv\\.incomplete;[^\n]*\n")))
        << Read("log.csv");
    EXPECT_EQ(Outputs(), previous);
    for (const std::string& name : Leftovers()) EXPECT_EQ(name.find(".previous-"), std::string::npos) << name;
    EXPECT_FALSE(fs::exists(dir / ".lumo-commit"));

    EXPECT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    EXPECT_EQ(Outputs(), after);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// A rename of the commit fails and the previous files cannot be put back
// either: the Error record names each file not put back and where its
// previous copy lies, which holds it byte for byte; the next run puts them
// back before it starts, says so, and ends with its own set.
TEST_F(LumorunCommitLock, AFailedCommitThatCannotBeUndoneNamesWhatItLeftAside) {
    const std::string d = dir.path().string() + "/";
    OutputsOf(TapeOff("002"));
    const std::map<std::string, std::string> before = Finals();
    Restore(before, kTape);
    const std::vector<std::string> targets = RenameTargets();
    // The move of res_EXP.csv into its name fails: the log and res_AAA.csv
    // have been moved aside before it, and res_EXP.csv.
    std::size_t k = 0;
    for (std::size_t i = 0; i < targets.size() && k == 0; ++i)
        if (targets[i] == d + "res_EXP.csv") k = i + 1;
    ASSERT_GT(k, 3u);
    Restore(before, kTape);
    const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"config.xml", "log.csv"}, dir.path(), "",
                                      LockShim({{"LUMO_FAULT_RENAME_FAIL_AT", std::to_string(k)},
                                                {"LUMO_FAULT_RENAME_FROM_FAIL_MATCH", ".previous-"}}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string log = Read("log.csv");
    std::smatch found;
    const std::string aside = "\\.previous-[0-9]+-[0-9]+";
    ASSERT_TRUE(std::regex_match(
        log, found,
        std::regex(kTimestamp + kSeconds + ",Error,Cannot write file " + Escaped(d) +
                   "res_EXP\\.csv: Permission denied,not put back: " + Escaped(d) + "res_EXP\\.csv \\(previous copy (" +
                   Escaped(d) + "res_EXP\\.csv" + aside + ")\\); " + Escaped(d) + "res_AAA\\.csv \\(previous copy (" +
                   Escaped(d) + "res_AAA\\.csv" + aside + ")\\); log\\.csv \\(previous copy (log\\.csv" + aside +
                   ")\\),incomplete files: .*\n")))
        << log;
    // The last three groups of the pattern: where the previous copies lie.
    const std::size_t last = found.size() - 1;
    EXPECT_EQ(ReadFile(found[last - 2].str()), before.at("res_EXP.csv"));
    EXPECT_EQ(ReadFile(found[last - 1].str()), before.at("res_AAA.csv"));
    EXPECT_EQ(ReadFile(dir / found[last].str()), before.at("log.csv"));
    EXPECT_TRUE(fs::exists(dir / ".lumo-commit")) << "the journal stays for the next run";

    const e2e::RunResult next = Lumorun();
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_TRUE(std::regex_match(
        Read("log.csv"), std::regex(kTimestamp + kSeconds + ",Warning,Put back the previous files of a commit that was "
                                                             "stopped: [^\n]*res_EXP\\.csv; [^\n]*res_AAA\\.csv; log\\.csv\n,OK")))
        << Read("log.csv");
    EXPECT_EQ(Leftovers(), (std::vector<std::string>{}));
}

// Two runs with one process id, each in a process namespace of its own (a
// container's pid 2): the first is killed in its commit, leaving its files
// aside and its temporary files; the second puts the previous set back
// before it starts, takes none of the first one's names and leaves none of
// its files.
TEST_F(LumorunCommitLock, TwoRunsWithOneProcessIdInTwoNamespacesKeepThePreviousSet) {
    if (e2e::Run("/usr/bin/unshare", {"-pf", "--mount-proc", "true"}, dir.path()).exitCode != 0)
        GTEST_SKIP() << "unshare -pf cannot make a process namespace here (needs root)";
    OutputsOf(TapeOff("002"));
    const std::map<std::string, std::string> before = Finals();
    Restore(before, kTape);
    // The program as the second process of its namespace, after the shell.
    const std::vector<std::string> inNamespace = {"-pf", "--mount-proc", "/bin/sh", "-c", "\"$0\" \"$@\"; exit $?",
                                                  LUMORUN_RUN_TESTMODEL_EXE, "config.xml", "log.csv"};
    const e2e::RunResult killed =
        e2e::Run("/usr/bin/unshare", inNamespace, dir.path(), "", LockShim({{"LUMO_FAULT_KILL_AT_RENAME", "4"}}));
    EXPECT_NE(killed.exitCode, 0);
    std::vector<std::string> left = Leftovers();
    ASSERT_FALSE(left.empty());
    const std::string ownId = ".partial-2-";
    bool ofPidTwo = false;
    for (const std::string& name : left) ofPidTwo = ofPidTwo || name.find(ownId) != std::string::npos;
    ASSERT_TRUE(ofPidTwo) << "the killed run was not pid 2 of its namespace";

    WriteFile(dir / "tape.csv", PausingTape(3));
    fs::remove(dir / "go");
    fs::remove(dir / "paused");
    auto next = std::make_unique<background_run::Background>("/usr/bin/unshare", inNamespace, dir.path(),
                                                               "background.out");
    WaitUntil([&] { return fs::exists(dir / "paused"); });
    EXPECT_EQ(Finals(), before);
    WriteFile(dir / "go", "");
    EXPECT_EQ(next->Wait(), 0);
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + kSeconds + ",Warning,Put back [^\n]*\n,OK")))
        << Read("log.csv");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

}  // namespace lumorun_commit_lock
