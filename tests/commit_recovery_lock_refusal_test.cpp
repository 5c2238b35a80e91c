// A lock file refused after a kill past the commit point never costs the
// commit that stood. Deal 1's commit over deal1/, xml/ and logs/ is killed
// at each operation after its log took its name; the lock file of logs/
// (the point's folder) or of xml/, in turn, is then made writable by the
// group, as an earlier build or a colleague's chmod leaves it. Deal 2 is
// refused before anything changes; where the lock file holds a journal,
// the refusal says whose it is and what it holds, and never to remove it,
// but to take the others' write away. Done as it says, or the lock file
// removed all the same, the next run of deal 2 (and, where a journal is
// left in a folder it did not take, of deal 1) settles the commit forward:
// deal 1's new set with its OK log, nothing left aside, no journal. A
// folder whose journal is gone is settled from the journals of the
// commit's other folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_lock_refusal {
using namespace commit_recovery;
namespace {

TEST(CommitRecoveryLockRefusal, ALockFileRefusedAfterTheCommitPointIsRemovedOrMadePrivateAndTheCommitStands) {
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    // The commit point: the rename of deal 1's new log to its name.
    std::size_t point = 0;
    for (std::size_t i = 0; i < model.operations.size(); ++i)
        if (ThreeFolders::Is(model.operations[i], "rename", "logs/deal1.csv.partial-")) point = i + 1;
    ASSERT_GT(point, 0u);
    ASSERT_LT(point + 5, model.operations.size());

    struct Case {
        std::size_t kill;
        std::string folder;  // whose lock file is refused
        bool asSaid;         // what the refusal says is done; otherwise the lock file is removed
        std::vector<std::string> faults;
    };
    std::vector<Case> cases;
    // The point's folder and another in turn, each lock file both removed
    // and treated as the refusal says.
    for (std::size_t k = point + 1; k <= model.operations.size(); ++k) {
        if (kSanitized && ThreeFolders::Is(model.operations[k - 1], "sync")) continue;
        for (const bool asSaid : {false, true}) cases.push_back({k, k % 2 == 0 ? "logs" : "xml", asSaid, {}});
    }
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        if (!ThreeFolders::Killed("deal 1", root, c.kill).killed) c.faults.push_back("deal 1 was not killed");
        const fs::path lock = root / c.folder / ".lumo-commit";
        if (fs::exists(lock)) {
            const std::string journal = ReadFile(lock);
            if (::chmod(lock.c_str(), 0664) != 0) c.faults.push_back("cannot make the lock file group-writable");
            // An empty lock file is a lock without a journal: whether it
            // stays changes nothing.
            const auto files = [&root] {
                std::map<std::string, std::string> tree = ThreeFolders::Tree(root);
                std::erase_if(tree, [](const auto& file) { return Holds(file.first, ".lumo-commit") && file.second.empty(); });
                return tree;
            };
            const std::map<std::string, std::string> before = files();
            const Result refused = ThreeFolders::Run("deal 2", root);
            if (refused.exitCode != 1) c.faults.push_back("deal 2 was not refused: " + refused.err);
            const std::string expected = "Not committed: the commit lock " + c.folder +
                                         "/.lumo-commit can be written by other users (mode 0664); nothing was changed";
            if (!Holds(refused.err, expected)) c.faults.push_back("the refusal says: " + refused.err);
            const std::map<std::string, std::string> after = files();
            for (const auto& [name, text] : before)
                if (!after.count(name) || after.at(name) != text) c.faults.push_back("the refused run changed " + name);
            for (const auto& [name, text] : after)
                if (!before.count(name)) c.faults.push_back("the refused run made " + name);
            if (!journal.empty() &&
                (Holds(refused.err, "Remove it") || !Holds(refused.err, "It holds the journal of a run of ") ||
                 !Holds(refused.err, "do not remove it") ||
                 !Holds(refused.err, "Take the others' write away (chmod go-w " + c.folder + "/.lumo-commit)")))
                c.faults.push_back("a lock file holding a journal is refused with: " + refused.err);
            if (!c.asSaid) {
                fs::remove(lock);
            } else if (Holds(refused.err, "chmod go-w")) {
                if (::chmod(lock.c_str(), 0644) != 0) c.faults.push_back("cannot take the write away");
            } else if (Holds(refused.err, "Remove it")) {
                fs::remove(lock);
            } else {
                c.faults.push_back("the refusal says nothing to do: " + refused.err);
            }
        }
        for (std::string& fault :
             ThreeFolders::FaultsAfter(model, root, "deal 2", ThreeFolders::Run("deal 2", root), true, false))
            c.faults.push_back(fault);
        const ThreeFolders::Set set = ThreeFolders::Deal1(root);
        if (set.results != model.next.results || set.xml != model.next.xml || !EndsOk(set.log) ||
            set.log == model.previous.log)
            c.faults.push_back("after deal 2, deal 1's commit that stood is not its set");
        if (!ThreeFolders::LeftAside(root).empty())
            for (std::string& fault :
                 ThreeFolders::FaultsAfter(model, root, "deal 1", ThreeFolders::Run("deal 1", root), true, true))
                c.faults.push_back("later: " + fault);
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "killed at operation " << c.kill << " of " << model.operations.size() << " ("
                          << model.operations[c.kill - 1] << "), the lock file of " << c.folder << "/ refused and "
                          << (c.asSaid ? "treated as the refusal says" : "removed") << ": " << fault;
}

}  // namespace
}  // namespace commit_recovery_lock_refusal
