// A copy settles like the original. Deal 1's commit over deal1/, xml/ and
// logs/ is killed before its point (its previous log aside) or once it
// stood (its files aside, its journals marked done); the journal of its
// point's folder, logs/, is removed, and the tree copied (cp -a, or GNU
// tar's whole seconds). Deal 2 or deal 1 run in the copy settles the commit
// from the journals of deal1/ and xml/, whose record of logs/ settles the
// point's folder too: deal 1's whole previous set with its previous log, or
// its new set, nothing left aside. The original tree is untouched byte for
// byte, and its own next run settles it alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_copy {
using namespace commit_recovery;
namespace {

TEST(CommitRecoveryCopy, ACopyWithoutThePointsJournalSettlesLikeTheOriginal) {
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    // Before the point: the setting aside of the deal result XML; after
    // it: the first removal of a file set aside.
    std::size_t beforePoint = 0, afterPoint = 0;
    for (std::size_t i = 0; i < model.operations.size(); ++i) {
        if (!beforePoint && ThreeFolders::Is(model.operations[i], "rename", "xml/Result_Deal1_Deal.xml"))
            beforePoint = i + 1;
        if (!afterPoint && ThreeFolders::Is(model.operations[i], "unlink", ".previous-")) afterPoint = i + 1;
    }
    ASSERT_GT(beforePoint, 0u);
    ASSERT_GT(afterPoint, 0u);
    struct Case {
        bool stood;
        bool wholeSeconds;
        std::string inCopy;      // the program run in the copy
        std::string inOriginal;  // and then in the original
    };
    const Case cases[] = {
        {false, false, "deal 2", "deal 1"},
        {false, true, "deal 1", "deal 2"},
        {true, false, "deal 2", "deal 1"},
        {true, true, "deal 1", "deal 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stood ? "stood" : "stopped before its point") +
                     (c.wholeSeconds ? ", whole-second copy" : ", cp -a"));
        const fs::path root = dir / "original";
        const fs::path copy = dir / "copy";
        fs::copy(model.root, root, fs::copy_options::recursive);
        ASSERT_TRUE(ThreeFolders::Killed("deal 1", root, c.stood ? afterPoint : beforePoint).killed);
        ASSERT_FALSE(ReadFile(root / "logs/.lumo-commit").empty());
        ASSERT_TRUE(fs::remove(root / "logs/.lumo-commit"));
        bool logAside = false;
        for (const auto& [name, text] : Files(root / "logs")) logAside = logAside || Holds(name, "deal1.csv.previous-");
        ASSERT_TRUE(logAside);
        const std::map<std::string, std::string> original = ThreeFolders::Tree(root);
        if (c.wholeSeconds) {
            const std::string failed = CopyWithWholeSeconds(root, copy);
            ASSERT_EQ(failed, "");
        } else {
            ASSERT_EQ(RunProgram("/bin/cp", {"-a", root.string(), copy.string()}, dir.path()).exitCode, 0);
        }
        for (const std::string& fault :
             ThreeFolders::FaultsAfter(model, copy, c.inCopy, ThreeFolders::Run(c.inCopy, copy), c.inCopy == "deal 2", true))
            ADD_FAILURE() << "in the copy: " << fault;
        // Deal 2 leaves deal 1's previous set with its log, or its new one
        // with the killed run's log; deal 1 commits its new set.
        const ThreeFolders::Set settled = ThreeFolders::Deal1(copy);
        if (c.inCopy == "deal 2") {
            const ThreeFolders::Set& whole = c.stood ? model.next : model.previous;
            EXPECT_TRUE(settled.results == whole.results && settled.xml == whole.xml);
            EXPECT_EQ(settled.log, c.stood ? original.at("logs/deal1.csv") : model.previous.log);
        }
        EXPECT_EQ(ThreeFolders::Tree(root), original);
        for (const std::string& fault : ThreeFolders::FaultsAfter(model, root, c.inOriginal,
                                                                  ThreeFolders::Run(c.inOriginal, root),
                                                                  c.inOriginal == "deal 2", true))
            ADD_FAILURE() << "in the original: " << fault;
        fs::remove_all(root);
        fs::remove_all(copy);
    }
}

}  // namespace
}  // namespace commit_recovery_copy
