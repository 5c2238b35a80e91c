// Lumorun started as cron jobs and services start programs, and given paths
// by slips: without standard input, output or error (no file takes their
// descriptors); with standard error a pipe that nobody reads; with stop
// signals inherited as ignored; with a log path that is empty, a dangling
// link, or the name of a chunk of the cache the run writes; on a file system
// without locks, or one that locks only for writers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/background_run.h"
#include "tests/e2e_support.h"
#include "tests/lumorun_files_support.h"

namespace lumorun_console {

namespace fs = std::filesystem;
using e2e::kTimestamp;
using e2e::WriteFile;

const std::string kConsoleShim = FAULT_SHIM;

class LumorunConsole : public lumorun_files::LumorunFiles {
protected:
    void SetUp() override {
        LumorunFiles::SetUp();
        // A name that takes no effect: the run counts it on standard error.
        edits.push_back({"<General>", "<General>\n    <Unknownish>1</Unknownish>"});
    }
    // The wait status of a run in `setting`.
    int RunIn(background_run::Setting setting, const std::vector<std::string>& args = {"config.xml", "log.csv"}) {
        WriteFile(dir / "config.xml", Config());
        return background_run::RunInSetting(LUMORUN_RUN_TESTMODEL_EXE, args, dir.path(), setting);
    }
    bool LogIsOk() const { return std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK")); }
    std::vector<std::string> Partials() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".partial-") != std::string::npos || name == ".lumo-commit") left.push_back(name);
        }
        return left;
    }
    static e2e::Environment WithShim(e2e::Environment settings) {
        settings.push_back({"LD_PRELOAD", kConsoleShim});
        settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
        return settings;
    }
};

// Started without descriptor 1, 2 or 0 (a cron job's "lumorun ... >&-"), a
// run writes no console line into a file: the log holds its outcome alone,
// and the next run finds a log to replace.
TEST_F(LumorunConsole, ClosedStandardStreamsAreTakenByNoFile) {
    for (const std::vector<int>& closed : {std::vector<int>{1}, {2}, {0}, {0, 1, 2}}) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        fs::remove(dir / "log.csv");
        background_run::Setting setting;
        setting.closed = closed;
        const int status = RunIn(setting);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(LogIsOk()) << Read("log.csv");
        EXPECT_EQ(e2e::SplitLines(Read("res_AAA.csv")).size(), 5u);
        const e2e::RunResult next = Lumorun();
        EXPECT_TRUE(e2e::EndedOk(next, dir.path()));
    }
}

// Standard error a pipe that nobody reads ("lumorun ... 2>&1 >/dev/null |
// true"): the count line of the names that took no effect fails to go out,
// and that is all; the run ends with its outcome in the log.
TEST_F(LumorunConsole, AStandardErrorThatNobodyReadsIsOnlyAFailedWrite) {
    background_run::Setting setting;
    setting.errorToClosedPipe = true;
    const int status = RunIn(setting);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(LogIsOk()) << Read("log.csv");
    EXPECT_EQ(Partials(), std::vector<std::string>{});
}

// A stop signal the run inherited as ignored (nohup, a script's background
// job) stays ignored, in the middle of the commit too: the run ends by
// itself with its whole set.
TEST_F(LumorunConsole, InheritedIgnoredStopSignalsStayIgnored) {
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(dir / "log.csv");
        background_run::Setting setting;
        setting.ignored = {SIGINT, SIGHUP};
        setting.environment = WithShim({{"LUMO_FAULT_SIGNAL", std::to_string(signal)}, {"LUMO_FAULT_SIGNAL_AT_RENAME", "3"}});
        const int status = RunIn(setting);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(LogIsOk()) << Read("log.csv");
        EXPECT_EQ(Partials(), std::vector<std::string>{});
    }
}

