#include "core/file_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/line_reader.h"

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

}  // namespace
