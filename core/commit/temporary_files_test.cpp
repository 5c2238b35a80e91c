#include "core/commit/temporary_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commit/commit_transaction.h"
#include "core/commit/output_file.h"
#include "core/commit/run_files.h"

namespace {

namespace fs = std::filesystem;

// In a forked child: the stop signals back to their default actions,
// whatever the test program inherited (a script's background job ignores
// SIGINT and SIGQUIT, and RemoveTemporariesOnStop keeps an ignored signal).
void DefaultStopSignals() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) ::signal(signal, SIG_DFL);
}

// Whether the file at `path` is locked by some process (flock).
bool IsLocked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

TEST(TemporaryName, SplitsOnlyNamesOfTheScheme) {
    struct Case {
        std::string name;
        bool split;
        std::string stem;
        long pid;
    };
    const Case cases[] = {
        {"res.csv.partial-123-4", true, "res.csv", 123},
        {"Result AAA.csv.partial-9-10", true, "Result AAA.csv", 9},
        {"a.partial-1-2.partial-77-1", true, "a.partial-1-2", 77},
        {"res.csv.partial-123", false, "", 0},
        {"res.csv.partial--4", false, "", 0},
        {"res.csv.partial-12a-4", false, "", 0},
        {"res.csv.partial-1-", false, "", 0},
        {".partial-1-2", false, "", 0},
        {"res.csv.partial-1234567890-1", false, "", 0},
        {"res.csv.incomplete", false, "", 0},
        // Numbers this system never writes: a user's own names.
        {"out.csv.partial-2024-06", false, "", 0},
        {"res.csv.partial-0-1", false, "", 0},
        {"res.csv.partial-01-1", false, "", 0},
        {"res.csv.partial-1-0", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string stem;
        long pid = 0;
        EXPECT_EQ(lumo::files::SplitTemporaryName(c.name, stem, pid), c.split) << c.name;
        if (!c.split) continue;
        EXPECT_EQ(stem, c.stem) << c.name;
        EXPECT_EQ(pid, c.pid) << c.name;
    }
}

// A child process stopped by a signal at a fixed point (its own raise):
// every temporary file it had is gone, and everything else is as it was.
TEST(TemporaryName, AStopSignalRemovesTheTemporaryFilesAndEndsByTheSignal) {
    const fs::path dir = fs::temp_directory_path() / ("temporary_files_test_" + std::to_string(::getpid()));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "kept.csv") << "previous\n";
        std::ofstream(dir / "other.csv.partial-1-1") << "not this process's\n";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            DefaultStopSignals();
            lumo::files::RemoveTemporariesOnStop();
            lumo::files::OutputFile open((dir / "kept.csv").string());
            open.Write("unfinished");
            open.Flush();
            lumo::files::PendingFile reserved((dir / "reserved.xml").string());
            std::ofstream(reserved.Path()) << "<unfinished";
            lumo::files::PendingFile moved((dir / "moved.csv").string());
            std::ofstream(moved.Path()) << "whole\n";
            moved.Commit();
            lumo::files::PendingFile given((dir / "given.csv").string());
            std::ofstream(given.Path()) << "kept incomplete\n";
            given.KeepIncomplete();
            ::raise(signal);
            ::_exit(0);  // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"given.csv.incomplete", "kept.csv", "moved.csv",
                                                    "other.csv.partial-1-1"}));
    }
    fs::remove_all(dir);
}

// A stop signal the process inherited as ignored (nohup, a script's
// background job) stays ignored: the run goes on and ends by itself. SIGPIPE
// is ignored whatever it was: a write to a closed pipe fails, nothing more.
TEST(TemporaryName, InheritedIgnoredSignalsStayIgnoredAndSigpipeIsIgnored) {
    const fs::path dir = fs::temp_directory_path() / ("ignored_signals_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const int signal : {SIGINT, SIGHUP}) ::signal(signal, SIG_IGN);
        ::signal(SIGPIPE, SIG_DFL);
        lumo::files::RemoveTemporariesOnStop();
        lumo::files::OutputFile file((dir / "kept.csv").string());
        file.Write("whole\n");
        for (const int signal : {SIGINT, SIGHUP, SIGPIPE}) ::raise(signal);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) ::_exit(3);
        ::close(pipeEnds[0]);
        const bool failed = ::write(pipeEnds[1], "x", 1) < 0 && errno == EPIPE;
        file.Commit();
        ::_exit(failed ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir / "kept.csv");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "whole");
    fs::remove_all(dir);
}

