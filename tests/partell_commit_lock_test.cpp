// Partell's commit among other splits and after a stop, and Partell started
// as services start programs: two splits that end together commit one after
// the other; every part is on disk before it takes its name and the folder
// before the previous parts go; a commit killed at any step is put back by
// the next split before it starts, which says so; a commit that fails and
// cannot be undone names what it left aside; closed console descriptors, a
// console pipe that nobody reads, SIGPIPE, and a file system without locks.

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
#include "tests/partell_support.h"

namespace partell_commit_lock {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::WriteFile;
using partell_e2e::DistinctLines;
using partell_e2e::kExe;
using partell_e2e::Listing;
using partell_e2e::Part;
using partell_e2e::Tape;

e2e::Environment PartellLockShim(e2e::Environment settings) {
    settings.push_back({"LD_PRELOAD", FAULT_SHIM});
    settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
    return settings;
}

template <typename Ready>
void WaitForIt(Ready ready) {
    while (!ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class PartellCommitLock : public ::testing::Test {
protected:
    // Three splits of three parts each: the previous one and two newer.
    void SetUp() override {
        for (auto* parts : {&previous, &first, &second}) {
            const int from = parts == &previous ? 1 : parts == &first ? 7 : 13;
            WriteFile(dir / "tape.csv", Tape(DistinctLines(from, from + 130009)));
            ASSERT_EQ(e2e::Run(kExe, {"tape.csv"}, dir.path()).exitCode, 0);
            *parts = Parts();
        }
        ASSERT_EQ(previous.size(), 3u);
    }
    std::map<std::string, std::string> Parts() const {
        std::map<std::string, std::string> parts;
        for (const std::string& name : Listing(dir.path()))
            if (name != "tape.csv" && name != "background.out") parts[name] = ReadFile(dir / name);
        return parts;
    }
    // The previous parts, and the input of the first newer split.
    void Restore(int from = 7) {
        for (const std::string& name : Listing(dir.path())) fs::remove_all(dir / name);
        for (const auto& [name, text] : previous) WriteFile(dir / name, text);
        WriteFile(dir / "tape.csv", Tape(DistinctLines(from, from + 130009)));
    }
    std::vector<std::string> RenameTargets() {
        Restore();
        const std::string renameLog = (side / "renames").string();
        fs::remove(renameLog);
        e2e::Run(kExe, {"tape.csv"}, dir.path(), "", PartellLockShim({{"LUMO_FAULT_RENAME_LOG", renameLog}}));
        std::vector<std::string> targets;
        for (const std::string& line : e2e::SplitLines(ReadFile(renameLog)))
            targets.push_back(line.substr(line.find('\t') + 1));
        return targets;
    }
    std::unique_ptr<background_run::Background> Start(const e2e::Environment& settings) {
        const e2e::Environment all = PartellLockShim(settings);
        for (const auto& [name, value] : all) ::setenv(name.c_str(), value.c_str(), 1);
        auto run = std::make_unique<background_run::Background>(kExe, std::vector<std::string>{"tape.csv"}, dir.path(),
                                                                "background.out");
        for (const auto& [name, value] : all) ::unsetenv(name.c_str());
        return run;
    }

    e2e::ScratchDir dir;
    e2e::ScratchDir side;
    std::map<std::string, std::string> previous, first, second;
};

// Two splits end together. The first holds before rename k of its commit,
// with the folder's commit lock. In most trials the second has got past its
// start before (it holds after its first write until then) and now reaches
// its own commit, where it waits for the lock; in the others it starts while
// the first commits, and waits at its start. Whichever, the second split's
// parts stand whole (it commits last), and nothing else is left; without the
// lock the second split committed in the middle of the first one's commit.
TEST_F(PartellCommitLock, TwoSplitsThatEndTogetherCommitOneAfterTheOther) {
    const struct {
        int rename;
        bool secondFirst;  // the second split started before the first one's commit
    } trials[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}, {2, false}, {5, false}};
    for (const auto& trial : trials) {
        SCOPED_TRACE("rename " + std::to_string(trial.rename) +
                     (trial.secondFirst ? ", the second split waits at its commit" : ", the second split waits at its start"));
        Restore();
        for (const char* note : {"A_paused", "B_paused", "B_waits", "go", "B_go"}) fs::remove(side / note);
        e2e::Environment settingsB = {{"LUMO_FAULT_LOCK_WAIT_NOTE", (side / "B_waits").string()}};
        std::unique_ptr<background_run::Background> b;
        if (trial.secondFirst) {
            // The second split reads the second input and holds after its
            // first write to a part; the first split then reads the first
            // input under the same name, a new file, while the second one
            // goes on reading its own.
            WriteFile(dir / "tape.csv", Tape(DistinctLines(13, 130022)));
            settingsB.push_back({"LUMO_FAULT_PAUSE_WRITE_MATCH", "tape_1.csv.partial-"});
            settingsB.push_back({"LUMO_FAULT_PAUSE_NOTE", (side / "B_paused").string()});
            settingsB.push_back({"LUMO_FAULT_PAUSE_UNTIL", (side / "B_go").string()});
            b = Start(settingsB);
            WaitForIt([&] { return fs::exists(side / "B_paused") || b->Ended(); });
            ASSERT_TRUE(fs::exists(side / "B_paused")) << "the second split ended before its first write";
            WriteFile(side / "tape.csv", Tape(DistinctLines(7, 130016)));
            fs::rename(side / "tape.csv", dir / "tape.csv");
        }
        auto a = Start({{"LUMO_FAULT_PAUSE_AT_RENAME", std::to_string(trial.rename)},
                        {"LUMO_FAULT_PAUSE_NOTE", (side / "A_paused").string()},
                        {"LUMO_FAULT_PAUSE_UNTIL", (side / "go").string()}});
        WaitForIt([&] { return fs::exists(side / "A_paused") || a->Ended(); });
        ASSERT_TRUE(fs::exists(side / "A_paused")) << "the first split ended before its rename";
        if (trial.secondFirst) {
            WriteFile(side / "B_go", "");
        } else {
            // The first split has read its input: the second reads the next one.
            WriteFile(dir / "tape.csv", Tape(DistinctLines(13, 130022)));
            b = Start(settingsB);
        }
        // The second split waits for the lock that the first one holds.
        WaitForIt([&] { return fs::exists(side / "B_waits") || b->Ended(); });
        EXPECT_FALSE(b->Ended()) << "the second split did not wait for the first one's commit";
        WriteFile(side / "go", "");
        EXPECT_EQ(a->Wait(), 0);
        EXPECT_EQ(b->Wait(), 0);
        fs::remove(dir / "background.out");
        // Compared whole, without a line-by-line difference of 65,000 lines.
        EXPECT_TRUE(Parts() == second);
    }
}

// Every part is on disk before it takes its name, the journal before the
// first rename, and the folder and the journal's done mark after the last
// rename, before any previous part goes.
TEST_F(PartellCommitLock, EveryPartIsOnDiskBeforeItTakesItsName) {
    Restore();
    const std::string eventLog = (side / "events").string();
    const e2e::RunResult r =
        e2e::Run(kExe, {"tape.csv"}, dir.path(), "", PartellLockShim({{"LUMO_FAULT_EVENT_LOG", eventLog}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(commit_events::FlushedInOrder(commit_events::ReadEvents(eventLog), 3));
}

// A commit killed outright before any of its renames: the next split, which
// fails at once (its input is empty), has put the previous parts back before
// it started, and says so on standard error: the last part, the commit's
// point, goes back after all the others.
TEST_F(PartellCommitLock, AKillAtAnyRenameIsPutBackByTheNextSplit) {
    const std::size_t renames = RenameTargets().size();
    ASSERT_EQ(renames, 6u);
    for (std::size_t k = 1; k <= renames; ++k) {
        SCOPED_TRACE("killed at rename " + std::to_string(k));
        Restore();
        const e2e::RunResult killed =
            e2e::Run(kExe, {"tape.csv"}, dir.path(), "", PartellLockShim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(k)}}));
        ASSERT_EQ(killed.exitCode, -1) << "not killed";
        WriteFile(dir / "tape.csv", "");
        const e2e::RunResult next = e2e::Run(kExe, {"tape.csv"}, dir.path());
        EXPECT_EQ(next.exitCode, 255);
        // The parts at their names, and only the killed split's temporary
        // files beside them.
        std::map<std::string, std::string> now;
        for (const auto& [name, text] : Parts())
            if (name.find(".partial-") == std::string::npos) now[name] = text;
        EXPECT_TRUE(now == previous);
        EXPECT_TRUE(std::regex_match(next.err, std::regex((k == 1        ? std::string()
                                                           : k == renames ? "Put back the previous files of a commit "
                                                                            "that was stopped: [^\n]*; tape_3\\.csv\n"
                                                                          : "Put back the previous files of a commit "
                                                                            "that was stopped: ([^\n]*; )?tape_1\\.csv\n") +
                                                          "'tape\\.csv' is empty: there is no line to split\n")))
            << next.err;
    }
}

// A rename of the commit fails and the previous parts cannot be put back
// either: standard error names each part not put back and where its copy
// lies; the next split puts them back, says so, and ends with its parts.
TEST_F(PartellCommitLock, AFailedCommitThatCannotBeUndoneNamesWhatItLeftAside) {
    Restore();
    const e2e::RunResult r = e2e::Run(kExe, {"tape.csv"}, dir.path(), "",
                                      PartellLockShim({{"LUMO_FAULT_RENAME_FAIL_AT", "4"},
                                                       {"LUMO_FAULT_RENAME_FROM_FAIL_MATCH", ".previous-"}}));
    EXPECT_EQ(r.exitCode, 255);
    std::smatch found;
    const std::string aside = "\\.previous-[0-9]+-[0-9]+";
    ASSERT_TRUE(std::regex_match(r.err, found,
                                 std::regex("cannot rename part file 'tape_2\\.csv': Permission denied\n"
                                            "not put back: tape_2\\.csv \\(previous copy (tape_2\\.csv" + aside +
                                            ")\\); tape_1\\.csv \\(previous copy (tape_1\\.csv" + aside +
                                            ")\\)\nincomplete files: tape_1\\.csv\\.incomplete; tape_2\\.csv\\.incomplete; "
                                            "tape_3\\.csv\\.incomplete\n")))
        << r.err;
    EXPECT_TRUE(ReadFile(dir / found[1].str()) == previous.at("tape_2.csv"));
    EXPECT_TRUE(ReadFile(dir / found[2].str()) == previous.at("tape_1.csv"));
    const e2e::RunResult next = e2e::Run(kExe, {"tape.csv"}, dir.path());
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_EQ(next.err, "Put back the previous files of a commit that was stopped: tape_2.csv; tape_1.csv\n");
    EXPECT_TRUE(Parts() == first);
}

// A stop signal that the split inherited as ignored (nohup, a script's
// background job) stays ignored, in the middle of the split and of the
// commit alike: the split ends by itself with all its parts.
TEST_F(PartellCommitLock, InheritedIgnoredStopSignalsStayIgnored) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        for (const bool inCommit : {false, true}) {
            SCOPED_TRACE("signal " + std::to_string(signal) + (inCommit ? " at rename 2" : " while writing"));
            Restore();
            background_run::Setting setting;
            setting.ignored = {signal};
            setting.environment = PartellLockShim({{"LUMO_FAULT_SIGNAL", std::to_string(signal)}});
            setting.environment.push_back(inCommit ? std::pair<std::string, std::string>{"LUMO_FAULT_SIGNAL_AT_RENAME", "2"}
                                                   : std::pair<std::string, std::string>{"LUMO_FAULT_SIGNAL_WRITE_MATCH",
                                                                                         "tape_1.csv.partial-"});
            const int status = background_run::RunInSetting(kExe, {"tape.csv"}, dir.path(), setting);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(Parts() == first);
        }
    }
}

