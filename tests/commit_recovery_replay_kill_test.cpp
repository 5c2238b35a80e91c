// A replay stopped at any of its own steps is finished by the next run.
// Deal 1's commit over deal1/, xml/ and logs/ is killed before its point
// (the replay puts the previous set back) or after it (the replay finishes
// the new set); deal 2's run, which replays it from xml/ and logs/, is
// killed at each operation of that replay (the decision written into the
// journals, each file put back or removed, the folders flushed, each
// journal cleared, the point's last). At every one of those kills a log at
// deal 1's log name stands beside its own run's whole set: the replay puts
// the previous log back last, after every other folder. The next run of
// deal 2, deal 1, tapevet or partell finds every folder whole, and where a
// journal is left in a folder it did not take, a later run of deal 1
// settles it and commits: no state that a replay leaves is refused.
//
// A kill at a flush leaves on disk what a kill at the operation after it
// leaves: those cases are followed by one program each, in turn
// (ThreeFolders::FollowersOf; a sanitized build runs fewer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_replay_kill {
using namespace commit_recovery;
namespace {

TEST(CommitRecoveryReplayKill, AReplayKilledAtAnyOperationIsFinishedByAnyProgramRunNext) {
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    // Where deal 1 is killed: at its fourth rename (a result in place, the
    // log aside), and at the first removal of a file set aside (the commit
    // stood).
    std::size_t beforePoint = 0, afterPoint = 0, renames = 0;
    for (std::size_t i = 0; i < model.operations.size(); ++i) {
        if (ThreeFolders::Is(model.operations[i], "rename") && ++renames == 4) beforePoint = i + 1;
        if (!afterPoint && ThreeFolders::Is(model.operations[i], "unlink", ".previous-")) afterPoint = i + 1;
    }
    ASSERT_GT(beforePoint, 0u);
    ASSERT_GT(afterPoint, 0u);

    struct Case {
        std::size_t stop;         // deal 1's kill
        std::size_t kill;         // deal 2's kill
        std::string follower;
        std::vector<std::string> faults;
    };
    std::vector<Case> cases;
    std::map<std::size_t, std::vector<std::string>> replays;
    for (const std::size_t stop : {beforePoint, afterPoint}) {
        // The replay: deal 2's operations before its own files.
        const fs::path trial = dir / "trial";
        fs::copy(model.root, trial, fs::copy_options::recursive);
        ASSERT_TRUE(ThreeFolders::Killed("deal 1", trial, stop).killed);
        std::vector<std::string> operations = ThreeFolders::Operations("deal 2", trial, dir / "trial_operations");
        fs::remove_all(trial);
        std::size_t replay = 0;
        while (replay < operations.size() && !Holds(operations[replay], "deal2")) ++replay;
        operations.resize(replay);
        ASSERT_GT(replay, 8u);
        const std::vector<std::string>& followers = ThreeFolders::Programs();
        for (std::size_t k = 1; k <= replay; ++k)
            for (const std::string& follower : ThreeFolders::FollowersOf(operations, k, followers))
                cases.push_back({stop, k, follower, {}});
        replays[stop] = std::move(operations);
    }
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        if (!ThreeFolders::Killed("deal 1", root, c.stop).killed) c.faults.push_back("deal 1 was not killed");
        if (!ThreeFolders::Killed("deal 2", root, c.kill).killed) c.faults.push_back("deal 2 was not killed");
        const std::string mixed = ThreeFolders::LogBesideAnotherSet(model, root);
        if (!mixed.empty()) c.faults.push_back("as the replay was killed, " + mixed);
        for (std::string& fault :
             ThreeFolders::FaultsAfterFollower(model, root, c.follower, ThreeFolders::Run(c.follower, root)))
            c.faults.push_back(fault);
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "deal 1 killed " << (c.stop == beforePoint ? "before" : "after") << " its point, deal 2 at "
                          << c.kill << " of the replay's " << replays[c.stop].size() << " operations ("
                          << replays[c.stop][c.kill - 1] << "), then " << c.follower << ": " << fault;
}

}  // namespace
}  // namespace commit_recovery_replay_kill
