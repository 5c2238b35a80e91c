// Partell's parts are never half-written under their names nor written over
// its input: a run killed while it writes a part, a split that fails part of
// the way, a rename of the commit that fails or a stop during it, a part name
// (or the name a failed split keeps a part under) that is the input, an input
// named like a leftover of a killed split, and a byte-order mark at the start
// of the input.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/partell_support.h"
#include "tests/background_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;
using partell_e2e::Append;
using partell_e2e::DistinctLines;
using partell_e2e::kExe;
using partell_e2e::Listing;
using partell_e2e::Part;
using partell_e2e::Tape;

class PartellOutputs : public ::testing::Test {
protected:
    e2e::RunResult Partell(const std::vector<std::string>& args) { return e2e::Run(kExe, args, dir.path()); }
    ScratchDir dir;
};

e2e::Environment Shim(e2e::Environment settings) {
    settings.push_back({"LD_PRELOAD", FAULT_SHIM});
    settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
    return settings;
}

// The parts of a split of three, over those of an earlier split of three:
// `before` and `after` hold each split's parts by name.
class PartellCommit : public PartellOutputs {
protected:
    void SetUp() override {
        for (auto* parts : {&before, &after}) {
            const int first = parts == &before ? 1 : 7;
            WriteFile(dir / "tape.csv", Tape(DistinctLines(first, first + 130009)));
            ASSERT_EQ(Partell({"tape.csv"}).exitCode, 0);
            for (const std::string& name : Listing(dir.path()))
                if (name != "tape.csv") (*parts)[name] = ReadFile(dir / name);
        }
        ASSERT_EQ(before.size(), 3u);
    }
    void Restore() {
        for (const std::string& name : Listing(dir.path()))
            if (name != "tape.csv") fs::remove(dir / name);
        for (const auto& [name, text] : before) WriteFile(dir / name, text);
    }
    // The renames of a whole split over the earlier parts, "<from>\t<to>".
    std::vector<std::string> Renames() {
        Restore();
        const std::string renameLog = dir.path().string() + "_renames";
        EXPECT_EQ(e2e::Run(kExe, {"tape.csv"}, dir.path(), "", Shim({{"LUMO_FAULT_RENAME_LOG", renameLog}})).exitCode, 0);
        const std::vector<std::string> renames = e2e::SplitLines(ReadFile(renameLog));
        fs::remove(renameLog);
        return renames;
    }

    std::map<std::string, std::string> before, after;
};

// Killed outright, a split leaves its part only under a temporary name;
// stopped by a stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT), it removes it.
// The previous part stands.
TEST_F(PartellOutputs, KilledRunLeavesNoPartUnderItsName) {
    // Part 1 alone holds far more than a pipe.
    WriteFile(dir / "tape.csv", Tape(DistinctLines(1, 70000)));
    WriteFile(dir / "tape_1.csv", "the previous run's part\n");
    for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        const auto outcome =
            background_run::KillWhileWriting(kExe, {"tape.csv"}, dir.path(), FAULT_SHIM, "tape_1.csv", signal);
        ASSERT_NE(outcome.writtenPath.find("/tape_1.csv.partial-"), std::string::npos) << outcome.writtenPath;
        EXPECT_TRUE(outcome.killed);
        EXPECT_EQ(ReadFile(dir / "tape_1.csv"), "the previous run's part\n");
        for (const auto& name : Listing(dir.path())) {
            const bool temporary = name.rfind("tape_1.csv.partial-", 0) == 0;
            EXPECT_TRUE(name == "tape.csv" || name == "tape_1.csv" || (temporary && signal == SIGKILL)) << name;
        }
    }
}

