#include "core/commit/commit_replay.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumo::files::Decision;
using lumo::files::FileMark;
using lumo::files::Journal;
using lumo::files::ReplayFolder;
using lumo::files::ReplayOutcome;

class CommitReplay : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("commit_replay_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    void Put(const std::string& name, const std::string& text) const { std::ofstream(P(name), std::ios::binary) << text; }
    FileMark Mark(const std::string& name) const { return lumo::files::MarkAt(P(name)); }
    // Every file of the folder, by name.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }
    // The folder as a replay sees it, its journal one of one folder.
    ReplayFolder Folder(Journal journal) const {
        journal.commit = std::string(32, 'a');
        journal.folders = {{1, 2, dir_.string(), "."}};
        journal.pointName = "log.csv";
        return ReplayFolder{dir_.string(), std::move(journal), false};
    }
    fs::path dir_;
};

// The commit stands once a journal of it is done, or once its point holds
// the file it moved there; it did not while the point holds nothing or the
// file the commit found there, or when it was undone; a point that holds
// anything else, or whose folder is not found or not given to act on,
// decides nothing: a point's folder without a journal of the commit is no
// sign that nothing moved.
TEST_F(CommitReplay, TheCommitPointDecidesForTheWholeCommit) {
    Put("log.csv.partial-9-1", "new log");
    const FileMark newLog = Mark("log.csv.partial-9-1");
    Put("log.csv", "previous log");
    const FileMark previousLog = Mark("log.csv");
    Journal journal;
    journal.steps = {{"log.csv", "log.csv.previous-9-2", previousLog, {}}, {"log.csv", "", {}, newLog}};
    const auto decide = [&](const std::string& atPoint, bool done, bool undone) {
        fs::remove(P("log.csv"));
        fs::remove(P("log.csv.previous-9-2"));
        if (atPoint == "previous") Put("log.csv", "previous log");
        if (atPoint == "new") fs::copy_file(P("log.csv.partial-9-1"), P("log.csv"));
        if (atPoint == "other") Put("log.csv", "written by hand");
        Journal j = journal;
        j.done = done;
        j.undone = undone;
        ReplayFolder folder = Folder(j);
        if (atPoint == "previous") folder.journal.steps[0].previous = Mark("log.csv");
        if (atPoint == "new") folder.journal.steps[1].moved = Mark("log.csv");
        const std::vector<const ReplayFolder*> byIndex{&folder};
        return lumo::files::Decide(byIndex, {true}).verdict;
    };
    // The point in a second folder, there without a journal of the commit,
    // or gone; the new log at the point's name in this folder is no point.
    const auto pointElsewhere = [&](bool found) {
        fs::remove(P("log.csv"));
        fs::copy_file(P("log.csv.partial-9-1"), P("log.csv"));
        ReplayFolder folder = Folder(journal);
        folder.journal.steps[1].moved = Mark("log.csv");
        folder.journal.folders.push_back({1, 3, P("logs"), "logs"});
        folder.journal.pointFolder = 1;
        const std::vector<const ReplayFolder*> byIndex{&folder, nullptr};
        return lumo::files::Decide(byIndex, {true, found}).verdict;
    };
    using V = Decision::Verdict;
    EXPECT_EQ(decide("new", false, false), V::kStands);
    EXPECT_EQ(decide("none", true, false), V::kStands);
    EXPECT_EQ(decide("none", false, false), V::kUndone);
    EXPECT_EQ(decide("previous", false, false), V::kUndone);
    EXPECT_EQ(decide("new", false, true), V::kUndone);
    EXPECT_EQ(decide("other", false, false), V::kUndecidable);
    EXPECT_EQ(pointElsewhere(true), V::kUndecidable);
    EXPECT_EQ(pointElsewhere(false), V::kUndecidable);
}

