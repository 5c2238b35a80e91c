// A folder of a stopped commit is found where it lies now, and the run
// that meets the commit settles it whole or names the one step that does,
// in the paths the run was given.
//
// Deal 1's commit over deal1/, xml/ and logs/ is killed at each of its
// operations; then deal1/ lies beside the others as res1/ and an empty
// folder takes its path: it was moved so, or it was a bind mount of res1/
// that was undone. Deal 2, tapevet or partell, run in logs/ next in turn,
// find res1/ by the identity the commit recorded, and settle the whole
// commit: deal 1's set is whole, previous or new, with its own log, and
// deal 2's files are as they were; where a journal is left in a folder the
// run did not take, a later run of deal 1 settles it and commits. (A
// sanitized build leaves out the kills at flushes, and takes the move or
// the bind mount at each kill in turn.)
//
// A commit that cannot be decided, met through a link to its log's folder,
// is refused in the paths the run was given: the link, not the folder it
// leads to; the refusal names every journal of the commit, and removing
// them as it says lets deal 1 commit.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_folder_elsewhere {
using namespace commit_recovery;
namespace {

// Whether this process may bind-mount one folder at another (root, in a
// mount namespace that lets it): tried once on folders of `dir`.
bool CanBindMount(const fs::path& dir) {
    fs::create_directories(dir / "from");
    fs::create_directories(dir / "at");
    const bool can = ::mount((dir / "from").c_str(), (dir / "at").c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (can) ::umount2((dir / "at").c_str(), MNT_DETACH);
    fs::remove_all(dir / "from");
    fs::remove_all(dir / "at");
    return can;
}

TEST(CommitRecoveryFolderElsewhere, AFolderOfAStoppedCommitBesideTheOthersUnderAnotherNameIsSettledWithThem) {
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    ASSERT_GT(model.operations.size(), 30u);
    const bool bind = CanBindMount(dir / "trymount");
    if (!bind) std::cerr << "The bind-mount cases are left out: this process may not mount.\n";
    struct Case {
        std::size_t kill;
        bool bindMount;  // deal1/ was a bind mount of res1/, undone after the kill; otherwise moved
        std::string follower;
        std::vector<std::string> faults;
    };
    const std::vector<std::string> followers = {"deal 2", "tapevet", "partell"};
    std::vector<Case> cases;
    for (std::size_t k = 1; k <= model.operations.size(); ++k) {
        if (kSanitized && ThreeFolders::Is(model.operations[k - 1], "sync")) continue;
        // A sanitized build takes one of the two at each kill, in turn.
        for (const bool bindMount : {false, true})
            if ((!bindMount || bind) && (!kSanitized || !bind || bindMount == (k % 2 == 1)))
                cases.push_back({k, bindMount, followers[cases.size() % followers.size()], {}});
    }
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        if (c.bindMount) {
            fs::rename(root / "deal1", root / "res1");
            fs::create_directories(root / "deal1");
            if (::mount((root / "res1").c_str(), (root / "deal1").c_str(), nullptr, MS_BIND, nullptr) != 0) {
                c.faults.push_back("cannot bind-mount res1/ at deal1/");
                return;
            }
        }
        if (!ThreeFolders::Killed("deal 1", root, c.kill).killed) c.faults.push_back("deal 1 was not killed");
        if (c.bindMount) {
            ::umount2((root / "deal1").c_str(), MNT_DETACH);
        } else {
            fs::rename(root / "deal1", root / "res1");
            fs::create_directories(root / "deal1");
        }
        const Result r = ThreeFolders::Run(c.follower, root);
        // deal1/ back where its commit had it, to be read as ever.
        if (!fs::is_empty(root / "deal1")) c.faults.push_back("the run wrote in the empty deal1/");
        fs::remove_all(root / "deal1");
        fs::rename(root / "res1", root / "deal1");
        for (std::string& fault : ThreeFolders::FaultsAfter(model, root, c.follower, r, c.follower == "deal 2", false))
            c.faults.push_back(fault);
        if (!ThreeFolders::LeftAside(root).empty())
            for (std::string& fault : ThreeFolders::FaultsAfter(model, root, "deal 1", ThreeFolders::Run("deal 1", root),
                                                                c.follower == "deal 2", true))
                c.faults.push_back("later: " + fault);
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "deal 1 killed at operation " << c.kill << " of " << model.operations.size() << " ("
                          << model.operations[c.kill - 1] << "), deal1/ "
                          << (c.bindMount ? "a bind mount of res1/ undone" : "moved to res1/") << ", then "
                          << c.follower << ": " << fault;
}

TEST(CommitRecoveryFolderElsewhere, ARefusalReachedThroughALinkNamesThePathsAsGivenAndTheStepThatSettlesIt) {
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    const fs::path& root = model.root;
    fs::create_symlink("logs", root / "ll");
    const auto deal1 = [&root](const Options& options = {}) {
        return RunProgram(kLumorun, {"deal1.xml", "ll/deal1.csv"}, root, options);
    };
    // Killed at the log's rename, the commit's last; a log written by hand
    // at its name since: whether the commit stood cannot be told.
    std::size_t renames = 0;
    for (const std::string& operation : model.operations) renames += ThreeFolders::Is(operation, "rename") ? 1 : 0;
    std::size_t point = 0;
    for (std::size_t i = 0, seen = 0; i < model.operations.size() && !point; ++i)
        if (ThreeFolders::Is(model.operations[i], "rename") && ++seen == renames) point = i + 1;
    ASSERT_TRUE(Holds(model.operations[point - 1], "logs/deal1.csv"));
    ASSERT_TRUE(deal1({Shim({{"LUMO_FAULT_KILL_AT_OP", std::to_string(point)}})}).killed);
    WriteFile(root / "logs/deal1.csv", "2026-12-2 10:0:0,OK");
    const std::map<std::string, std::string> before = ThreeFolders::Tree(root);
    const Result r = deal1();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(ThreeFolders::Tree(root), before);
    const std::string journals = "(rm ll/.lumo-commit deal1/.lumo-commit xml/.lumo-commit)";
    EXPECT_TRUE(Holds(r.err, "Not committed: the commit journal ll/.lumo-commit is not acted on: its commit point "
                             "ll/deal1.csv holds a file that the commit neither moved in nor found there; it holds "))
        << r.err;
    EXPECT_TRUE(Holds(r.err, "Nothing was changed. Look at the files its commit names and at the .previous- files beside "
                             "them, put back what you need, then remove its journals " + journals + " and run again"))
        << r.err;
    // What the run says of its own, outside what the journal holds, names
    // no folder by the absolute path the system resolved.
    const std::size_t excerpt = r.err.find("; it holds ");
    const std::size_t after = r.err.find(". Nothing was changed.");
    ASSERT_NE(excerpt, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_FALSE(Holds(r.err.substr(0, excerpt) + r.err.substr(after), dir.path().string())) << r.err;
    // The step taken as it is said settles the commit: deal 1 commits.
    for (const char* journal : {"ll/.lumo-commit", "deal1/.lumo-commit", "xml/.lumo-commit"})
        EXPECT_TRUE(fs::remove(root / journal)) << journal;
    const Result next = deal1();
    EXPECT_EQ(next.exitCode, 0) << next.err;
    const ThreeFolders::Set set = ThreeFolders::Deal1(root);
    EXPECT_TRUE(set.results == model.next.results && set.xml == model.next.xml && EndsOk(set.log)) << set.log;
}

}  // namespace
}  // namespace commit_recovery_folder_elsewhere
