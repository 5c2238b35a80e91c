// The data pass over files: totals and file errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tapevet/configuration.h"
#include "tapevet/data_pass.h"
#include "tapevet/run_settings.h"

namespace {

namespace fs = std::filesystem;

// The directory name carries the process id, so test processes running at once do not share files.
class TapevetDataPass : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_);
        // The unnamed stream closes at the end of its statement, so the file is complete on disk
        // before LoadConfiguration opens it.
        std::ofstream(dir_ / "config.xml")
            << "<C><FieldsAndBaseValidation><F><Code>A</Code><Datatype>TEXT</Datatype></F>"
               "</FieldsAndBaseValidation></C>";
        std::ofstream(dir_ / "tape.csv") << "abcd\nef\n";
        Settings().Reset();
        // A fatal failure here makes GoogleTest skip the test body, so no pass runs on a
        // configuration that did not load.
        ASSERT_EQ(LoadConfiguration((dir_ / "config.xml").string()), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_ = fs::temp_directory_path() / ("tapevet_pass_" + std::to_string(::getpid()));
};

TEST_F(TapevetDataPass, PoolSizeIsA64BitTotal) {
    std::uint32_t rows = 0;
    // The start value is 2 below 2^32, so the 6 bytes of the two rows carry the total past it; a
    // 32-bit total would wrap to 4.
    std::uint64_t bytes = 0xFFFFFFFEull;  // a pool of almost 4 GiB so far
    RunDataPass(Path("tape.csv"), Path("tapeNorm.csv"), "", rows, bytes);
    EXPECT_EQ(rows, 2u);
    // The 6 is "abcd" and "ef", 4 + 2: line ends are not counted, and the pass adds to the total
    // it was given.
    EXPECT_EQ(bytes, 0xFFFFFFFEull + 6);
}

TEST_F(TapevetDataPass, FileErrors) {
    fs::create_directory(dir_ / "folder");
    struct Case {
        std::string data, normalised, header, error;
    };
    const Case cases[] = {
        {Path("absent.csv"), Path("n.csv"), "", "Cannot open file: " + Path("absent.csv")},
        {Path("tape.csv"), Path("folder"), "", "Cannot write in file: " + Path("folder") + ": Is a directory"},
        // Created, but every write fails (no space left).
        {Path("tape.csv"), "/dev/full", "", "Cannot write in file: /dev/full: No space left on device"},
        {Path("tape.csv"), Path("n.csv"), Path("absent.csv"), "Cannot open file: " + Path("absent.csv")},
    };
    for (const auto& c : cases) {
        std::uint32_t rows = 0;
        std::uint64_t bytes = 0;
        try {
            RunDataPass(c.data, c.normalised, c.header, rows, bytes);
            // Reached only when the pass did not throw; it records the failure without leaving the
            // loop, so the later cases still run.
            ADD_FAILURE() << c.error;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

}  // namespace
