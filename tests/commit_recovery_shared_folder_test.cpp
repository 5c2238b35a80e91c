// Folders that others may write (sticky, world-writable: a team's drop
// folder). What another user puts there never joins a run's set, and their
// lock files are told apart from this user's:
//  - Deal 1's commit over deal1/, xml/ and logs/, all sticky, is killed at
//    each of its renames; another user then puts a file or a link at a name
//    the commit had emptied (its previous file aside). The next run of deal
//    2, deal 1, tapevet or partell (one in turn) puts the previous file back
//    over it: every folder whole, nothing left aside; a link's file
//    untouched.
//  - Another user's lock file: while a commit of theirs runs, a run waits
//    for it as for one of its own user's; one that holds their stopped
//    commit's journal is named as theirs, with what it holds and what they
//    must do (never to remove it), nothing changed, until their next run
//    settles it; an empty one, or one this user may not read, likewise.
//    One removed all the same leaves their files aside named by their next
//    run.
//  - A run that may not replace the other user's file (not root, the folder
//    not its own) refuses naming both files, nothing changed, until the
//    other user moves theirs away.
// Another user is uid 65534; the runs as that user need root and skip
// cleanly without it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_shared_folder {
using namespace commit_recovery;
namespace {

constexpr uid_t kOtherUser = 65534;

void Own(const fs::path& path, uid_t user) {
    if (::lchown(path.c_str(), user, user) != 0) ADD_FAILURE() << "cannot give " << path << " to " << user;
}

// The names of `root`'s deal 1 set that a stopped commit emptied: nothing
// at the name, its previous file aside.
std::vector<std::string> Emptied(const fs::path& root) {
    std::vector<std::string> emptied;
    for (const char* folder : {"deal1", "logs", "xml"})
        for (const auto& [name, text] : Files(root / folder)) {
            const std::size_t aside = name.find(".previous-");
            if (aside == std::string::npos) continue;
            const std::string final = name.substr(0, aside);
            if (!fs::exists(fs::symlink_status(root / folder / final)))
                emptied.push_back(std::string(folder) + "/" + final);
        }
    return emptied;
}

TEST(CommitRecoverySharedFolder, AnotherUsersFileOrLinkAtAnEmptiedOutputNameNeverJoinsTheRunsSet) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    fs::create_directories(dir / "theirs");
    WriteFile(dir / "theirs/notes.txt", "their notes\n");
    const auto share = [](const fs::path& root) {
        for (const char* folder : {"deal1", "logs", "xml"}) ::chmod((root / folder).c_str(), 01777);
    };
    struct Case {
        std::size_t kill;
        std::string name;  // the emptied name, "<folder>/<name>"
        bool link;
        std::string follower;
        std::vector<std::string> faults;
    };
    std::vector<Case> cases;
    std::size_t renames = 0;
    for (std::size_t k = 1; k <= model.operations.size(); ++k) {
        if (!ThreeFolders::Is(model.operations[k - 1], "rename")) continue;
        ++renames;
        const fs::path trial = dir / "trial";
        fs::copy(model.root, trial, fs::copy_options::recursive);
        share(trial);
        EXPECT_TRUE(ThreeFolders::Killed("deal 1", trial, k).killed);
        // Each case is followed by one of the programs, in turn.
        const std::vector<std::string>& programs = ThreeFolders::Programs();
        for (const std::string& name : Emptied(trial))
            for (const bool link : {false, true})
                cases.push_back({k, name, link, programs[cases.size() % programs.size()], {}});
        fs::remove_all(trial);
    }
    ASSERT_GT(renames, 4u);
    // The log's name is emptied first, each result's and the XML's after.
    std::set<std::string> names;
    for (const Case& c : cases) names.insert(c.name);
    EXPECT_TRUE(names.count("logs/deal1.csv"));
    EXPECT_TRUE(names.count("xml/Result_Deal1_Deal.xml"));
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        share(root);
        if (!ThreeFolders::Killed("deal 1", root, c.kill).killed) c.faults.push_back("deal 1 was not killed");
        const fs::path at = root / c.name;
        if (c.link)
            fs::create_symlink(dir / "theirs/notes.txt", at);
        else
            WriteFile(at, "2026-12-2 10:0:0,OK");
        Own(at, kOtherUser);
        const Result r = ThreeFolders::Run(c.follower, root);
        for (std::string& fault : ThreeFolders::FaultsAfterFollower(model, root, c.follower, r))
            c.faults.push_back(fault);
        if (ReadFile(dir / "theirs/notes.txt") != "their notes\n") c.faults.push_back("the link's file changed");
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "killed at operation " << c.kill << " (" << model.operations[c.kill - 1]
                          << "), another user's " << (c.link ? "link" : "file") << " at " << c.name << ", then "
                          << c.follower << ": " << fault;
}

