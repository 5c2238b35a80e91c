#include "core/commit/commit_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/commit/commit_journal.h"
#include "core/commit/commit_replay.h"

namespace {

namespace fs = std::filesystem;
using lumo::files::CommitLock;
using lumo::files::CommitRefused;
using lumo::files::Journal;

class CommitLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("commit_lock_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "a");
        fs::create_directories(dir_ / "b");
        lumo::files::TakeReplayReport();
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
    // Every file below the test's folder, by path, links by their target.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            const std::string name = fs::relative(entry.path(), dir_).string();
            if (entry.is_symlink())
                files[name] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_directory())
                files[name] = "<folder>";
            else if (!entry.is_regular_file())
                files[name] = "<not a regular file>";
            else
                files[name] = Read(name);
        }
        return files;
    }
    // The journals of a commit stopped in a/ and b/: x.csv moved into a/
    // over a previous one, the log set aside in b/ and to be moved in last.
    // `logMovedIn`: the commit got as far as its point.
    void StopCommitInTwoFolders(bool logMovedIn) {
        Put("a/x.csv", "previous x");
        Put("a/x.csv.partial-9-1", "new x");
        Put("b/log.csv", "previous log");
        Put("b/log.csv.partial-9-2", "new log");
        Journal journal;
        journal.commit = std::string(32, 'c');
        for (const char* folder : {"a", "b"}) {
            struct stat status {};
            ASSERT_EQ(::stat(P(folder).c_str(), &status), 0);
            journal.folders.push_back({static_cast<unsigned long long>(status.st_dev),
                                       static_cast<unsigned long long>(status.st_ino), fs::canonical(P(folder)).string(),
                                       ""});
        }
        journal.pointFolder = 1;
        journal.pointName = "log.csv";
        // Every journal holds the steps of both folders.
        journal.steps = {{"log.csv", "log.csv.previous-9-4", lumo::files::MarkAt(P("b/log.csv")), {}, 1},
                         {"x.csv", "x.csv.previous-9-3", lumo::files::MarkAt(P("a/x.csv")),
                          lumo::files::MarkAt(P("a/x.csv.partial-9-1")), 0},
                         {"log.csv", "", {}, lumo::files::MarkAt(P("b/log.csv.partial-9-2")), 1}};
        Journal a = journal;
        a.self = 0;
        a.folders[0].relative = ".";
        a.folders[1].relative = "../b";
        Journal b = journal;
        b.self = 1;
        b.folders[0].relative = "../a";
        b.folders[1].relative = ".";
        Put("a/.lumo-commit", lumo::files::EncodeJournal(a));
        Put("b/.lumo-commit", lumo::files::EncodeJournal(b));
        fs::rename(P("a/x.csv"), P("a/x.csv.previous-9-3"));
        fs::rename(P("a/x.csv.partial-9-1"), P("a/x.csv"));
        fs::rename(P("b/log.csv"), P("b/log.csv.previous-9-4"));
        if (logMovedIn) fs::rename(P("b/log.csv.partial-9-2"), P("b/log.csv"));
    }
    fs::path dir_;
};

// The lock file: made when a folder's lock is taken, shared by the holders
// of one process, removed by the last one when its journal is clear, kept
// with a journal that the next run must replay.
TEST_F(CommitLockTest, TheLockFileGoesWithItsLastHolderUnlessItsJournalStays) {
    const std::string lockFile = P("a/.lumo-commit");
    {
        const CommitLock outer({P("a/x.csv")});
        EXPECT_TRUE(fs::exists(lockFile));
        {
            const CommitLock inner({P("a/y.csv"), P("a/z.csv")});
        }
        EXPECT_TRUE(fs::exists(lockFile));
    }
    EXPECT_FALSE(fs::exists(lockFile));
    {
        const CommitLock lock({P("a/x.csv")});
        ASSERT_EQ(CommitLock::WriteJournal(P("a/x.csv"), "a journal"), 0);
        CommitLock::EndJournal(P("a/x.csv"), false);
    }
    EXPECT_EQ(Read("a/.lumo-commit"), "a journal");
    EXPECT_TRUE(lumo::files::TakeReplayReport().empty());
}

