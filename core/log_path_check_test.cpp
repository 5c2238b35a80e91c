#include "core/log_path_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Only a file with something in it that is no log is kept from the log's
// writer: nothing, an empty file, a log, a folder (refused elsewhere) and a
// device are not.
TEST(HoldsOtherThanALog, AFileThatIsNeitherEmptyNorALog) {
    const fs::path dir = fs::temp_directory_path() / ("log_path_check_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    const struct {
        const char* name;
        const char* text;  // null: no file
        bool other;
    } cases[] = {
        {"missing.csv", nullptr, false},
        {"empty.csv", "", false},
        {"log.csv", "2026-12-14 9:5:3,Warning,unknown element X is ignored\n2026-12-14 9:5:3,OK\n", false},
        {"tape.csv", "L1,100\nL2,200\n", true},
        {"config.xml", "<?xml version=\"1.0\"?>\n<Config/>\n", true},
        {"fx.csv", "2024-01-31 00:00:00,EUR,1.0834\n", true},
    };
    for (const auto& c : cases) {
        if (c.text) std::ofstream(dir / c.name, std::ios::binary) << c.text;
        EXPECT_EQ(rmbs::logWriter::HoldsOtherThanALog((dir / c.name).string()), c.other) << c.name;
    }
    // Through a link, the file it names.
    fs::create_symlink(dir / "tape.csv", dir / "link.csv");
    EXPECT_TRUE(rmbs::logWriter::HoldsOtherThanALog((dir / "link.csv").string()));
    EXPECT_FALSE(rmbs::logWriter::HoldsOtherThanALog((dir / "folder").string()));
    if (fs::exists("/dev/null")) {
        EXPECT_FALSE(rmbs::logWriter::HoldsOtherThanALog("/dev/null"));
    }
    fs::remove_all(dir);
}

}  // namespace