class CommitRecoverySharedLock : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        std::string why;
        programs = ProgramsFor(kOtherUser, dir / "bin", why);
        if (programs.empty()) GTEST_SKIP() << why;
        shim = (dir / "bin" / fs::path(kShim).filename()).string();
        fs::copy_file(kShim, shim, fs::copy_options::overwrite_existing);
        fs::permissions(shim, fs::perms(0755));
        for (const char* folder : {"shared", "side"}) {
            fs::create_directories(dir / folder);
            ASSERT_EQ(::chmod((dir / folder).c_str(), 01777), 0);
        }
        // Each user's input, of theirs; each splits it in the shared folder.
        for (const auto& [name, user] : {std::pair<const char*, uid_t>{"mine.csv", 0}, {"theirs.csv", kOtherUser}}) {
            WriteFile(dir / "shared" / name, "h\n1,a,,,,k1\n2,b,,,,k2\n");
            Own(dir / "shared" / name, user);
        }
    }
    // A split of `input` in shared/ by `user` (0: root), with the fault
    // library's `settings`.
    Result Split(const std::string& input, uid_t user, e2e::Environment settings = {}) {
        Options options;
        if (!settings.empty()) {
            settings.push_back({"LD_PRELOAD", shim});
            settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
        }
        options.environment = settings;
        if (user != 0) {
            options.user = user;
            options.programs = programs;
        }
        return RunProgram(kPartell, {input}, dir / "shared", options);
    }
    // Every file of shared/ but the inputs.
    std::map<std::string, std::string> Parts() {
        std::map<std::string, std::string> parts = Files(dir / "shared");
        parts.erase("mine.csv");
        parts.erase("theirs.csv");
        return parts;
    }
    // The parts of both users' splits of their inputs, and nothing else.
    bool BothSplitsWhole() {
        for (const auto& [name, text] : Parts())
            if (IsLeftover(name) || !(name.rfind("mine_", 0) == 0 || name.rfind("theirs_", 0) == 0)) return false;
        return !Parts().empty();
    }

    e2e::ScratchDir dir;
    std::string programs;
    std::string shim;
};

