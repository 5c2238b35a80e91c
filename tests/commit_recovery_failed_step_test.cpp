// A replay that cannot take one of its steps leaves the commit as it found
// it at its point. Deal 1's commit over deal1/, xml/ and logs/ is killed
// with its two new results at their names (before its point), or once it
// stood (at the first removal of a file it set aside); the next run in
// logs/ (deal 2, tapevet or partell) replays it, and one of the replay's
// steps fails: the rename that puts a result's previous file back fails
// with an I/O error (the fault library), or cannot replace the new result,
// made immutable (chattr +i), or the rename that puts the previous log
// back at the commit's point, the last step, fails with an I/O error; once
// the commit stood, the removal of a result's previous copy fails with an
// I/O error. The run refuses with the
// exit code of a refusal, naming the file and the error: before the point,
// every other previous result is back but the previous log stays aside (no
// log stands beside a mix), after it the new set stands with its log; the
// journals stay, never cleared while a step they name is not taken. Every
// file of every folder is checked byte for byte. The same run without the
// fault finishes the replay: deal 1's whole previous set with its log, or
// its new set, and nothing left aside.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_failed_step {
using namespace commit_recovery;
namespace {

// The result whose step fails.
const std::string kFailing = "Result_Deal1_EXP.csv";

// The exit code of a run refused before it starts.
int RefusedCode(const std::string& program) { return program == "tapevet" ? 2 : program == "partell" ? 255 : 1; }

// Makes the file at `path` immutable (chattr +i) or not; false where the
// system or the file system does not allow it.
bool SetImmutable(const fs::path& path, bool immutable) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    int flags = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (set) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return set;
}

// An immutable file made mutable again when the case ends, however it ends,
// so that the scratch folder can go.
class Immutable {
public:
    explicit Immutable(fs::path path) : path_(std::move(path)), set_(SetImmutable(path_, true)) {}
    ~Immutable() { Release(); }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool Set() const { return set_; }
    void Release() {
        if (set_) set_ = !SetImmutable(path_, false);
    }

private:
    fs::path path_;
    bool set_;
};

// The journal `text` with the mark that its commit never stands.
std::string MarkedUndone(const std::string& text) {
    const std::size_t at = text.find("\ncommit\t") + 8;
    return text + "undone\t" + text.substr(at, text.find('\n', at) - at) + "\n";
}

// The name of the previous copy of `name` aside in `tree` ("deal1/<name>.previous-<pid>-<n>").
std::string AsideOf(const std::map<std::string, std::string>& tree, const std::string& name) {
    for (const auto& [path, text] : tree)
        if (path.rfind(name + ".previous-", 0) == 0) return path;
    return "";
}

enum class Fault { kIoErrorAtPutBack, kIoErrorAtThePoint, kImmutableNewFile, kIoErrorAtRemoval };

