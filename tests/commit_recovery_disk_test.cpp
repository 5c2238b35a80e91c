// Every step of a commit and of a replay reaches the disk in order, as the
// fault library records the flushes, renames and removals: the journal and
// then its folder before the first rename, every rename before the commit
// point (the set-aside of the file it replaces too) before it, and a
// replay's folders after its renames and removals, before the journals are
// cleared. A folder that cannot be written out is an outcome: before the
// journals are marked done the commit is undone and the run fails, saying
// why in its log and on standard error; after, the commit stands and the
// run says that what it set aside is removed by the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commit_events.h"
#include "tests/commit_recovery_support.h"

namespace commit_recovery_disk {
using namespace commit_recovery;
namespace {

// The files each program moves in: lumorun's two results, deal result XML
// and log; tapevet's normalised tape, result document and log; partell's
// one part.
std::size_t MovesOf(const ProgramInFolder& program) {
    return program.name == "lumorun" ? 4 : program.name == "tapevet" ? 3 : 1;
}

class CommitRecoveryDisk : public ::testing::Test {
protected:
    // `program`'s folder with the outputs of a first run and the inputs of
    // the next.
    fs::path Prepared(const ProgramInFolder& program, const std::string& name) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        program.prepare(folder, false);
        EXPECT_EQ(program.run(folder, {}).exitCode, 0);
        program.prepare(folder, true);
        return folder;
    }
    std::vector<commit_events::Event> EventsOf(const ProgramInFolder& program, const fs::path& folder,
                                               e2e::Environment settings = {}) {
        const std::string eventLog = (dir / "events").string();
        fs::remove(eventLog);
        settings.push_back({"LUMO_FAULT_EVENT_LOG", eventLog});
        program.run(folder, {Shim(settings)});
        return commit_events::ReadEvents(eventLog);
    }