// A split that fails at part 2 (its writes refused as on a full disk) keeps
// every part of the previous split; what it wrote is kept under names that
// say it is incomplete, and named on standard error.
TEST_F(PartellOutputs, AFailureAtPartTwoKeepsEveryPreviousPart) {
    auto lines = DistinctLines(1, 130000);
    Append(lines, DistinctLines(130001, 130010));
    WriteFile(dir / "tape.csv", Tape(lines));
    ASSERT_EQ(Partell({"tape.csv"}).exitCode, 0);
    std::vector<std::string> previous;
    for (int n = 1; n <= 3; ++n) previous.push_back(ReadFile(dir / ("tape_" + std::to_string(n) + ".csv")));
    ASSERT_EQ(previous[2], Part({lines.begin() + 130000, lines.end()}));

    WriteFile(dir / "tape.csv", Tape(DistinctLines(7, 130016)));
    const auto r = e2e::Run(kExe, {"tape.csv"}, dir.path(), "",
                            {{"LD_PRELOAD", FAULT_SHIM},
                             {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                             {"LUMO_FAULT_WRITE_MATCH", "tape_2.csv"},
                             {"LUMO_FAULT_WRITE_LIMIT", "100000"}});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "cannot write part file 'tape_2.csv': No space left on device\n"
                     "incomplete files: tape_1.csv.incomplete; tape_2.csv.incomplete\n");
    // Compared whole, without a line-by-line difference of 65,000 lines.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(ReadFile(dir / ("tape_" + std::to_string(n) + ".csv")) == previous[static_cast<std::size_t>(n - 1)]) << n;
    EXPECT_TRUE(ReadFile(dir / "tape_1.csv.incomplete") == Part(DistinctLines(7, 65006)));
    EXPECT_EQ(ReadFile(dir / "tape_2.csv.incomplete").size(), 100000u);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"tape.csv", "tape_1.csv", "tape_1.csv.incomplete", "tape_2.csv",
                                                              "tape_2.csv.incomplete", "tape_3.csv"}));
    // The next split that succeeds clears them.
    ASSERT_EQ(Partell({"tape.csv"}).exitCode, 0);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"tape.csv", "tape_1.csv", "tape_2.csv", "tape_3.csv"}));
}

// The same on a file system that is really full: a small tmpfs holds the
// input and the previous parts, but not a second set of parts.
TEST_F(PartellOutputs, AFullFileSystemKeepsEveryPreviousPart) {
    const fs::path mount = dir / "small";
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=16m") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mount};
    const std::string tape = Tape(DistinctLines(1, 100000));
    WriteFile(mount / "tape.csv", tape);
    ASSERT_EQ(Partell({"small/tape.csv"}).exitCode, 0);
    const std::string part1 = ReadFile(mount / "tape_1.csv"), part2 = ReadFile(mount / "tape_2.csv");
    // Room for the input, the parts and half of them again.
    const std::size_t room = tape.size() + (part1.size() + part2.size()) * 3 / 2;
    const std::string size = "size=" + std::to_string((room / 4096 + 4) * 4096);
    ASSERT_EQ(::mount("tmpfs", mount.c_str(), "tmpfs", MS_REMOUNT, size.c_str()), 0);

    const auto r = Partell({"small/tape.csv"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err.rfind("cannot write part file 'small/tape_", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("': No space left on device\nincomplete files: small/tape_1.csv.incomplete"), std::string::npos)
        << r.err;
    EXPECT_TRUE(ReadFile(mount / "tape_1.csv") == part1);
    EXPECT_TRUE(ReadFile(mount / "tape_2.csv") == part2);
}

TEST_F(PartellOutputs, PartNameThatIsTheInputStopsTheSplitBeforeAnyPart) {
    const std::string tape = Tape(DistinctLines(1, 3));
    fs::create_directory(dir / "in");
    WriteFile(dir / "in" / "x.csv", tape);
    // Part 2's name is a link to the input: part 1 must not be made either.
    WriteFile(dir / "in" / "x_1.csv", "old part 1\n");
    fs::create_symlink("x.csv", dir / "in" / "x_2.csv");
    const auto r = Partell({"in/x.csv"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "part file 'in/x_2.csv' is the same file as the input 'in/x.csv'\n");
    EXPECT_EQ(ReadFile(dir / "in" / "x.csv"), tape);
    EXPECT_EQ(ReadFile(dir / "in" / "x_1.csv"), "old part 1\n");
    EXPECT_EQ(Listing(dir / "in"), (std::vector<std::string>{"x.csv", "x_1.csv", "x_2.csv"}));
}

// The byte-order mark belongs to the header's text and leaves with it: no
// part starts with it.
TEST_F(PartellOutputs, ByteOrderMarkLeavesWithTheHeader) {
    const std::string mark = "\xEF\xBB\xBF";
    auto lines = DistinctLines(1, 65000);
    Append(lines, DistinctLines(65001, 65002));
    WriteFile(dir / "tape.csv", mark + Tape(lines));
    const auto r = Partell({"tape.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> first(lines.begin(), lines.begin() + 65000);
    const std::vector<std::string> second(lines.begin() + 65000, lines.end());
    EXPECT_TRUE(ReadFile(dir / "tape_1.csv") == Part(first));
    EXPECT_TRUE(ReadFile(dir / "tape_2.csv") == Part(second));
    // A header alone: the first part is empty.
    WriteFile(dir / "head.csv", mark + "h1,h2\n");
    ASSERT_EQ(Partell({"head.csv"}).exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "head_1.csv"), "");
}

// Each rename of the commit fails in turn: every earlier part comes back byte
// for byte, the new parts are kept whole as incomplete ones, and standard
// error names the part that could not take its name and them.
TEST_F(PartellCommit, AFailedRenameAtAnyStepPutsEveryEarlierPartBack) {
    const std::vector<std::string> renames = Renames();
    // Each earlier part is moved aside before its new one takes its name.
    EXPECT_EQ(renames.size(), 6u);
    for (std::size_t k = 1; k <= renames.size(); ++k) {
        const std::string& rename = renames[k - 1];
        SCOPED_TRACE("rename " + std::to_string(k) + ": " + rename);
        const std::string from = rename.substr(0, rename.find('\t')), to = rename.substr(rename.find('\t') + 1);
        const std::string named = from.find(".partial-") == std::string::npos ? from : to;
        Restore();
        const auto r = e2e::Run(kExe, {"tape.csv"}, dir.path(), "", Shim({{"LUMO_FAULT_RENAME_FAIL_AT", std::to_string(k)}}));
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.err, "cannot rename part file '" + named +
                             "': Permission denied\nincomplete files: tape_1.csv.incomplete; tape_2.csv.incomplete; "
                             "tape_3.csv.incomplete\n");
        std::map<std::string, std::string> now, incomplete;
        for (const std::string& name : Listing(dir.path())) {
            if (name == "tape.csv") continue;
            EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
            const std::size_t mark = name.find(".incomplete");
            (mark == std::string::npos ? now[name] : incomplete[name.substr(0, mark)]) = ReadFile(dir / name);
        }
        // Compared whole, without a line-by-line difference of 65,000 lines.
        EXPECT_TRUE(now == before);
        EXPECT_TRUE(incomplete == after);
    }
}

// A stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) before any rename of the
// commit waits for its end: the split ends by the signal with all its parts
// in place, and no lock file. SIGPIPE is ignored: the split ends by itself.
TEST_F(PartellCommit, AStopAtAnyRenameTakesEffectAfterTheWholeSplit) {
    const std::size_t renames = Renames().size();
    ASSERT_GE(renames, 3u);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) {
        for (std::size_t k = 1; k <= renames; ++k) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at rename " + std::to_string(k));
            Restore();
            const e2e::Environment settings =
                Shim({{"LUMO_FAULT_SIGNAL", std::to_string(signal)}, {"LUMO_FAULT_SIGNAL_AT_RENAME", std::to_string(k)}});
            for (const auto& [name, value] : settings) ::setenv(name.c_str(), value.c_str(), 1);
            background_run::Background run(kExe, {"tape.csv"}, dir.path());
            for (const auto& [name, value] : settings) ::unsetenv(name.c_str());
            const int status = run.Wait();
            if (signal == SIGPIPE) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
            }
            std::map<std::string, std::string> now;
            for (const std::string& name : Listing(dir.path()))
                if (name != "tape.csv") now[name] = ReadFile(dir / name);
            EXPECT_TRUE(now == after);
        }
    }
}

