#include "engine/tape_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/testing/file_rewrite_test_support.h"

namespace {

namespace fs = std::filesystem;

class TapeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tape_file_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        path_ = (dir_ / "tape.csv").string();
        std::ofstream(path_, std::ios::binary) << "1,B1,100\n2,B2,200\n";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Changed(const std::string& what) const {
        return "Input file " + path_ + " was changed while the run read it (18 bytes when first read, " + what +
               "): run again once it is written";
    }
    fs::path dir_;
    std::string path_;
};

// The open tape written over in place with its time of last modification
// put back (rsync --inplace -t, cp -p, touch -r): the size and that time are
// those of the first reading, the bytes are not; the inode's change time,
// which no writer sets back, finds it.
TEST_F(TapeFileTest, ATapeWrittenOverInPlaceWithItsTimePutBackIsFound) {
    TapeFile tape(path_);
    tape.KeepFirstDigest();
    tape.CheckUnchanged();
    file_rewrite::RewriteInPlaceKeepingTime(path_, "1,B1,900\n2,B2,200\n");
    try {
        tape.CheckUnchanged();
        ADD_FAILURE() << "the new bytes were taken for the old";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), Changed("written again since"));
    }
}

// A change of the inode that leaves the bytes alone (new permissions, a
// second name, the tape moved away from its name or a new file moved over
// it) reads on: the bytes are those of the first reading. Without their
// digest no such change can be told from new bytes.
TEST_F(TapeFileTest, AChangeOfTheInodeThatLeavesTheBytesReadsOn) {
    TapeFile tape(path_);
    tape.KeepFirstDigest();
    TapeFile undigested(path_);
    file_rewrite::WaitForALaterChangeTime(path_);
    fs::permissions(path_, fs::perms::owner_exec, fs::perm_options::add);
    fs::create_hard_link(path_, dir_ / "second.csv");
    fs::rename(path_, dir_ / "away.csv");
    std::ofstream(dir_ / "new.csv", std::ios::binary) << "3,B3,300\n";
    fs::rename(dir_ / "new.csv", path_);
    EXPECT_NO_THROW(tape.CheckUnchanged());
    EXPECT_NO_THROW(tape.CheckUnchanged());
    EXPECT_THROW(undigested.CheckUnchanged(), std::runtime_error);
    // The tape's own file written over after that is still found.
    file_rewrite::RewriteInPlaceKeepingTime(dir_ / "away.csv", "1,B1,900\n2,B2,200\n");
    EXPECT_THROW(tape.CheckUnchanged(), std::runtime_error);
}

// The size or time of last modification of the open tape: found as before,
// each in its words.
TEST_F(TapeFileTest, ANewSizeOrTimeIsFound) {
    {
        TapeFile tape(path_);
        std::ofstream(path_, std::ios::binary | std::ios::app) << "3,B3,300\n";
        try {
            tape.CheckUnchanged();
            ADD_FAILURE();
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), Changed("27 bytes now"));
        }
    }
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << "1,B1,100\n2,B2,200\n";
    TapeFile tape(path_);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
    try {
        tape.CheckUnchanged();
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), Changed("written again since"));
    }
}

}  // namespace
