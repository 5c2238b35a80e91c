/*
 * Checks that temporary file names are split correctly and that a stop signal clears a process's
 * temporary files. The first test runs a table of names through the splitter. The second forks a
 * child that installs the handler, brings files into different states and raises the signal on
 * itself; the parent waits, then judges the result by the wait status and the names left in the
 * folder they share.
 */
#include "core/temporary_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/output_file.h"

namespace {

namespace fs = std::filesystem;

TEST(TemporaryName, SplitsOnlyNamesOfTheScheme) {
    struct Case {
        std::string name;
        bool split;
        std::string stem;
        long pid;
    };
    // The last marker counts: "a.partial-1-2.partial-77-1" gives pid 77 and keeps the earlier
    // marker in the stem. An empty stem and a ten-digit pid are refused.
    const Case cases[] = {
        {"res.csv.partial-123-4", true, "res.csv", 123},
        {"Result AAA.csv.partial-9-10", true, "Result AAA.csv", 9},
        {"a.partial-1-2.partial-77-1", true, "a.partial-1-2", 77},
        {"res.csv.partial-123", false, "", 0},
        {"res.csv.partial--4", false, "", 0},
        {"res.csv.partial-12a-4", false, "", 0},
        {"res.csv.partial-1-", false, "", 0},
        {".partial-1-2", false, "", 0},
        {"res.csv.partial-1234567890-1", false, "", 0},
        {"res.csv.incomplete", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string stem;
        long pid = 0;
        EXPECT_EQ(lumo::files::SplitTemporaryName(c.name, stem, pid), c.split) << c.name;
        // For a refused name the contents of stem and pid are left open.
        if (!c.split) continue;
        EXPECT_EQ(stem, c.stem) << c.name;
        EXPECT_EQ(pid, c.pid) << c.name;
    }
}

// A child process stopped by a signal at a fixed point (its own raise):
// every temporary file it had is gone, and everything else is as it was.
TEST(TemporaryName, AStopSignalRemovesTheTemporaryFilesAndEndsByTheSignal) {
    const fs::path dir = fs::temp_directory_path() / ("temporary_files_test_" + std::to_string(::getpid()));
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Each signal starts from an empty folder, so files of the SIGTERM round cannot affect the
        // SIGINT round.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "kept.csv") << "previous\n";
        std::ofstream(dir / "other.csv.partial-1-1") << "not this process's\n";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Installed after the fork, so the test process keeps its own signal handling.
            lumo::files::RemoveTemporariesOnStop();
            lumo::files::OutputFile open((dir / "kept.csv").string());
            open.Write("unfinished");
            open.Flush();
            // Neither committed nor kept, so no form of this name may appear in the final listing.
            lumo::files::PendingFile reserved((dir / "reserved.xml").string());
            std::ofstream(reserved.Path()) << "<unfinished";
            lumo::files::PendingFile moved((dir / "moved.csv").string());
            std::ofstream(moved.Path()) << "whole\n";
            moved.Commit();
            lumo::files::PendingFile given((dir / "given.csv").string());
            std::ofstream(given.Path()) << "kept incomplete\n";
            given.KeepIncomplete();
            ::raise(signal);
            ::_exit(0);  // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that outlived the raise would exit with 0 and fail here; WTERMSIG is meaningful
        // only after this check.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"given.csv.incomplete", "kept.csv", "moved.csv",
                                                    "other.csv.partial-1-1"}));
    }
    fs::remove_all(dir);
}

}  // namespace
