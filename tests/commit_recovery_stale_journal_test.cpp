// A journal that a later commit through another path left behind is
// settled by the next run that meets it. Deal 1 writes its results through
// res, a link to deal1/ (its deal result XML in xml/, its log in logs/),
// and is killed at each operation of its commit. The link is then changed
// to deal1b/, and deal 1 runs through it: it commits there, whole. Where
// the kill came while the commit wrote its journals, deal1/ may keep a
// journal that no other folder's names (the point's, written last, never
// was), and the point now holds the later run's log. That commit never
// moved anything: deal 1 run through res to deal1/ again settles it and
// commits, nothing left aside in any folder, deal 2's files as they were.
//
// A kill at a flush leaves on disk what a kill at the operation after it
// leaves: a sanitized build leaves those out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_stale_journal {
using namespace commit_recovery;
namespace {

// Deal 1 run through res.
Result ThroughRes(const fs::path& root, const Options& options = {}) {
    return RunProgram(kLumorun, {"deal1res.xml", "logs/deal1.csv"}, root, options);
}

void Relink(const fs::path& root, const std::string& target) {
    fs::remove(root / "res");
    fs::create_symlink(target, root / "res");
}

TEST(CommitRecoveryStaleJournal, AJournalLeftByACommitThroughAChangedLinkIsSettledByTheNextRunThere) {
    e2e::ScratchDir dir;
    ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    const fs::path& base = model.root;
    WriteFile(base / "deal1res.xml", UkConfig("res", "tape.csv", "Result_Deal1", "<ResultDealFilePath>xml</ResultDealFilePath>"));
    fs::create_directories(base / "deal1b");
    WriteFile(base / "deal1b/tape.csv", ReadFile(base / "deal1/tape.csv"));
    Relink(base, "deal1");
    const fs::path trial = dir / "trial";
    fs::copy(base, trial, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path operationLog = dir / "operations";
    ASSERT_EQ(ThroughRes(trial, {Shim({{"LUMO_FAULT_OP_LOG", operationLog.string()}})}).exitCode, 0);
    const std::vector<std::string> operations = e2e::SplitLines(ReadFile(operationLog));
    ASSERT_TRUE(ThreeFolders::Deal1(trial).results == model.next.results);
    fs::remove_all(trial);
    ASSERT_GT(operations.size(), 30u);

    struct Case {
        std::size_t kill;
        std::vector<std::string> faults;
    };
    std::vector<Case> cases;
    for (std::size_t k = 1; k <= operations.size(); ++k)
        if (!kSanitized || !ThreeFolders::Is(operations[k - 1], "sync")) cases.push_back({k, {}});
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(base, root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        if (!ThroughRes(root, {Shim({{"LUMO_FAULT_KILL_AT_OP", std::to_string(c.kill)}})}).killed)
            c.faults.push_back("deal 1 was not killed");
        // Through the changed link: deal 1's new set in deal1b/.
        Relink(root, "deal1b");
        const Result later = ThroughRes(root);
        if (later.exitCode != 0) c.faults.push_back("deal 1 through the changed link failed: " + later.err);
        std::map<std::string, std::string> results;
        for (const auto& [name, text] : Files(root / "deal1b")) {
            if (IsLeftover(name) && !(name == ".lumo-commit" && text.empty()))
                c.faults.push_back("left in deal1b/: " + name);
            else if (!IsLeftover(name) && name != "tape.csv")
                results[name] = text;
        }
        if (results != model.next.results) c.faults.push_back("deal1b/ does not hold deal 1's new results");
        if (!EndsOk(ReadFile(root / "logs/deal1.csv"))) c.faults.push_back("deal 1's log: " + ReadFile(root / "logs/deal1.csv"));
        // Through the link to deal1/ again: whatever the stopped commit
        // left is settled, and deal 1 commits there.
        Relink(root, "deal1");
        for (std::string& fault :
             ThreeFolders::FaultsAfter(model, root, "deal 1", ThroughRes(root), false, true))
            c.faults.push_back("back in deal1/: " + fault);
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "deal 1 killed at operation " << c.kill << " of " << operations.size() << " ("
                          << operations[c.kill - 1] << "): " << fault;
}

}  // namespace
}  // namespace commit_recovery_stale_journal
