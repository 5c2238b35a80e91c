#include "core/commit/run_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumo::files::CommitOrder;
using lumo::files::RunFiles;

class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("run_files_test_" + std::to_string(::getpid()));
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
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(P(name), std::ios::binary) << text;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

TEST_F(RunFilesTest, TheCommitFlushesEveryFileBeforeAnyTakesItsName) {
    for (const char* name : {"a.csv", "b.csv", "deal.xml"}) Put(name, std::string("previous ") + name);
    RunFiles files;
    files.Replace(P("deal.xml"), CommitOrder::kLast).Write("new deal");
    files.Open(P("a.csv")).Write("new a");
    files.Open(P("b.csv")).Write("new b");
    files.CloseAll();
    // Closed and whole, but nothing at a final name has changed yet.
    EXPECT_EQ(Read(P("a.csv")), "previous a.csv");
    EXPECT_EQ(Read(P("deal.xml")), "previous deal.xml");
    bool flushed = false;
    files.Commit([&](int count, const std::function<void(int)>& body) {
        // Every file is flushed, side by side, before any takes its name.
        EXPECT_EQ(count, 3);
        for (int i = count - 1; i >= 0; --i) body(i);
        EXPECT_EQ(Read(P("a.csv")), "previous a.csv");
        EXPECT_EQ(Read(P("deal.xml")), "previous deal.xml");
        flushed = true;
    });
    EXPECT_TRUE(flushed);
    EXPECT_EQ(Read(P("a.csv")), "new a");
    EXPECT_EQ(Read(P("b.csv")), "new b");
    EXPECT_EQ(Read(P("deal.xml")), "new deal");
    EXPECT_TRUE(files.Empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", "b.csv", "deal.xml"}));
}

TEST_F(RunFilesTest, OpenGoesOnWritingReplaceStartsAgainAndBothKeepTheirFirstPlace) {
    RunFiles files;
    files.Open(P("rows.csv")).Write("chunk 1\n");
    files.Replace(P("model.csv")).Write("first pass\n");
    files.Open(P("rows.csv")).Write("chunk 2\n");
    files.Replace(P("model.csv")).Write("second pass\n");
    files.Replace(P("later.csv")).Write("later\n");
    EXPECT_EQ(files.FinalPaths(), (std::vector<std::string>{P("rows.csv"), P("model.csv"), P("later.csv")}));
    EXPECT_EQ(files.KeepIncomplete(), (std::vector<std::string>{P("rows.csv.incomplete"), P("model.csv.incomplete"),
                                                                 P("later.csv.incomplete")}));
    EXPECT_EQ(Read(P("rows.csv.incomplete")), "chunk 1\nchunk 2\n");
    EXPECT_EQ(Read(P("model.csv.incomplete")), "second pass\n");
    // The file dropped by the second Replace left nothing behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"later.csv.incomplete", "model.csv.incomplete", "rows.csv.incomplete"}));
}

TEST_F(RunFilesTest, AFailedRunKeepsItsFilesIncompleteAndTheNextCompleteRunClearsThem) {
    Put("r.csv", "complete run 1\n");
    Put("r.csv.incomplete", "failed run 0\n");
    {
        RunFiles files;
        files.Open(P("r.csv")).Write("failed run 2, part");
        EXPECT_EQ(files.KeepIncomplete(), std::vector<std::string>{P("r.csv.incomplete")});
    }
    EXPECT_EQ(Read(P("r.csv")), "complete run 1\n");
    EXPECT_EQ(Read(P("r.csv.incomplete")), "failed run 2, part");
    {
        RunFiles files;
        files.Open(P("r.csv")).Write("complete run 3\n");
        files.Commit();
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"r.csv"});
    EXPECT_EQ(Read(P("r.csv")), "complete run 3\n");
    // Dropped without a commit, a run's files leave no trace.
    {
        RunFiles files;
        files.Open(P("r.csv")).Write("dropped\n");
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"r.csv"});
}

