// A run that only reads a folder where another user's commit was stopped
// is not theirs to settle. Root's split of one/split.csv is killed in its
// commit (its previous part aside, its journal in one/.lumo-commit); one/
// is root's, closed to other users' writes. Another user then runs lumorun
// (its tape in one/) and tapevet (its configuration in one/) with their
// outputs in their own folder:
//  - reading a file of one/ that the stopped commit does not move, the run
//    is not refused for it, and ends OK;
//  - reading the part the stopped commit moves, the run is refused and told
//    to wait for root, never to remove the journal; nothing changes. So is
//    a run that reads it through a link in its own folder (to the file, a
//    chain of links, a link to the folder one/): the folder of the file
//    read is the one settled.
// one/ is checked byte for byte after every run, and root's next split
// settles its commit. Another user is uid 65534; the runs as that user
// need root and skip cleanly without it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_reader {
using namespace commit_recovery;
namespace {

constexpr uid_t kOtherUser = 65534;

TEST(CommitRecoveryReader, AnotherUsersStoppedCommitInAFolderOnlyReadIsTheirsToSettle) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
    e2e::ScratchDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::string why;
    Options asOther;
    asOther.user = kOtherUser;
    asOther.programs = ProgramsFor(kOtherUser, dir / "bin", why);
    if (asOther.programs.empty()) GTEST_SKIP() << why;
    const fs::path one = dir / "one";
    const fs::path theirs = dir / "theirs";
    fs::create_directories(one);
    fs::create_directories(theirs);
    ASSERT_EQ(::chmod(one.c_str(), 0755), 0);
    WriteFile(one / "tape.csv", UkTape(20));
    // Root's next part, from a trial split of the next rows.
    fs::create_directories(dir / "trial");
    WriteFile(dir / "trial/split.csv", "h\n1,c,,,,k1\n2,d,,,,k2\n");
    ASSERT_EQ(RunProgram(kPartell, {"split.csv"}, dir / "trial").exitCode, 0);
    const std::string nextPart = ReadFile(dir / "trial/split_1.csv");
    WriteFile(one / "split.csv", "h\n1,a,,,,k1\n2,b,,,,k2\n");
    ASSERT_EQ(RunProgram(kPartell, {"one/split.csv"}, dir.path()).exitCode, 0);
    ASSERT_NE(ReadFile(one / "split_1.csv"), nextPart);
    WriteFile(one / "split.csv", "h\n1,c,,,,k1\n2,d,,,,k2\n");
    ASSERT_TRUE(RunProgram(kPartell, {"one/split.csv"}, dir.path(), {Shim({{"LUMO_FAULT_KILL_AT_RENAME", "2"}})}).killed);
    ASSERT_FALSE(ReadFile(one / ".lumo-commit").empty());
    ASSERT_FALSE(fs::exists(one / "split_1.csv"));

    // Lumorun reads its tape in one/, tapevet its configuration (it writes
    // its normalised tape beside its tape).
    WriteFile(one / "tv.xml", ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/config.xml"));
    const std::map<std::string, std::string> stopped = Files(one);
    struct Case {
        std::string program;
        std::string read;  // in one/
        bool refused;
        std::string through = "";  // the link in theirs/ it is read through: "file", "chain" or "folder"
    };
    const Case cases[] = {
        {"lumorun", "tape.csv", false},
        {"tapevet", "tv.xml", false},
        {"lumorun", "split_1.csv", true},
        {"tapevet", "split_1.csv", true},
        {"lumorun", "tape.csv", false, "file"},
        {"lumorun", "split_1.csv", true, "file"},
        {"tapevet", "split_1.csv", true, "chain"},
        {"lumorun", "split_1.csv", true, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " reading one/" + c.read + (c.through.empty() ? "" : " through a link: " + c.through));
        fs::remove_all(theirs);
        fs::create_directories(theirs);
        std::string read = "../one/" + c.read;
        if (!c.through.empty()) {
            fs::create_symlink("../one/" + c.read, theirs / "lnk.csv");
            fs::create_symlink("lnk.csv", theirs / "chain.csv");
            fs::create_symlink("../one", theirs / "onedir");
            read = c.through == "file" ? "lnk.csv" : c.through == "chain" ? "chain.csv" : "onedir/" + c.read;
        }
        if (c.program == "lumorun")
            WriteFile(theirs / "deal.xml", UkConfig(".", read));
        else
            WriteFile(theirs / "tape.csv", ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/tape.csv"));
        for (const auto& entry : fs::recursive_directory_iterator(theirs))
            ASSERT_EQ(::lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
        const std::map<std::string, std::string> inputs = Files(theirs);
        const Result r =
            c.program == "lumorun"
                ? RunProgram(kLumorun, {"deal.xml", "log.csv"}, theirs, asOther)
                : RunProgram(kTapevet, {read, "tape.csv", "result.xml", "log.csv"}, theirs, asOther);
        EXPECT_EQ(Files(one), stopped);
        for (const char* advice : {"then remove it", "and remove it", "Remove it"})
            EXPECT_FALSE(Holds(r.err, advice)) << r.err;
        if (c.refused) {
            EXPECT_EQ(r.exitCode, c.program == "lumorun" ? 1 : 2) << r.err;
            // Named as the run was given them: through a link to the
            // folder, by the link.
            const std::string one = c.through == "folder" ? "./onedir/" : "one/";
            EXPECT_TRUE(Holds(r.err, one + "split_1.csv is among the files of a commit that was stopped in its "
                                           "folder, which this user cannot settle; nothing was changed. The commit lock "))
                << r.err;
            EXPECT_TRUE(Holds(r.err, one + ".lumo-commit holds the journal of a run of user root stopped in the middle "
                                           "of its commit, over "))
                << r.err;
            EXPECT_TRUE(Holds(r.err, ": do not remove it, it decides which of that commit's files stand. Wait for user "
                                     "root to settle it: ask them to run again with an output in its folder (lumorun, "
                                     "tapevet or partell), then run again"))
                << r.err;
            EXPECT_EQ(Files(theirs), inputs);
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(Holds(ReadFile(theirs / "log.csv"), ",OK")) << ReadFile(theirs / "log.csv");
            for (const std::string& name : Leftovers(theirs)) ADD_FAILURE() << name;
        }
    }
    // Root's next split settles its commit and commits.
    const Result settled = RunProgram(kPartell, {"one/split.csv"}, dir.path());
    EXPECT_EQ(settled.exitCode, 0) << settled.err;
    EXPECT_EQ(ReadFile(one / "split_1.csv"), nextPart);
    for (const std::string& name : Leftovers(one)) ADD_FAILURE() << name;
}

}  // namespace
}  // namespace commit_recovery_reader
