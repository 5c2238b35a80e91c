// An output name in a shared folder that holds a link another user made is
// refused, as the system refuses to follow such a link itself
// (fs.protected_symlinks): a colleague's `ln -s ~me/important.txt
// Result_UKExample_AAA.csv` in a group folder, sticky or not, before my
// first run, must not make my run replace my own file, nor a link to
// nothing make one. Each program ends without following it: the file the
// link names is as it was (or still absent), the link stays, and the run
// names the output with "Permission denied". A link of my own is still
// followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_link {
using namespace commit_recovery;
namespace {

constexpr uid_t kOtherUser = 65534;

// The output name of each program at which the link lies.
std::string LinkedOutput(const ProgramInFolder& program) {
    return program.name == "lumorun" ? "Result_UKExample_AAA.csv" : program.name == "tapevet" ? "result.xml" : "split_1.csv";
}

TEST(CommitRecoveryLink, AnotherUsersLinkAtAnOutputNameInASharedFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a link of another user";
    e2e::ScratchDir dir;
    fs::create_directories(dir / "private");
    const fs::path important = dir / "private/important.txt";
    const struct {
        std::string what;
        mode_t folderMode;
        bool dangling;
        uid_t owner;  // of the link
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder", 01777, false, kOtherUser, false},
        {"another user's link to nothing in a sticky folder", 01777, true, kOtherUser, false},
        {"another user's link in a group folder", 0775, false, kOtherUser, false},
        {"my own link to nothing in a sticky folder", 01777, true, 0, true},
    };
    for (const ProgramInFolder& program : ThreePrograms()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(program.name + ": " + c.what);
            const fs::path folder = dir / "shared";
            fs::remove_all(folder);
            fs::remove(dir / "private/new.txt");
            fs::create_directories(folder);
            ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
            program.prepare(folder, false);
            WriteFile(important, "my important notes\n");
            const fs::path target = c.dangling ? dir / "private/new.txt" : important;
            const fs::path link = folder / LinkedOutput(program);
            fs::create_symlink(target, link);
            ASSERT_EQ(::lchown(link.c_str(), c.owner, c.owner), 0);
            const Result r = program.run(folder, {});
            ASSERT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(fs::read_symlink(link), target);
            EXPECT_EQ(ReadFile(important), "my important notes\n");
            EXPECT_EQ(fs::exists(dir / "private/new.txt"), c.followed);
            if (c.followed) continue;
            // Said on standard error or in the log, in the program's words;
            // tapevet refuses a result path that holds no result document
            // of its own before it looks any further.
            const std::string told = r.err + (program.log.empty() ? "" : ReadFile(folder / program.log));
            EXPECT_TRUE((Holds(told, LinkedOutput(program) + "': Permission denied") ||
                         Holds(told, LinkedOutput(program) + ": Permission denied") ||
                         (!c.dangling && Holds(told, "Not written: result.xml holds no result document of tapevet"))))
                << told;
        }
    }
}

}  // namespace
}  // namespace commit_recovery_link