// A commit stopped in two folders is replayed as one from either: taking
// the lock of one takes the other's and acts on both. Before its point both
// are put back; once its point stood both are finished. A folder taken
// with them keeps no lock file.
TEST_F(CommitLockTest, ACommitOfTwoFoldersIsReplayedWholeFromEither) {
    for (const bool logMovedIn : {false, true}) {
        for (const char* from : {"a/any.csv", "b/any.csv"}) {
            SCOPED_TRACE(std::string(from) + (logMovedIn ? ", the log moved in" : ""));
            for (const char* folder : {"a", "b"})
                for (const auto& entry : fs::directory_iterator(P(folder))) fs::remove(entry.path());
            StopCommitInTwoFolders(logMovedIn);
            fs::create_directories(P("c"));
            {
                const CommitLock lock({P("c/any.csv"), P(from)});
            }
            std::map<std::string, std::string> expected = {{"a", "<folder>"}, {"b", "<folder>"}, {"c", "<folder>"}};
            if (logMovedIn) {
                expected["a/x.csv"] = "new x";
                expected["b/log.csv"] = "new log";
                EXPECT_EQ(lumo::files::TakeReplayReport(), "");
            } else {
                expected["a/x.csv"] = "previous x";
                expected["b/log.csv"] = "previous log";
                expected["b/log.csv.partial-9-2"] = "new log";
                const std::string report = lumo::files::TakeReplayReport();
                EXPECT_NE(report.find(P("a/x.csv")), std::string::npos) << report;
                EXPECT_NE(report.find("log.csv"), std::string::npos) << report;
            }
            EXPECT_EQ(Tree(), expected);
        }
    }
}

// An input read through a link is settled where the link leads: the
// folder of the file it resolves to, through a link to the file, a chain of
// links, a link to its folder, an absolute link. The stopped commit of a/
// and b/ is put back whole from c/, which holds the links only.
TEST_F(CommitLockTest, AnInputReadThroughALinkIsSettledInTheFolderOfItsFile) {
    const std::vector<std::pair<std::string, std::string>> links = {
        {"c/lnk.csv", "../a/x.csv"}, {"c/chain.csv", "lnk.csv"}, {"c/adir", "../a"}, {"c/abs.csv", ""}};
    for (const char* read : {"c/lnk.csv", "c/chain.csv", "c/adir/x.csv", "c/abs.csv"}) {
        SCOPED_TRACE(read);
        fs::remove_all(P("c"));
        for (const char* folder : {"a", "b"})
            for (const auto& entry : fs::directory_iterator(P(folder))) fs::remove(entry.path());
        StopCommitInTwoFolders(false);
        fs::create_directories(P("c"));
        for (const auto& [link, target] : links) fs::create_symlink(target.empty() ? P("a/x.csv") : target, P(link));
        EXPECT_TRUE(lumo::files::PutBackStoppedCommits({P(read)}, true));
        EXPECT_EQ(Read("a/x.csv"), "previous x");
        EXPECT_EQ(Read("b/log.csv"), "previous log");
        for (const char* folder : {"a", "b"})
            for (const auto& entry : fs::directory_iterator(P(folder)))
                EXPECT_EQ(entry.path().filename().string().find(".previous-"), std::string::npos) << entry.path();
        EXPECT_FALSE(fs::exists(P("a/.lumo-commit")));
        EXPECT_FALSE(fs::exists(P("b/.lumo-commit")));
        EXPECT_FALSE(fs::exists(P("c/.lumo-commit")));
        lumo::files::TakeReplayReport();
    }
}

// The journal of the point's folder removed by hand: taking that folder
// alone finds the commit's other journal in the folders around it (a/
// beside b/) before it calls the file aside there one of a commit whose
// journal is gone, and settles the commit whole from it.
TEST_F(CommitLockTest, ThePointsFolderWithoutItsJournalIsSettledFromTheJournalBesideIt) {
    for (const bool logMovedIn : {false, true}) {
        SCOPED_TRACE(logMovedIn ? "the log moved in" : "before the point");
        for (const char* folder : {"a", "b"})
            for (const auto& entry : fs::directory_iterator(P(folder))) fs::remove(entry.path());
        StopCommitInTwoFolders(logMovedIn);
        fs::remove(P("b/.lumo-commit"));
        {
            const CommitLock lock({P("b/other.csv")});
        }
        const std::string report = lumo::files::TakeReplayReport();
        EXPECT_EQ(report.find("whose journal is gone"), std::string::npos) << report;
        std::map<std::string, std::string> expected = {{"a", "<folder>"}, {"b", "<folder>"}};
        expected["a/x.csv"] = logMovedIn ? "new x" : "previous x";
        expected["b/log.csv"] = logMovedIn ? "new log" : "previous log";
        if (!logMovedIn) expected["b/log.csv.partial-9-2"] = "new log";
        EXPECT_EQ(Tree(), expected);
    }
}