// A write that the file system refuses (here: past the process's file size
// limit) is found at the close at the latest, and that file is never moved.
TEST_F(RunFilesTest, AFileWhoseWritesFailedIsNeverCommitted) {
    Put("big.csv", "previous big\n");
    Put("small.csv", "previous small\n");
    RunFiles files;
    files.Open(P("small.csv")).Write("small\n");
    files.Open(P("big.csv")).Write(std::string(3000, 'x'));  // buffered so far
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    try {
        files.CloseAll();
        ADD_FAILURE() << "a cut file closed without failure";
    } catch (const lumo::files::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file " + P("big.csv") + ": File too large");
        EXPECT_EQ(e.Path(), P("big.csv"));
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);
    EXPECT_THROW(files.Commit(), lumo::files::FileError);
    EXPECT_EQ(Read(P("big.csv")), "previous big\n");
    EXPECT_EQ(Read(P("small.csv")), "previous small\n");
    EXPECT_EQ(files.KeepIncomplete(),
              (std::vector<std::string>{P("small.csv.incomplete"), P("big.csv.incomplete")}));
    EXPECT_EQ(Read(P("big.csv.incomplete")).size(), 1000u);
}

// A commit is one step: whichever of its moves fails, every file that was at
// a final name before is there again, byte for byte, every new file is back
// under its temporary name to be kept incomplete, and nothing else is left.
TEST_F(RunFilesTest, AMoveThatFailsAtAnyStepPutsEveryFileBack) {
    const std::vector<std::string> names = {"a.csv", "b.csv", "c.csv", "deal.xml"};
    for (std::size_t failing = 0; failing < names.size(); ++failing) {
        SCOPED_TRACE("the move of " + names[failing] + " fails");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Put("a.csv", "previous a");
        Put("c.csv", "previous c");
        Put("deal.xml", "previous deal");
        Put("gone.csv", "a chunk the run replaces by nothing");
        Put("a.csv.incomplete", "an earlier failed run's");
        RunFiles files;
        for (const std::string& name : names)
            files.Open(P(name), name == "deal.xml" ? CommitOrder::kLast : CommitOrder::kFirst).Write("new " + name);
        files.RemoveAtCommit(P("gone.csv"));
        // A folder that holds a file cannot be replaced by a file.
        fs::remove(P(names[failing]));
        fs::create_directories(dir_ / names[failing]);
        Put(names[failing] + "/kept", "x");
        try {
            files.Commit([](int count, const std::function<void(int)>& body) {
                for (int i = 0; i < count; ++i) body(i);
            });
            ADD_FAILURE() << "moved a file over a folder";
        } catch (const lumo::files::FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write file " + P(names[failing]) + ": Is a directory");
        }
        for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
                 {"a.csv", "previous a"}, {"c.csv", "previous c"}, {"deal.xml", "previous deal"},
                 {"gone.csv", "a chunk the run replaces by nothing"}, {"a.csv.incomplete", "an earlier failed run's"}})
            if (name != names[failing]) {
                EXPECT_EQ(Read(P(name)), text) << name;
            }
        if (names[failing] != "b.csv") {
            EXPECT_FALSE(fs::exists(P("b.csv")));
        }
        EXPECT_EQ(files.KeepIncomplete(), (std::vector<std::string>{P("a.csv.incomplete"), P("b.csv.incomplete"),
                                                                     P("c.csv.incomplete"), P("deal.xml.incomplete")}));
        for (const std::string& name : names) EXPECT_EQ(Read(P(name + ".incomplete")), "new " + name);
        for (const std::string& name : Names()) EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
    }
}

