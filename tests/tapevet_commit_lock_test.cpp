// Tapevet's commit among other runs and after a stop, and Tapevet started as
// services start programs: two runs that end together commit one after the
// other; every output is on disk before it takes its name and the folder
// before the previous files go; a commit killed at any step is put back by
// the next run before it starts, which says so in its log; a commit that
// fails and cannot be undone names what it left aside; closed console
// descriptors, a console pipe that nobody reads and a file system without
// locks; a result path that holds no result document.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/background_run.h"
#include "tests/commit_events.h"
#include "tests/e2e_support.h"

namespace tapevet_commit_lock {

namespace fs = std::filesystem;
using e2e::kEarlierLog;
using e2e::kTimestamp;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kLockTapevet = TAPEVET_EXE;
const std::string kLockTapevetShim = FAULT_SHIM;
const std::vector<std::string> kLockArgs = {"config.xml", "tape.csv", "result.xml", "log.csv"};

// Every balance above 0 is a warning, so that the result document lists
// every row and differs from tape to tape.
const std::string kLockConfig =
    "<?xml version=\"1.0\"?>\n<Config>\n"
    "  <FieldsAndBaseValidation>\n"
    "    <Field><Code>loanID</Code><Name>Loan</Name><Datatype>TEXT</Datatype></Field>\n"
    "    <Field><Code>balance</Code><Name>Balance</Name><Datatype>DECIMAL</Datatype>"
    "<ValidationWarning><MaxInclusive>0</MaxInclusive></ValidationWarning></Field>\n"
    "  </FieldsAndBaseValidation>\n"
    "</Config>\n";

std::string LockTape(int rows, const std::string& decimals) {
    std::string tape;
    for (int i = 1; i <= rows; ++i) tape += "L" + std::to_string(i) + "," + std::to_string(i) + decimals + "\n";
    return tape;
}

e2e::Environment LockTapevetShim(e2e::Environment settings) {
    settings.push_back({"LD_PRELOAD", kLockTapevetShim});
    settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
    return settings;
}

// Waits, without a time limit of its own, until `ready` holds.
template <typename Ready>
void WaitTill(Ready ready) {
    while (!ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool IsLockLeftover(const std::string& name) {
    return name.find(".partial-") != std::string::npos || name.find(".previous-") != std::string::npos ||
           name.find(".incomplete") != std::string::npos || name == ".lumo-commit";
}

class TapevetCommitLock : public ::testing::Test {
protected:
    // The previous run's set, and the set of each of two newer tapes.
    void SetUp() override {
        WriteFile(dir / "config.xml", kLockConfig);
        for (auto* set : {&previous, &first, &second}) {
            WriteFile(dir / "tape.csv", LockTape(20, set == &previous ? ".5" : set == &first ? ".6" : ".7"));
            ASSERT_EQ(e2e::Run(kLockTapevet, kLockArgs, dir.path()).exitCode, 0);
            *set = Outputs();
        }
        previous["log.csv"] = kEarlierLog;
    }
    std::map<std::string, std::string> Outputs() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name == "config.xml" || name == "tape.csv" || IsLockLeftover(name) || name == "log.csv" ||
                name == "logB.csv" || name.find("background") == 0)
                continue;
            files[name] = ReadFile(entry.path());
        }
        return files;
    }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (IsLockLeftover(entry.path().filename().string())) left.push_back(entry.path().filename().string());
        return left;
    }
    // The previous set, the configuration and the tape of the first newer set.
    void Restore() {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        for (const auto& [name, text] : previous) WriteFile(dir / name, text);
        WriteFile(dir / "config.xml", kLockConfig);
        WriteFile(dir / "tape.csv", LockTape(20, ".6"));
    }
    std::vector<std::string> RenameTargets() {
        Restore();
        const std::string renameLog = (side / "renames").string();
        fs::remove(renameLog);
        e2e::Run(kLockTapevet, kLockArgs, dir.path(), "", LockTapevetShim({{"LUMO_FAULT_RENAME_LOG", renameLog}}));
        std::vector<std::string> targets;
        for (const std::string& line : SplitLines(ReadFile(renameLog))) targets.push_back(line.substr(line.find('\t') + 1));
        return targets;
    }
    std::unique_ptr<background_run::Background> Start(const std::vector<std::string>& args,
                                                      const e2e::Environment& settings) {
        const e2e::Environment all = LockTapevetShim(settings);
        for (const auto& [name, value] : all) ::setenv(name.c_str(), value.c_str(), 1);
        auto run = std::make_unique<background_run::Background>(kLockTapevet, args, dir.path(), "background.out");
        for (const auto& [name, value] : all) ::unsetenv(name.c_str());
        return run;
    }
    std::string Log(const std::string& name = "log.csv") const { return ReadFile(dir / name); }

    e2e::ScratchDir dir;
    e2e::ScratchDir side;
    std::map<std::string, std::string> previous, first, second;
};

