// A commit lock that is no lock this user can take and write: a folder, a
// link (to a file beside, or to nothing), or a file of another user (what a
// run as root killed in its commit leaves for a colleague's run). Each of
// the three programs refuses before anything changes, and names the lock
// file: the previous outputs and log stay byte for byte, and so does what
// the link points to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_lock_file {
using namespace commit_recovery;
namespace {

constexpr uid_t kOtherUser = 65534;

void GiveAway(const fs::path& folder) {
    if (::lchown(folder.c_str(), kOtherUser, kOtherUser) != 0) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), kOtherUser, kOtherUser) != 0) return;
}

TEST(CommitRecoveryLockFile, ALockFileThatIsNoLockOfThisUserIsRefusedBeforeAnythingChanges) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's lock file";
    e2e::ScratchDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::string why;
    const std::string programs = ProgramsFor(kOtherUser, dir / "bin", why);
    if (programs.empty()) GTEST_SKIP() << why;
    const struct {
        std::string what;
        bool otherUser;  // the run is another user's, the lock file root's
        mode_t mode;
    } cases[] = {
        {"a folder", false, 0}, {"a link to a file beside", false, 0}, {"a link to nothing", false, 0},
        {"root's file, mode 644", true, 0644}, {"root's file, mode 000", true, 0},
    };
    for (const ProgramInFolder& program : ThreePrograms()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(program.name + ": " + c.what);
            const fs::path folder = dir / program.name;
            fs::create_directories(folder);
            program.prepare(folder, false);
            ASSERT_EQ(program.run(folder, {}).exitCode, 0);
            program.prepare(folder, true);
            WriteFile(dir / "victim.txt", "someone's file");
            const fs::path lock = folder / ".lumo-commit";
            Options options;
            if (c.what == "a folder") {
                fs::create_directory(lock);
            } else if (c.what == "a link to a file beside") {
                fs::create_symlink("../victim.txt", lock);
            } else if (c.what == "a link to nothing") {
                fs::create_symlink("nothing", lock);
            } else {
                GiveAway(folder);
                WriteFile(lock, "");
                ASSERT_EQ(::chmod(lock.c_str(), c.mode), 0);
                options.user = kOtherUser;
                options.programs = programs;
            }
            const std::map<std::string, std::string> before = Files(folder);
            const Result r = program.run(folder, options);
            EXPECT_EQ(r.exitCode, program.refusedCode) << r.err;
            EXPECT_TRUE(Holds(r.err, "Not committed: the commit lock ./.lumo-commit ")) << r.err;
            EXPECT_TRUE(Holds(r.err, "nothing was changed")) << r.err;
            EXPECT_EQ(Files(folder), before);
            EXPECT_EQ(ReadFile(dir / "victim.txt"), "someone's file");
            fs::remove_all(folder);
        }
    }
}

// A folder the run only reads (the deal's tape in tapes/, its results in a
// folder of the user who runs) may hold another user's lock file: without a
// journal it is no obstacle; with a text that is no journal these programs
// act on (it cannot tell which files it moves), the run refuses before
// anything changes, telling to ask its owner: the tape may be half of two
// commits. (A journal that moves none of the files read is no obstacle:
// tests/commit_recovery_reader_test.cpp.)
TEST(CommitRecoveryLockFile, AnotherUsersLockInAFolderTheRunOnlyReadsStopsItOnlyWithAJournal) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's lock file";
    e2e::ScratchDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::string why;
    const std::string programs = ProgramsFor(kOtherUser, dir / "bin", why);
    if (programs.empty()) GTEST_SKIP() << why;
    fs::create_directories(dir / "tapes");
    fs::create_directories(dir / "deal");
    WriteFile(dir / "tapes/tape.csv", UkTape(20));
    WriteFile(dir / "deal.xml", UkConfig("deal", "../tapes/tape.csv"));
    GiveAway(dir / "deal");
    const fs::path lock = dir / "tapes/.lumo-commit";
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "with a journal" : "without a journal");
        WriteFile(lock, journal ? HandJournal("commit\t" + std::string(32, 'a') + "\n") : "");
        const std::map<std::string, std::string> tapes = Files(dir / "tapes");
        const std::map<std::string, std::string> deal = Files(dir / "deal");
        const Result r = RunProgram(kLumorun, {"deal.xml", "deal/log.csv"}, dir.path(), {{}, 0, kOtherUser, programs});
        EXPECT_EQ(Files(dir / "tapes"), tapes);
        if (journal) {
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_TRUE(Holds(r.err, "Not committed: the commit lock deal/../tapes/.lumo-commit of user root holds no "
                                     "journal that these programs act on, and this run reads files beside it; nothing "
                                     "was changed. It holds 83 bytes, "))
                << r.err;
            EXPECT_TRUE(Holds(r.err, ": ask user root to look at it, then run again")) << r.err;
            EXPECT_EQ(Files(dir / "deal"), deal);
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(EndsOk(ReadFile(dir / "deal/log.csv"))) << ReadFile(dir / "deal/log.csv");
        }
    }
}