// Undone, a commit puts back each previous copy over nothing or over the
// very file it moved in, and removes a file it moved in where there was
// none. A file the commit did not move in stays where it is, and so does
// the previous copy: both are named; a previous copy that is gone is said.
// A second replay changes nothing more.
TEST_F(CommitReplay, AnUndoTouchesOnlyWhatTheCommitMoved) {
    // The commit's steps: a.csv to g.csv, each found and moved as the case says.
    Put("a.csv", "previous a");  // moved aside; the new file in place
    Put("b.csv", "previous b");  // moved aside; nothing in place yet
    Put("c.csv", "previous c");  // moved aside; the user wrote a file there since
    Put("d.csv", "previous d");  // moved aside; the new file in place, edited by the user
    Put("e.csv", "previous e");  // moved aside, then its copy lost; the new file in place
    Put("f.csv", "previous f");  // never reached: still at its name
    Journal journal;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        const std::string final = std::string(name) + ".csv";
        const std::string aside = final + ".previous-9-" + std::to_string(journal.steps.size() + 1);
        Put(final + ".partial-9-1", std::string("new ") + name);
        journal.steps.push_back({final, aside, Mark(final), Mark(final + ".partial-9-1")});
        if (std::string(name) == "f") continue;
        fs::rename(P(final), P(aside));
        if (std::string(name) != "b") fs::rename(P(final + ".partial-9-1"), P(final));
    }
    Put("g.csv.partial-9-1", "new g");  // where there was none: moved in
    journal.steps.push_back({"g.csv", "", {}, Mark("g.csv.partial-9-1")});
    fs::rename(P("g.csv.partial-9-1"), P("g.csv"));
    Put("h.csv.partial-9-1", "new h");  // where there was none: the user's file is there
    journal.steps.push_back({"h.csv", "", {}, Mark("h.csv.partial-9-1")});
    Put("h.csv", "the user's h");
    Put("c.csv", "the user's c");
    std::ofstream(P("d.csv"), std::ios::app) << " and the user's line";
    fs::remove(P("e.csv.previous-9-5"));

    const ReplayOutcome outcome = lumo::files::UndoStopped(Folder(journal));
    EXPECT_EQ(outcome.putBack, (std::vector<std::string>{P("g.csv"), P("b.csv"), P("a.csv")}));
    EXPECT_EQ(outcome.notPutBack,
              (std::vector<std::string>{
                  P("e.csv") + " (its previous copy " + P("e.csv.previous-9-5") + " is gone)",
                  P("d.csv") + " (holds a file the commit did not move in: left as it is; previous copy " +
                      P("d.csv.previous-9-4") + ")",
                  P("c.csv") + " (holds a file the commit did not move in: left as it is; previous copy " +
                      P("c.csv.previous-9-3") + ")"}));
    EXPECT_EQ(outcome.flushError, 0);
    const std::map<std::string, std::string> expected = {
        {"a.csv", "previous a"},
        {"b.csv", "previous b"},
        {"b.csv.partial-9-1", "new b"},
        {"c.csv", "the user's c"},
        {"c.csv.previous-9-3", "previous c"},
        {"d.csv", "new d and the user's line"},
        {"d.csv.previous-9-4", "previous d"},
        {"f.csv", "previous f"},
        {"f.csv.partial-9-1", "new f"},
        {"h.csv", "the user's h"},
        {"h.csv.partial-9-1", "new h"},
    };
    EXPECT_EQ(Files(), expected);
    const ReplayOutcome again = lumo::files::UndoStopped(Folder(journal));
    EXPECT_TRUE(again.putBack.empty());
    EXPECT_EQ(Files(), expected);
}