// "-log" with an empty path: nothing would tell the run's outcome, so
// nothing is run.
TEST_F(LumorunConsole, AnEmptyLogPathRunsNothing) {
    const e2e::RunResult r = Lumorun({"config.xml", "log.csv", "-log", ""});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot write file : the log path is empty\n");
    EXPECT_EQ(r.out, "");
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "config.xml" || entry.path().filename() == "tape.csv")
            << entry.path();
}

// A link at the log path that names no file yet gets the log there, and
// stays a link, run after run.
TEST_F(LumorunConsole, ADanglingLinkAtTheLogPathGetsTheLog) {
    fs::create_directories(dir / "logs");
    fs::create_symlink("logs/run.csv", dir / "log.csv");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
        EXPECT_TRUE(fs::is_symlink(dir / "log.csv"));
        EXPECT_TRUE(std::regex_match(Read("logs/run.csv"), std::regex(kTimestamp + ",OK")));
    }
}

// A log path that names a chunk of the binary loan cache the run writes
// (whether the chunk exists yet or not) is refused before anything is
// written: the log would take the chunk's place.
TEST_F(LumorunConsole, ALogPathNamingAChunkOfTheCacheIsRefused) {
    settings["@SERIALIZE@"] = "TRUE";
    fs::create_directories(dir / "lumobin");
    const std::string chunk = (dir / "lumobin" / "rmbs_0_0.lumobin").string();
    const struct {
        std::string log;
        std::string chunk;
    } cases[] = {
        {chunk, chunk},
        {"lumobin/rmbs_0_0.lumobin", chunk},
        {"./lumobin/rmbs_0_12.lumobin", (dir / "lumobin" / "rmbs_0_12.lumobin").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        const e2e::RunResult r = Lumorun({"config.xml", c.log});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "Output files " + c.chunk + " and " + c.log + " are one file\n");
        EXPECT_TRUE(fs::is_empty(dir / "lumobin"));
        EXPECT_FALSE(fs::exists(dir / "res_AAA.csv"));
    }
    // Names of the cache that are no chunk are logs like any other.
    for (const std::string log : {"lumobin/rmbs_0_01.lumobin", "lumobin/rmbs_0_x.lumobin", "lumobin/log.csv"}) {
        SCOPED_TRACE(log);
        const e2e::RunResult r = Lumorun({"config.xml", log});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(std::regex_match(Read(log), std::regex(kTimestamp + ",OK"))) << Read(log);
    }
}

// A file system whose locks fail: no temporary file could be told from a
// killed run's leftover, and no commit excluded another; the run is refused
// before it starts, with the system's reason, and the previous files stand.
TEST_F(LumorunConsole, AFileSystemWithoutLocksRefusesTheRun) {
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    const std::string previous = Read("res_AAA.csv"), log = Read("log.csv");
    const e2e::RunResult r = Lumorun({"config.xml", "log.csv"}, WithShim({{"LUMO_FAULT_FLOCK_FAIL", "37"}}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot write file log.csv: No locks available\n");
    EXPECT_EQ(Read("res_AAA.csv"), previous);
    EXPECT_EQ(Read("log.csv"), log);
    EXPECT_EQ(Partials(), std::vector<std::string>{});
}

// Where only a descriptor open for writing may take an exclusive lock (a
// network file system), a killed run's leftover is still found unlocked and
// removed.
TEST_F(LumorunConsole, LeftoversGoWhereOnlyWritersMayLock) {
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    const std::string leftover = "res_AAA.csv.partial-" + std::to_string(pidMax + 1) + "-1";
    WriteFile(dir / leftover, "left by a killed run");
    const e2e::RunResult r = Lumorun({"config.xml", "log.csv"}, WithShim({{"LUMO_FAULT_FLOCK_NEEDS_WRITE", "1"}}));
    EXPECT_TRUE(e2e::EndedOk(r, dir.path()));
    EXPECT_FALSE(fs::exists(dir / leftover));
    EXPECT_EQ(Partials(), std::vector<std::string>{});
}

}  // namespace lumorun_console
