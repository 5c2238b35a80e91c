#include "core/log_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A log of an earlier run is what the writer writes first: the start time
// stamp, or the debug header. Anything else (a tape, a configuration, an
// empty file) is not.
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
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "candidate";
        std::ofstream(file, std::ios::binary) << c.text;
        EXPECT_EQ(rmbs::logWriter::LooksLikeRunLog(file.string()), c.log) << c.text;
    }
    EXPECT_FALSE(rmbs::logWriter::LooksLikeRunLog((dir / "missing").string()));
    fs::remove_all(dir);
}

}  // namespace