// The failed run's log that took the point's name of an undone commit (its
// log mark) gives way to the previous log from its copy aside; where that
// copy went back before, the failed log stays, and nothing is said.
TEST_F(CommitReplay, AFailedRunsLogAtThePointGivesWayOnlyToThePreviousLogAside) {
    Put("log.csv", "previous log");
    Put("new", "new log");
    Journal journal;
    journal.steps = {{"log.csv", "log.csv.previous-9-1", Mark("log.csv"), {}}, {"log.csv", "", {}, Mark("new")}};
    fs::rename(P("log.csv"), P("log.csv.previous-9-1"));
    Put("log.csv", "the failed run's log");
    fs::remove(P("new"));
    journal.undone = true;
    journal.log = Mark("log.csv");
    ReplayFolder folder = Folder(journal);
    ReplayOutcome outcome = lumo::files::UndoStopped(folder);
    EXPECT_EQ(outcome.putBack, std::vector<std::string>{P("log.csv")});
    EXPECT_TRUE(outcome.notPutBack.empty());
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"log.csv", "previous log"}}));
    Put("log.csv", "a later failed run's log");
    folder.journal.log = Mark("log.csv");
    outcome = lumo::files::UndoStopped(folder);
    EXPECT_TRUE(outcome.putBack.empty());
    EXPECT_TRUE(outcome.notPutBack.empty());
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"log.csv", "a later failed run's log"}}));
}

// A commit that stood removes the previous copies it set aside and the
// incomplete files it made obsolete, each only when it is the very file its
// journal names; another file at such a name stays and is named.
TEST_F(CommitReplay, AFinishRemovesOnlyTheFilesTheCommitSetAside) {
    Put("a.csv.previous-9-1", "previous a");
    Put("b.csv.previous-9-2", "previous b");
    Put("a.csv.incomplete", "a failed run's a");
    Put("b.csv.incomplete", "a failed run's b");
    Journal journal;
    journal.steps = {{"a.csv", "a.csv.previous-9-1", Mark("a.csv.previous-9-1"), {}},
                     {"b.csv", "b.csv.previous-9-2", Mark("b.csv.previous-9-2"), {}},
                     {"c.csv", "c.csv.previous-9-3", Mark("a.csv.incomplete"), {}}};
    journal.obsolete = {{"a.csv.incomplete", Mark("a.csv.incomplete")}, {"b.csv.incomplete", Mark("b.csv.incomplete")}};
    Put("b.csv.previous-9-2", "someone's file of that name");
    Put("b.csv.incomplete", "a newer failed run's b");
    const ReplayOutcome outcome = lumo::files::FinishStopped(Folder(journal));
    EXPECT_TRUE(outcome.putBack.empty());
    EXPECT_EQ(outcome.left, std::vector<std::string>{P("b.csv.previous-9-2") + " (not the file the commit set aside)"});
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"b.csv.previous-9-2", "someone's file of that name"},
                                                           {"b.csv.incomplete", "a newer failed run's b"}}));
}

// In a copy of the folder (cp -a keeps sizes and times, not identities) the
// files of the commit are recognised by size and time; in the folder itself
// a copy of a file is not the file.
TEST_F(CommitReplay, InACopyOfTheFolderFilesAreRecognisedBySizeAndTime) {
    Put("a.csv.partial-9-1", "new a");
    Put("a.csv", "previous a");
    Journal journal;
    journal.steps = {{"a.csv", "a.csv.previous-9-2", Mark("a.csv"), Mark("a.csv.partial-9-1")}};
    fs::rename(P("a.csv"), P("a.csv.previous-9-2"));
    fs::rename(P("a.csv.partial-9-1"), P("a.csv"));
    // A copy of each file with its times, as cp -a makes it, in its place.
    for (const char* name : {"a.csv", "a.csv.previous-9-2"}) {
        struct stat status {};
        ASSERT_EQ(::stat(P(name).c_str(), &status), 0);
        fs::copy_file(P(name), P("copy"));
        fs::rename(P("copy"), P(name));
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, P(name).c_str(), times, 0), 0);
    }
    ReplayFolder folder = Folder(journal);
    const ReplayOutcome inPlace = lumo::files::UndoStopped(folder);
    EXPECT_TRUE(inPlace.putBack.empty());
    EXPECT_EQ(Files().at("a.csv"), "new a");
    folder.inCopy = true;
    const ReplayOutcome inCopy = lumo::files::UndoStopped(folder);
    EXPECT_EQ(inCopy.putBack, std::vector<std::string>{P("a.csv")});
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"a.csv", "previous a"}}));
}

