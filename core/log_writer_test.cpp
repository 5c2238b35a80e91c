#include "core/log_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A log of an earlier run is a file whose every line is a record the writer
// writes (or that begins with the debug header). Anything else (a tape, a
// configuration, a price list that starts with a date, an empty file) is not.
TEST(LooksLikeRunLog, TheWritersOwnBeginningsAndNothingElse) {
    const fs::path dir = fs::temp_directory_path() / ("log_writer_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const struct {
        const char* text;
        bool log;
    } cases[] = {
        {"2026-12-14 9:5:3,OK", true},
        {"2026-1-2 10:43:410.0123,Error,CALC,negative balance,Loan: 0\n", true},
        {"2020-3-7 9:5:3,class MapMultiEntryException - You cannot define twice\n--> x\n", true},
        {"./log.csv_tmp\nMon Dec 14 10:43:41 2026\n\n\n<TIME>,<MODE>,<FILE>,<LINE>,<COMMENTARY>\n\n0.5,Info,main,129,OK\n",
         true},
        {"log.csv_tmp\nTue Jan  6 09:05:03 2026\n\n\n<TIME>,<MODE>,<FILE>,<LINE>,<COMMENTARY>\n", true},
        {"", false},
        {"1,B1,P1,1000,North\n2,B2,P2,2000,South\n", false},
        {"<?xml version=\"1.0\"?>\n<RunConfiguration/>\n", false},
        {"2026-12-14\n", false},
        {"loan,date\n2026-12-14 9:5:3,OK\n", false},
        {"name\nMon Dec 14 10:43:41 2026\n\n\n<TIME>\n", false},
        // A file whose first line merely starts with a date and time.
        {"2024-01-31 00:00:00,EUR,1.0834\n", false},
        {"2024-1-31 0:0:0,OK\n1,B1,P1,1000,North\n", false},
        {"2024-1-31 0:0:0,OK\r\n", true},
        // With the time profile, and an error after it.
        {"2026-12-14 9:5:3\n\n============================\nRMBS TIME PROFILER\n\nUnit:,SECONDS\n"
         "Total duration of running:,1.25\n\nModule time profiling results:\n"
         "[<PERCENT>],<ACCUM. DURATION>,<MODULE NAME>\n [ 5.3% ],      0.0662,CONFIG_XML_LOAD\n\n"
         "Module\\Function time profiling results:\n[<PERCENT>],<ACCUM. DURATION>,<MODULE\\Function NAME>\n"
         " [  1e+02% ],        1.25,+---RUN\\Model::RunModel\n\n============================\n\n,OK",
         true},
        {"2026-12-14 9:5:3\n\n============================\n\n1.5,Error,Cannot write file a.csv\n", true},
        // A warning record (what a run put back of a stopped commit) glued
        // to the stamp, before the outcome; another mode's record is none.
        {"2026-12-14 9:5:30.012,Warning,Put back the previous files of a commit that was stopped: a.csv\n,OK", true},
        {"2026-12-14 9:5:3\n\n============================\n\n1.5,Info,text\n", false},
    };
    // An error record naming thousands of incomplete files is one long line.
    const std::string longRecord = "2026-1-2 10:43:410.5,Error,Cannot write file a.csv,incomplete files: " +
                                   std::string(300000, 'f') + "\n";
    for (const auto& c : cases) {
        const fs::path file = dir / "candidate";
        std::ofstream(file, std::ios::binary) << c.text;
        EXPECT_EQ(rmbs::logWriter::LooksLikeRunLog(file.string()), c.log) << c.text;
    }
    std::ofstream(dir / "long", std::ios::binary) << longRecord;
    EXPECT_TRUE(rmbs::logWriter::LooksLikeRunLog((dir / "long").string()));
    EXPECT_FALSE(rmbs::logWriter::LooksLikeRunLog((dir / "missing").string()));
    fs::remove_all(dir);
}

}  // namespace