// What a failed run removes to make room for its outcome goes under its
// folder's lock, and never a file that a stopped commit may be decided by:
// beside files a commit set aside whose journal is not found, or a journal
// that stays, the log's name keeps what it holds; a file of the run's own
// goes all the same.
TEST_F(CommitLockTest, AFileIsRemovedUnderItsLockAndNeverBesideAStoppedCommit) {
    fs::create_directories(P("c/deeper/still"));
    Put("c/deeper/still/log.csv", "a log");
    Put("c/deeper/still/log.csv.previous-9-9", "a log set aside");
    Put("c/deeper/still/own.csv.incomplete", "the run's own");
    EXPECT_EQ(lumo::files::RemoveUnderLock(P("c/deeper/still/log.csv"), false), EBUSY);
    EXPECT_EQ(Read("c/deeper/still/log.csv"), "a log");
    EXPECT_EQ(lumo::files::RemoveUnderLock(P("c/deeper/still/own.csv.incomplete"), true), 0);
    EXPECT_FALSE(fs::exists(P("c/deeper/still/own.csv.incomplete")));
    fs::remove(P("c/deeper/still/log.csv.previous-9-9"));
    EXPECT_EQ(lumo::files::RemoveUnderLock(P("c/deeper/still/log.csv"), false), 0);
    EXPECT_FALSE(fs::exists(P("c/deeper/still/log.csv")));
    EXPECT_FALSE(fs::exists(P("c/deeper/still/.lumo-commit")));
    // A journal that stays (one that is not acted on) keeps the name too.
    Put("c/log.csv", "a log");
    Put("c/.lumo-commit", "no journal of this format\n");
    EXPECT_EQ(lumo::files::RemoveUnderLock(P("c/log.csv"), false), EBUSY);
    EXPECT_EQ(Read("c/log.csv"), "a log");
    lumo::files::TakeReplayReport();
}

// A stopped commit whose folders are taken together, one of them refused
// (its lock file made writable by the group): the run is refused before
// anything changes, and the journals of the folders taken before the
// refused one stay, whichever of the two is refused and from whichever
// the run comes.
TEST_F(CommitLockTest, ARefusalAtOneFolderOfAStoppedCommitKeepsEveryJournal) {
    for (const char* refused : {"a", "b"}) {
        for (const char* from : {"a/x.csv", "b/log.csv"}) {
            SCOPED_TRACE(std::string(refused) + " refused, from " + from);
            for (const char* folder : {"a", "b"})
                for (const auto& entry : fs::directory_iterator(P(folder))) fs::remove(entry.path());
            StopCommitInTwoFolders(false);
            ASSERT_EQ(::chmod(P(std::string(refused) + "/.lumo-commit").c_str(), 0664), 0);
            const std::map<std::string, std::string> before = Tree();
            EXPECT_THROW(lumo::files::PutBackStoppedCommits({P(from)}), CommitRefused);
            EXPECT_THROW(const CommitLock taken({P(from)}), CommitRefused);
            EXPECT_EQ(Tree(), before);
        }
    }
}

