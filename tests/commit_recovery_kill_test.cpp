// A commit that spans two folders is recovered as one, by whichever program
// runs next in either: deal 1 writes its results in deal1/ and its log in
// logs/, which deal 2 shares. Killed at every rename of its commit, and
// followed by a run of deal 2, of deal 1 again, of tapevet or of partell with
// their files in logs/, every folder of the commit is whole, previous or new:
// no OK log stands beside another run's results, and nothing is left aside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_kill {
using namespace commit_recovery;
namespace {

// The previous run's log: no log of a later run is the same text.
const std::string kPreviousLog = e2e::kEarlierLog;

class CommitRecoveryKill : public ::testing::Test {
protected:
    // A case folder: the deals' configurations, deal1/ and deal2/ (each with
    // its tape), logs/, and the files of tapevet (tv/) and partell
    // (logs/split.csv).
    void Prepare(const fs::path& root) const {
        fs::create_directories(root / "deal1");
        fs::create_directories(root / "deal2");
        fs::create_directories(root / "logs");
        fs::create_directories(root / "tv");
        WriteFile(root / "deal1/tape.csv", UkTape(20));
        WriteFile(root / "deal2/tape.csv", UkTape(22));
        WriteFile(root / "deal1.xml", UkConfig("deal1", "tape.csv"));
        WriteFile(root / "deal2.xml", UkConfig("deal2", "tape.csv"));
        WriteFile(root / "tv/config.xml", ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/config.xml"));
        WriteFile(root / "tv/tape.csv", ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/tape.csv"));
        WriteFile(root / "logs/split.csv", "h\n1,a,,,,k1\n2,b,,,,k2\n");
    }
    static Result Deal(const fs::path& root, int deal, const Options& options = {}) {
        const std::string name = "deal" + std::to_string(deal);
        return RunProgram(kLumorun, {name + ".xml", "logs/" + name + ".csv"}, root, options);
    }
    // The final names of deal 1's results.
    static std::map<std::string, std::string> Results(const fs::path& root) {
        std::map<std::string, std::string> results;
        for (const auto& [name, text] : Files(root / "deal1"))
            if (!IsLeftover(name) && name != "tape.csv") results[name] = text;
        return results;
    }
    // What lies aside, is a journal or is kept incomplete in the folders of
    // the commit (a killed run's temporary files are the next run of its
    // own outputs' to remove).
    static std::vector<std::string> LeftAside(const fs::path& root) {
        std::vector<std::string> left;
        for (const char* folder : {"deal1", "logs", "deal2"})
            for (const std::string& name : Leftovers(root / folder))
                if (!Holds(name, ".partial-")) left.push_back(std::string(folder) + "/" + name);
        return left;
    }

    e2e::ScratchDir dir;
};

TEST_F(CommitRecoveryKill, EveryFolderOfACommitKilledAtAnyRenameIsWholeAfterAnyProgramRunsNext) {
    // The previous sets of both deals, deal 1's log a log of an earlier run;
    // deal 1's new set from a tape of one loan more.
    const fs::path model = dir / "model";
    Prepare(model);
    ASSERT_EQ(Deal(model, 2).exitCode, 0);
    ASSERT_TRUE(EndsOk(ReadFile(model / "logs/deal2.csv")));
    ASSERT_EQ(Deal(model, 1).exitCode, 0);
    WriteFile(model / "logs/deal1.csv", kPreviousLog);
    const std::map<std::string, std::string> previous = Results(model);
    const std::map<std::string, std::string> deal2 = Files(model / "deal2");
    const std::string deal2Log = ReadFile(model / "logs/deal2.csv");
    ASSERT_EQ(previous.size(), 3u);
    const fs::path once = dir / "once";
    fs::copy(model, once, fs::copy_options::recursive);
    WriteFile(once / "deal1/tape.csv", UkTape(21));
    const fs::path renameLog = dir / "renames";
    ASSERT_EQ(Deal(once, 1, {Shim({{"LUMO_FAULT_RENAME_LOG", renameLog.string()}})}).exitCode, 0);
    const std::map<std::string, std::string> next = Results(once);
    for (const auto& [name, text] : previous) ASSERT_NE(next.at(name), text) << name;
    const std::size_t renames = e2e::SplitLines(ReadFile(renameLog)).size();
    ASSERT_GT(renames, 2 * previous.size());

    const std::vector<std::string> followers = {"deal 2", "deal 1", "tapevet", "partell"};
    struct Case {
        std::size_t kill;
        std::string follower;
        std::vector<std::string> faults;
    };
    std::vector<Case> cases;
    for (std::size_t k = 1; k <= renames; ++k)
        for (const std::string& follower : followers) cases.push_back({k, follower, {}});
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model, root, fs::copy_options::recursive);
        WriteFile(root / "deal1/tape.csv", UkTape(21));
        const Result killed = Deal(root, 1, {Shim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(c.kill)}})});
        if (!killed.killed) c.faults.push_back("deal 1 was not killed");
        Result after;
        if (c.follower == "deal 2")
            after = Deal(root, 2);
        else if (c.follower == "deal 1")
            after = Deal(root, 1);
        else if (c.follower == "tapevet")
            after = RunProgram(kTapevet, {"tv/config.xml", "tv/tape.csv", "logs/tv_result.xml", "logs/tapevet.csv"}, root);
        else
            after = RunProgram(kPartell, {"logs/split.csv"}, root);
        if (after.exitCode != 0) c.faults.push_back("the next run failed: " + after.err);
        const std::map<std::string, std::string> results = Results(root);
        const std::string log = fs::exists(root / "logs/deal1.csv") ? ReadFile(root / "logs/deal1.csv") : "<none>";
        const bool previousSet = results == previous && log == kPreviousLog;
        const bool newSet = results == next && EndsOk(log) && log != kPreviousLog;
        if (c.follower == "deal 1" ? !newSet : !previousSet && !newSet)
            c.faults.push_back("deal 1's results are " +
                               std::string(results == previous ? "the previous set" : results == next ? "the new set" : "a mix") +
                               " beside the log " + log);
        for (const std::string& name : LeftAside(root)) c.faults.push_back("left: " + name);
        if (Files(root / "deal2") != deal2) c.faults.push_back("deal 2's results changed");
        if (c.follower != "deal 2" && ReadFile(root / "logs/deal2.csv") != deal2Log) c.faults.push_back("deal 2's log changed");
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "killed at rename " << c.kill << " of " << renames << ", then " << c.follower << ": " << fault;
}

}  // namespace
}  // namespace commit_recovery_kill