// The refusal of a run facing another user's lock file: whose it is, and,
// where it holds their journal, what it holds and what they must do, and
// never to remove it; nothing changed.
TEST_F(CommitRecoverySharedLock, AnotherUsersLockFileIsNamedWithWhatItsOwnerMustDo) {
    const struct {
        std::string what;
        uid_t owner;   // of the lock file
        uid_t runner;  // who is refused
    } cases[] = {
        {"another user's stopped commit, root refused", kOtherUser, 0},
        {"root's stopped commit, another user refused", 0, kOtherUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string owner = c.owner == 0 ? "root" : "nobody";
        const std::string ownersInput = c.owner == 0 ? "mine.csv" : "theirs.csv";
        const std::string runnersInput = c.runner == 0 ? "mine.csv" : "theirs.csv";
        ASSERT_EQ(Split(ownersInput, c.owner).exitCode, 0);
        ASSERT_EQ(Split(runnersInput, c.runner).exitCode, 0);
        WriteFile(dir / "shared" / ownersInput, "h\n1,a,,,,k1\n2,b,,,,k2\n3,c,,,,k3\n");
        Own(dir / "shared" / ownersInput, c.owner);
        ASSERT_TRUE(Split(ownersInput, c.owner, {{"LUMO_FAULT_KILL_AT_RENAME", "2"}}).killed);
        struct stat status {};
        ASSERT_EQ(::stat((dir / "shared/.lumo-commit").c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, c.owner);
        const std::map<std::string, std::string> before = Files(dir / "shared");
        const Result refused = Split(runnersInput, c.runner);
        EXPECT_EQ(refused.exitCode, 255) << refused.err;
        EXPECT_TRUE(Holds(refused.err, "Not committed: the commit lock ./.lumo-commit belongs to user " + owner +
                                           "; nothing was changed. It holds the journal of a run of user " + owner +
                                           " stopped in the middle of its commit, over "))
            << refused.err;
        EXPECT_TRUE(Holds(refused.err, ": do not remove it, it decides which of that commit's files stand. Only user " +
                                           owner + " can settle it: ask them to run again with an output in its folder"))
            << refused.err;
        EXPECT_FALSE(Holds(refused.err, "Remove it")) << refused.err;
        EXPECT_EQ(Files(dir / "shared"), before);
        // Their next run settles their commit; then this user's commits.
        EXPECT_EQ(Split(ownersInput, c.owner).exitCode, 0);
        const Result next = Split(runnersInput, c.runner);
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_TRUE(BothSplitsWhole());
        for (const auto& [name, text] : Parts()) fs::remove(dir / "shared" / name);
    }
}

// Another user's journal removed all the same (root may, in the sticky
// folder): their next split, which finds no journal, names each previous
// part that their stopped commit left aside and keeps it.
TEST_F(CommitRecoverySharedLock, AnotherUsersJournalRemovedAllTheSameLeavesTheirFilesAsideNamed) {
    ASSERT_EQ(Split("theirs.csv", kOtherUser).exitCode, 0);
    WriteFile(dir / "shared/theirs.csv", "h\n1,c,,,,k1\n2,d,,,,k2\n");
    Own(dir / "shared/theirs.csv", kOtherUser);
    ASSERT_TRUE(Split("theirs.csv", kOtherUser, {{"LUMO_FAULT_KILL_AT_RENAME", "2"}}).killed);
    ASSERT_TRUE(fs::remove(dir / "shared/.lumo-commit"));
    std::map<std::string, std::string> aside;
    for (const auto& [name, text] : Parts())
        if (Holds(name, ".previous-")) aside[name] = text;
    ASSERT_FALSE(aside.empty());
    const Result next = Split("theirs.csv", kOtherUser);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    for (const auto& [name, text] : aside) {
        EXPECT_TRUE(Holds(next.err, name + " (set aside by a commit whose journal is gone)")) << next.err;
        EXPECT_EQ(ReadFile(dir / "shared" / name), text);
    }
}

// Root's split killed in its commit in the shared folder, its lock file
// then given to another user: their split may not move root's files there
// (the sticky bit), so its replay does not start: it refuses, saying whose
// commit it is and what they must do, nothing changed and the journal
// kept. Root is refused too (the lock file is not theirs), told that the
// journal is of their own commit and how to take the file back; once they
// took it, their split settles the commit and commits, and so does the
// other user's.
TEST_F(CommitRecoverySharedLock, AReplayByAUserWithoutTheRightsToItsFilesDoesNotStart) {
    ASSERT_EQ(Split("mine.csv", 0).exitCode, 0);
    const std::map<std::string, std::string> previous = Parts();
    WriteFile(dir / "shared/mine.csv", "h\n1,c,,,,k1\n2,d,,,,k2\n");
    ASSERT_TRUE(Split("mine.csv", 0, {{"LUMO_FAULT_KILL_AT_RENAME", "2"}}).killed);
    const fs::path lock = dir / "shared/.lumo-commit";
    Own(lock, kOtherUser);
    std::string aside;
    for (const auto& [name, text] : Parts())
        if (Holds(name, "mine_1.csv.previous-")) aside = name;
    ASSERT_FALSE(aside.empty());
    ASSERT_FALSE(fs::exists(dir / "shared/mine_1.csv"));
    const std::map<std::string, std::string> before = Files(dir / "shared");
    const Result theirs = Split("theirs.csv", kOtherUser);
    EXPECT_EQ(theirs.exitCode, 255) << theirs.err;
    EXPECT_TRUE(Holds(theirs.err, "Not committed: this user may not move the files of a commit of user root that was "
                                  "stopped: " + aside + " (a file of user root in a folder with the sticky bit); "
                                  "nothing was changed. The commit lock ./.lumo-commit holds the journal of a run of "
                                  "user root stopped in the middle of its commit, over "))
        << theirs.err;
    EXPECT_TRUE(Holds(theirs.err, ": do not remove it, it decides which of that commit's files stand. Only user root "
                                  "can settle it: ask them to take its lock files (chown root ./.lumo-commit), then to "
                                  "run again with an output in its folder (lumorun, tapevet or partell)"))
        << theirs.err;
    EXPECT_EQ(Files(dir / "shared"), before);
    const Result mine = Split("mine.csv", 0);
    EXPECT_EQ(mine.exitCode, 255) << mine.err;
    EXPECT_TRUE(Holds(mine.err, "Not committed: the commit lock ./.lumo-commit belongs to user nobody; nothing was "
                                "changed. It holds the journal of a run of this user stopped in the middle of its "
                                "commit, over "))
        << mine.err;
    EXPECT_TRUE(Holds(mine.err, ", whose files user nobody may not move (" + aside + ": a file of user root in a folder "
                                "with the sticky bit): do not remove it, it decides which of that commit's files "
                                "stand. If this user's run wrote it (look at the files it names), take it (chown root "
                                "./.lumo-commit), then run again: the run settles it"))
        << mine.err;
    EXPECT_EQ(Files(dir / "shared"), before);
    Own(lock, 0);
    const Result settled = Split("mine.csv", 0);
    EXPECT_EQ(settled.exitCode, 0) << settled.err;
    EXPECT_TRUE(Holds(settled.err, "Put back the previous files of a commit that was stopped: mine_1.csv")) << settled.err;
    EXPECT_NE(ReadFile(dir / "shared/mine_1.csv"), previous.at("mine_1.csv"));
    EXPECT_EQ(Split("theirs.csv", kOtherUser).exitCode, 0);
    EXPECT_TRUE(BothSplitsWhole());
    EXPECT_FALSE(fs::exists(lock));
}

TEST_F(CommitRecoverySharedLock, AnotherUsersLockFileWithoutAJournalOrUnreadableIsNamedAsTheirs) {
    const struct {
        std::string what;
        uid_t owner;
        uid_t runner;
        mode_t mode;
        std::string said;
    } cases[] = {
        {"another user's, empty", kOtherUser, 0, 0644,
         "Not committed: the commit lock ./.lumo-commit belongs to user nobody; nothing was changed. It holds no journal "
         "and no run uses it: ask user nobody to remove it (their next run with an output in its folder removes it "
         "too), then run again"},
        {"root's, empty", 0, kOtherUser, 0644,
         "Not committed: the commit lock ./.lumo-commit belongs to user root; nothing was changed. It holds no journal "
         "and no run uses it: ask user root to remove it"},
        {"root's, private", 0, kOtherUser, 0600,
         "Not committed: the commit lock ./.lumo-commit belongs to user root, and this user may not read it (mode "
         "0600); nothing was changed. Ask user root to run again with an output in its folder, which settles any "
         "commit of theirs stopped there and removes the lock, then run again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path lock = dir / "shared/.lumo-commit";
        WriteFile(lock, "");
        Own(lock, c.owner);
        ASSERT_EQ(::chmod(lock.c_str(), c.mode), 0);
        const std::map<std::string, std::string> before = Files(dir / "shared");
        const Result refused = Split(c.runner == 0 ? "mine.csv" : "theirs.csv", c.runner);
        EXPECT_EQ(refused.exitCode, 255) << refused.err;
        EXPECT_TRUE(Holds(refused.err, c.said)) << refused.err;
        EXPECT_EQ(Files(dir / "shared"), before);
        fs::remove(lock);
    }
}

// A commit of another user that runs in the shared folder is waited for:
// their split holds its commit at its first rename while this user's split
// ends; this one waits, then commits once theirs is done. Both ways round.
TEST_F(CommitRecoverySharedLock, ALiveCommitOfAnotherUserIsWaitedFor) {
    for (const bool rootFirst : {false, true}) {
        SCOPED_TRACE(rootFirst ? "root's commit runs" : "another user's commit runs");
        const uid_t first = rootFirst ? 0 : kOtherUser;
        const uid_t second = rootFirst ? kOtherUser : 0;
        const std::string firstInput = rootFirst ? "mine.csv" : "theirs.csv";
        const std::string secondInput = rootFirst ? "theirs.csv" : "mine.csv";
        const fs::path paused = dir / "side/paused";
        const fs::path go = dir / "side/go";
        const fs::path waits = dir / "side/waits";
        Result firstRun;
        Result secondRun;
        std::atomic<bool> firstEnded{false};
        std::atomic<bool> secondEnded{false};
        std::thread holder([&] {
            firstRun = Split(firstInput, first,
                             {{"LUMO_FAULT_PAUSE_AT_RENAME", "1"},
                              {"LUMO_FAULT_PAUSE_NOTE", paused.string()},
                              {"LUMO_FAULT_PAUSE_UNTIL", go.string()}});
            firstEnded = true;
        });
        while (!fs::exists(paused) && !firstEnded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(fs::exists(paused)) << "the first split ended before its commit";
        std::thread waiter([&] {
            secondRun = Split(secondInput, second, {{"LUMO_FAULT_LOCK_WAIT_NOTE", waits.string()}});
            secondEnded = true;
        });
        while (!fs::exists(waits) && !secondEnded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool waited = fs::exists(waits);
        WriteFile(go, "");
        holder.join();
        waiter.join();
        EXPECT_TRUE(waited) << "the second split did not wait: " << secondRun.err;
        EXPECT_EQ(firstRun.exitCode, 0) << firstRun.err;
        EXPECT_EQ(secondRun.exitCode, 0) << secondRun.err;
        EXPECT_TRUE(BothSplitsWhole());
        EXPECT_FALSE(fs::exists(dir / "shared/.lumo-commit"));
        for (const fs::path& note : {paused, go, waits}) fs::remove(note);
        for (const auto& [name, text] : Parts()) fs::remove(dir / "shared" / name);
    }
}

// A run of another user, killed in its commit in the shared folder, finds
// root's file at the name its commit emptied: it may not replace it (the
// sticky bit), so it refuses naming both files, and nothing changes; once
// root moved its file away, it puts its previous part back and commits.
TEST_F(CommitRecoverySharedLock, ARunThatMayNotReplaceAnotherUsersFileAtItsNameRefusesNamingBoth) {
    ASSERT_EQ(Split("theirs.csv", kOtherUser).exitCode, 0);
    const std::map<std::string, std::string> previous = Parts();
    WriteFile(dir / "shared/theirs.csv", "h\n1,c,,,,k1\n2,d,,,,k2\n");
    Own(dir / "shared/theirs.csv", kOtherUser);
    ASSERT_TRUE(Split("theirs.csv", kOtherUser, {{"LUMO_FAULT_KILL_AT_RENAME", "2"}}).killed);
    std::string emptied;
    std::string aside;
    for (const auto& [name, text] : Parts()) {
        const std::size_t at = name.find(".previous-");
        if (at != std::string::npos && !fs::exists(dir / "shared" / name.substr(0, at))) {
            emptied = name.substr(0, at);
            aside = name;
        }
    }
    ASSERT_FALSE(emptied.empty());
    WriteFile(dir / "shared" / emptied, "root's rows\n");
    const std::map<std::string, std::string> before = Files(dir / "shared");
    const Result refused = Split("theirs.csv", kOtherUser);
    EXPECT_EQ(refused.exitCode, 255) << refused.err;
    EXPECT_TRUE(Holds(refused.err, "Not committed: " + emptied + " holds a file of user root that a stopped commit "
                                   "did not move in, and the previous file of that name lies aside as " + aside +
                                   "; nothing was changed. This user may not replace that file (its folder has the "
                                   "sticky bit): ask user root to move it away, then run again, which puts the "
                                   "previous file back"))
        << refused.err;
    EXPECT_EQ(Files(dir / "shared"), before);
    fs::rename(dir / "shared" / emptied, dir / "side/roots_rows.csv");
    const Result next = Split("theirs.csv", kOtherUser);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    for (const auto& [name, text] : Parts()) EXPECT_FALSE(IsLeftover(name)) << name;
    EXPECT_NE(Parts(), previous);
    EXPECT_EQ(ReadFile(dir / "side/roots_rows.csv"), "root's rows\n");
}

}  // namespace
}  // namespace commit_recovery_shared_folder