// Two runs on two tapes end together. The first holds before rename k of
// its commit, with the folder's commit lock. In most trials the second has
// got past its start before (it holds after its first write until then) and
// now reaches its own commit, where it waits for the lock; in the others it
// starts while the first commits, and waits at its start. Whichever, the
// second run's whole set stands (it commits last), each run's log says OK,
// and nothing else is left.
TEST_F(TapevetCommitLock, TwoRunsThatEndTogetherCommitOneAfterTheOther) {
    const struct {
        int rename;
        bool oneLog;
        bool secondFirst;  // the second run started before the first one's commit
    } trials[] = {{1, true, true},  {2, false, true}, {3, true, true},  {4, false, true},
                  {5, true, true},  {6, false, true}, {2, true, false}, {5, false, false}};
    for (const auto& trial : trials) {
        SCOPED_TRACE("rename " + std::to_string(trial.rename) + (trial.oneLog ? ", one log" : ", two logs") +
                     (trial.secondFirst ? ", the second run waits at its commit" : ", the second run waits at its start"));
        Restore();
        for (const char* note : {"A_paused", "B_paused", "B_waits", "go", "B_go"}) fs::remove(side / note);
        const std::vector<std::string> argsB = {"config.xml", "tape.csv", "result.xml", trial.oneLog ? "log.csv" : "logB.csv"};
        e2e::Environment settingsB = {{"LUMO_FAULT_LOCK_WAIT_NOTE", (side / "B_waits").string()}};
        std::unique_ptr<background_run::Background> b;
        if (trial.secondFirst) {
            // The second run reads the second tape and holds after its first
            // write to the normalised tape; the first run then reads the
            // first tape under the same name, a new file, while the second
            // one goes on reading its own.
            WriteFile(dir / "tape.csv", LockTape(20, ".7"));
            settingsB.push_back({"LUMO_FAULT_PAUSE_WRITE_MATCH", "tapeNorm.csv.partial-"});
            settingsB.push_back({"LUMO_FAULT_PAUSE_NOTE", (side / "B_paused").string()});
            settingsB.push_back({"LUMO_FAULT_PAUSE_UNTIL", (side / "B_go").string()});
            b = Start(argsB, settingsB);
            WaitTill([&] { return fs::exists(side / "B_paused") || b->Ended(); });
            ASSERT_TRUE(fs::exists(side / "B_paused")) << "the second run ended before its first write";
            WriteFile(side / "tape.csv", LockTape(20, ".6"));
            fs::rename(side / "tape.csv", dir / "tape.csv");
        }
        auto a = Start(kLockArgs, {{"LUMO_FAULT_PAUSE_AT_RENAME", std::to_string(trial.rename)},
                                   {"LUMO_FAULT_PAUSE_NOTE", (side / "A_paused").string()},
                                   {"LUMO_FAULT_PAUSE_UNTIL", (side / "go").string()}});
        WaitTill([&] { return fs::exists(side / "A_paused") || a->Ended(); });
        ASSERT_TRUE(fs::exists(side / "A_paused")) << "the first run ended before its rename";
        if (trial.secondFirst) {
            WriteFile(side / "B_go", "");
        } else {
            // The first run has read its tape: the second reads the second
            // one under the same name, so that it writes the same outputs.
            WriteFile(dir / "tape.csv", LockTape(20, ".7"));
            b = Start(argsB, settingsB);
        }
        // The second run waits for the lock that the first one holds.
        WaitTill([&] { return fs::exists(side / "B_waits") || b->Ended(); });
        EXPECT_FALSE(b->Ended()) << "the second run did not wait for the first one's commit";
        WriteFile(side / "go", "");
        EXPECT_EQ(a->Wait(), 0);
        EXPECT_EQ(b->Wait(), 0);
        EXPECT_EQ(Outputs(), second);
        EXPECT_TRUE(std::regex_match(Log(), std::regex(kTimestamp + ",OK\n"))) << Log();
        if (!trial.oneLog) {
            EXPECT_TRUE(std::regex_match(Log("logB.csv"), std::regex(kTimestamp + ",OK\n"))) << Log("logB.csv");
        }
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

// Every output and the log are on disk before they take their names, the
// journal before the first rename, and the folder and the journal's done
// mark after the last rename, before any previous file goes.
TEST_F(TapevetCommitLock, EveryOutputIsOnDiskBeforeItTakesItsName) {
    Restore();
    const std::string eventLog = (side / "events").string();
    const e2e::RunResult r =
        e2e::Run(kLockTapevet, kLockArgs, dir.path(), "", LockTapevetShim({{"LUMO_FAULT_EVENT_LOG", eventLog}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The normalised tape, the result document and the log.
    EXPECT_TRUE(commit_events::FlushedInOrder(commit_events::ReadEvents(eventLog), 3));
}

// A commit killed outright before any of its renames: the next run, which
// fails at once (its tape is missing), has put the previous set back before
// it started and says so in its log; then its refusal is the outcome.
TEST_F(TapevetCommitLock, AKillAtAnyRenameIsPutBackByTheNextRun) {
    const std::size_t renames = RenameTargets().size();
    ASSERT_EQ(renames, 6u);
    for (std::size_t k = 1; k <= renames; ++k) {
        SCOPED_TRACE("killed at rename " + std::to_string(k));
        Restore();
        const e2e::RunResult killed =
            e2e::Run(kLockTapevet, kLockArgs, dir.path(), "", LockTapevetShim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(k)}}));
        ASSERT_EQ(killed.exitCode, -1) << "not killed";
        fs::remove(dir / "tape.csv");
        const e2e::RunResult next = e2e::Run(kLockTapevet, kLockArgs, dir.path());
        EXPECT_EQ(next.exitCode, 0) << next.err;
        std::map<std::string, std::string> expected = previous;
        expected.erase("log.csv");
        EXPECT_EQ(Outputs(), expected);
        const std::string putBack = k == 1 ? "" : kTimestamp + ",Put back the previous files of a commit that was "
                                                               "stopped: [^\n]*log\\.csv[^\n]*\n";
        EXPECT_TRUE(std::regex_match(Log(), std::regex(putBack + kTimestamp + ",Cannot open file: tape\\.csv\n"))) << Log();
        for (const std::string& name : Leftovers()) EXPECT_EQ(name.find(".previous-"), std::string::npos) << name;
    }
}

// A rename of the commit fails and the previous files cannot be put back
// either: the log's line names each file not put back and where its copy
// lies; the next run puts them back, says so, and ends with its own set.
TEST_F(TapevetCommitLock, AFailedCommitThatCannotBeUndoneNamesWhatItLeftAside) {
    const std::vector<std::string> targets = RenameTargets();
    std::size_t k = 0;
    for (std::size_t i = 0; i < targets.size() && k == 0; ++i)
        if (targets[i] == "result.xml") k = i + 1;
    ASSERT_GT(k, 3u);
    Restore();
    const e2e::RunResult r = e2e::Run(kLockTapevet, kLockArgs, dir.path(), "",
                                      LockTapevetShim({{"LUMO_FAULT_RENAME_FAIL_AT", std::to_string(k)},
                                                       {"LUMO_FAULT_RENAME_FROM_FAIL_MATCH", ".previous-"}}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::smatch found;
    const std::string aside = "\\.previous-[0-9]+-[0-9]+";
    const std::string failed = Log();
    ASSERT_TRUE(std::regex_match(
        failed, found,
        std::regex(kTimestamp + ",Cannot write in file: result\\.xml: Permission denied,not put back: "
                                "result\\.xml \\(previous copy (result\\.xml" + aside +
                   ")\\); tapeNorm\\.csv \\(previous copy (tapeNorm\\.csv" + aside +
                   ")\\); log\\.csv \\(previous copy (log\\.csv" + aside + ")\\),incomplete files: .*\n")))
        << failed;
    const std::size_t last = found.size() - 1;
    EXPECT_EQ(ReadFile(dir / found[last - 2].str()), previous.at("result.xml"));
    EXPECT_EQ(ReadFile(dir / found[last - 1].str()), previous.at("tapeNorm.csv"));
    EXPECT_EQ(ReadFile(dir / found[last].str()), previous.at("log.csv"));
    const e2e::RunResult next = e2e::Run(kLockTapevet, kLockArgs, dir.path());
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_TRUE(std::regex_match(Log(), std::regex(kTimestamp + ",Put back the previous files of a commit that was stopped: "
                                                                "result\\.xml; tapeNorm\\.csv; log\\.csv\n" + kTimestamp + ",OK\n")))
        << Log();
    EXPECT_EQ(Outputs(), first);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Started without descriptor 1, 2 or 0, a run writes no console line into a
// file: the log holds its outcome alone, and the next run finds a log to
// replace. A standard error that nobody reads fails to take the line of a
// failed run, and SIGPIPE in the middle of a run stops nothing.
TEST_F(TapevetCommitLock, ClosedOrUnreadConsoleStreamsAreOnlyFailedWrites) {
    for (const std::vector<int>& closed : {std::vector<int>{1}, {2}, {0}, {0, 1, 2}}) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        Restore();
        background_run::Setting setting;
        setting.closed = closed;
        const int status = background_run::RunInSetting(kLockTapevet, kLockArgs, dir.path(), setting);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(std::regex_match(Log(), std::regex(kTimestamp + ",OK\n"))) << Log();
        EXPECT_EQ(Outputs(), first);
        EXPECT_EQ(e2e::Run(kLockTapevet, kLockArgs, dir.path()).exitCode, 0);
    }
    // A failed run: its line also goes to standard error, which nobody reads.
    Restore();
    fs::remove(dir / "tape.csv");
    background_run::Setting setting;
    setting.errorToClosedPipe = true;
    const int status = background_run::RunInSetting(kLockTapevet, kLockArgs, dir.path(), setting);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::regex_match(Log(), std::regex(kTimestamp + ",Cannot open file: tape\\.csv\n"))) << Log();
    // SIGPIPE while the normalised tape is written: the run goes on to its end.
    Restore();
    const auto outcome =
        background_run::KillWhileWriting(kLockTapevet, kLockArgs, dir.path(), kLockTapevetShim, "tapeNorm.csv", SIGPIPE);
    EXPECT_FALSE(outcome.killed);
    EXPECT_NE(outcome.writtenPath.find("/tapeNorm.csv.partial-"), std::string::npos) << outcome.writtenPath;
    EXPECT_TRUE(std::regex_match(Log(), std::regex(kTimestamp + ",OK\n"))) << Log();
    EXPECT_EQ(Outputs(), first);
}

// A stop signal that the run inherited as ignored (nohup, a script's
// background job) stays ignored, in the middle of the run and of the
// commit alike: the run ends by itself with its whole set and its OK log.
TEST_F(TapevetCommitLock, InheritedIgnoredStopSignalsStayIgnored) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        for (const bool inCommit : {false, true}) {
            SCOPED_TRACE("signal " + std::to_string(signal) + (inCommit ? " at rename 2" : " while writing"));
            Restore();
            background_run::Setting setting;
            setting.ignored = {signal};
            setting.environment = LockTapevetShim({{"LUMO_FAULT_SIGNAL", std::to_string(signal)}});
            setting.environment.push_back(inCommit ? std::pair<std::string, std::string>{"LUMO_FAULT_SIGNAL_AT_RENAME", "2"}
                                                   : std::pair<std::string, std::string>{"LUMO_FAULT_SIGNAL_WRITE_MATCH",
                                                                                         "tapeNorm.csv.partial-"});
            // What the run says, beside its folder, for a run that fails.
            setting.output = (dir.path().parent_path() / (dir.path().filename().string() + "_err.txt")).string();
            const int status = background_run::RunInSetting(kLockTapevet, kLockArgs, dir.path(), setting);
            const std::string said = e2e::ReadFile(setting.output);
            std::filesystem::remove(setting.output);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0) << said;
            EXPECT_TRUE(std::regex_match(Log(), std::regex(kTimestamp + ",OK\n"))) << Log();
            EXPECT_EQ(Outputs(), first);
            EXPECT_EQ(Leftovers(), std::vector<std::string>{});
        }
    }
}