// The name a failed split keeps a part under, holding the input (the input
// path a link to it): a split would rename an incomplete part over it, and a
// successful one remove it. The split is refused before any part is made.
TEST_F(PartellOutputs, IncompletePartNameThatIsTheInputStopsTheSplitBeforeAnyPart) {
    const std::string tape = Tape(DistinctLines(1, 3));
    fs::create_directory(dir / "in");
    for (const std::string incomplete : {"x_1.csv.incomplete", "x_2.csv.incomplete"}) {
        SCOPED_TRACE(incomplete);
        for (const std::string& name : Listing(dir / "in")) fs::remove(dir / "in" / name);
        WriteFile(dir / "in" / "x_1.csv", "old part 1\n");
        WriteFile(dir / "in" / incomplete, tape);
        fs::create_symlink(incomplete, dir / "in" / "x.csv");
        const auto r = Partell({"in/x.csv"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.err, "part file 'in/" + incomplete + "' is the same file as the input 'in/x.csv'\n");
        EXPECT_EQ(ReadFile(dir / "in" / incomplete), tape);
        EXPECT_EQ(ReadFile(dir / "in" / "x_1.csv"), "old part 1\n");
        EXPECT_EQ(Listing(dir / "in"), (std::vector<std::string>{"x.csv", "x_1.csv", incomplete}));
    }
}

// An input named like a part that a killed split left
// ("<part>.partial-<pid>-<n>" of a process that is gone), split through a
// link, is not taken for one.
TEST_F(PartellOutputs, AnInputNamedLikeALeftoverOfAKilledSplitIsKept) {
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    const std::string input = "tape_1.csv.partial-" + std::to_string(pidMax + 1) + "-1";
    const auto lines = DistinctLines(1, 5);
    WriteFile(dir / input, Tape(lines));
    fs::create_symlink(input, dir / "tape.csv");
    const auto r = Partell({"tape.csv"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "tape_1.csv"), Part(lines));
    EXPECT_EQ(ReadFile(dir / input), Tape(lines));
}

}  // namespace
