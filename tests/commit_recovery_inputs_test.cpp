// A run reads its inputs whole from one commit. A tapevet run killed while
// its normalised tape lay aside is put back before lumorun, given that tape,
// looks at it; and a lumorun run that reads a loan cache holds the cache
// folder's lock meanwhile, so that a run writing the cache again waits for
// it instead of changing chunks under it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/background_run.h"
#include "tests/commit_recovery_support.h"

namespace commit_recovery_inputs {
using namespace commit_recovery;
namespace {

// Killed right after its normalised tape went aside, tapevet leaves the
// tape's previous copy aside; lumorun on that tape puts it back first. A
// replay whose folder cannot be written out keeps its journal: the run
// reads the tape as the replay put it back and says so once.
TEST(CommitRecoveryInputs, AnInputsFolderIsPutBackBeforeTheInputIsChecked) {
    for (const bool flushFails : {false, true}) {
        SCOPED_TRACE(flushFails ? "no folder flush works" : "the folder flushes work");
        e2e::ScratchDir dir;
        WriteFile(dir / "tapevet.xml", ReadFile(std::string(EXAMPLES_DIR) + "/uk/tapevet.xml"));
        WriteFile(dir / "config.xml", UkConfig(".", "tapeNorm.csv"));
        WriteFile(dir / "tape.csv", UkTape(20));
        const std::vector<std::string> tapevet = {"tapevet.xml", "tape.csv", "result.xml", "tv.csv"};
        ASSERT_EQ(RunProgram(kTapevet, tapevet, dir.path()).exitCode, 0);
        const std::string normalised = ReadFile(dir / "tapeNorm.csv");
        WriteFile(dir / "tape.csv", UkTape(21));
        const fs::path trial = dir.path().string() + "_trial";
        fs::copy(dir.path(), trial, fs::copy_options::recursive);
        const fs::path renameLog = dir.path().string() + "_renames";
        RunProgram(kTapevet, tapevet, trial, {Shim({{"LUMO_FAULT_RENAME_LOG", renameLog.string()}})});
        fs::remove_all(trial);
        std::size_t k = 0;
        const std::vector<std::string> renames = e2e::SplitLines(ReadFile(renameLog));
        fs::remove(renameLog);
        for (std::size_t i = 0; i < renames.size(); ++i)
            if (renames[i].rfind("tapeNorm.csv\t", 0) == 0) k = i + 1;
        ASSERT_GT(k, 0u);
        ASSERT_TRUE(RunProgram(kTapevet, tapevet, dir.path(),
                               {Shim({{"LUMO_FAULT_KILL_AT_RENAME", std::to_string(k + 1)}})})
                        .killed);
        ASSERT_FALSE(fs::exists(dir / "tapeNorm.csv"));

        const Result r = RunProgram(kLumorun, {"config.xml", "log.csv"}, dir.path(),
                                    {flushFails ? Shim({{"LUMO_FAULT_FOLDER_SYNC_FAIL", "5"}}) : e2e::Environment{}});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadFile(dir / "tapeNorm.csv"), normalised);
        const std::string log = ReadFile(dir / "log.csv");
        EXPECT_TRUE(std::regex_search(log, std::regex("^" + e2e::kTimestamp + e2e::kSeconds +
                                                      ",Warning,Put back the previous files of a commit that was "
                                                      "stopped: [^\n,]*tapeNorm\\.csv")))
            << log;
        EXPECT_FALSE(Holds(log, "Cannot open file")) << log;
        const std::string unflushed = ". (not written to disk: Input/output error; its journal stays)";
        const std::size_t at = log.find(unflushed);
        if (!flushFails) {
            EXPECT_TRUE(EndsOk(log)) << log;
            EXPECT_EQ(at, std::string::npos) << log;
            continue;
        }
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(unflushed, at + 1), std::string::npos) << log;
        EXPECT_TRUE(Holds(r.err, unflushed)) << r.err;
        // Its own results cannot be put on disk either: that is its outcome.
        EXPECT_TRUE(Holds(log, ",Error,Cannot write folder .: Input/output error")) << log;
        EXPECT_FALSE(fs::exists(dir / "Result_UKExample_AAA.csv"));
    }
}

