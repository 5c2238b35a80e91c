// Partell's parts are never half-written under their names nor written over
// its input: a run killed while it writes a part, a part name that is the
// input, and a byte-order mark at the start of the input.

#include <gtest/gtest.h>

#include <filesystem>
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

TEST_F(PartellOutputs, KilledRunLeavesNoPartUnderItsName) {
    // Part 1 alone holds far more than a pipe.
    WriteFile(dir / "tape.csv", Tape(DistinctLines(1, 70000)));
    WriteFile(dir / "tape_1.csv", "the previous run's part\n");
    for (const int signal : {SIGKILL, SIGTERM}) {
        const auto outcome = background_run::KillWhileWriting(
            kExe, {"tape.csv"}, dir.path(),
            [](long pid) { return "tape_1.csv.partial-" + std::to_string(pid) + "-1"; }, signal);
        ASSERT_TRUE(outcome.wroteThroughTemporaryName);
        EXPECT_TRUE(outcome.killed);
        EXPECT_EQ(ReadFile(dir / "tape_1.csv"), "the previous run's part\n");
        for (const auto& name : Listing(dir.path()))
            EXPECT_TRUE(name == "tape.csv" || name == "tape_1.csv" || name.rfind("tape_1.csv.partial-", 0) == 0)
                << name;
    }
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

TEST_F(PartellOutputs, ByteOrderMarkGoesToTheFirstPartOnly) {
    const std::string mark = "\xEF\xBB\xBF";
    auto lines = DistinctLines(1, 65000);
    Append(lines, DistinctLines(65001, 65002));
    WriteFile(dir / "tape.csv", mark + Tape(lines));
    const auto r = Partell({"tape.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> first(lines.begin(), lines.begin() + 65000);
    const std::vector<std::string> second(lines.begin() + 65000, lines.end());
    EXPECT_TRUE(ReadFile(dir / "tape_1.csv") == mark + Part(first));
    EXPECT_TRUE(ReadFile(dir / "tape_2.csv") == Part(second));
    // A header alone: the first part holds the mark and no line.
    WriteFile(dir / "head.csv", mark + "h1,h2\n");
    ASSERT_EQ(Partell({"head.csv"}).exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "head_1.csv"), mark);
}

}  // namespace
