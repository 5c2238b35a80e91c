// A replay touches only what its commit moved. Deal 1 (results in deal1/,
// log in logs/, which deal 2 shares) is killed after its first result took
// its name; the user then writes a file of their own at that name, or edits
// the new result there. The next run in logs/ (deal 2, tapevet or partell)
// puts the rest of deal 1 back, keeps the user's file and the previous
// copy where it lies, and names both in its log and on standard error. A
// log written by hand at the commit's point leaves the commit undecided:
// the run refuses and nothing is touched.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_user_file {
using namespace commit_recovery;
namespace {

const std::string kResult = "Result_UKExample_AAA.csv";

class CommitRecoveryUserFile : public ::testing::Test {
protected:
    // deal1/, deal2/ and logs/ with both deals' previous sets, and deal 1's
    // next tape; the renames of deal 1's commit.
    std::vector<std::string> Prepare() {
        for (const char* folder : {"deal1", "deal2", "logs", "tv"}) fs::create_directories(dir / folder);
        WriteFile(dir / "deal1/tape.csv", UkTape(20));
        WriteFile(dir / "deal2/tape.csv", UkTape(22));
        WriteFile(dir / "deal1.xml", UkConfig("deal1", "tape.csv"));
        WriteFile(dir / "deal2.xml", UkConfig("deal2", "tape.csv"));
        WriteFile(dir / "tv/config.xml", ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/config.xml"));
        WriteFile(dir / "tv/tape.csv", ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/tape.csv"));
        WriteFile(dir / "logs/split.csv", "h\n1,a,,,,k1\n");
        EXPECT_EQ(Deal(1).exitCode, 0);
        EXPECT_EQ(Deal(2).exitCode, 0);
        WriteFile(dir / "logs/deal1.csv", e2e::kEarlierLog);
        previous = Files(dir / "deal1");
        WriteFile(dir / "deal1/tape.csv", UkTape(21));
        const fs::path once = dir.path().string() + "_once";
        fs::copy(dir.path(), once, fs::copy_options::recursive);
        const fs::path renameLog = dir.path().string() + "_renames";
        RunProgram(kLumorun, {"deal1.xml", "logs/deal1.csv"}, once, {Shim({{"LUMO_FAULT_RENAME_LOG", renameLog.string()}})});
        fs::remove_all(once);
        std::vector<std::string> targets;
        for (const std::string& line : e2e::SplitLines(ReadFile(renameLog))) targets.push_back(line.substr(line.find('\t') + 1));
        fs::remove(renameLog);
        return targets;
    }
    Result Deal(int deal, const Options& options = {}) {
        const std::string name = "deal" + std::to_string(deal);
        return RunProgram(kLumorun, {name + ".xml", "logs/" + name + ".csv"}, dir.path(), options);
    }
    // A run of `follower` with its files in logs/, and the text where it
    // tells what a replay did: its log, or standard error.
    std::pair<Result, std::string> Follow(const std::string& follower) {
        if (follower == "deal 2") {
            const Result r = Deal(2);
            return {r, ReadFile(dir / "logs/deal2.csv")};
        }
        if (follower == "tapevet") {
            const Result r = RunProgram(kTapevet, {"tv/config.xml", "tv/tape.csv", "logs/tv.xml", "logs/tv.csv"}, dir.path());
            return {r, ReadFile(dir / "logs/tv.csv")};
        }
        const Result r = RunProgram(kPartell, {"logs/split.csv"}, dir.path());
        return {r, r.err};
    }

    e2e::ScratchDir dir;
    std::map<std::string, std::string> previous;  // deal1/ before the killed commit
};

TEST_F(CommitRecoveryUserFile, AUsersFileAtAnOutputNameAfterAKillIsKeptAndNamed) {
    for (const std::string follower : {"deal 2", "tapevet", "partell"}) {
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(follower + (edited ? ": the new result edited" : ": a file of the user's"));
            for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
            const std::vector<std::string> targets = Prepare();
            std::size_t k = 0;
            for (std::size_t i = 0; i < targets.size(); ++i)
                if (targets[i] == "deal1/" + kResult) k = i + 1;
            ASSERT_GT(k, 0u);
            ASSERT_TRUE(Deal(1, {Shim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(k + 1)}})}).killed);
            const fs::path result = dir / "deal1" / kResult;
            if (edited) {
                std::ofstream(result, std::ios::app) << "the user's line\n";
            } else {
                WriteFile(dir / "deal1/mine", "the user's own rows\n");
                fs::rename(dir / "deal1/mine", result);
            }
            const std::string users = ReadFile(result);
            const auto [r, told] = Follow(follower);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            std::map<std::string, std::string> deal1;
            std::string aside;
            for (const auto& [name, text] : Files(dir / "deal1")) {
                if (Holds(name, ".partial-")) continue;
                if (Holds(name, ".previous-")) aside = name;
                deal1[name] = text;
            }
            ASSERT_FALSE(aside.empty());
            std::map<std::string, std::string> expected = previous;
            expected["tape.csv"] = UkTape(21);
            expected[kResult] = users;
            expected[aside] = previous.at(kResult);
            EXPECT_EQ(deal1, expected);
            EXPECT_EQ(ReadFile(dir / "logs/deal1.csv"), e2e::kEarlierLog);
            const std::string named = "deal1/" + kResult +
                                      " (holds a file the commit did not move in: left as it is; previous copy ";
            EXPECT_TRUE(Holds(told, named)) << told;
            EXPECT_TRUE(Holds(told, "deal1/" + aside + ")")) << told;
            EXPECT_TRUE(Holds(r.err, named)) << r.err;
            EXPECT_FALSE(fs::exists(dir / "deal1/.lumo-commit"));
            EXPECT_FALSE(fs::exists(dir / "logs/.lumo-commit"));
        }
    }
}

// Killed before its log took its name; a log written by hand there since:
// whether the commit stood cannot be told, so nothing of it is touched and
// the next run in logs/ refuses, naming the journal.
TEST_F(CommitRecoveryUserFile, ALogWrittenByHandAtTheCommitPointLeavesItUndecided) {
    const std::vector<std::string> targets = Prepare();
    ASSERT_TRUE(Deal(1, {Shim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(targets.size())}})}).killed);
    WriteFile(dir / "logs/deal1.csv", "2026-12-2 10:0:0,OK");
    const std::map<std::string, std::string> deal1 = Files(dir / "deal1");
    const std::map<std::string, std::string> logs = Files(dir / "logs");
    const Result r = Deal(2);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Holds(r.err, "Not committed: the commit journal ")) << r.err;
    EXPECT_TRUE(Holds(r.err, "logs/deal1.csv holds a file that the commit neither moved in nor found there")) << r.err;
    EXPECT_EQ(Files(dir / "deal1"), deal1);
    EXPECT_EQ(Files(dir / "logs"), logs);
}

}  // namespace
}  // namespace commit_recovery_user_file
