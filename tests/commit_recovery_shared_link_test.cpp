// Another user's link on the way of an input or an output, in a folder
// with the sticky bit that others may write, is not followed, as the
// system refuses to follow it there (fs.protected_symlinks; this machine
// may not have it set). lk/ is such a folder, of root; deal 1 reads its
// tape and writes its results through lk/res, root's link to res1/. User
// 65534 puts their own link there instead, to deal 2's folder res2/: deal
// 1's next run must neither read deal 2's tape nor write over deal 2's
// results. It refuses, naming the link and its owner, and every file of
// every folder is as it was (but its log, where the run failed on an
// output). So do tapevet and partell, and a run after deal 1's commit was
// killed puts that commit back first. The link of the folder's owner, of
// the user who runs, or one in a folder without the sticky bit is followed.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_shared_link {
using namespace commit_recovery;
namespace {

constexpr uid_t kOtherUser = 65534;

// "user <name>" of `uid`, as the programs name a user.
std::string UserOf(uid_t uid) {
    const struct passwd* entry = ::getpwuid(uid);
    return entry && entry->pw_name ? std::string("user ") + entry->pw_name : "uid " + std::to_string(uid);
}

// Every file of the world's folders (links as "-> <target>").
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const char* folder : {"res1", "res2", "logs", "lk", "tapes"})
        for (const auto& [name, text] : Files(root / folder)) tree[std::string(folder) + "/" + name] = text;
    return tree;
}

// The names of `before` and `after` whose files differ, or are in one only.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [name, text] : before)
        if (!after.count(name) || after.at(name) != text) changed.push_back(name);
    for (const auto& [name, text] : after)
        if (!before.count(name)) changed.push_back(name);
    return changed;
}

class CommitRecoverySharedLink : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a link of another user";
        const fs::path& root = dir.path();
        for (const char* folder : {"res1", "res2", "logs", "lk", "tapes", "tv"}) fs::create_directories(root / folder);
        ASSERT_EQ(::chmod((root / "lk").c_str(), 01777), 0);
        WriteFile(root / "res1/tape.csv", UkTape(20));
        WriteFile(root / "res2/tape.csv", UkTape(22));
        WriteFile(root / "tapes/deal1.csv", UkTape(21));
        const std::string tapevetTape = ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/tape.csv");
        WriteFile(root / "res1/tv.csv", tapevetTape);
        // Deal 2's tapevet tape lacks the last loan.
        WriteFile(root / "res2/tv.csv", tapevetTape.substr(0, tapevetTape.rfind('\n', tapevetTape.size() - 2) + 1));
        WriteFile(root / "res1/split.csv", "h\n1,a,,,,k1\n");
        WriteFile(root / "res2/split.csv", "h\n1,a,,,,k1\n2,b,,,,k2\n");
        WriteFile(root / "tv/config.xml", ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/config.xml"));
        // Deal 1 through lk/res: its tape there, or its tape elsewhere
        // and only its results there; directly in res1/.
        WriteFile(root / "deal1.xml", UkConfig("lk/res", "tape.csv", "Result_Deal1"));
        WriteFile(root / "deal1out.xml", UkConfig("lk/res", (root / "tapes/deal1.csv").string(), "Result_Deal1"));
        WriteFile(root / "deal1res1.xml", UkConfig("res1", "tape.csv", "Result_Deal1"));
        WriteFile(root / "deal2.xml", UkConfig("res2", "tape.csv", "Result_Deal2"));
        Link("../res1", 0);
        ASSERT_EQ(Lumorun("deal1.xml", "logs/deal1.csv").exitCode, 0);
        ASSERT_EQ(Lumorun("deal2.xml", "logs/deal2.csv").exitCode, 0);
        ASSERT_EQ(RunProgram(kTapevet, {"tv/config.xml", "res2/tv.csv", "logs/tv.xml", "logs/tv_log.csv"}, root).exitCode, 0);
        ASSERT_EQ(RunProgram(kPartell, {"res2/split.csv"}, root).exitCode, 0);
    }

    // lk/res, a link to `target` of `owner`.
    void Link(const std::string& target, uid_t owner) {
        const fs::path link = dir / "lk/res";
        fs::remove(link);
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
    }
    Result Lumorun(const std::string& config, const std::string& log, const Options& options = {}) {
        return RunProgram(kLumorun, {config, log}, dir.path(), options);
    }
    // How the programs name lk/res of user 65534 in lk/, root's, mode 1777.
    std::string Named() const {
        return "(the link lk/res of " + UserOf(kOtherUser) +
               " lies in lk, a folder with the sticky bit that others may write (mode 1777, of user root): it is "
               "not followed)";
    }

    e2e::ScratchDir dir;
};

