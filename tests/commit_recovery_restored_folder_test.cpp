// A folder of a stopped commit put back in its place from a copy of itself
// (cp -a logs logs.n && rm -rf logs && mv logs.n logs, as a restore from a
// backup does) is the same folder: its files are known by size and time,
// and the commit is settled whole, in every folder its journals name, or
// refused before anything moves. Deal 1's commit over deal1/, xml/ and
// logs/ is killed at each of its operations; then one of its folders, or
// the whole tree, is restored so (from cp -a, or from GNU tar's format,
// which keeps whole seconds of each time only), and deal 2, deal 1,
// tapevet or partell (in logs/, or in deal1/) runs next, in turn: deal 1's set is whole, previous
// or new, with its own log (never a previous OK log beside new results,
// never no log), deal 2's files are as they were, and where a journal is
// left in a folder the run did not take, a later run of deal 1 settles it
// and commits. Tapevet's commit over tv/ and logs/ likewise.
//
// A kill at a flush leaves on disk what a kill at the operation after it
// leaves: those cases restore one folder each, in turn, and a sanitized
// build leaves them out and restores one folder at each other kill.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_restored_folder {
using namespace commit_recovery;
namespace {

// `folder` replaced by a copy of itself, at its path; `wholeSeconds`, a
// copy that keeps whole seconds of each time only. Empty, or what failed.
std::string RestoreInPlace(const fs::path& folder, bool wholeSeconds) {
    const fs::path copy = folder.string() + ".n";
    if (wholeSeconds) {
        const std::string failed = CopyWithWholeSeconds(folder, copy);
        if (!failed.empty()) return failed;
    } else if (RunProgram("/bin/cp", {"-a", folder.string(), copy.string()}, folder.parent_path()).exitCode != 0) {
        return "cp -a failed";
    }
    std::error_code error;
    fs::remove_all(folder, error);
    if (!error) fs::rename(copy, folder, error);
    return error ? "cannot put the copy in place: " + error.message() : "";
}

// What is restored: a folder of `root` ("" for the whole tree), and how.
struct Restore {
    std::string folder;
    bool wholeSeconds;
    std::string Name() const {
        return (folder.empty() ? std::string("the whole tree") : folder + "/") +
               (wholeSeconds ? " restored from a whole-second copy" : " restored from cp -a");
    }
};

// The cases of a kill matrix: every kill `k` of `operations` with every
// restore of `restores`, or, at a flush, one of them in turn; a sanitized
// build leaves out the flushes and takes one restore of each kill in turn.
// The program that runs next, in turn.
struct Case {
    std::size_t kill;
    Restore restore;
    std::string follower;
    std::vector<std::string> faults;
};
std::vector<Case> Cases(const std::vector<std::string>& operations, const std::vector<Restore>& restores,
                        const std::vector<std::string>& followers) {
    std::vector<Case> cases;
    std::size_t turn = 0;
    for (std::size_t k = 1; k <= operations.size(); ++k) {
        const bool flush = ThreeFolders::Is(operations[k - 1], "sync");
        if (flush && kSanitized) continue;
        for (std::size_t r = 0; r < restores.size(); ++r) {
            if ((flush || kSanitized) && r != k % restores.size()) continue;
            cases.push_back({k, restores[r], followers[turn++ % followers.size()], {}});
        }
    }
    return cases;
}

// A program of the three folders' world (ThreeFolders::Run), or a split
// of a file of its own in deal1/, which takes that folder alone first, the
// split's files gone again once it ran.
Result Follow(const std::string& follower, const fs::path& root) {
    if (follower != "partell in deal1/") return ThreeFolders::Run(follower, root);
    WriteFile(root / "deal1/split.csv", "h\n1,a,,,,k1\n");
    const Result r = RunProgram(kPartell, {"deal1/split.csv"}, root);
    for (const char* name : {"split.csv", "split_1.csv"}) fs::remove(root / "deal1" / name);
    return r;
}

TEST(CommitRecoveryRestoredFolder, AFolderOfAStoppedCommitRestoredInPlaceIsSettledWithTheWholeCommit) {
    e2e::ScratchDir dir;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    ASSERT_GT(model.operations.size(), 30u);
    const std::vector<Restore> restores = {{"logs", false}, {"deal1", false}, {"xml", false}, {"", false}, {"logs", true}};
    std::vector<std::string> followers = ThreeFolders::Programs();
    followers.push_back("partell in deal1/");
    std::vector<Case> cases = Cases(model.operations, restores, followers);
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        if (!ThreeFolders::Killed("deal 1", root, c.kill).killed) c.faults.push_back("deal 1 was not killed");
        const std::string failed = RestoreInPlace(c.restore.folder.empty() ? root : root / c.restore.folder,
                                                  c.restore.wholeSeconds);
        if (!failed.empty()) c.faults.push_back(failed);
        for (std::string& fault : ThreeFolders::FaultsAfterFollower(model, root, c.follower, Follow(c.follower, root)))
            c.faults.push_back(fault);
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "deal 1 killed at operation " << c.kill << " of " << model.operations.size() << " ("
                          << model.operations[c.kill - 1] << "), " << c.restore.Name() << ", then " << c.follower
                          << ": " << fault;
}

// Tapevet's set: the normalised tape in tv/, the result document and the
// log in logs/.
struct TapevetSet {
    std::string tape;
    std::string result;
    std::string log;
    bool operator==(const TapevetSet&) const = default;
};
std::string ReadOrNone(const fs::path& path) { return fs::exists(path) ? ReadFile(path) : "<none>"; }
TapevetSet TapevetSetOf(const fs::path& root) {
    return {ReadOrNone(root / "tv/tapeNorm.csv"), ReadOrNone(root / "logs/tv_result.xml"),
            ReadOrNone(root / "logs/tapevet.csv")};
}
bool EndsOkLine(const std::string& log) { return EndsOk(log.substr(0, log.find_last_not_of('\n') + 1)); }

TEST(CommitRecoveryRestoredFolder, ATapevetCommitRestoredInPlaceIsSettledWhole) {
    e2e::ScratchDir dir;
    ThreeFolders::Model model = ThreeFolders::Make(dir.path());
    // Tapevet's previous set, then its next tape: one loan fewer.
    ASSERT_EQ(ThreeFolders::Run("tapevet", model.root).exitCode, 0);
    e2e::MarkEarlierLog(model.root / "logs/tapevet.csv");
    const TapevetSet previous = TapevetSetOf(model.root);
    const std::string tape = ReadFile(model.root / "tv/tape.csv");
    WriteFile(model.root / "tv/tape.csv", tape.substr(0, tape.rfind('\n', tape.size() - 2) + 1));
    const fs::path trial = dir / "trial";
    fs::copy(model.root, trial, fs::copy_options::recursive);
    const std::vector<std::string> operations = ThreeFolders::Operations("tapevet", trial, dir / "trial_operations");
    const TapevetSet next = TapevetSetOf(trial);
    fs::remove_all(trial);
    ASSERT_NE(next.tape, previous.tape);
    ASSERT_TRUE(EndsOkLine(next.log));
    ASSERT_GT(operations.size(), 15u);
    const std::map<std::string, std::string> deals = ThreeFolders::Tree(model.root);
    const std::vector<Restore> restores = {{"tv", false}, {"logs", false}, {"", false}, {"tv", true}};
    std::vector<Case> cases = Cases(operations, restores, {"tapevet", "partell", "deal 2"});
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        if (!ThreeFolders::Killed("tapevet", root, c.kill).killed) c.faults.push_back("tapevet was not killed");
        const std::string failed = RestoreInPlace(c.restore.folder.empty() ? root : root / c.restore.folder,
                                                  c.restore.wholeSeconds);
        if (!failed.empty()) c.faults.push_back(failed);
        // The set is whole, previous or new, after any run; after
        // tapevet's, the new one, and nothing of the commit is left.
        const auto check = [&](const std::string& program, const std::string& when) {
            const Result r = ThreeFolders::Run(program, root);
            if (r.exitCode != 0) c.faults.push_back(when + program + " failed: " + r.err);
            const TapevetSet set = TapevetSetOf(root);
            const bool isNext =
                set.tape == next.tape && set.result == next.result && EndsOkLine(set.log) && set.log != previous.log;
            if (program == "tapevet" ? !isNext : !isNext && !(set == previous))
                c.faults.push_back(when + "after " + program + ", tv/ holds " +
                                   (set.tape == previous.tape ? "the previous" : set.tape == next.tape ? "the new" : "no") +
                                   " normalised tape, logs/ " +
                                   (set.result == previous.result ? "the previous" : set.result == next.result ? "the new" : "no") +
                                   " result document, beside the log " + set.log);
            if (program == "tapevet")
                for (const char* folder : {"tv", "logs"})
                    for (const std::string& name : Leftovers(root / folder))
                        if (!Holds(name, ".partial-") && !(name == ".lumo-commit" && ReadFile(root / folder / name).empty()))
                            c.faults.push_back(when + "left in " + folder + "/: " + name);
        };
        check(c.follower, "");
        if (c.follower != "tapevet") check("tapevet", "later: ");
        // Deal 1's and deal 2's files are the model's (deal 2's log too,
        // unless deal 2 ran).
        std::map<std::string, std::string> deals2 = ThreeFolders::Tree(root);
        std::map<std::string, std::string> expected = deals;
        for (auto* tree : {&deals2, &expected})
            std::erase_if(*tree, [&](const auto& file) {
                return Holds(file.first, "tv_result.xml") || Holds(file.first, "tapevet.csv") ||
                       Holds(file.first, ".partial-") || Holds(file.first, "split_") ||
                       (c.follower == "deal 2" && file.first == "logs/deal2.csv") ||
                       (file.first.find("/.lumo-commit") != std::string::npos && file.second.empty());
            });
        if (deals2 != expected) c.faults.push_back("the deals' files changed");
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "tapevet killed at operation " << c.kill << " of " << operations.size() << " ("
                          << operations[c.kill - 1] << "), " << c.restore.Name() << ", then " << c.follower << ": "
                          << fault;
}

}  // namespace
}  // namespace commit_recovery_restored_folder