// The commit of the outputs and of a file after them (the log) in one
// transaction: a failure of the last move takes the outputs back too, and
// the previous log; no lock file stays in the folder.
TEST_F(RunFilesTest, ATransactionThatFailsAfterTheOutputsTakesThemBack) {
    Put("a.csv", "previous a");
    Put("log.csv", "previous log");
    RunFiles files;
    files.Open(P("a.csv")).Write("new a");
    files.Open(P("b.csv")).Write("new b");
    {
        lumo::files::PendingFile log(P("log.csv"));
        std::ofstream(log.Path()) << "new log";
        // Its temporary name is gone: its move fails, the last step of all.
        fs::rename(log.Path(), P("elsewhere"));
        lumo::files::CommitTransaction transaction;
        transaction.Remove(P("log.csv"));
        files.Commit(transaction);
        transaction.Move(log);
        try {
            transaction.Apply();
            ADD_FAILURE() << "the log was moved";
        } catch (const lumo::files::FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write file " + P("log.csv") + ": No such file or directory");
            EXPECT_TRUE(e.NotPutBack().empty());
        }
    }
    EXPECT_EQ(Read(P("a.csv")), "previous a");
    EXPECT_FALSE(fs::exists(P("b.csv")));
    EXPECT_EQ(Read(P("log.csv")), "previous log");
    EXPECT_EQ(files.KeepIncomplete(), (std::vector<std::string>{P("a.csv.incomplete"), P("b.csv.incomplete")}));
    fs::remove(P("elsewhere"));
    // Applied and finished, the same steps leave only the new files.
    RunFiles again;
    again.Open(P("a.csv")).Write("newer a");
    lumo::files::PendingFile log(P("log.csv"));
    std::ofstream(log.Path()) << "new log";
    {
        lumo::files::CommitTransaction transaction;
        transaction.Remove(P("log.csv"));
        again.Commit(transaction);
        transaction.Move(log);
        transaction.Apply();
        transaction.Finish();
    }
    EXPECT_EQ(Read(P("a.csv")), "newer a");
    EXPECT_EQ(Read(P("log.csv")), "new log");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", "b.csv.incomplete", "log.csv"}));
}

// A leftover goes when its process is gone, or when it bears this
// process's own id but is none of its live temporary files (a run of
// another process namespace left it): the lock decides there. A live
// process's files, other names, and a user's file whose numbers this
// system would not write, stay.
TEST_F(RunFilesTest, TemporariesOfProcessesThatAreGoneAreRemovedForTheRunsOwnNamesOnly) {
    // A process id above the system's highest cannot be alive.
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 0);
    const std::string gone = std::to_string(pidMax + 1);
    const std::string alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> kept = {
        "a.csv.partial-" + alive + "-1",  // a live process's
        "b.csv.partial-" + gone + "-1",   // no name of this run
        "a.csv.partial-x-1",              // not a temporary name
        "a.csv.partial-" + gone,          // nor this
        "a.csv.partial-" + gone + "-06",  // nor this: a user's, dated
        "a.csv.partial-0" + gone + "-6",
        "aa.csv.partial-" + gone + "-1",
    };
    for (const std::string& name : kept) Put(name, "x");
    Put("a.csv.partial-" + gone + "-3", "left by a killed run");
    Put("a.csv.partial-" + gone + "-4", "left by a killed run");
    Put("a.csv.partial-" + self + "-999999", "left by a run of another namespace with this id");
    RunFiles files;
    // This process's own live temporary file of a.csv is kept: it is the
    // one committed.
    files.Open(P("a.csv")).Write("new");
    files.Commit();
    std::vector<std::string> expected = kept;
    expected.push_back("a.csv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Read(P("a.csv")), "new");
}

TEST_F(RunFilesTest, ADeviceIsWrittenInPlaceAndNeverKeptIncomplete) {
    RunFiles files;
    files.Open("/dev/null").Write("nothing");
    files.Open(P("r.csv")).Write("r");
    EXPECT_EQ(files.KeepIncomplete(), std::vector<std::string>{P("r.csv.incomplete")});
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(fs::exists("/dev/null.incomplete"));
}

}  // namespace