// A commit whose point's folder is gone (moved away on its own, out of
// reach of the folders around the commit's others) cannot be decided:
// nothing is touched, the journals stay, and the refusal names the journal
// and the folder it misses.
TEST_F(CommitLockTest, ACommitWhosePointsFolderIsGoneIsRefused) {
    StopCommitInTwoFolders(false);
    fs::create_directories(P("far/away"));
    fs::rename(P("b"), P("far/away/moved"));
    const std::map<std::string, std::string> before = Tree();
    try {
        lumo::files::PutBackStoppedCommits({P("a/x.csv")});
        ADD_FAILURE() << "replayed";
    } catch (const CommitRefused& refused) {
        const std::string message = refused.what();
        EXPECT_EQ(refused.LockPath(), P("a/.lumo-commit"));
        EXPECT_NE(message.find("Not committed: the commit journal " + P("a/.lumo-commit")), std::string::npos) << message;
        EXPECT_NE(message.find(fs::canonical(P("a")).parent_path().string() + "/b"), std::string::npos) << message;
        EXPECT_NE(message.find("it holds "), std::string::npos) << message;
    }
    EXPECT_EQ(Tree(), before);
}

// A folder of the commit that lies beside its others under another name
// (moved, or a bind mount of it undone: an empty folder at its path) is
// found where it lies now, by the identity the commit recorded, and the
// commit is settled whole from the folder of any of its journals: the
// previous log back at its point, x.csv's previous file back, nothing left.
TEST_F(CommitLockTest, AFolderOfTheCommitMovedBesideItsOthersIsFoundByItsIdentity) {
    for (const bool emptyInItsPlace : {false, true}) {
        SCOPED_TRACE(emptyInItsPlace ? "an empty folder in its place" : "nothing in its place");
        for (const char* folder : {"a", "b", "moved"}) fs::remove_all(P(folder));
        fs::create_directories(P("a"));
        fs::create_directories(P("b"));
        StopCommitInTwoFolders(false);
        fs::rename(P("b"), P("moved"));
        if (emptyInItsPlace) fs::create_directories(P("b"));
        lumo::files::PutBackStoppedCommits({P("a/x.csv")});
        std::map<std::string, std::string> expected = {{"a", "<folder>"},
                                                       {"a/x.csv", "previous x"},
                                                       {"moved", "<folder>"},
                                                       {"moved/log.csv", "previous log"},
                                                       {"moved/log.csv.partial-9-2", "new log"}};
        if (emptyInItsPlace) expected["b"] = "<folder>";
        EXPECT_EQ(Tree(), expected);
        const std::string report = lumo::files::TakeReplayReport();
        EXPECT_NE(report.find("moved/log.csv"), std::string::npos) << report;
    }
}

