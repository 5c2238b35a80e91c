// A commit that spans three folders is recovered as one, by whichever
// program runs next in any of them, or in a copy of them all: deal 1 writes
// its results in deal1/, its deal result XML in xml/ and its log in logs/,
// which deal 2 shares. Killed at every operation of its commit (each flush,
// write of a journal, rename, removal and truncation, as the fault library
// counts them), and followed by a run of deal 2, of deal 1 again, of
// tapevet or of partell with their files in logs/, or by `cp -a` of the
// whole tree, or a copy of it that keeps whole seconds of each file's time
// only (GNU tar's default format), and a run of deal 2 in the copy: every
// folder of the commit is
// whole, previous or new (no OK log stands beside another run's results),
// and where the follower left a journal in a folder it did not take, a
// later run of deal 1 commits its own set, after which nothing is left
// aside and no journal stays. The copy settles itself and leaves the
// original as it was, which its own next run settles.
//
// A kill at a flush leaves on disk what a kill at the operation after it
// leaves (only a power cut tells them apart): those cases are followed by
// one program each, in turn, the others by every one
// (ThreeFolders::FollowersOf; a sanitized build runs fewer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_kill {
using namespace commit_recovery;
namespace {

using Set = ThreeFolders::Set;

TEST(CommitRecoveryKill, ACommitOverThreeFoldersKilledAtAnyOperationIsWholeAfterAnyProgramAndLaterRunsCommit) {
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    const std::size_t operations = model.operations.size();
    ASSERT_GT(operations, 30u);
    std::vector<std::string> followers = ThreeFolders::Programs();
    followers.push_back("a copy");
    followers.push_back("a whole-second copy");
    struct Case {
        std::size_t kill;
        std::string follower;
        std::vector<std::string> faults;
    };
    std::vector<Case> cases;
    for (std::size_t k = 1; k <= operations; ++k) {
        for (const std::string& follower : ThreeFolders::FollowersOf(model.operations, k, followers))
            cases.push_back({k, follower, {}});
    }
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        if (!ThreeFolders::Killed("deal 1", root, c.kill).killed) c.faults.push_back("deal 1 was not killed");
        const std::string mixed = ThreeFolders::LogBesideAnotherSet(model, root);
        if (!mixed.empty()) c.faults.push_back("as deal 1 was killed, " + mixed);
        if (c.follower == "a copy" || c.follower == "a whole-second copy") {
            const fs::path copy = dir / ("copy" + std::to_string(i));
            if (c.follower == "a copy") {
                if (RunProgram("/bin/cp", {"-a", root.string(), copy.string()}, dir.path()).exitCode != 0)
                    c.faults.push_back("cp -a failed");
            } else {
                const std::string failed = CopyWithWholeSeconds(root, copy);
                if (!failed.empty()) c.faults.push_back(failed);
            }
            const std::map<std::string, std::string> original = ThreeFolders::Tree(root);
            for (std::string& fault : ThreeFolders::FaultsAfter(model, copy, "deal 2", ThreeFolders::Run("deal 2", copy), true, false))
                c.faults.push_back("in the copy: " + fault);
            if (ThreeFolders::Tree(root) != original) c.faults.push_back("the run in the copy changed the original");
            fs::remove_all(copy);
            for (std::string& fault : ThreeFolders::FaultsAfter(model, root, "deal 2", ThreeFolders::Run("deal 2", root), true, false))
                c.faults.push_back("in the original: " + fault);
        } else {
            for (std::string& fault :
                 ThreeFolders::FaultsAfter(model, root, c.follower, ThreeFolders::Run(c.follower, root), c.follower == "deal 2",
                             c.follower == "deal 1"))
                c.faults.push_back(fault);
        }
        // Every later run commits: where anything is left that a run could
        // find (a journal in a folder the follower did not take), deal 1,
        // which takes every folder, settles it and commits.
        const bool deal2Ran = c.follower == "deal 2" || c.follower == "a copy" || c.follower == "a whole-second copy";
        if (c.follower != "deal 1" && !ThreeFolders::LeftAside(root).empty())
            for (std::string& fault : ThreeFolders::FaultsAfter(model, root, "deal 1", ThreeFolders::Run("deal 1", root), deal2Ran, true))
                c.faults.push_back("later: " + fault);
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "killed at operation " << c.kill << " of " << operations << " ("
                          << model.operations[c.kill - 1] << "), then " << c.follower << ": " << fault;
}

}  // namespace
}  // namespace commit_recovery_kill
