// A commit whose point's journal was removed by hand is still settled by
// the journals of its other folders, whoever comes next. Deal 1's commit
// over deal1/, xml/ and logs/ (its point the log logs/deal1.csv) is killed
// at each operation at which logs/ holds its journal, and that journal is
// removed (as the refusals of earlier builds advised):
//  - a run only in logs/ (tapevet, partell) finds the commit's other
//    journals before it calls deal 1's files aside those of a commit whose
//    journal is gone, and settles the whole commit: deal 1's previous set
//    with its log, or its new one, nothing left aside in logs/;
//  - deal 1 run again on a disk where no lock file can be made (ENOSPC)
//    fails, and its failure handling removes nothing (the log's name may
//    be the point of the stopped commit): every file as the kill left it.
//    The next run settles the commit as the kill left it: a commit that
//    stood (its new log at its name) stands.
// Every file of every folder is checked byte for byte.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_point_journal {
using namespace commit_recovery;
namespace {

class CommitRecoveryPointJournal : public ::testing::Test {
protected:
    struct Case {
        std::size_t kill;
        std::vector<std::string> faults;
    };

    // Runs `body` for every kill of deal 1 at which logs/ holds the
    // commit's journal, in a copy of the model with that journal removed;
    // a sanitized build leaves out the kills at flushes.
    void ForEachKill(const std::function<void(const fs::path& root, Case& c)>& body) {
        model = ThreeFolders::Make(dir.path());
        std::vector<Case> cases;
        for (std::size_t k = 1; k <= model.operations.size(); ++k)
            if (!kSanitized || !ThreeFolders::Is(model.operations[k - 1], "sync")) cases.push_back({k, {}});
        std::atomic<int> removed{0};
        ForEachCase(cases.size(), [&](std::size_t i) {
            Case& c = cases[i];
            const fs::path root = dir / ("case" + std::to_string(i));
            fs::copy(model.root, root, fs::copy_options::recursive);
            if (!ThreeFolders::Killed("deal 1", root, c.kill).killed) c.faults.push_back("deal 1 was not killed");
            const fs::path journal = root / "logs/.lumo-commit";
            if (fs::exists(journal) && !ReadFile(journal).empty()) {
                fs::remove(journal);
                ++removed;
                body(root, c);
            }
            fs::remove_all(root);
        }, 6);
        EXPECT_GT(removed.load(), 10);
        for (const Case& c : cases)
            for (const std::string& fault : c.faults)
                ADD_FAILURE() << "killed at operation " << c.kill << " of " << model.operations.size() << " ("
                              << model.operations[c.kill - 1] << "), the journal of logs/ removed: " << fault;
    }

    // Every file of the four folders but the killed run's temporary files,
    // which the next run of the same outputs removes, and empty lock files,
    // which are no journals.
    static std::map<std::string, std::string> Kept(const fs::path& root) {
        std::map<std::string, std::string> tree = ThreeFolders::Tree(root);
        std::erase_if(tree, [](const auto& file) {
            return Holds(file.first, ".partial-") || (Holds(file.first, ".lumo-commit") && file.second.empty());
        });
        return tree;
    }

    e2e::ScratchDir dir;
    ThreeFolders::Model model;
};

TEST_F(CommitRecoveryPointJournal, ARunOnlyInThePointsFolderSettlesTheCommitFromItsOtherJournals) {
    ForEachKill([&](const fs::path& root, Case& c) {
        const std::string follower = c.kill % 2 == 0 ? "tapevet" : "partell";
        const Result r = ThreeFolders::Run(follower, root);
        for (std::string& fault : ThreeFolders::FaultsAfter(model, root, follower, r, false, false))
            c.faults.push_back(fault);
        // Nothing of the commit is left in logs/: the files it set aside in
        // other folders once it stood, which no step of it needs, are their
        // next run's to remove.
        for (const std::string& name : Leftovers(root / "logs"))
            if (Holds(name, ".previous-")) c.faults.push_back("left in logs/: " + name);
        const std::string told = r.err + (follower == "tapevet" ? ReadFile(root / "logs/tapevet.csv") : "");
        if (Holds(told, "set aside by a commit whose journal is gone")) c.faults.push_back(follower + " said: " + told);
    });
}

TEST_F(CommitRecoveryPointJournal, ARunThatCannotMakeALockFileRemovesNothingOfTheStoppedCommit) {
    ForEachKill([&](const fs::path& root, Case& c) {
        const std::map<std::string, std::string> killed = Kept(root);
        const std::string killedLog = killed.count("logs/deal1.csv") ? killed.at("logs/deal1.csv") : "<none>";
        const bool stood = killedLog != "<none>" && killedLog != model.previous.log;
        const Result failed = ThreeFolders::Run("deal 1", root, {Shim({{"LUMO_FAULT_LOCK_CREATE_FAIL", "28"}})});
        if (failed.exitCode == 0) c.faults.push_back("deal 1 did not fail without room for a lock file");
        const std::map<std::string, std::string> after = Kept(root);
        for (const auto& [name, text] : killed)
            if (!after.count(name))
                c.faults.push_back("the failed run removed " + name);
            else if (after.at(name) != text)
                c.faults.push_back("the failed run changed " + name);
        for (const auto& [name, text] : after)
            if (!killed.count(name)) c.faults.push_back("the failed run left " + name);
        const Result next = ThreeFolders::Run("deal 2", root);
        for (std::string& fault : ThreeFolders::FaultsAfter(model, root, "deal 2", next, true, false))
            c.faults.push_back(fault);
        const ThreeFolders::Set set = ThreeFolders::Deal1(root);
        if (stood && !(set.results == model.next.results && set.xml == model.next.xml && set.log == killedLog))
            c.faults.push_back("the commit that stood is not deal 1's set after deal 2");
    });
}

}  // namespace
}  // namespace commit_recovery_point_journal
