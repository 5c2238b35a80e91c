#include "partell/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "partell/testing/test_folder.h"

namespace {

using partell_test::TestFolder;

// Each line, then its line end in brackets.
std::vector<std::string> ReadAll(const std::string& path, std::size_t bufferSize) {
    LineReader reader(path, bufferSize);
    EXPECT_TRUE(reader.IsOpen());
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) {
        lines.emplace_back(line);
        lines.push_back("[" + std::string(reader.LineEnd()) + "]");
    }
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
        {"\n", {"", "[\n]"}},
        {"\r\n", {"", "[\r\n]"}},
        {"a", {"a", "[]"}},
        {"a\nb\n", {"a", "[\n]", "b", "[\n]"}},
        {"a\nb", {"a", "[\n]", "b", "[]"}},
        {"a\r\nb\r\n", {"a", "[\r\n]", "b", "[\r\n]"}},
        {"a\r\n\r\nb", {"a", "[\r\n]", "", "[\r\n]", "b", "[]"}},
        // Only a CR right before the LF belongs to the line end, or one that
        // ends the file.
        {"h\na\rb\n", {"h", "[\n]", "a\rb", "[\n]"}},
        {"h\na\r\r\n", {"h", "[\n]", "a\r", "[\r\n]"}},
        {"a\r", {"a", "[\r]"}},
        {"h\na\r", {"h", "[\n]", "a", "[\r]"}},
        {"h\r\na\r\r", {"h", "[\r\n]", "a\r", "[\r]"}},
        {std::string("x\0y\nz", 5), {std::string("x\0y", 3), "[\n]", "z", "[]"}},
        // A first line ended by a CR alone: every CR ends a line, and so does
        // every LF, a CR LF being one line end.
        {"h\ra\rb\r", {"h", "[\r]", "a", "[\r]", "b", "[\r]"}},
        {"h\ra\r\rb", {"h", "[\r]", "a", "[\r]", "", "[\r]", "b", "[]"}},
        {"h\ra\nb\r\nc\n\rd", {"h", "[\r]", "a", "[\n]", "b", "[\r\n]", "c", "[\n]", "", "[\r]", "d", "[]"}},
        {"a\r\r\nb\r\r\n", {"a", "[\r]", "", "[\r\n]", "b", "[\r]", "", "[\r\n]"}},
        {"\r", {"", "[\r]"}},
        {"\r\r", {"", "[\r]", "", "[\r]"}},
    };
    TestFolder folder;
    const std::string path = folder / "in.csv";
    for (const auto& c : cases) {
        partell_test::WriteBytes(path, c.bytes);
        // A tiny buffer makes every line cross buffer ends and grow the
        // buffer, and cuts blocks between a CR and an LF.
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
    EXPECT_EQ(ReadAll(path, 16),
              (std::vector<std::string>{"h", "[\r\n]", longLine, "[\r\n]", "short", "[\n]", longLine, "[]"}));
    // ... with lines ended by CRs, the first one longer than the buffer.
    partell_test::WriteBytes(path, longLine + "\r" + longLine + "\r\nshort\r");
    EXPECT_EQ(ReadAll(path, 16), (std::vector<std::string>{longLine, "[\r]", longLine, "[\r\n]", "short", "[\r]"}));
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
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        lines.push_back(expected[k]);
        lines.push_back(k % 2 == 0 ? "[\r\n]" : "[\n]");
    }
    EXPECT_EQ(ReadAll(path, 8), lines);

    // The same with CR, CR LF and LF line ends after a first line ended by a CR.
    text = "h\r";
    lines = {"h", "[\r]"};
    const char* const ends[] = {"\r", "\r\n", "\n"};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        text += expected[k] + ends[k % 3];
        lines.push_back(expected[k]);
        lines.push_back("[" + std::string(ends[k % 3]) + "]");
    }
    partell_test::WriteBytes(path, text);
    for (const std::size_t bufferSize : {std::size_t{7}, std::size_t{8}, std::size_t{9}})
        EXPECT_EQ(ReadAll(path, bufferSize), lines) << bufferSize;
}

TEST(LineReader, MissingFileAndFolderGiveNoLine) {
    TestFolder folder;
    LineReader missing(folder / "missing.csv");
    EXPECT_FALSE(missing.IsOpen());
    std::string_view line;
    EXPECT_FALSE(missing.Next(line));

    EXPECT_EQ(missing.ReadError(), ENOENT);

    // A folder opens on this platform but cannot be read.
    LineReader dir(folder / "");
    EXPECT_FALSE(dir.Next(line));
    EXPECT_TRUE(dir.Failed());
    EXPECT_EQ(dir.ReadError(), EISDIR);
}

}  // namespace
