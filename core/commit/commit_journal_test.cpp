#include "core/commit/commit_journal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/commit/commit_lock.h"

namespace {

namespace fs = std::filesystem;
using lumo::files::FileIdentity;
using lumo::files::Journal;
using lumo::files::JournalStep;

class CommitJournal : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("commit_journal_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    void Put(const std::string& name, const std::string& text) const { std::ofstream(P(name), std::ios::binary) << text; }
    std::string Read(const std::string& name) const {
        std::ifstream in(P(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

// Names with the journal's separators in them come back as they were; a
// journal cut short by a power cut ends at its last whole line, and a file
// that is no journal is an empty one.
TEST_F(CommitJournal, NamesSurviveTheRoundTripAndACutJournalEndsAtItsLastWholeLine) {
    Journal journal;
    journal.pointPath = "/data/run\tone/log.csv";
    journal.point = {12, 345, true};
    journal.steps = {{"a%b.csv", "a%b.csv.previous-1-2", {12, 7, true}},
                     {"line\nend.csv", "", {12, 8, true}},
                     {"log.csv", "log.csv.previous-1-3", {}}};
    journal.obsolete = {"a%b.csv.incomplete"};
    journal.done = true;
    const std::string text = lumo::files::EncodeJournal(journal);
    const Journal back = lumo::files::DecodeJournal(text);
    EXPECT_EQ(back.pointPath, journal.pointPath);
    EXPECT_EQ(back.point, journal.point);
    ASSERT_EQ(back.steps.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.steps[i].name, journal.steps[i].name);
        EXPECT_EQ(back.steps[i].aside, journal.steps[i].aside);
        EXPECT_EQ(back.steps[i].moved, journal.steps[i].moved);
    }
    EXPECT_EQ(back.obsolete, journal.obsolete);
    EXPECT_TRUE(back.done);
    // Cut in the middle of its second step: one step, not done.
    const std::size_t cut = text.find("step\t", text.find("step\t") + 1) + 9;
    const Journal cutShort = lumo::files::DecodeJournal(text.substr(0, cut));
    EXPECT_EQ(cutShort.steps.size(), 1u);
    EXPECT_FALSE(cutShort.done);
    EXPECT_TRUE(lumo::files::DecodeJournal("2026-1-1 0:0:0,OK\n").Empty());
    EXPECT_TRUE(lumo::files::DecodeJournal("").Empty());
}

// A commit whose point does not hold the file it moved there is undone, the
// last step first: the previous files go back over the new ones, a new file
// where there was none goes, a step that never ran is left; replaying again
// changes nothing. So is one whose point holds its file while a name it
// moved a file into does not (a disk that kept the last rename and lost an
// earlier one). One whose point and every moved file hold their names, or
// that is done, stands: the files aside go.
TEST_F(CommitJournal, AReplayUndoesACommitThatDidNotStandAndFinishesOneThatDid) {
    enum class Cut { kBeforeThePoint, kAfterAll, kEarlierRenameLost };
    for (const Cut cut : {Cut::kBeforeThePoint, Cut::kAfterAll, Cut::kEarlierRenameLost}) {
        SCOPED_TRACE(static_cast<int>(cut));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Killed after a.csv and the new b.csv took their names; c.csv moved
        // only in kAfterAll, the log in kAfterAll and kEarlierRenameLost.
        Put("log.csv.previous-9-1", "previous log");
        Put("a.csv.previous-9-2", "previous a");
        Put("a.csv", "new a");
        Put("b.csv", "new b");
        Put("log.csv", "the new log");
        Put("c.csv.partial-9-4", "new c");
        const FileIdentity newC = lumo::files::IdentityAt(P("c.csv.partial-9-4"));
        if (cut == Cut::kAfterAll) {
            Put("c.csv.previous-9-3", "previous c");
            fs::rename(P("c.csv.partial-9-4"), P("c.csv"));
        } else {
            Put("c.csv", "previous c");
        }
        Journal journal;
        journal.pointPath = P("log.csv");
        journal.point = cut != Cut::kBeforeThePoint ? lumo::files::IdentityAt(P("log.csv")) : FileIdentity{1, 1, true};
        journal.steps = {{"log.csv", "log.csv.previous-9-1", {}},
                         {"a.csv", "a.csv.previous-9-2", lumo::files::IdentityAt(P("a.csv"))},
                         {"b.csv", "", lumo::files::IdentityAt(P("b.csv"))},
                         {"c.csv", "c.csv.previous-9-3", newC}};
        if (cut == Cut::kBeforeThePoint) fs::remove(P("log.csv"));
        for (int replay = 1; replay <= 2; ++replay) {
            const lumo::files::ReplayOutcome outcome = lumo::files::Replay(dir_.string(), journal);
            EXPECT_TRUE(outcome.whole);
            EXPECT_TRUE(outcome.notPutBack.empty());
            if (replay == 1 && cut != Cut::kAfterAll) {
                EXPECT_EQ(outcome.putBack, (std::vector<std::string>{P("b.csv"), P("a.csv"), P("log.csv")}));
            } else {
                EXPECT_TRUE(outcome.putBack.empty());
            }
        }
        if (cut == Cut::kAfterAll) {
            EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", "b.csv", "c.csv", "log.csv"}));
            EXPECT_EQ(Read("a.csv"), "new a");
            EXPECT_EQ(Read("c.csv"), "new c");
        } else {
            // The stopped run's temporary file stays for the leftovers' removal.
            EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", "c.csv", "c.csv.partial-9-4", "log.csv"}));
            EXPECT_EQ(Read("a.csv"), "previous a");
            EXPECT_EQ(Read("c.csv"), "previous c");
            EXPECT_EQ(Read("log.csv"), "previous log");
        }
    }
}

// The lock file: made when a folder's lock is taken, shared by the holders
// of one process, removed by the last one when its journal is clear, kept
// with a journal that the next run must replay; taking it again replays
// that journal.
TEST_F(CommitJournal, TheLockFileGoesWithItsLastHolderUnlessItsJournalStays) {
    const std::string lockFile = P(lumo::files::kCommitLockName);
    {
        const lumo::files::CommitLock outer({P("a.csv")});
        EXPECT_TRUE(fs::exists(lockFile));
        {
            const lumo::files::CommitLock inner({P("b.csv"), P("c.csv")});
        }
        EXPECT_TRUE(fs::exists(lockFile));
    }
    EXPECT_FALSE(fs::exists(lockFile));
    Put("a.csv.previous-9-1", "previous a");
    Put("a.csv", "new a");
    {
        const lumo::files::CommitLock lock({P("a.csv")});
        Journal journal;
        journal.steps = {{"a.csv", "a.csv.previous-9-1", lumo::files::IdentityAt(P("a.csv"))}};
        ASSERT_EQ(lumo::files::CommitLock::WriteJournal(P("a.csv"), lumo::files::EncodeJournal(journal)), 0);
        lumo::files::CommitLock::EndJournal(P("a.csv"), false);
    }
    EXPECT_TRUE(fs::exists(lockFile));
    EXPECT_EQ(lumo::files::TakeReplayReport(), "");
    lumo::files::PutBackStoppedCommits({P("a.csv")});
    EXPECT_EQ(Read("a.csv"), "previous a");
    EXPECT_FALSE(fs::exists(lockFile));
    EXPECT_EQ(lumo::files::TakeReplayReport(),
              "Put back the previous files of a commit that was stopped: " + P("a.csv"));
    EXPECT_EQ(lumo::files::TakeReplayReport(), "");
}

}  // namespace