// Started without descriptors 0, 1 and 2, a split that fails writes its
// message into no part: what it kept is exactly the lines it wrote. A
// standard error that nobody reads, and SIGPIPE in the middle of a split,
// are failed writes only.
TEST_F(PartellCommitLock, ClosedOrUnreadConsoleStreamsAreOnlyFailedWrites) {
    const auto lines = DistinctLines(7, 130016);
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "closed" : "a pipe that nobody reads");
        Restore();
        background_run::Setting setting;
        if (variant == 0) setting.closed = {0, 1, 2};
        setting.errorToClosedPipe = variant == 1;
        setting.environment = PartellLockShim({{"LUMO_FAULT_WRITE_MATCH", "tape_2.csv"}, {"LUMO_FAULT_WRITE_LIMIT", "100000"}});
        const int status = background_run::RunInSetting(kExe, {"tape.csv"}, dir.path(), setting);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 255);
        EXPECT_TRUE(ReadFile(dir / "tape_1.csv.incomplete") == Part({lines.begin(), lines.begin() + 65000}));
        EXPECT_EQ(ReadFile(dir / "tape_2.csv.incomplete").size(), 100000u);
        for (const char* name : {"tape_1.csv", "tape_2.csv", "tape_3.csv"})
            EXPECT_TRUE(ReadFile(dir / name) == previous.at(name)) << name;
    }
    // SIGPIPE while the first part is written: the split goes on to its end.
    Restore();
    const auto outcome = background_run::KillWhileWriting(kExe, {"tape.csv"}, dir.path(), FAULT_SHIM, "tape_1.csv", SIGPIPE);
    EXPECT_FALSE(outcome.killed);
    EXPECT_NE(outcome.writtenPath.find("/tape_1.csv.partial-"), std::string::npos) << outcome.writtenPath;
    EXPECT_TRUE(Parts() == first);
}

// A file system whose locks fail: no part is made, the reason is given, and
// the previous parts stand.
TEST_F(PartellCommitLock, AFileSystemWithoutLocksRefusesTheSplit) {
    Restore();
    const e2e::RunResult r = e2e::Run(kExe, {"tape.csv"}, dir.path(), "", PartellLockShim({{"LUMO_FAULT_FLOCK_FAIL", "37"}}));
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "cannot create part file 'tape_1.csv': No locks available\n");
    EXPECT_TRUE(Parts() == previous);
}

}  // namespace partell_commit_lock