class Leftovers : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("leftovers_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ifstream("/proc/sys/kernel/pid_max") >> pidMax_;
        ASSERT_GT(pidMax_, 0);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    // A name whose process id no process here can have: a run of another
    // process namespace, or one that is gone.
    std::string Foreign(const std::string& stem, int n) const {
        return stem + ".partial-" + std::to_string(pidMax_ + 1) + "-" + std::to_string(n);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
    long pidMax_ = 0;
};

// A run in another process namespace names its files with a process id
// that means nothing here: its lock, not the id, says that it is alive.
TEST_F(Leftovers, ALockedFileIsKeptWhateverItsProcessIdAndAnUnlockedOneGoes) {
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int lock = lumo::files::CreateLockedFile(P(Foreign("a.csv", 1)));
        char byte = lock >= 0 ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    std::ofstream(P(Foreign("a.csv", 2))) << "left by a killed run";
    EXPECT_TRUE(IsLocked(P(Foreign("a.csv", 1))));
    EXPECT_FALSE(IsLocked(P(Foreign("a.csv", 2))));
    {
        lumo::files::RunFiles files;
        files.Open(P("a.csv")).Write("new");
        files.Commit();
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", Foreign("a.csv", 1)}));
    // The run that held it has ended: its file is a leftover now.
    (void)!::write(release[1], &byte, 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    {
        lumo::files::RunFiles files;
        files.Open(P("a.csv")).Write("newer");
        files.Commit();
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"a.csv"});
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

// A file of the run's own (a tape, a configuration) is never a leftover,
// however it is named; neither is a folder or a link.
TEST_F(Leftovers, AnInputAFolderOrALinkNamedLikeALeftoverIsKept) {
    std::ofstream(P(Foreign("a.csv", 1))) << "the tape";
    fs::create_directories(P(Foreign("a.csv", 2)));
    std::ofstream(P("target")) << "linked";
    fs::create_symlink(P("target"), P(Foreign("a.csv", 3)));
    std::ofstream(P(Foreign("a.csv", 4))) << "left by a killed run";
    lumo::files::KeepAsInputs({P(Foreign("a.csv", 1)), P("missing")});
    lumo::files::RunFiles files;
    files.Open(P("a.csv")).Write("new");
    files.Commit();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.csv", Foreign("a.csv", 1), Foreign("a.csv", 2),
                                                  Foreign("a.csv", 3), "target"}));
}

// Two processes of different namespaces may share a process id: a name
// that is taken already is not overwritten, the next number is used.
TEST_F(Leftovers, ATakenTemporaryNameIsNeverReused) {
    const int first = lumo::files::CreateLockedFile(P("x.partial-1-1"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(lumo::files::CreateLockedFile(P("x.partial-1-1")), -1);
    EXPECT_EQ(errno, EEXIST);
    ::close(first);
    const std::string next = lumo::files::TemporaryPathFor(P("b.csv"));
    std::ofstream(next) << "another process's";
    lumo::files::OutputFile file(P("b.csv"));
    EXPECT_NE(file.Path(), next);
    file.Write("mine");
    file.Commit();
    std::ifstream in(next);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "another process's");
}

// When every temporary name that this process would try is taken (runs of
// other process namespaces with the same id), no file is made and none of
// those files is cut or written: the output cannot be written.
TEST_F(Leftovers, WhenEveryTemporaryNameIsTakenNoneIsWrittenOver) {
    const std::string next = lumo::files::TemporaryPathFor(P("c.csv"));
    const std::size_t dash = next.rfind('-');
    const unsigned long first = std::stoul(next.substr(dash + 1)) + 1;
    for (unsigned long n = first; n < first + 100; ++n)
        std::ofstream(next.substr(0, dash + 1) + std::to_string(n)) << "another process's\n";
    try {
        lumo::files::OutputFile file(P("c.csv"));
        ADD_FAILURE() << "wrote " << file.Path();
    } catch (const lumo::files::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file " + P("c.csv") + ": File exists");
    }
    for (unsigned long n = first; n < first + 100; ++n) {
        std::ifstream in(next.substr(0, dash + 1) + std::to_string(n));
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "another process's") << n;
    }
    EXPECT_FALSE(fs::exists(P("c.csv")));
}

// A stop signal that comes while the files take their final names waits
// for the last rename: the process then ends by it, its temporary files
// removed, and the files moved meanwhile are all in place.
TEST(StopSignalsHeld, ASignalDuringTheHoldTakesEffectWhenItEnds) {
    const fs::path dir = fs::temp_directory_path() / ("stop_held_test_" + std::to_string(::getpid()));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            DefaultStopSignals();
            lumo::files::RemoveTemporariesOnStop();
            lumo::files::OutputFile left((dir / "left.csv").string());
            lumo::files::PendingFile a((dir / "a.csv").string());
            lumo::files::PendingFile b((dir / "b.csv").string());
            std::ofstream(a.Path()) << "a";
            std::ofstream(b.Path()) << "b";
            {
                lumo::files::StopSignalsHeld held;
                lumo::files::CommitTransaction first;
                first.Move(a);
                first.Apply();
                ::raise(signal);
                {
                    lumo::files::StopSignalsHeld nested;
                }
                first.Finish();
                std::ofstream(dir / "still running") << "";
                lumo::files::CommitTransaction second;
                second.Move(b);
                second.Apply();
                second.Finish();
            }
            std::ofstream(dir / "not reached") << "";
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.csv", "b.csv", "still running"}));
    }
    fs::remove_all(dir);
}

}  // namespace