// The reader holds after its first result rows, with a chunk of the cache
// read and two to read; the writer of a cache of another tape, started
// then, waits for the reader's lock; the reader ends with the rows of its
// own tape, and the writer then writes its cache.
TEST(CommitRecoveryInputs, ALoanCacheIsReadWholeFromOneCommit) {
    e2e::ScratchDir dir;
    const auto config = [](const std::string& stem, const std::string& tape, const std::string& cache) {
        std::string text = UkConfig(".", tape, stem, cache.empty() ? "" : "<" + cache + ">TRUE</" + cache + ">");
        return std::regex_replace(text, std::regex("<PoolSizeThresholdGUI>[^<]*<"), "<PoolSizeThresholdGUI>8<");
    };
    WriteFile(dir / "tape.csv", UkTape(20));
    WriteFile(dir / "other.csv", UkTape(22));
    WriteFile(dir / "plain.xml", config("Plain", "tape.csv", ""));
    WriteFile(dir / "first.xml", config("First", "tape.csv", "SerializeBinaryLoanData"));
    WriteFile(dir / "reader.xml", config("Reader", "tape.csv", "UseBinaryLoanData"));
    WriteFile(dir / "writer.xml", config("Writer", "other.csv", "SerializeBinaryLoanData"));
    ASSERT_EQ(RunProgram(kLumorun, {"plain.xml", "plain.csv"}, dir.path()).exitCode, 0);
    ASSERT_EQ(RunProgram(kLumorun, {"first.xml", "first.csv"}, dir.path()).exitCode, 0);
    ASSERT_TRUE(fs::exists(dir / "lumobin/rmbs_0_2.lumobin"));

    const fs::path paused = dir.path().string() + "_paused";
    const fs::path go = dir.path().string() + "_go";
    const fs::path waits = dir.path().string() + "_waits";
    const auto start = [&](const std::vector<std::string>& args, const e2e::Environment& settings) {
        for (const auto& [name, value] : settings) ::setenv(name.c_str(), value.c_str(), 1);
        auto run = std::make_unique<background_run::Background>(kLumorun, args, dir.path());
        for (const auto& [name, value] : settings) ::unsetenv(name.c_str());
        return run;
    };
    auto reader = start({"reader.xml", "reader.csv"}, Shim({{"LUMO_FAULT_PAUSE_WRITE_MATCH", "Reader_AAA.csv.partial"},
                                                            {"LUMO_FAULT_PAUSE_NOTE", paused.string()},
                                                            {"LUMO_FAULT_PAUSE_UNTIL", go.string()}}));
    while (!fs::exists(paused) && !reader->Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(paused)) << "the reader ended before its first rows";
    auto writer = start({"writer.xml", "writer.csv"}, Shim({{"LUMO_FAULT_LOCK_WAIT_NOTE", waits.string()}}));
    while (!fs::exists(waits) && !writer->Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(fs::exists(waits)) << "the writer did not wait for the reader";
    WriteFile(go, "");
    EXPECT_EQ(reader->Wait(), 0);
    EXPECT_EQ(writer->Wait(), 0);
    fs::remove(paused);
    fs::remove(go);
    fs::remove(waits);
    EXPECT_TRUE(EndsOk(ReadFile(dir / "reader.csv"))) << ReadFile(dir / "reader.csv");
    EXPECT_TRUE(EndsOk(ReadFile(dir / "writer.csv"))) << ReadFile(dir / "writer.csv");
    for (const char* scenario : {"AAA", "EXP"})
        EXPECT_EQ(ReadFile(dir / ("Reader_" + std::string(scenario) + ".csv")),
                  ReadFile(dir / ("Plain_" + std::string(scenario) + ".csv")))
            << scenario;
    EXPECT_FALSE(fs::exists(dir / "lumobin/.lumo-commit"));
}

}  // namespace
}  // namespace commit_recovery_inputs
