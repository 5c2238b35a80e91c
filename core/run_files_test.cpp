/*
 * Checks how a run's files are written under temporary names and take their final names together.
 * A test asks RunFiles for files by their final paths, writes to them, and then commits them,
 * keeps them as incomplete files or drops the object. It then compares the names and contents left
 * in its folder. The rules tested are that a final name keeps its earlier content until the
 * commit, that no file moves when one of them was not written whole, and that files of the last
 * order move only after all others have.
 */
#include "core/run_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

// Gives each test an empty folder. The process id in its name keeps test processes that run at the
// same time apart, while the tests of one process use the folder one after another.
class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("run_files_test_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would add its files to what Names
        // returns.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    // A file that does not open reads as an empty text, so it takes Names to tell a missing file
    // from an empty one.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Put(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file when Put returns.
        std::ofstream(P(name), std::ios::binary) << text;
    }
    // A folder is listed in no fixed order, so the names are sorted to be compared. Temporary
    // files and subfolders are listed too, which is how the tests notice leftovers.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

TEST_F(RunFilesTest, TheCommitMovesTheFirstOrderBeforeTheLastAndNothingEarlier) {
    for (const char* name : {"a.csv", "b.csv", "deal.xml"}) Put(name, std::string("previous ") + name);
    RunFiles files;
    // The file of the last order is asked for first, to show that its order and not its place
    // decides when it moves.
    files.Replace(P("deal.xml"), CommitOrder::kLast).Write("new deal");
    files.Open(P("a.csv")).Write("new a");
    files.Open(P("b.csv")).Write("new b");
    files.CloseAll();
    // Closed and whole, but nothing at a final name has changed yet.
    EXPECT_EQ(Read(P("a.csv")), "previous a.csv");
    EXPECT_EQ(Read(P("deal.xml")), "previous deal.xml");
    bool sawFirstOrder = false;
    // Commit hands the moves of the first order to this function as a count and a body to call
    // once per index. Calling them backwards shows that their order among themselves does not
    // matter. deal.xml is not among the 2 and moves after the function returns.
    files.Commit([&](int count, const std::function<void(int)>& body) {
        EXPECT_EQ(count, 2);
        for (int i = count - 1; i >= 0; --i) body(i);
        // The files of the first order are in place before the last one.
        EXPECT_EQ(Read(P("a.csv")), "new a");
        EXPECT_EQ(Read(P("b.csv")), "new b");
        EXPECT_EQ(Read(P("deal.xml")), "previous deal.xml");
        sawFirstOrder = true;
    });
    // Without this check a commit that never called the function would skip the expectations
    // inside it unnoticed.
    EXPECT_TRUE(sawFirstOrder);
    EXPECT_EQ(Read(P("deal.xml")), "new deal");
    EXPECT_TRUE(files.Empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", "b.csv", "deal.xml"}));
}

TEST_F(RunFilesTest, OpenGoesOnWritingReplaceStartsAgainAndBothKeepTheirFirstPlace) {
    RunFiles files;
    files.Open(P("rows.csv")).Write("chunk 1\n");
    files.Replace(P("model.csv")).Write("first pass\n");
    // A second Open of the same path returns the file already begun, so this chunk follows the
    // first.
    files.Open(P("rows.csv")).Write("chunk 2\n");
    files.Replace(P("model.csv")).Write("second pass\n");
    files.Replace(P("later.csv")).Write("later\n");
    // model.csv stays second although its content was started again after rows.csv was continued.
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
        // The block ends the life of the RunFiles object, so the checks after it see what remains
        // once the run is over.
        RunFiles files;
        files.Open(P("r.csv")).Write("failed run 2, part");
        // The file kept from run 0 is replaced by this one, while the complete r.csv is not
        // touched.
        EXPECT_EQ(files.KeepIncomplete(), std::vector<std::string>{P("r.csv.incomplete")});
    }
    EXPECT_EQ(Read(P("r.csv")), "complete run 1\n");
    EXPECT_EQ(Read(P("r.csv.incomplete")), "failed run 2, part");
    {
        RunFiles files;
        files.Open(P("r.csv")).Write("complete run 3\n");
        // The commit also removes the r.csv.incomplete that the failed run left, as the names
        // below show.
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
    // Writing past the limit sends SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error instead.
    const auto savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. 1000 bytes leave room
    // for the 6 of small.csv but not for the 3000 of big.csv.
    tight.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    try {
        files.CloseAll();
        ADD_FAILURE() << "a cut file closed without failure";
    } catch (const lumo::files::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file " + P("big.csv"));
        EXPECT_EQ(e.Path(), P("big.csv"));
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);
    // The failure is remembered after CloseAll. The commit refuses before it moves anything, so
    // small.csv, though written whole, keeps its previous content as well.
    EXPECT_THROW(files.Commit(), lumo::files::FileError);
    EXPECT_EQ(Read(P("big.csv")), "previous big\n");
    EXPECT_EQ(Read(P("small.csv")), "previous small\n");
    EXPECT_EQ(files.KeepIncomplete(),
              (std::vector<std::string>{P("small.csv.incomplete"), P("big.csv.incomplete")}));
    // The bytes up to the limit did reach the file, and they are kept for a look at the failed
    // run.
    EXPECT_EQ(Read(P("big.csv.incomplete")).size(), 1000u);
}

TEST_F(RunFilesTest, AMoveThatFailsLeavesTheLastOrderWhereItIs) {
    Put("deal.xml", "previous deal");
    RunFiles files;
    files.Open(P("a.csv")).Write("a");
    // The final name has no extension so that a folder of the same name can be put in its way
    // below.
    files.Open(P("b")).Write("b");
    files.Open(P("c.csv")).Write("c");
    files.Replace(P("deal.xml"), CommitOrder::kLast).Write("new deal");
    // A folder that holds a file cannot be replaced by a file.
    fs::create_directories(dir_ / "b");
    Put("b/kept", "x");
    try {
        files.Commit();
        ADD_FAILURE() << "moved a file over a folder";
    } catch (const lumo::files::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file " + P("b"));
    }
    // Every file of the first order was tried; the last one was not moved.
    EXPECT_EQ(Read(P("a.csv")), "a");
    EXPECT_EQ(Read(P("c.csv")), "c");
    EXPECT_EQ(Read(P("deal.xml")), "previous deal");
    EXPECT_TRUE(fs::is_directory(dir_ / "b"));
    // Only the files that did not move are listed; a.csv and c.csv already have their final names.
    EXPECT_EQ(files.KeepIncomplete(), (std::vector<std::string>{P("b.incomplete"), P("deal.xml.incomplete")}));
    EXPECT_EQ(Read(P("deal.xml.incomplete")), "new deal");
}

TEST_F(RunFilesTest, TemporariesOfProcessesThatAreGoneAreRemovedForTheRunsOwnNamesOnly) {
    // A process id above the system's highest cannot be alive.
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    // If the system file could not be read, pidMax would stay 0 and the id taken as gone would be
    // 1, which is a living process.
    ASSERT_GT(pidMax, 0);
    const std::string gone = std::to_string(pidMax + 1);
    // The parent waits for this test, so its id belongs to a living process other than this one.
    const std::string alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> kept = {
        "a.csv.partial-" + alive + "-1",  // a live process's
        "a.csv.partial-" + self + "-7",   // this process's own
        "b.csv.partial-" + gone + "-1",   // no name of this run
        "a.csv.partial-x-1",              // not a temporary name
        "a.csv.partial-" + gone,          // nor this
        "aa.csv.partial-" + gone + "-1",
    };
    for (const std::string& name : kept) Put(name, "x");
    // Two leftovers of the same process show that the number at the end does not matter and that
    // all of them go.
    Put("a.csv.partial-" + gone + "-3", "left by a killed run");
    Put("a.csv.partial-" + gone + "-4", "left by a killed run");
    RunFiles files;
    files.Open(P("a.csv")).Write("new");
    files.Commit();
    // What must remain is every name of the kept list and the committed file, sorted as Names
    // sorts them.
    std::vector<std::string> expected = kept;
    expected.push_back("a.csv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

TEST_F(RunFilesTest, ADeviceIsWrittenInPlaceAndNeverKeptIncomplete) {
    RunFiles files;
    files.Open("/dev/null").Write("nothing");
    files.Open(P("r.csv")).Write("r");
    // The device was opened first but is not listed, because it has no temporary file that could
    // be renamed.
    EXPECT_EQ(files.KeepIncomplete(), std::vector<std::string>{P("r.csv.incomplete")});
    // A move onto the final name would have put a regular file in the place of the device.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(fs::exists("/dev/null.incomplete"));
}

}  // namespace