// A lock file that is not a regular file of this user with one name is
// refused before anything changes, and the refusal names it: a folder, a
// link (to a file or to nothing), a second name of a file, a pipe, another
// user's file, a file of this user that others may write (anyone of its
// group could write a journal there).
TEST_F(CommitLockTest, ALockFileThatIsNoLockIsRefused) {
    Put("a/x.csv", "previous x");
    Put("victim.txt", "someone's file");
    const struct {
        const char* what;
        void (*make)(const std::string& lock, const std::string& victim);
        const char* why;
    } cases[] = {
        {"a folder", [](const std::string& lock, const std::string&) { fs::create_directory(lock); }, "is a folder"},
        {"a link to a file", [](const std::string& lock, const std::string& victim) { fs::create_symlink(victim, lock); },
         "is a symbolic link"},
        {"a link to nothing", [](const std::string& lock, const std::string&) { fs::create_symlink("nothing", lock); },
         "is a symbolic link"},
        {"a second name", [](const std::string& lock, const std::string& victim) { fs::create_hard_link(victim, lock); },
         "has other names (hard links)"},
        {"a pipe", [](const std::string& lock, const std::string&) { ::mkfifo(lock.c_str(), 0644); },
         "is not a regular file"},
        {"another user's file",
         [](const std::string& lock, const std::string&) {
             std::ofstream(lock) << "";
             // Run as that user, the file stays its own: no case.
             if (::geteuid() == 65534 || ::chown(lock.c_str(), 65534, 65534) != 0) fs::remove(lock);
         },
         "<another user's>"},
        {"a file its group may write",
         [](const std::string& lock, const std::string&) {
             std::ofstream(lock) << "";
             ::chmod(lock.c_str(), 0664);
         },
         "can be written by other users (mode 0664)"},
        {"a file anyone may write",
         [](const std::string& lock, const std::string&) {
             std::ofstream(lock) << "";
             ::chmod(lock.c_str(), 0602);
         },
         "can be written by other users (mode 0602)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string lock = P("a/.lumo-commit");
        c.make(lock, P("victim.txt"));
        if (!fs::exists(fs::symlink_status(lock))) {
            GTEST_LOG_(INFO) << "skipped: this user cannot give a file away";
            continue;
        }
        const std::map<std::string, std::string> before = Tree();
        for (const bool atStart : {true, false}) {
            try {
                if (atStart)
                    lumo::files::PutBackStoppedCommits({P("a/x.csv")});
                else
                    const CommitLock taken({P("a/x.csv")});
                ADD_FAILURE() << "taken";
            } catch (const CommitRefused& refused) {
                // Another user's is theirs to remove, once no run of theirs
                // holds it; in a folder they may not write, this user's.
                const std::string said =
                    std::string(c.why) == "<another user's>"
                        ? "Not committed: the commit lock " + lock + " belongs to " + lumo::files::UserName(65534) +
                              "; nothing was changed. It holds no journal and no run uses it: " +
                              (lumo::files::WhyNotMovableBy(lock, 65534).empty()
                                   ? "ask " + lumo::files::UserName(65534) +
                                         " to remove it (their next run with an output in its folder removes it too)"
                                   : "remove it (rm " + lock + ")") +
                              ", then run again"
                        : "Not committed: the commit lock " + lock + " " + c.why +
                              "; nothing was changed. Remove it once no run uses it, then run again";
                EXPECT_EQ(std::string(refused.what()), said);
            }
            EXPECT_EQ(Tree(), before);
        }
        fs::remove(lock);
    }
}

// A lock file this process makes is writable by its owner alone, whatever
// the umask: a group folder's usual umask 002 leaves it 0644, a private
// 077 leaves it 0600, and one that would take the owner's own write away
// (0277) gives it back.
TEST_F(CommitLockTest, ALockFileIsMadeWritableByItsOwnerAlone) {
    for (const auto& [umask, mode] : std::vector<std::pair<mode_t, mode_t>>{{002, 0644}, {077, 0600}, {0277, 0600}}) {
        SCOPED_TRACE(umask);
        const mode_t before = ::umask(umask);
        {
            const CommitLock lock({P("a/x.csv")});
            ::umask(before);
            struct stat status {};
            ASSERT_EQ(::stat(P("a/.lumo-commit").c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, mode);
            ASSERT_EQ(CommitLock::WriteJournal(P("a/x.csv"), "a journal"), 0);
            CommitLock::EndJournal(P("a/x.csv"), false);
        }
        // Taken again (a journal that is no journal of the format is refused,
        // not the lock file).
        try {
            const CommitLock again({P("a/x.csv")});
            ADD_FAILURE() << "taken";
        } catch (const CommitRefused& refused) {
            EXPECT_NE(std::string(refused.what()).find("the commit journal"), std::string::npos) << refused.what();
        }
        fs::remove(P("a/.lumo-commit"));
    }
}

// A journal is never written over: a second WriteJournal into a folder
// whose journal stays fails and leaves it as it was; appends go after its
// last whole line, a mark cut short there giving way.
TEST_F(CommitLockTest, AJournalIsNeverWrittenOverAndAppendsFollowItsLastWholeLine) {
    {
        const CommitLock lock({P("a/x.csv")});
        ASSERT_EQ(CommitLock::WriteJournal(P("a/x.csv"), "first\n"), 0);
        EXPECT_EQ(CommitLock::WriteJournal(P("a/x.csv"), "second\n"), EBUSY);
        EXPECT_EQ(Read("a/.lumo-commit"), "first\n");
        ASSERT_EQ(CommitLock::AppendJournal(P("a/x.csv"), "done\tx\n"), 0);
        EXPECT_EQ(Read("a/.lumo-commit"), "first\ndone\tx\n");
        std::ofstream(P("a/.lumo-commit"), std::ios::app) << "und";
        ASSERT_EQ(CommitLock::AppendJournal(P("a/x.csv"), "undone\tx\n"), 0);
        EXPECT_EQ(Read("a/.lumo-commit"), "first\ndone\tx\nundone\tx\n");
        CommitLock::EndJournal(P("a/x.csv"), false);
    }
    fs::remove(P("a/.lumo-commit"));
}

}  // namespace