// In a copy that kept whole seconds only (GNU tar's default format, a file
// system with whole-second times) the files are recognised all the same.
// Where the new log and the previous one have one size and were written
// within one second, the copy makes the file at the point agree with both:
// the previous log lying aside says the point holds the new one (the
// commit stood); with nothing aside, the point holds the previous log (the
// commit never reached it), which the undo leaves where it is.
TEST_F(CommitReplay, AWholeSecondCopyTellsTheNewLogFromThePreviousByTheFileAside) {
    const auto setTime = [this](const std::string& name, long nanoseconds) {
        const struct timespec times[2] = {{1700000000, nanoseconds}, {1700000000, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, P(name).c_str(), times, 0), 0);
    };
    // The copy: each file anew with its time cut to whole seconds.
    const auto copyWithWholeSeconds = [this, &setTime] {
        for (const auto& [name, text] : Files()) {
            fs::remove(P(name));
            Put(name, text);
            setTime(name, 0);
        }
    };
    for (const bool stood : {true, false}) {
        SCOPED_TRACE(stood ? "the new log at the point" : "the previous log at the point");
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        Put("log.csv", "previous,OK");
        setTime("log.csv", 100);
        Put("log.csv.partial-9-1", "the next,OK");
        setTime("log.csv.partial-9-1", 900);
        ASSERT_EQ(fs::file_size(P("log.csv")), fs::file_size(P("log.csv.partial-9-1")));
        Journal journal;
        journal.steps = {{"log.csv", "log.csv.previous-9-2", Mark("log.csv"), {}},
                         {"log.csv", "", {}, Mark("log.csv.partial-9-1")}};
        if (stood) {
            fs::rename(P("log.csv"), P("log.csv.previous-9-2"));
            fs::rename(P("log.csv.partial-9-1"), P("log.csv"));
        } else {
            fs::remove(P("log.csv.partial-9-1"));
        }
        const std::map<std::string, std::string> before = Files();
        copyWithWholeSeconds();
        ReplayFolder folder = Folder(journal);
        folder.inCopy = true;
        const std::vector<const ReplayFolder*> byIndex{&folder};
        EXPECT_EQ(lumo::files::Decide(byIndex, {true}).verdict,
                  stood ? Decision::Verdict::kStands : Decision::Verdict::kUndone);
        if (stood) continue;
        const ReplayOutcome outcome = lumo::files::UndoStopped(folder);
        EXPECT_TRUE(outcome.notPutBack.empty());
        EXPECT_EQ(Files(), before);
    }
}

// A step the system refuses (a folder where a previous file goes back) is
// named, and the point's name keeps what it holds: the previous log goes
// back only once every other previous file of the folder is, as it does
// when the undo is made again with the obstacle gone. Held back for
// another folder's failure, the point waits too.
TEST_F(CommitReplay, APreviousFileThatCannotGoBackHoldsThePointBack) {
    for (const char* name : {"log", "a", "b"}) {
        Put(std::string(name) + ".csv", std::string("previous ") + name);
        Put(std::string(name) + ".csv.partial-9-1", std::string("new ") + name);
    }
    Journal journal;
    journal.steps = {{"log.csv", "log.csv.previous-9-2", Mark("log.csv"), {}},
                     {"a.csv", "a.csv.previous-9-3", Mark("a.csv"), Mark("a.csv.partial-9-1")},
                     {"b.csv", "b.csv.previous-9-4", Mark("b.csv"), Mark("b.csv.partial-9-1")},
                     {"log.csv", "", {}, Mark("log.csv.partial-9-1")}};
    // Stopped before b's new file took its name.
    fs::rename(P("log.csv"), P("log.csv.previous-9-2"));
    fs::rename(P("a.csv"), P("a.csv.previous-9-3"));
    fs::rename(P("a.csv.partial-9-1"), P("a.csv"));
    fs::rename(P("b.csv"), P("b.csv.previous-9-4"));
    fs::create_directory(P("b.csv"));
    ReplayOutcome outcome = lumo::files::UndoStopped(Folder(journal));
    EXPECT_EQ(outcome.failed, std::vector<std::string>{P("b.csv") + " (previous copy " + P("b.csv.previous-9-4") +
                                                       ": File exists)"});
    EXPECT_EQ(outcome.putBack, std::vector<std::string>{P("a.csv")});
    EXPECT_FALSE(fs::exists(P("log.csv")));
    EXPECT_EQ(Files().at("log.csv.previous-9-2"), "previous log");
    fs::remove(P("b.csv"));
    outcome = lumo::files::UndoStopped(Folder(journal), true);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(outcome.putBack, std::vector<std::string>{P("b.csv")});
    EXPECT_FALSE(fs::exists(P("log.csv")));
    outcome = lumo::files::UndoStopped(Folder(journal));
    EXPECT_EQ(outcome.putBack, std::vector<std::string>{P("log.csv")});
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"a.csv", "previous a"},
                                                           {"b.csv", "previous b"},
                                                           {"b.csv.partial-9-1", "new b"},
                                                           {"log.csv", "previous log"},
                                                           {"log.csv.partial-9-1", "new log"}}));
}