// A file system whose locks fail: the run is refused before it starts, with
// the system's reason, and the previous files stand.
TEST_F(TapevetCommitLock, AFileSystemWithoutLocksRefusesTheRun) {
    Restore();
    const e2e::RunResult r =
        e2e::Run(kLockTapevet, kLockArgs, dir.path(), "", LockTapevetShim({{"LUMO_FAULT_FLOCK_FAIL", "37"}}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Cannot write in file: log.csv: No locks available\n");
    std::map<std::string, std::string> expected = previous;
    expected.erase("log.csv");
    EXPECT_EQ(Outputs(), expected);
    EXPECT_EQ(Log(), kEarlierLog);
}

// A result path that holds a file which is no result document of Tapevet
// (Lumorun's configuration given in its place, a tape) is refused before
// anything is written: exit code 2, the file untouched. An earlier result
// document, an empty file and a missing one are replaced or made.
TEST_F(TapevetCommitLock, AResultPathHoldingNoResultDocumentIsRefusedAndKept) {
    const std::string lumorunConfig = "<?xml version=\"1.0\"?>\n<RunConfiguration><General/></RunConfiguration>\n";
    const struct {
        std::string text;  // at the result path; "-": nothing there
        bool refused;
    } cases[] = {
        {lumorunConfig, true},
        {LockTape(3, ".5"), true},
        {"<?xml version=\"1.0\"?>\n<!-- an earlier result -->\n<Config><General/></Config>\n", false},
        {"", false},
        {"-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Restore();
        fs::remove(dir / "result.xml");
        if (c.text != "-") WriteFile(dir / "result.xml", c.text);
        const e2e::RunResult r = e2e::Run(kLockTapevet, kLockArgs, dir.path());
        if (c.refused) {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err, "Not written: result.xml holds no result document of tapevet\n");
            EXPECT_EQ(ReadFile(dir / "result.xml"), c.text);
            EXPECT_EQ(Log(), kEarlierLog);
            EXPECT_EQ(ReadFile(dir / "tapeNorm.csv"), previous.at("tapeNorm.csv"));
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(Outputs(), first);
        }
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

}  // namespace tapevet_commit_lock