class CommitRecoveryFailedStep : public ::testing::Test {
protected:
    // Deal 1 killed, then each program in turn replays its commit meeting
    // `fault`, then again without it.
    void Check(Fault fault) {
        const ThreeFolders::Model model = ThreeFolders::Make(dir.path());
        const bool stood = fault == Fault::kIoErrorAtRemoval;
        const bool atPoint = fault == Fault::kIoErrorAtThePoint;
        // Before the point: the setting aside of the deal result XML, both
        // results new at their names; after it: the first removal of a
        // file set aside.
        std::size_t kill = 0;
        for (std::size_t i = 0; i < model.operations.size() && !kill; ++i)
            if (stood ? ThreeFolders::Is(model.operations[i], "unlink", ".previous-")
                      : ThreeFolders::Is(model.operations[i], "rename", "xml/Result_Deal1_Deal.xml"))
                kill = i + 1;
        ASSERT_GT(kill, 0u);
        ASSERT_TRUE(model.previous.results.count(kFailing));
        for (const std::string follower : {"deal 2", "tapevet", "partell"}) {
            SCOPED_TRACE(follower);
            const fs::path root = dir / follower;
            fs::copy(model.root, root, fs::copy_options::recursive);
            ASSERT_TRUE(ThreeFolders::Killed("deal 1", root, kill).killed);
            const std::map<std::string, std::string> killed = ThreeFolders::Tree(root);
            const std::string failing = atPoint ? "logs/deal1.csv" : "deal1/" + kFailing;
            const std::string aside = AsideOf(killed, failing);
            ASSERT_FALSE(aside.empty());
            if (!atPoint) {
                ASSERT_EQ(killed.at(failing), model.next.results.at(kFailing));
            }

            // What the refused replay leaves: before the point, every other
            // result's previous file back and the journals marked undone;
            // after it, every other file aside gone. The rest as the kill
            // left it.
            std::map<std::string, std::string> expected = killed;
            for (const auto& [path, text] : killed) {
                const std::size_t at = path.find(".previous-");
                if (at == std::string::npos || path == aside) continue;
                if (!stood && path.rfind("deal1/", 0) == 0) expected[path.substr(0, at)] = text;
                if (!stood && path.rfind("deal1/", 0) != 0) continue;
                expected.erase(path);
            }
            if (!stood)
                for (auto& [path, text] : expected)
                    if (fs::path(path).filename() == ".lumo-commit" && !text.empty()) text = MarkedUndone(text);

            e2e::Environment settings;
            std::optional<Immutable> immutable;
            std::string error = "Input/output error";
            if (fault == Fault::kImmutableNewFile) {
                immutable.emplace(root / failing);
                if (!immutable->Set()) GTEST_SKIP() << "this file system or user cannot make a file immutable";
                error = "Operation not permitted";
            } else {
                settings = Shim({{stood ? "LUMO_FAULT_UNLINK_FAIL_MATCH" : "LUMO_FAULT_RENAME_FROM_FAIL_MATCH",
                                  (atPoint ? "deal1.csv" : kFailing) + ".previous-"},
                                 {"LUMO_FAULT_ERRNO", "5"}});
            }
            const Result refused = ThreeFolders::Run(follower, root, {settings});
            EXPECT_EQ(refused.exitCode, RefusedCode(follower)) << refused.err;
            const std::string said =
                stood ? "Not committed: a commit that was stopped after it stood could not be finished: " + aside +
                            " (cannot be removed: " + error + "). Its journals stay ("
                : atPoint
                    ? "Not committed: a commit that was stopped could not be put back whole: its point " + failing +
                          " (previous copy " + aside + ": " + error +
                          ") is the last of its files to go back, and every other one is back. Its journals stay ("
                    : "Not committed: a commit that was stopped could not be put back whole: " + failing +
                          " (previous copy " + aside + ": " + error +
                          "). Its point logs/deal1.csv is left as it is until they are, and its journals stay (";
            EXPECT_TRUE(Holds(refused.err, said)) << refused.err;
            EXPECT_TRUE(Holds(refused.err, "do not remove them, they decide which of that commit's files stand"))
                << refused.err;
            EXPECT_EQ(ThreeFolders::Tree(root), expected);
            EXPECT_EQ(ThreeFolders::LogBesideAnotherSet(model, root), "");
            // Before the point, deal 1 has no log; after it, the killed run's.
            const ThreeFolders::Set& whole = stood ? model.next : model.previous;
            EXPECT_EQ(ThreeFolders::Deal1(root).log, stood ? killed.at("logs/deal1.csv") : "<none>");

            if (immutable) immutable->Release();
            const Result finished = ThreeFolders::Run(follower, root);
            for (const std::string& found :
                 ThreeFolders::FaultsAfter(model, root, follower, finished, follower == "deal 2", true))
                ADD_FAILURE() << found;
            const ThreeFolders::Set settled = ThreeFolders::Deal1(root);
            EXPECT_TRUE(settled.results == whole.results && settled.xml == whole.xml);
            EXPECT_EQ(settled.log, stood ? killed.at("logs/deal1.csv") : model.previous.log);
        }
    }

    e2e::ScratchDir dir;
};

TEST_F(CommitRecoveryFailedStep, AnIoErrorPuttingAPreviousFileBackKeepsThePointAndTheJournals) {
    Check(Fault::kIoErrorAtPutBack);
}

TEST_F(CommitRecoveryFailedStep, AnIoErrorPuttingThePreviousLogBackAtThePointIsNamedAsThePoint) {
    Check(Fault::kIoErrorAtThePoint);
}

TEST_F(CommitRecoveryFailedStep, AnImmutableNewFileKeepsThePointAndTheJournals) { Check(Fault::kImmutableNewFile); }

TEST_F(CommitRecoveryFailedStep, AnIoErrorRemovingAFileSetAsideKeepsTheJournalsOfACommitThatStood) {
    Check(Fault::kIoErrorAtRemoval);
}

}  // namespace
}  // namespace commit_recovery_failed_step
