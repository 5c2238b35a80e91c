#include "partell/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partell/test_folder.h"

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

TEST(LineReader, KeptLinesSurviveLaterReads) {
    TestFolder folder;
    const std::string path = folder / "in.csv";
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 500; ++i) {
        expected.push_back("line " + std::to_string(i) + std::string(i % 37, 'x'));
        text += expected.back() + (i % 2 == 0 ? "\r\n" : "\n");
    }
    partell_test::WriteBytes(path, text);
    LineReader reader(path, 8);
    std::string_view line;
    // Keep runs of growing length; each one must read back whole from Kept().
    std::size_t n = 0;
    for (std::size_t runLength = 1; n < expected.size(); ++runLength) {
        std::vector<std::pair<std::size_t, std::size_t>> run;  // offset, length
        for (std::size_t k = 0; k < runLength && reader.Next(line); ++k, ++n) {
            if (k == 0) reader.Keep(line.data());
            run.emplace_back(static_cast<std::size_t>(line.data() - reader.Kept()), line.size());
        }
        for (std::size_t k = 0; k < run.size(); ++k) {
            EXPECT_EQ(std::string(reader.Kept() + run[k].first, run[k].second), expected[n - run.size() + k]);
        }
        reader.Release();
    }
    EXPECT_FALSE(reader.Next(line));
}

TEST(LineReader, NothingKeptPointsNowhere) {
    TestFolder folder;
    const std::string path = folder / "in.csv";
    partell_test::WriteBytes(path, "a\nb\n");
    LineReader reader(path);
    std::string_view line;
    EXPECT_EQ(reader.Kept(), nullptr);
    ASSERT_TRUE(reader.Next(line));
    reader.Keep(line.data());
    EXPECT_EQ(reader.Kept(), line.data());
    reader.Release();
    EXPECT_EQ(reader.Kept(), nullptr);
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