TEST_F(CommitRecoverySharedLink, AnotherUsersLinkOnTheWayIsRefusedNamingItAndItsOwner) {
    const fs::path& root = dir.path();
    struct Case {
        std::string what;
        std::function<Result()> run;
        int exitCode;     // lumorun's failed run whose log tells it exits 0
        std::string told; // in standard error, or in the log
        std::string log;  // the log that tells it, empty: standard error
    };
    const std::vector<Case> cases = {
        {"deal 1 reads its tape and writes its results through lk/res",
         [&] { return Lumorun("deal1.xml", "logs/deal1.csv"); }, 1,
         "Cannot read file lk/res/tape.csv: Permission denied " + Named() + "; nothing was changed", ""},
        {"deal 1 writes its results through lk/res",
         [&] { return Lumorun("deal1out.xml", "logs/deal1.csv"); }, 0,
         "Cannot write file lk/res/Result_Deal1_", "logs/deal1.csv"},
        {"deal 1 writes its log through lk/res",
         [&] { return Lumorun("deal1res1.xml", "lk/res/deal1.csv"); }, 1,
         "Cannot write file lk/res/deal1.csv: Permission denied " + Named(), ""},
        {"tapevet reads its tape through lk/res",
         [&] { return RunProgram(kTapevet, {"tv/config.xml", "lk/res/tv.csv", "logs/tv.xml", "logs/tv_log.csv"}, root); },
         2, "Cannot read file lk/res/tv.csv: Permission denied " + Named() + "; nothing was changed", ""},
        {"partell splits a file through lk/res", [&] { return RunProgram(kPartell, {"lk/res/split.csv"}, root); }, 255,
         "Cannot read file lk/res/split.csv: Permission denied " + Named() + "; nothing was changed", ""},
    };
    const std::string pristine = dir.path().string() + "_pristine";
    fs::copy(root, pristine, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
        fs::copy(pristine, root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        ASSERT_EQ(::chmod((root / "lk").c_str(), 01777), 0);
        Link("../res2", kOtherUser);
        std::map<std::string, std::string> before = Tree(root);
        const Result r = c.run();
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        const std::string told = c.log.empty() ? r.err : ReadFile(root / c.log);
        EXPECT_TRUE(Holds(told, c.told)) << told;
        EXPECT_TRUE(Holds(told, "Permission denied " + Named())) << told;
        // Nothing but the failed run's log changed: deal 2's tape was not
        // read, its results not written over, the link is as it was.
        std::map<std::string, std::string> after = Tree(root);
        if (!c.log.empty()) {
            EXPECT_FALSE(EndsOk(after.at(c.log))) << after.at(c.log);
            before.erase(c.log);
            after.erase(c.log);
        }
        EXPECT_EQ(Changed(before, after), std::vector<std::string>{});
    }
    fs::remove_all(pristine);
}

// Deal 1 killed in its commit through root's link, before its log took its
// name; then user 65534's link in its place: the next run puts deal 1's
// previous set back in res1/ and logs/ (the commit's journals there say
// where its folders are), then refuses the link, saying both.
TEST_F(CommitRecoverySharedLink, AStoppedCommitIsPutBackBeforeTheLinkIsRefused) {
    const fs::path& root = dir.path();
    WriteFile(root / "res1/tape.csv", UkTape(21));
    const std::map<std::string, std::string> previous = Tree(root);
    const fs::path once = root.string() + "_once";
    fs::copy(root, once, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path renameLog = root.string() + "_renames";
    RunProgram(kLumorun, {"deal1.xml", "logs/deal1.csv"}, once, {Shim({{"LUMO_FAULT_RENAME_LOG", renameLog.string()}})});
    fs::remove_all(once);
    const std::size_t renames = e2e::SplitLines(ReadFile(renameLog)).size();
    fs::remove(renameLog);
    ASSERT_GE(renames, 3u);
    // The log's rename is the last.
    ASSERT_TRUE(Lumorun("deal1.xml", "logs/deal1.csv", {Shim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(renames)}})})
                    .killed);
    ASSERT_FALSE(ReadFile(root / "logs/.lumo-commit").empty());
    Link("../res2", kOtherUser);
    const Result r = Lumorun("deal1.xml", "logs/deal1.csv");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Holds(r.err, "Cannot read file lk/res/tape.csv: Permission denied " + Named() +
                                 "; nothing else was changed")) << r.err;
    EXPECT_TRUE(Holds(r.err, "Put back the previous files of a commit that was stopped: ")) << r.err;
    std::map<std::string, std::string> expected = previous;
    expected["lk/res"] = "-> ../res2";
    // The killed run's temporary files are the next run of its outputs'
    // to remove.
    std::map<std::string, std::string> after = Tree(root);
    std::erase_if(after, [](const auto& file) { return Holds(file.first, ".partial-"); });
    EXPECT_EQ(Changed(expected, after), std::vector<std::string>{});
}

// The rule's other side: a link in lk/ of the folder's owner or of the
// user who runs, or another user's in a folder without the sticky bit
// (where anyone may replace any name), is followed: deal 1 commits through
// it.
TEST_F(CommitRecoverySharedLink, TheLinksTheRuleAllowsAreFollowed) {
    const fs::path& root = dir.path();
    const struct {
        std::string what;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t linkOwner;
    } cases[] = {
        {"the folder owner's link", kOtherUser, 01777, kOtherUser},
        {"the link of the user who runs", kOtherUser, 01777, 0},
        {"another user's link in a folder without the sticky bit", 0, 0777, kOtherUser},
    };
    // Each run has a tape of its own: one loan more, or less, than the last.
    int loans = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chown((root / "lk").c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod((root / "lk").c_str(), c.folderMode), 0);
        Link("../res1", c.linkOwner);
        const std::map<std::string, std::string> res2 = Files(root / "res2");
        const std::string before = ReadFile(root / "res1/Result_Deal1_AAA.csv");
        loans = loans == 20 ? 21 : 20;
        WriteFile(root / "res1/tape.csv", UkTape(loans));
        const Result r = Lumorun("deal1.xml", "logs/deal1.csv");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(EndsOk(ReadFile(root / "logs/deal1.csv")));
        EXPECT_NE(ReadFile(root / "res1/Result_Deal1_AAA.csv"), before);
        EXPECT_EQ(Leftovers(root / "res1"), std::vector<std::string>{});
        EXPECT_EQ(Files(root / "res2"), res2);
    }
}

}  // namespace
}  // namespace commit_recovery_shared_link
