// A commit that stood stands wherever its folder goes: killed after its
// last rename, before its journal was marked done, then the folder moved
// (mv) or copied (cp -a), the next run there (a split of another file)
// finishes the commit: the new set with its log, nothing left aside, for
// each of the three programs. The copy's run leaves the original folder to
// its own next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_moved {
using namespace commit_recovery;
namespace {

// The files at final names (no temporary, set-aside or lock file).
std::map<std::string, std::string> Finals(const fs::path& folder) {
    std::map<std::string, std::string> finals;
    for (const auto& [name, text] : Files(folder))
        if (!IsLeftover(name) && name.rfind("other", 0) != 0) finals[name] = text;
    return finals;
}

// A split of another file in `folder`, which takes the folder's lock.
Result SplitThere(const fs::path& folder) {
    WriteFile(folder / "other.csv", "h\n1,a,,,,k\n");
    return RunProgram(kPartell, {"other.csv"}, folder);
}

TEST(CommitRecoveryMoved, ACommitThatStoodStandsInAMovedOrACopiedFolder) {
    e2e::ScratchDir dir;
    for (const ProgramInFolder& program : ThreePrograms()) {
        for (const bool copied : {false, true}) {
            SCOPED_TRACE(program.name + (copied ? ", copied" : ", moved"));
            const fs::path folder = dir / program.name;
            fs::create_directories(folder);
            program.prepare(folder, false);
            ASSERT_EQ(program.run(folder, {}).exitCode, 0);
            program.prepare(folder, true);
            const fs::path renameLog = dir / "renames";
            fs::remove(renameLog);
            fs::copy(folder, dir / "once", fs::copy_options::recursive);
            program.run(dir / "once", {Shim({{"LUMO_FAULT_RENAME_LOG", renameLog.string()}})});
            fs::remove_all(dir / "once");
            const std::size_t renames = e2e::SplitLines(ReadFile(renameLog)).size();
            ASSERT_GE(renames, 2u);
            const Result killed =
                program.run(folder, {Shim({{"LUMO_FAULT_KILL_AT_FOLDER_SYNC_AFTER_RENAME", std::to_string(renames)}})});
            ASSERT_TRUE(killed.killed);
            ASSERT_TRUE(fs::exists(folder / ".lumo-commit"));
            const std::map<std::string, std::string> stood = Finals(folder);
            const std::map<std::string, std::string> left = Files(folder);

            const fs::path elsewhere = dir / (program.name + "_elsewhere");
            if (copied)
                ASSERT_EQ(RunProgram("/bin/cp", {"-a", folder.string(), elsewhere.string()}, dir.path()).exitCode, 0);
            else
                fs::rename(folder, elsewhere);
            const Result next = SplitThere(elsewhere);
            EXPECT_EQ(next.exitCode, 0) << next.err;
            EXPECT_FALSE(Holds(next.err, "Put back")) << next.err;
            EXPECT_EQ(Finals(elsewhere), stood);
            EXPECT_EQ(Leftovers(elsewhere), std::vector<std::string>{});
            if (copied) {
                EXPECT_EQ(Files(folder), left);
                EXPECT_EQ(SplitThere(folder).exitCode, 0);
                EXPECT_EQ(Finals(folder), stood);
                EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
            }
            fs::remove_all(folder);
            fs::remove_all(elsewhere);
        }
    }
}

}  // namespace
}  // namespace commit_recovery_moved
