#include "engine/chunk_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/parallel_groups.h"
#include "engine/data_manager.h"

namespace {

// A tape held in memory, read as pread reads a file: fewer bytes only at
// its end.
TapeReader ReaderOf(const std::string& tape) {
    return [&tape](std::int64_t position, char* into, std::size_t bytes) -> std::size_t {
        if (position < 0 || position >= static_cast<std::int64_t>(tape.size())) return 0;
        const std::size_t count = std::min(bytes, tape.size() - static_cast<std::size_t>(position));
        std::memcpy(into, tape.data() + position, count);
        return count;
    };
}

std::vector<std::string> Gather(const std::string& tape, const std::vector<std::int64_t>& positions, std::size_t piece,
                                ChunkBytes& text, std::string& alone) {
    std::vector<LinePosition> loans;
    for (const std::int64_t position : positions) loans.push_back({position, 0, 0});
    std::vector<LineSpan> spans;
    GatherChunkLines(loans, ReaderOf(tape), static_cast<std::int64_t>(tape.size()), text, alone, spans, piece);
    std::vector<std::string> lines;
    for (const LineSpan& span : spans) lines.emplace_back(LineText(span, text, alone));
    return lines;
}

std::vector<std::string> Gather(const std::string& tape, const std::vector<std::int64_t>& positions,
                                std::size_t piece) {
    ChunkBytes text;
    std::string alone;
    return Gather(tape, positions, piece, text, alone);
}

TEST(ChunkLines, EachLineAsReadAlone) {
    // More than the reach (1 MB) of blank filler between two lines, so that
    // the second is read on its own.
    const std::string filler(1100000, '\n');
    const std::string farTape = "a,1\n" + filler + "far,2\r\n" + "end";
    const std::int64_t far = 4 + static_cast<std::int64_t>(filler.size());
    const std::int64_t end = far + 7;
    const struct {
        const char* what;
        std::string tape;
        std::vector<std::int64_t> positions;
        std::size_t piece;
        std::vector<std::string> lines;
    } cases[] = {
        {"in order", "a,1\nb,2\nc,3\n", {0, 4, 8}, 64, {"a,1\n", "b,2\n", "c,3\n"}},
        {"lines before the first read alone", "a,1\nb,2\nc,3\n", {8, 0, 4}, 64, {"c,3\n", "a,1\n", "b,2\n"}},
        {"carriage return before the line feed", "a\r\nbb\r\nc\n", {0, 3, 7}, 64, {"a\n", "bb\n", "c\n"}},
        {"the same read alone", "a\r\nbb\r\nc\n", {7, 0, 3}, 64, {"c\n", "a\n", "bb\n"}},
        {"other carriage returns stay", "a\rb\nc\r\r\nd\r", {0, 4, 8}, 64, {"a\rb\n", "c\r\n", "d\r"}},
        {"the same read alone", "a\rb\nc\r\r\nd\r", {8, 0, 4}, 64, {"d\r", "a\rb\n", "c\r\n"}},
        {"last line without line feed", "a\nbc", {0, 2}, 64, {"a\n", "bc"}},
        {"at, beyond and before the tape", "a\nb\n", {0, 4, 99, -1, 2}, 64, {"a\n", "", "", "", "b\n"}},
        {"nothing but lines outside the tape", "a\n", {5, -3}, 64, {"", ""}},
        {"a pair split between two pieces", "ab\r\ncd\n", {0, 4}, 3, {"ab\n", "cd\n"}},
        {"a line running past the bytes read", "a\nbc\r\nd\n", {0, 2}, 3, {"a\n", "bc\n"}},
        {"lines longer than a piece", "a\nbcdefghijklmnop\r\nq\n", {0, 2, 19}, 4,
         {"a\n", "bcdefghijklmnop\n", "q\n"}},
        {"a long line running to the end", "a\nbcdefghij", {0, 2}, 4, {"a\n", "bcdefghij"}},
        {"a long line read alone", "abcdefghijk\r\nz\n", {13, 0}, 4, {"z\n", "abcdefghijk\n"}},
        {"far lines read alone", farTape, {0, far, end}, 64, {"a,1\n", "far,2\n", "end"}},
        {"the same in small pieces", farTape, {0, far, end}, 5, {"a,1\n", "far,2\n", "end"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Gather(c.tape, c.positions, c.piece), c.lines) << c.what;
    EXPECT_TRUE(Gather("a\n", {}, 64).empty());
}

TEST(ChunkLines, StorageKeptFromChunkToChunk) {
    ChunkBytes text;
    std::string alone;
    EXPECT_EQ(Gather("first,1\r\nsecond,2\n", {9, 0}, 4, text, alone),
              (std::vector<std::string>{"second,2\n", "first,1\n"}));
    EXPECT_EQ(Gather("x\ny", {2, 0}, 4, text, alone), (std::vector<std::string>{"y", "x\n"}));
}

// A tape of several MB whose lines vary in length and line end, gathered
// with lines in tape order, lines before the first and lines far past the
// run, in pieces small enough that line ends fall on every side of them.
struct LargeTape {
    std::string tape;
    std::vector<std::int64_t> positions;
    std::vector<std::string> lines;
    std::int64_t farGap = 0;  // from the run's last line to the nearest far line
};

LargeTape MakeLargeTape() {
    constexpr int kLines = 12000;
    std::vector<std::int64_t> starts;
    std::vector<std::string> texts;
    LargeTape large;
    for (int i = 0; i < kLines; ++i) {
        starts.push_back(static_cast<std::int64_t>(large.tape.size()));
        std::string body = "L" + std::to_string(i) + "," + std::string(static_cast<std::size_t>(i * 37 % 901), 'x');
        if (i % 5 == 0) body += ",\r,";
        const bool last = i + 1 == kLines;
        large.tape += body + (last ? "" : (i % 2 == 0 ? "\r\n" : "\n"));
        texts.push_back(last ? body : body + "\n");
    }
    // Lines 3.. of the first half in order, each tenth followed by a line
    // from the far end; then lines 0..2, which lie before the run, the last
    // line and the end of the tape.
    auto take = [&](int line) {
        large.positions.push_back(starts[static_cast<std::size_t>(line)]);
        large.lines.push_back(texts[static_cast<std::size_t>(line)]);
    };
    for (int i = 3; i < kLines / 2; ++i) {
        take(i);
        if (i % 10 == 0) take(kLines - 1 - i / 10);
    }
    for (int i = 0; i < 3; ++i) take(i);
    take(kLines - 1);
    large.farGap = starts[kLines - 1 - (kLines / 2 - 1) / 10] - starts[kLines / 2 - 1];
    large.positions.push_back(static_cast<std::int64_t>(large.tape.size()));
    large.lines.emplace_back();
    return large;
}

TEST(ChunkLines, TheSameLinesOnAnyNumberOfThreads) {
    const LargeTape large = MakeLargeTape();
    constexpr std::size_t kPiece = 4093;
    // The fixture holds what it is meant to: far lines, and pairs split
    // between two pieces.
    ASSERT_GT(large.tape.size(), 3u << 20);
    ASSERT_GT(large.farGap, 1 << 20);
    int split = 0;
    for (std::size_t k = kPiece; k < large.tape.size(); k += kPiece)
        split += large.tape[large.positions[0] + k - 1] == '\r' && large.tape[large.positions[0] + k] == '\n';
    ASSERT_GT(split, 0);
    for (const int threads : {1, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        EXPECT_EQ(Gather(large.tape, large.positions, kPiece), large.lines) << threads << " threads";
    }
    parallel_groups::SetThreadCount(0);
}

}  // namespace