    e2e::ScratchDir dir;
};

TEST_F(CommitRecoveryDisk, EachProgramPutsItsJournalAndFolderOnDiskBeforeTheFirstRename) {
    for (const ProgramInFolder& program : ThreePrograms()) {
        SCOPED_TRACE(program.name);
        const fs::path folder = Prepared(program, program.name);
        EXPECT_TRUE(commit_events::FlushedInOrder(EventsOf(program, folder), MovesOf(program)));
    }
}

// Deal 1's commit over deal1/ and logs/, killed before its point (undone by
// the replay) and after it (finished): a split in logs/ replays it, and
// writes each folder out before it clears that folder's journal.
TEST_F(CommitRecoveryDisk, AReplayWritesItsFoldersOutBeforeItClearsTheJournals) {
    for (const bool stood : {false, true}) {
        SCOPED_TRACE(stood ? "finished" : "undone");
        const fs::path root = dir / (stood ? "finished" : "undone");
        for (const char* folder : {"deal1", "logs"}) fs::create_directories(root / folder);
        WriteFile(root / "deal1/tape.csv", UkTape(20));
        WriteFile(root / "deal1.xml", UkConfig("deal1", "tape.csv"));
        ASSERT_EQ(RunProgram(kLumorun, {"deal1.xml", "logs/deal1.csv"}, root).exitCode, 0);
        WriteFile(root / "deal1/tape.csv", UkTape(21));
        std::string kill = "3";
        if (stood) {
            // The first removal of a file set aside: the commit stood.
            const fs::path trial = dir / "trial";
            fs::copy(root, trial, fs::copy_options::recursive);
            const std::string eventLog = (dir / "events").string();
            fs::remove(eventLog);
            RunProgram(kLumorun, {"deal1.xml", "logs/deal1.csv"}, trial, {Shim({{"LUMO_FAULT_EVENT_LOG", eventLog}})});
            fs::remove_all(trial);
            std::size_t unlinks = 0;
            for (const commit_events::Event& event : commit_events::ReadEvents(eventLog)) {
                if (event.kind != "unlink") continue;
                ++unlinks;
                if (Holds(event.path, ".previous-")) break;
            }
            kill = std::to_string(unlinks);
        }
        const std::string setting = stood ? "LUMO_FAULT_KILL_AT_UNLINK" : "LUMO_FAULT_KILL_AT_RENAME";
        ASSERT_TRUE(RunProgram(kLumorun, {"deal1.xml", "logs/deal1.csv"}, root, {Shim({{setting, kill}})}).killed);
        WriteFile(root / "logs/empty.csv", "");
        const std::string eventLog = (dir / "events").string();
        fs::remove(eventLog);
        RunProgram(kPartell, {"logs/empty.csv"}, root, {Shim({{"LUMO_FAULT_EVENT_LOG", eventLog}})});
        EXPECT_TRUE(commit_events::ReplayFlushedBeforeCleared(commit_events::ReadEvents(eventLog), root.string()));
        for (const char* folder : {"deal1", "logs"})
            for (const std::string& name : Leftovers(root / folder))
                EXPECT_TRUE(Holds(name, ".partial-")) << folder << "/" << name;
    }
}

// Every folder flush of a commit fails in turn (EIO).
TEST_F(CommitRecoveryDisk, AFolderThatCannotBeWrittenOutIsTheRunsOutcome) {
    for (const ProgramInFolder& program : ThreePrograms()) {
        SCOPED_TRACE(program.name);
        const fs::path model = Prepared(program, program.name + "_model");
        // The outputs of the next run, and where its journals are marked
        // done: after the last rename, the journal flushed last.
        const fs::path trial = dir / "trial";
        fs::copy(model, trial, fs::copy_options::recursive);
        const std::vector<commit_events::Event> events = EventsOf(program, trial);
        std::size_t lastRename = 0, done = 0;
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == "rename") lastRename = i;
        for (std::size_t i = lastRename; i < events.size(); ++i)
            if (commit_events::IsJournalFlush(events[i])) done = i;
        std::vector<bool> beforeDone;
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == "syncfolder") beforeDone.push_back(i < done);
        ASSERT_GE(beforeDone.size(), 2u);
        const auto finals = [&program](const fs::path& folder) {
            std::map<std::string, std::string> outputs;
            for (const auto& [name, text] : Files(folder))
                if (!IsLeftover(name) && name != program.log) outputs[name] = text;
            return outputs;
        };
        const std::map<std::string, std::string> next = finals(trial);
        fs::remove_all(trial);
        const std::map<std::string, std::string> previous = finals(model);
        ASSERT_NE(next, previous);
        for (std::size_t k = 1; k <= beforeDone.size(); ++k) {
            SCOPED_TRACE("folder flush " + std::to_string(k) + " of " + std::to_string(beforeDone.size()) + " fails");
            const fs::path folder = dir / program.name;
            fs::remove_all(folder);
            fs::copy(model, folder, fs::copy_options::recursive);
            const Result r = program.run(folder, {Shim({{"LUMO_FAULT_FOLDER_SYNC_FAIL_AT", std::to_string(k)}})});
            const std::string log = program.log.empty() ? "" : ReadFile(folder / program.log);
            if (beforeDone[k - 1]) {
                EXPECT_EQ(r.exitCode, program.name == "partell" ? 255 : 0);
                EXPECT_EQ(finals(folder), previous);
                const std::string said = program.name == "partell" ? "cannot write the parts' folder '.' to disk: Input/output error"
                                                                   : "Cannot write folder .: Input/output error";
                EXPECT_TRUE(Holds(r.err, said)) << r.err;
                if (!program.log.empty()) {
                    EXPECT_TRUE(Holds(log, said)) << log;
                    EXPECT_FALSE(EndsOk(log)) << log;
                }
                for (const std::string& name : Leftovers(folder))
                    EXPECT_TRUE(Holds(name, ".incomplete")) << name;
            } else {
                EXPECT_EQ(r.exitCode, 0);
                EXPECT_EQ(finals(folder), next);
                EXPECT_TRUE(Holds(r.err, "could not all be removed for good (Input/output error)")) << r.err;
                if (!program.log.empty()) {
                    EXPECT_TRUE(Holds(log, ",OK")) << log;
                }
                EXPECT_TRUE(fs::exists(folder / ".lumo-commit"));
                const Result again = program.run(folder, {});
                EXPECT_EQ(again.exitCode, 0) << again.err;
                EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
            }
        }
    }
}

// A rename of the commit fails, and the journals cannot take the mark that
// the commit is undone (no room left for them): nothing is put back, the
// journals stay as they were, and the failure names each file aside. The
// next run puts every previous file back from them, and commits.
TEST_F(CommitRecoveryDisk, AnUndoWhoseJournalsCannotBeWrittenLeavesThemForTheNextRun) {
    for (const ProgramInFolder& program : ThreePrograms()) {
        SCOPED_TRACE(program.name);
        const fs::path folder = Prepared(program, program.name);
        const std::map<std::string, std::string> before = Files(folder);
        const Result r = program.run(folder, {Shim({{"LUMO_FAULT_RENAME_FAIL_AT", "2"},
                                                    {"LUMO_FAULT_LOCK_WRITE_FAIL_AFTER", "1"}})});
        EXPECT_FALSE(r.killed);
        const std::string told = r.err + (program.log.empty() ? "" : ReadFile(folder / program.log));
        EXPECT_TRUE(Holds(told, "not put back: ")) << told;
        EXPECT_FALSE(ReadFile(folder / ".lumo-commit").empty());
        std::size_t aside = 0;
        for (const auto& [name, text] : Files(folder))
            if (Holds(name, ".previous-")) ++aside;
        EXPECT_GE(aside, 1u);
        const Result next = program.run(folder, {});
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_TRUE(Holds(next.err + (program.log.empty() ? "" : ReadFile(folder / program.log)),
                          "Put back the previous files of a commit that was stopped"));
        for (const std::string& name : Leftovers(folder)) ADD_FAILURE() << name;
        fs::remove_all(folder);
    }
}

