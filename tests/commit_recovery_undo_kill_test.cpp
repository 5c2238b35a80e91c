// The undo of a failed commit is recovered too, whatever stops it: deal 1's
// commit over deal1/, xml/ and logs/ fails at its last rename (its log
// cannot take its name), and the run is killed at each operation of what
// follows (the journals marked undone, every file put back, the previous
// log last, the folders flushed, the journals cleared, the files kept as
// incomplete, the failed log stored): at each kill no log stands beside
// another run's files. The next run of deal 2, deal 1, tapevet or partell finds
// every folder whole: deal 1's previous results and XML beside its
// previous log or the failed run's, or deal 1's new set with its OK log
// after deal 1; where a journal is left in a folder the next run did not
// take, a later run of deal 1 settles it and commits. No journal is ever
// found emptied or half rewritten.
//
// A kill at a flush leaves on disk what a kill at the operation after it
// leaves: those cases are followed by one program each, in turn
// (ThreeFolders::FollowersOf; a sanitized build runs fewer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_undo_kill {
using namespace commit_recovery;
namespace {

TEST(CommitRecoveryUndoKill, AnUndoKilledAtAnyOperationLeavesEveryFolderWholeForAnyProgram) {
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    // The last rename of the commit: the log's, into its name.
    std::size_t renames = 0;
    for (const std::string& operation : model.operations)
        if (ThreeFolders::Is(operation, "rename")) ++renames;
    ASSERT_GT(renames, 4u);
    const e2e::Environment failing = {{"LUMO_FAULT_RENAME_FAIL_AT", std::to_string(renames)}};
    const fs::path trial = dir / "trial";
    fs::copy(model.root, trial, fs::copy_options::recursive);
    const std::vector<std::string> operations =
        ThreeFolders::Operations("deal 1", trial, dir / "trial_operations", failing);
    EXPECT_EQ(ThreeFolders::Deal1(trial).results, model.previous.results);
    fs::remove_all(trial);
    // The operations after the failed rename.
    std::size_t failed = 0;
    for (std::size_t seen = 0; failed < operations.size() && seen < renames; ++failed)
        if (ThreeFolders::Is(operations[failed], "rename")) ++seen;
    ASSERT_LT(failed + 10, operations.size());

    struct Case {
        std::size_t kill;
        std::string follower;
        std::vector<std::string> faults;
    };
    const std::vector<std::string>& followers = ThreeFolders::Programs();
    std::vector<Case> cases;
    for (std::size_t k = failed + 1; k <= operations.size(); ++k) {
        for (const std::string& follower : ThreeFolders::FollowersOf(operations, k, followers))
            cases.push_back({k, follower, {}});
    }
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        if (!ThreeFolders::Killed("deal 1", root, c.kill, failing).killed) c.faults.push_back("deal 1 was not killed");
        const std::string mixed = ThreeFolders::LogBesideAnotherSet(model, root);
        if (!mixed.empty()) c.faults.push_back("as the undo was killed, " + mixed);
        for (std::string& fault : ThreeFolders::FaultsAfter(model, root, c.follower, ThreeFolders::Run(c.follower, root),
                                                            c.follower == "deal 2", c.follower == "deal 1", true))
            c.faults.push_back(fault);
        if (c.follower != "deal 1" && !ThreeFolders::LeftAside(root, false).empty())
            for (std::string& fault : ThreeFolders::FaultsAfter(model, root, "deal 1", ThreeFolders::Run("deal 1", root),
                                                                c.follower == "deal 2", true, true))
                c.faults.push_back("later: " + fault);
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "killed at operation " << c.kill << " of " << operations.size() << " ("
                          << operations[c.kill - 1] << "), the rename of operation " << failed
                          << " having failed, then " << c.follower << ": " << fault;
}

}  // namespace
}  // namespace commit_recovery_undo_kill
