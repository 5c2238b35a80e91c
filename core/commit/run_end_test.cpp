#include "core/commit/run_end.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RunEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("run_end_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir_;
};

// On a full disk the outcome is stored at the first attempt that succeeds:
// with the incomplete files named; without them, once they have given way;
// after the previous log too. What gave way is gone; what did not, stays.
TEST_F(RunEnd, AFailureIsStoredWhereverRoomCanBeMade) {
    const struct {
        int failingAttempts;
        bool stored;
        std::vector<std::string> named;  // what the stored outcome names
        bool incompleteKept;
        bool previousLogKept;
    } cases[] = {
        {0, true, {"a.csv.incomplete"}, true, true},
        {1, true, {}, false, true},
        {2, true, {}, false, false},
        {3, false, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingAttempts);
        std::ofstream(P("log.csv")) << "previous log";
        std::ofstream(P("a.csv.incomplete")) << "part";
        lumo::files::PendingFile log(P("log.csv"));
        std::vector<std::string> incomplete = {P("a.csv.incomplete")};
        int attempts = 0;
        std::vector<std::string> named;
        bool previousKept = false;
        const bool stored = lumo::files::StoreFailure(
            log, incomplete,
            [&](const std::vector<std::string>& names) {
                if (attempts++ < c.failingAttempts) return ENOSPC;
                named = names;
                std::ofstream(log.Path()) << "Error";
                return log.TryCommit() ? 0 : log.Error();
            },
            previousKept);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(previousKept, !c.stored && c.previousLogKept);
        std::vector<std::string> expected;
        for (const std::string& name : c.named) expected.push_back(P(name));
        EXPECT_EQ(named, expected);
        EXPECT_EQ(incomplete, expected);
        EXPECT_EQ(fs::exists(P("a.csv.incomplete")), c.incompleteKept);
        if (c.stored) {
            EXPECT_EQ(Read(P("log.csv")), "Error");
        } else {
            EXPECT_EQ(fs::exists(P("log.csv")), c.previousLogKept);
            EXPECT_FALSE(fs::exists(log.Path()));
        }
    }
}

// Any other reason (a lock service lost, no descriptor left, an unknown
// one) makes nothing give way: the incomplete files and the previous log
// stay, and the previous log is said to stand.
TEST_F(RunEnd, AFailureThatIsNotAFullDiskRemovesNothing) {
    for (const int reason : {ENOLCK, EMFILE, EIO, -1}) {
        SCOPED_TRACE(reason);
        std::ofstream(P("log.csv")) << "previous log";
        std::ofstream(P("a.csv.incomplete")) << "part";
        lumo::files::PendingFile log(P("log.csv"));
        std::vector<std::string> incomplete = {P("a.csv.incomplete")};
        int attempts = 0;
        bool previousKept = false;
        const bool stored = lumo::files::StoreFailure(
            log, incomplete,
            [&](const std::vector<std::string>&) {
                ++attempts;
                return reason;
            },
            previousKept);
        EXPECT_FALSE(stored);
        EXPECT_EQ(attempts, 1);
        EXPECT_TRUE(previousKept);
        EXPECT_EQ(incomplete, std::vector<std::string>{P("a.csv.incomplete")});
        EXPECT_EQ(Read(P("log.csv")), "previous log");
        EXPECT_EQ(Read(P("a.csv.incomplete")), "part");
        EXPECT_FALSE(fs::exists(log.Path()));
    }
}

}  // namespace