// The files a replay moves in a folder, whether a user may move them, and
// whether a commit moves the files a reader reads (a name, or the start of
// the names of a set).
TEST_F(CommitReplay, WhatAReplayMovesAndWhoMayMoveIt) {
    Put("a.csv", "previous a");
    Put("a.csv.partial-9-1", "new a");
    Put("c.csv.incomplete", "a failed run's c");
    Journal journal;
    journal.steps = {{"a.csv", "a.csv.previous-9-2", Mark("a.csv"), Mark("a.csv.partial-9-1")}};
    journal.obsolete = {{"c.csv.incomplete", Mark("c.csv.incomplete")}};
    fs::rename(P("a.csv"), P("a.csv.previous-9-2"));
    fs::rename(P("a.csv.partial-9-1"), P("a.csv"));
    EXPECT_EQ(lumo::files::FilesAReplayMoves(Folder(journal), false),
              (std::vector<std::string>{P("a.csv.previous-9-2"), P("a.csv")}));
    EXPECT_EQ(lumo::files::FilesAReplayMoves(Folder(journal), true),
              (std::vector<std::string>{P("a.csv.previous-9-2"), P("c.csv.incomplete")}));
    for (const auto& [name, moved] : std::map<std::string, bool>{{"a.csv", true}, {"a", true}, {"c.csv", true}, {"b.csv", false}})
        EXPECT_EQ(lumo::files::MovesFilesNamed(journal, 0, name), moved) << name;

    const unsigned long me = ::geteuid();
    const unsigned long other = me == 65534 ? 65533 : 65534;
    const std::string mine = lumo::files::UserName(me);
    const struct {
        mode_t folder;
        unsigned long user;
        std::string why;
    } cases[] = {
        {0755, me, ""},
        {0755, other, "its folder " + dir_.string() + " may not be written (mode 0755, of " + mine + ")"},
        {0777, other, ""},
        {01777, other, "a file of " + mine + " in a folder with the sticky bit"},
        {01777, me, ""},
        {01777, 0, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(dir_.c_str(), c.folder), 0);
        EXPECT_EQ(lumo::files::WhyNotMovableBy(P("a.csv"), c.user), c.why) << std::oct << c.folder << " " << c.user;
    }
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
}

// The files a commit set aside, by their names alone, for a folder whose
// journal is gone; names of the scheme only.
TEST_F(CommitReplay, FilesAsideAreFoundByTheirNames) {
    for (const char* name : {"a.csv.previous-12-3", "b.previous-1-1", "c.csv", "d.csv.previous-", "e.csv.previous-1-",
                             "f.csv.previous-x-1", ".previous-1-2", "g.csv.partial-1-2"})
        Put(name, "x");
    EXPECT_EQ(lumo::files::FilesAsideIn(dir_.string()), (std::vector<std::string>{"a.csv.previous-12-3", "b.previous-1-1"}));
}

}  // namespace
