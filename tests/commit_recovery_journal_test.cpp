// A journal is acted on only when it is whole, of this format, and names
// nothing outside its folder. Damaged, cut, of another format, with CR LF
// line ends, with a done line added by hand, or written by a colleague to
// remove or replace files beside the folder: each of the three programs
// refuses to commit there, names the journal and what it holds, and touches
// nothing, in the folder or beside it. An empty journal beside files set
// aside is no journal: the files are named, not touched.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"

namespace commit_recovery_journal {
using namespace commit_recovery;
namespace {

class CommitRecoveryJournal : public ::testing::Test {
protected:
    // `program`'s folder with the outputs of a first run, then the inputs of
    // the next; beside it, files of someone else.
    fs::path Prepared(const ProgramInFolder& program) {
        const fs::path folder = dir / program.name;
        fs::create_directories(folder);
        program.prepare(folder, false);
        EXPECT_EQ(program.run(folder, {}).exitCode, 0);
        program.prepare(folder, true);
        WriteFile(dir / "victim.txt", "someone's file");
        WriteFile(dir / "mine.txt", "someone's other file");
        return folder;
    }
    // The journal of `program`'s commit killed at rename 2, and the folder
    // as that kill left it.
    std::string KilledJournal(const ProgramInFolder& program, const fs::path& folder) {
        const Result killed = program.run(folder, {Shim({{"LUMO_FAULT_KILL_AT_RENAME", "2"}})});
        EXPECT_TRUE(killed.killed) << program.name;
        return ReadFile(folder / ".lumo-commit");
    }

    e2e::ScratchDir dir;
};

TEST_F(CommitRecoveryJournal, AJournalThatFailsAnyCheckIsNeverActedOnAndTheRunRefuses) {
    std::string randomBytes;
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) randomBytes += static_cast<char>(random() & 0xff);
    // A journal of the format, its checksum right, as one who read the
    // format would write it to have another user's next run act beside
    // the folder.
    const std::string folderLine = "folder\t1:2\t/nowhere\t.\nthis\t0\n";
    const std::string commit = "commit\t" + std::string(32, 'e') + "\n";
    const struct {
        std::string what;
        std::string journal;  // "<killed>": the journal of a commit killed at rename 2
        bool crlf = false;
        bool doneAdded = false;
        std::string header = "";  // the killed journal's first line, replaced
        std::string why = "";     // what the refusal says, beyond the common words
    } cases[] = {
        {"the format before this one, removing a file beside",
         "lumo commit journal 1\npoint\t\t-\nobsolete\t../victim.txt\ndone\n"},
        {"the format before this one, renaming over a file beside",
         "lumo commit journal 1\npoint\t\t-\nstep\t../mine.txt\tx\t-\n"},
        {"this format, removing a file beside",
         HandJournal(commit + folderLine + "point\t0\t\nobsolete\t0\t../victim.txt\t-\n")},
        {"this format, moving a file back over one beside",
         HandJournal(commit + folderLine + "point\t0\t\nstep\t0\t../mine.txt\tx\t-\t-\n")},
        {"this format, an aside beside", HandJournal(commit + folderLine +
                                                     "point\t0\t\nstep\t0\tlog.csv\t../victim.txt\t1:2:3:4.000000005\t-\n")},
        {"a header alone", "lumo commit journal 4\n"},
        {"the format of an earlier build", "<killed>", false, false, "lumo commit journal 3",
         "it is of an older format (lumo commit journal 3), from an earlier build"},
        {"the format of a newer build", "<killed>", false, false, "lumo commit journal 5",
         "it is of a newer format (lumo commit journal 5): it may come from a newer build of these programs"},
        {"random bytes", randomBytes},
        {"CR LF line ends", "<killed>", true},
        {"a done line added by hand", "<killed>", false, true},
    };
    for (const ProgramInFolder& program : ThreePrograms()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(program.name + ": " + c.what);
            const fs::path folder = Prepared(program);
            WriteFile(folder / "x", "a file of the folder");
            std::string journal = c.journal;
            if (journal == "<killed>") journal = KilledJournal(program, folder);
            if (c.crlf) journal = std::regex_replace(journal, std::regex("\n"), "\r\n");
            if (c.doneAdded) journal += "done\n";
            if (!c.header.empty()) journal = c.header + journal.substr(journal.find('\n'));
            WriteFile(folder / ".lumo-commit", journal);
            const std::map<std::string, std::string> before = Files(folder);
            const std::map<std::string, std::string> beside = Files(dir.path());
            const Result r = program.run(folder, {});
            EXPECT_EQ(r.exitCode, program.refusedCode) << r.err;
            EXPECT_TRUE(Holds(r.err, "Not committed: the commit journal ")) << r.err;
            EXPECT_TRUE(Holds(r.err, ".lumo-commit is not acted on: ")) << r.err;
            EXPECT_TRUE(Holds(r.err, "it holds " + std::to_string(journal.size()) + " bytes")) << r.err;
            EXPECT_TRUE(Holds(r.err, "then remove it")) << r.err;
            EXPECT_TRUE(Holds(r.err, ".lumo-commit is not acted on: " + c.why)) << r.err;
            EXPECT_EQ(Files(folder), before);
            EXPECT_EQ(Files(dir.path()), beside);
            fs::remove_all(folder);
        }
    }
}

// A lock file emptied after a kill, or removed with its journal (as the
// refusals of earlier builds advised), beside the files the commit set
// aside: the run goes on, names each file aside in its log and on standard
// error, and leaves them as they are.
TEST_F(CommitRecoveryJournal, FilesAsideOfAJournalThatIsGoneAreNamedAndKept) {
    for (const ProgramInFolder& program : ThreePrograms()) {
        for (const bool removed : {false, true}) {
            SCOPED_TRACE(program.name + (removed ? ", the lock file removed" : ", the lock file emptied"));
            const fs::path folder = Prepared(program);
            KilledJournal(program, folder);
            if (removed)
                fs::remove(folder / ".lumo-commit");
            else
                WriteFile(folder / ".lumo-commit", "");
            std::map<std::string, std::string> aside;
            for (const auto& [name, text] : Files(folder))
                if (Holds(name, ".previous-")) aside[name] = text;
            ASSERT_FALSE(aside.empty());
            const Result r = program.run(folder, {});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            for (const auto& [name, text] : aside) {
                const std::string said = name + " (set aside by a commit whose journal is gone)";
                EXPECT_TRUE(Holds(r.err, said)) << r.err;
                if (!program.log.empty()) {
                    EXPECT_TRUE(Holds(ReadFile(folder / program.log), said));
                }
                EXPECT_EQ(ReadFile(folder / name), text);
            }
            EXPECT_FALSE(fs::exists(folder / ".lumo-commit"));
            fs::remove_all(folder);
        }
    }
}

}  // namespace
}  // namespace commit_recovery_journal