// The mark of the file at `path` as a journal writes it.
std::string MarkText(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return "-";
    char nanoseconds[16];
    std::snprintf(nanoseconds, sizeof nanoseconds, "%09ld", static_cast<long>(status.st_mtim.tv_nsec));
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" + std::to_string(status.st_size) +
           ":" + std::to_string(status.st_mtim.tv_sec) + "." + nanoseconds;
}

// A lock file that others may write is no lock of its owner's: in a group
// folder (umask 002) a run killed in its commit leaves its lock file
// writable by its owner alone; and a lock file that the group may write (as
// an earlier build left them) holding a journal that a colleague wrote,
// its checksum right and in the format of the journal that was there,
// naming the owner's notes.txt as a file the commit moved in, refuses each
// program's next run before anything changes: notes.txt stays, and so does
// every other file.
TEST(CommitRecoveryLockFile, AForgedJournalInALockFileOthersMayWriteIsRefusedBeforeAnythingChanges) {
    e2e::ScratchDir dir;
    for (const ProgramInFolder& program : ThreePrograms()) {
        SCOPED_TRACE(program.name);
        const fs::path folder = dir / program.name;
        fs::create_directories(folder);
        program.prepare(folder, false);
        ASSERT_EQ(program.run(folder, {}).exitCode, 0);
        program.prepare(folder, true);
        const fs::path lock = folder / ".lumo-commit";
        const mode_t umask = ::umask(002);
        const Result killed = program.run(folder, {Shim({{"LUMO_FAULT_KILL_AT_RENAME", "2"}})});
        ::umask(umask);
        ASSERT_TRUE(killed.killed);
        struct stat status {};
        ASSERT_EQ(::stat(lock.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0644u);

        WriteFile(folder / "notes.txt", "a colleague's notes");
        const std::string header = ReadFile(lock).substr(0, ReadFile(lock).find('\n'));
        ASSERT_EQ(::stat(folder.c_str(), &status), 0);
        const std::string point = "point\t0\t\n";
        std::string forged = header + "\ncommit\t" + std::string(32, 'b') + "\nfolder\t" + std::to_string(status.st_dev) +
                             ":" + std::to_string(status.st_ino) + "\t" + fs::canonical(folder).string() +
                             "\t.\nthis\t0\n" + point + "step\t0\tnotes.txt\t\t-\t" + MarkText(folder / "notes.txt") + "\n";
        unsigned long long hash = 14695981039346656037ull;
        for (const char c : forged) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        char sum[17];
        std::snprintf(sum, sizeof sum, "%016llx", hash);
        WriteFile(lock, forged + "sum\t" + sum + "\n");
        ASSERT_EQ(::chmod(lock.c_str(), 0664), 0);
        const std::map<std::string, std::string> before = Files(folder);
        const Result r = program.run(folder, {});
        EXPECT_EQ(r.exitCode, program.refusedCode) << r.err;
        EXPECT_TRUE(Holds(r.err, "Not committed: the commit lock ./.lumo-commit can be written by other users (mode 0664); "
                                 "nothing was changed"))
            << r.err;
        EXPECT_EQ(Files(folder), before);
        fs::remove_all(folder);
    }
}

// A signal that interrupts the lock a run takes of a new temporary file
// (flock without waiting: EINTR) does not fail the run: the lock is taken
// again, and each program commits its files.
TEST(CommitRecoveryLockFile, AnInterruptedLockOfATemporaryFileIsTakenAgain) {
    e2e::ScratchDir dir;
    for (const ProgramInFolder& program : ThreePrograms()) {
        SCOPED_TRACE(program.name);
        const fs::path folder = dir / program.name;
        fs::create_directories(folder);
        program.prepare(folder, false);
        const Result r = program.run(folder, {Shim({{"LUMO_FAULT_FLOCK_NOWAIT_EINTR", "1"}})});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
        if (!program.log.empty()) {
            EXPECT_TRUE(Holds(ReadFile(folder / program.log), ",OK")) << ReadFile(folder / program.log);
        }
    }
}

}  // namespace
}  // namespace commit_recovery_lock_file
