#include "core/file_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/input_identity.h"
#include "core/line_reader.h"
#include "core/testing/file_rewrite_test_support.h"

namespace {

namespace fs = std::filesystem;

class FileLines : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("file_lines_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& content) {
        const auto path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    fs::path dir_;
};

TEST_F(FileLines, CountsReadsOfAtMost31999Characters) {
    const std::string max(kMaxLineChars, 'x');
    struct Case {
        std::string content;
        int expected;
    };
    const Case cases[] = {
        {"a\nb\nc", 3},                    // last line without line end
        {"a\nb\nc\n", 3},
        {"a\r\nb\r\n", 2},
        {"", 0},
        {"\n\n", 2},                       // empty lines are reads too
        {max.substr(1) + "\r\n", 1},       // 31998 characters: the CR belongs to the line end
        {max + "\n", 2},                   // the line feed comes as a read of its own
        {max + "y", 2},
        {max + max + max + "\n", 4},
        {"a\rb\n", 1},                     // a lone carriage return is a character
    };
    int i = 0;
    for (const auto& c : cases) {
        const auto path = Write("case" + std::to_string(i++), c.content);
        EXPECT_EQ(CountFileLines(path), c.expected) << "case " << i - 1;
    }
    EXPECT_EQ(CountFileLines((dir_ / "missing.csv").string()), 0);
}

TEST_F(FileLines, ReaderGivesTheReadsWithTheirLineFeed) {
    const std::string max(kMaxLineChars, 'x');
    const auto path = Write("r", "one\r\ntwo\n" + max + "z\nlast");
    LineReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    std::string line;
    std::vector<std::string> reads;
    while (reader.ReadLine(line)) reads.push_back(line);
    ASSERT_EQ(reads.size(), 5u);
    EXPECT_EQ(reads[0], "one\n");
    EXPECT_EQ(reads[1], "two\n");
    EXPECT_EQ(reads[2], max);
    EXPECT_EQ(reads[3], "z\n");
    EXPECT_EQ(reads[4], "last");
    LineReader missing;
    EXPECT_FALSE(missing.Open((dir_ / "none").string()));
}

// Tables and lists saved by spreadsheet programs may start with a UTF-8
// byte-order mark; it is no part of the first cell.
TEST_F(FileLines, ReaderSkipsAByteOrderMark) {
    const std::string path = Write("bom.csv", "\xEF\xBB\xBF" "a,1\nb,2\n");
    LineReader reader(path);
    std::string line;
    std::vector<std::string> reads;
    while (reader.ReadLine(line)) reads.push_back(line);
    EXPECT_EQ(reads, (std::vector<std::string>{"a,1\n", "b,2\n"}));
}

// A table that a run counts and then reads is read in one version: another
// file under its name, or the same file written over, between the readings
// or while one lasts, ends the reading with an error naming it. Outside a
// run nothing is compared.
TEST_F(FileLines, ARunReadsEachTableInOneVersion) {
    struct Guard {
        Guard() { input_identity::Enable(); }
        ~Guard() { input_identity::Disable(); }
    };
    const std::string path = Write("table.csv", "a,1\nb,2\n");
    const auto changed = [&](const std::string& what) {
        return "Input file " + path + " was changed while the run read it (8 bytes when first read, " + what +
               "): run again once it is written";
    };
    const auto readAll = [&] {
        LineReader reader(path);
        std::string line;
        int lines = 0;
        while (reader.ReadLine(line)) ++lines;
        return lines;
    };
    {
        Guard run;
        EXPECT_EQ(CountFileLines(path), 2);
        EXPECT_EQ(readAll(), 2);  // the same file: no error
        Write("other.csv", "a,1\nb,2\n");
        fs::rename(dir_ / "other.csv", path);
        try {
            readAll();
            ADD_FAILURE() << "a file moved over the table was read";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), changed("another file now"));
        }
    }
    {
        Guard run;
        LineReader reader(path);
        std::string line;
        ASSERT_TRUE(reader.ReadLine(line));
        // Written over while it is read: found at its end.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "a,1\nb,2\nc,3\n";
        try {
            while (reader.ReadLine(line)) {
            }
            ADD_FAILURE() << "a table written over while it was read";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), changed("12 bytes now"));
        }
        EXPECT_FALSE(reader.IsOpen());
    }
    {
        // Written over in place with its time put back between the
        // readings (rsync --inplace -t): the same size and time, new bytes.
        Write("table.csv", "a,1\nb,2\n");
        Guard run;
        EXPECT_EQ(CountFileLines(path), 2);
        file_rewrite::RewriteInPlaceKeepingTime(path, "a,9\nb,9\n");
        try {
            readAll();
            ADD_FAILURE() << "a table written over with its time put back was read";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), changed("written again since"));
        }
    }
    {
        // New permissions, a second name and the table moved away from its
        // name and back change its inode and leave its bytes: it reads on.
        Guard run;
        EXPECT_EQ(CountFileLines(path), 2);
        file_rewrite::WaitForALaterChangeTime(path);
        fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
        fs::create_hard_link(path, dir_ / "second-name.csv");
        fs::rename(path, dir_ / "away.csv");
        fs::rename(dir_ / "away.csv", path);
        EXPECT_EQ(readAll(), 2);
        EXPECT_EQ(CountFileLines(path), 2);
        // And a rewrite after that is still found.
        file_rewrite::RewriteInPlaceKeepingTime(path, "a,8\nb,8\n");
        EXPECT_THROW(readAll(), std::runtime_error);
    }
    // Outside a run, a file may change between readings.
    Write("table.csv", "x\n");
    EXPECT_EQ(CountFileLines(path), 1);
    Write("table.csv", "x\ny\n");
    EXPECT_EQ(CountFileLines(path), 2);
}

}  // namespace
