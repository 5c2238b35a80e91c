#include "partell/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partell/testing/test_folder.h"

namespace {

using partell_test::TestFolder;

std::vector<std::string> ReadAll(const std::string& path, std::size_t bufferSize) {
    LineReader reader(path, bufferSize);
    EXPECT_TRUE(reader.IsOpen());
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    EXPECT_FALSE(reader.Failed());
    return lines;
}

TEST(LineReader, CutsLinesAndTakesCrLfAsOneLineEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        // Only a CR right before the LF belongs to the line end.
        {"a\rb\n", {"a\rb"}},
        {"a\r\r\n", {"a\r"}},
        {"a\r", {"a\r"}},
        {std::string("x\0y\nz", 5), {std::string("x\0y", 3), "z"}},
    };
    TestFolder folder;
    const std::string path = folder / "in.csv";
    for (const auto& c : cases) {
        partell_test::WriteBytes(path, c.bytes);
        // A tiny buffer makes every line cross buffer ends and grow the buffer.
        for (const std::size_t bufferSize : {std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
            EXPECT_EQ(ReadAll(path, bufferSize), c.lines)
                << "input [" << c.bytes << "] buffer " << bufferSize;
        }
    }
}

TEST(LineReader, LongLinesOutgrowTheBuffer) {
    TestFolder folder;
    const std::string path = folder / "in.csv";
    const std::string longLine(100000, 'x');
    partell_test::WriteBytes(path, "h\r\n" + longLine + "\r\nshort\n" + longLine);
    EXPECT_EQ(ReadAll(path, 16), (std::vector<std::string>{"h", longLine, "short", longLine}));
}

TEST(LineReader, LinesComeInFileOrderAcrossManyBlocks) {
    // Blocks of 8 bytes: lines of every length end in every position of a
    // block, and the reading thread stays ahead of the lines handed out.
    TestFolder folder;
    const std::string path = folder / "in.csv";
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 500; ++i) {
        expected.push_back("line " + std::to_string(i) + std::string(i % 37, 'x'));
        text += expected.back() + (i % 2 == 0 ? "\r\n" : "\n");
    }
    partell_test::WriteBytes(path, text);
    EXPECT_EQ(ReadAll(path, 8), expected);
}

TEST(LineReader, MissingFileAndFolderGiveNoLine) {
    TestFolder folder;
    LineReader missing(folder / "missing.csv");
    EXPECT_FALSE(missing.IsOpen());
    std::string_view line;
    EXPECT_FALSE(missing.Next(line));

    // A folder opens on this platform but cannot be read.
    LineReader dir(folder / "");
    EXPECT_FALSE(dir.Next(line));
}

}  // namespace