// The lock service is lost in the middle of a run (flock of the commit
// locks fails with ENOLCK): the run cannot commit, nor store its failure
// record. The previous log stays byte for byte beside the previous
// outputs, and standard error says the reason and where the previous log
// stands; only a full disk makes it give way.
TEST_F(CommitRecoveryDisk, AFailureThatCannotBeStoredKeepsThePreviousLog) {
    for (const ProgramInFolder& program : ThreePrograms()) {
        if (program.log.empty()) continue;
        SCOPED_TRACE(program.name);
        const fs::path folder = Prepared(program, program.name);
        WriteFile(folder / program.log, ReadFile(folder / program.log) + "\n" + e2e::kEarlierLog);
        const std::map<std::string, std::string> before = Files(folder);
        const Result r =
            program.run(folder, {Shim({{"LUMO_FAULT_FLOCK_FAIL", "37"}, {"LUMO_FAULT_FLOCK_FAIL_MATCH", ".lumo-commit"}})});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(Holds(r.err, "No locks available")) << r.err;
        EXPECT_TRUE(Holds(r.err, "The previous log " + program.log +
                                     " is kept as it was: it tells of an earlier run, not of this one"))
            << r.err;
        std::map<std::string, std::string> after;
        for (const auto& [name, text] : Files(folder))
            if (!Holds(name, ".incomplete") && !Holds(name, ".partial-")) after[name] = text;
        EXPECT_EQ(after, before);
    }
}

// Deal 1's commit over deal1/ and logs/ is killed; deal 2, whose log is in
// logs/ too, replays it, and that replay cannot write its folder out: its
// journals stay. Deal 2's own commit never writes over the one in logs/:
// it settles the stopped commit first (the folder is written out this
// time) and commits; every later run of either deal commits too.
TEST_F(CommitRecoveryDisk, AJournalKeptForAFailedFlushIsSettledBeforeTheRunCommitsThere) {
    const fs::path root = dir / "deals";
    for (const char* folder : {"deal1", "deal2", "logs"}) fs::create_directories(root / folder);
    for (const int deal : {1, 2}) {
        const std::string name = "deal" + std::to_string(deal);
        WriteFile(root / name / "tape.csv", UkTape(20 + deal));
        WriteFile(root / (name + ".xml"), UkConfig(name, "tape.csv", "Result_Deal" + std::to_string(deal)));
        ASSERT_EQ(RunProgram(kLumorun, {name + ".xml", "logs/" + name + ".csv"}, root).exitCode, 0);
    }
    WriteFile(root / "deal1/tape.csv", UkTape(23));
    const auto finals = [&root] {
        std::map<std::string, std::string> files;
        for (const auto& [name, text] : Files(root / "deal1"))
            if (!IsLeftover(name)) files[name] = text;
        return files;
    };
    const std::map<std::string, std::string> previous = finals();
    ASSERT_TRUE(RunProgram(kLumorun, {"deal1.xml", "logs/deal1.csv"}, root,
                           {Shim({{"LUMO_FAULT_KILL_AT_RENAME", "3"}})}).killed);
    // The replay's first folder flush fails.
    const Result r = RunProgram(kLumorun, {"deal2.xml", "logs/deal2.csv"}, root,
                                {Shim({{"LUMO_FAULT_FOLDER_SYNC_FAIL_AT", "1"}})});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(EndsOk(ReadFile(root / "logs/deal2.csv"))) << ReadFile(root / "logs/deal2.csv");
    EXPECT_EQ(finals(), previous);
    for (const char* folder : {"deal1", "deal2", "logs"})
        for (const std::string& name : Leftovers(root / folder))
            if (!Holds(name, ".partial-")) ADD_FAILURE() << folder << "/" << name;
    for (const std::string deal : {"deal2", "deal1"}) {
        const Result later = RunProgram(kLumorun, {deal + ".xml", "logs/" + deal + ".csv"}, root);
        EXPECT_EQ(later.exitCode, 0) << later.err;
        EXPECT_TRUE(EndsOk(ReadFile(root / "logs" / (deal + ".csv")))) << deal;
    }
}

}  // namespace
}  // namespace commit_recovery_disk
