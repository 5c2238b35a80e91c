// A commit lock that is no lock this user can take and write: a folder, a
// link (to a file beside, or to nothing), or a file of another user (what a
// run as root killed in its commit leaves for a colleague's run). Each of
// the three programs refuses before anything changes, and names the lock
// file: the previous outputs and log stay byte for byte, and so does what
// the link points to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_lock_file {
using namespace commit_recovery;
namespace {

constexpr uid_t kOtherUser = 65534;

void GiveAway(const fs::path& folder) {
    if (::lchown(folder.c_str(), kOtherUser, kOtherUser) != 0) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), kOtherUser, kOtherUser) != 0) return;
}

TEST(CommitRecoveryLockFile, ALockFileThatIsNoLockOfThisUserIsRefusedBeforeAnythingChanges) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's lock file";
    e2e::ScratchDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const struct {
        std::string what;
        bool otherUser;  // the run is another user's, the lock file root's
        mode_t mode;
    } cases[] = {
        {"a folder", false, 0}, {"a link to a file beside", false, 0}, {"a link to nothing", false, 0},
        {"root's file, mode 644", true, 0644}, {"root's file, mode 000", true, 0},
    };
    for (const ProgramInFolder& program : ThreePrograms()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(program.name + ": " + c.what);
            const fs::path folder = dir / program.name;
            fs::create_directories(folder);
            program.prepare(folder, false);
            ASSERT_EQ(program.run(folder, {}).exitCode, 0);
            program.prepare(folder, true);
            WriteFile(dir / "victim.txt", "someone's file");
            const fs::path lock = folder / ".lumo-commit";
            Options options;
            if (c.what == "a folder") {
                fs::create_directory(lock);
            } else if (c.what == "a link to a file beside") {
                fs::create_symlink("../victim.txt", lock);
            } else if (c.what == "a link to nothing") {
                fs::create_symlink("nothing", lock);
            } else {
                GiveAway(folder);
                WriteFile(lock, "");
                ASSERT_EQ(::chmod(lock.c_str(), c.mode), 0);
                options.user = kOtherUser;
            }
            const std::map<std::string, std::string> before = Files(folder);
            const Result r = program.run(folder, options);
            EXPECT_EQ(r.exitCode, program.refusedCode) << r.err;
            EXPECT_TRUE(Holds(r.err, "Not committed: the commit lock ./.lumo-commit ")) << r.err;
            EXPECT_TRUE(Holds(r.err, "nothing was changed")) << r.err;
            EXPECT_EQ(Files(folder), before);
            EXPECT_EQ(ReadFile(dir / "victim.txt"), "someone's file");
            fs::remove_all(folder);
        }
    }
}

// A folder the run only reads (the deal's tape in tapes/, its results in a
// folder of the user who runs) may hold another user's lock file: without a
// journal it is no obstacle; with one, which this user cannot replay, the
// run refuses before anything changes: the tape may be half of two commits.
TEST(CommitRecoveryLockFile, AnotherUsersLockInAFolderTheRunOnlyReadsStopsItOnlyWithAJournal) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's lock file";
    e2e::ScratchDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    fs::create_directories(dir / "tapes");
    fs::create_directories(dir / "deal");
    WriteFile(dir / "tapes/tape.csv", UkTape(20));
    WriteFile(dir / "deal.xml", UkConfig("deal", "../tapes/tape.csv"));
    GiveAway(dir / "deal");
    const fs::path lock = dir / "tapes/.lumo-commit";
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "with a journal" : "without a journal");
        WriteFile(lock, journal ? HandJournal("commit\t" + std::string(32, 'a') + "\n") : "");
        const std::map<std::string, std::string> tapes = Files(dir / "tapes");
        const std::map<std::string, std::string> deal = Files(dir / "deal");
        const Result r = RunProgram(kLumorun, {"deal.xml", "deal/log.csv"}, dir.path(), {{}, 0, kOtherUser});
        EXPECT_EQ(Files(dir / "tapes"), tapes);
        if (journal) {
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_TRUE(Holds(r.err, "Not committed: the commit journal deal/../tapes/.lumo-commit is not acted on: "
                                     "this user cannot replay it"))
                << r.err;
            EXPECT_EQ(Files(dir / "deal"), deal);
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(EndsOk(ReadFile(dir / "deal/log.csv"))) << ReadFile(dir / "deal/log.csv");
        }
    }
}

}  // namespace
}  // namespace commit_recovery_lock_file
