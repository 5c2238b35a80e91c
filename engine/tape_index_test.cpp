#include "engine/tape_index.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xxhash.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/parallel_groups.h"
#include "engine/key_numbering.h"

namespace {

namespace fs = std::filesystem;
using tape_index::Reading;
using tape_index::TapeIndex;

// Windows and slices from a few bytes (every line crosses them) to the
// program's own, with every window worked on by the team, and the keys
// numbered on all threads or one after the other.
constexpr std::size_t kAllOnTheTeam = 0;
constexpr std::size_t kNoneOnTheTeam = static_cast<std::size_t>(-1);
const Reading kReadings[] = {
    {4, 1, 0, kAllOnTheTeam},
    {7, 3, 0, kNoneOnTheTeam},
    {16, 4, 0, kAllOnTheTeam},
    {64, 8, 0, kNoneOnTheTeam},
    {64, 8, 0, kAllOnTheTeam},
    {Reading{}.windowBytes, Reading{}.sliceBytes, 0, kAllOnTheTeam},
    Reading{},
};
const int kThreads[] = {1, 2, 3, 8};

class TapeIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumo_tape_index_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        parallel_groups::SetThreadCount(0);
        fs::remove_all(dir_);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    fs::path dir_;
};

struct Expected {
    UninitializedVector<LinePosition> lines;
    UninitializedVector<int> next, first, last;
    std::vector<int> boundaries;
};

void ExpectIndex(const TapeIndex& index, const Expected& expected, const std::string& where) {
    EXPECT_EQ(index.lines, expected.lines) << where;
    EXPECT_EQ(index.nextLineOfKey, expected.next) << where;
    EXPECT_EQ(index.firstLineOfKey, expected.first) << where;
    EXPECT_EQ(index.lastLineOfKey, expected.last) << where;
    EXPECT_EQ(index.chunkBoundaries, expected.boundaries) << where;
}

std::string Where(const std::string& name, const Reading& reading, int threads) {
    return name + " window " + std::to_string(reading.windowBytes) + " slice " +
           std::to_string(reading.sliceBytes) + " numbered " +
           (reading.loansWorthTheTeam == kAllOnTheTeam ? "all at once" : "one by one") + " threads " +
           std::to_string(threads);
}

TEST_F(TapeIndexTest, LinesAndKeysAsALineReaderGivesThemWhateverTheWindowsAndThreads) {
    const std::string longText(40, 'x');
    const struct {
        const char* name;
        std::string tape;
        int keyColumn;
        long long chunkSize;
        Expected expected;
    } cases[] = {
        // Mark, CR LF, blank lines, two carriage returns before a line feed,
        // a last line without line feed. Lines start at 3, 9, 14 (blank),
        // 16, 21 (blank), 22, 29.
        {"mark and line ends",
         "\xEF\xBB\xBF"
         "K1,a\r\nK2,b\n\r\nK3,c\n\nK1,d\r\r\nK2,e",
         0,
         2,
         {{{3, 0, 0}, {9, 0, 0}, {16, 0, 0}, {22, 0, 0}, {29, 0, 0}}, {3, 4, -1, -1, -1}, {0, 1, 2}, {3, 4, 2},
          // the 3rd and 5th loans close a chunk, after 3 keys each time
          {3, 3}}},
        // The second column: the key loses the line end only, that is the
        // line feed and up to two carriage returns before it (the reader's
        // and the row parser's), while "a\r" of a last line keeps its own.
        {"second column",
         "K1,a\r\nK2,a\r\r\nK3,a\nK4,a\r",
         1,
         10,
         {{{0, 0, 0}, {6, 0, 0}, {13, 0, 0}, {18, 0, 0}}, {1, 2, -1, -1}, {0, 3}, {2, 3}, {2}}},
        // Line feeds split lines even inside quotes: the key of `"X` is X
        // and the next line's is `Y"`.
        {"quoted line feed", "\"X\nY\",1\nX,2\n", 0, 10, {{{0, 0, 0}, {3, 0, 0}, {8, 0, 0}}, {2, -1, -1}, {0, 1}, {2, 1}, {2}}},
        // A line longer than the small windows, and a last line longer than
        // them without line feed: lines at 0, 4, 47, 51.
        {"long lines",
         "A,1\nB," + longText + "\nA,2\nC," + std::string(30, 'y'),
         0,
         10,
         {{{0, 0, 0}, {4, 0, 0}, {47, 0, 0}, {51, 0, 0}}, {2, -1, -1, -1}, {0, 1, 3}, {2, 1, 3}, {3}}},
        {"empty", "", 0, 2, {}},
        {"mark alone", "\xEF\xBB\xBF", 0, 2, {}},
        {"blank lines alone", "\r\n\n\r", 0, 2, {}},
        // One borrower: every chunk after the first is empty.
        {"one borrower", "A\nA\nA\nA\n", 0, 1, {{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}, {1, 2, 3, -1}, {0}, {3}, {1, 1, 1}}},
    };
    for (const auto& c : cases) {
        const std::string tape = Write("tape.csv", c.tape);
        for (const Reading& reading : kReadings)
            for (const int threads : kThreads) {
                parallel_groups::SetThreadCount(threads);
                tape_index::IndexRequest request;
                request.keyColumn = c.keyColumn;
                request.chunkSize = c.chunkSize;
                request.tapePath = tape;
                ExpectIndex(tape_index::IndexTape(request, reading), c.expected, Where(c.name, reading, threads));
                // The digest, asked for, is XXH3 of every byte of the file,
                // the mark too, however the slices cut it.
                request.digest = true;
                const TapeIndex index = tape_index::IndexTape(request, reading);
                ExpectIndex(index, c.expected, Where(c.name, reading, threads));
                EXPECT_EQ(index.digest, XXH3_64bits(c.tape.data(), c.tape.size())) << Where(c.name, reading, threads);
            }
    }
}

TEST_F(TapeIndexTest, ABorrowerWhoseLinesAreFarApartAcrossManyWindows) {
    // Line i is "K<i>,v\n", except the first and the last, which are the
    // borrower FAR's; a blank line follows every tenth line.
    constexpr int kLines = 400;
    std::string text;
    Expected expected;
    std::int64_t position = 0;
    for (int i = 0; i < kLines; ++i) {
        const bool far = i == 0 || i == kLines - 1;
        const std::string line = (far ? std::string("FAR") : "K" + std::to_string(i)) + ",v\n";
        expected.lines.push_back({position, 0, 0});
        text += line;
        position += static_cast<std::int64_t>(line.size());
        if (i % 10 == 9) {
            text += "\r\n";
            position += 2;
        }
    }
    // Keys: FAR is 0, K<i> is i; line 0 chains to the last line.
    expected.next.assign(kLines, -1);
    expected.next[0] = kLines - 1;
    for (int key = 0; key < kLines - 1; ++key) expected.first.push_back(key);
    expected.last = expected.first;
    expected.last[0] = kLines - 1;
    // Chunks of 100 loans close at the loans 101, 201, 301 (keys 101, 201,
    // 301) and at the end (399 keys).
    expected.boundaries = {101, 201, 301, kLines - 1};
    const std::string tape = Write("tape.csv", text);
    for (const Reading& reading : {Reading{64, 8, 0, kAllOnTheTeam}, Reading{256, 16, 0, kNoneOnTheTeam},
                                   Reading{1000, 100, 0, kAllOnTheTeam}, Reading{}})
        for (const int threads : kThreads) {
            parallel_groups::SetThreadCount(threads);
            tape_index::IndexRequest request;
            request.chunkSize = 100;
            request.tapePath = tape;
            ExpectIndex(tape_index::IndexTape(request, reading), expected, Where("far apart", reading, threads));
            request.digest = true;
            EXPECT_EQ(tape_index::IndexTape(request, reading).digest, XXH3_64bits(text.data(), text.size()))
                << Where("far apart", reading, threads);
        }
}

// What a reader that takes the lines one after the other gives for a tape
// whose every loan line holds a comma after its key: the keys numbered by
// first occurrence, each key's lines chained, a chunk closed at the key of
// every `chunkSize`-th loan and at the last.
Expected IndexedOneByOne(const std::string& text, long long chunkSize) {
    Expected expected;
    std::unordered_map<std::string, int> numberOf;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) {
            const int at = static_cast<int>(expected.lines.size());
            expected.lines.push_back({static_cast<std::int64_t>(start), 0, 0});
            expected.next.push_back(-1);
            const auto [it, isNew] = numberOf.emplace(line.substr(0, line.find(',')), static_cast<int>(numberOf.size()));
            if (isNew) {
                expected.first.push_back(at);
                expected.last.push_back(at);
            } else {
                expected.next[static_cast<std::size_t>(expected.last[static_cast<std::size_t>(it->second)])] = at;
                expected.last[static_cast<std::size_t>(it->second)] = at;
            }
            if (at > 0 && at % chunkSize == 0) expected.boundaries.push_back(static_cast<int>(numberOf.size()));
        }
        start = end;
    }
    const auto loans = static_cast<long long>(expected.lines.size());
    if (loans > 0 && ((loans - 1) % chunkSize != 0 || loans == 1))
        expected.boundaries.push_back(static_cast<int>(numberOf.size()));
    return expected;
}

TEST_F(TapeIndexTest, KeysNumberedOnAllThreadsAsOneLineAfterTheOther) {
    // 200 keys whose hashes share their low 14 bits, and so the first slot
    // and the region of every table of up to 16,384 slots.
    std::vector<std::string> colliding;
    const std::size_t lowBits = KeyNumbering::Hash("C0") & 0x3fff;
    for (int i = 0; colliding.size() < 200; ++i) {
        const std::string key = "C" + std::to_string(i);
        if ((KeyNumbering::Hash(key) & 0x3fff) == lowBits) colliding.push_back(key);
    }
    // 3,000 lines: colliding keys, 1,500 others, the empty key, and one key
    // every 97th line, across many windows; LF and CR LF line ends, blank
    // lines, lines of several lengths and a last line without line feed.
    std::string text;
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::uint32_t pick = next(10);
        const std::string key = i % 97 == 5   ? "EVERY"
                                : pick < 3    ? colliding[next(200)]
                                : pick == 3   ? ""
                                              : "K" + std::to_string(next(1500));
        text += key + "," + std::string(next(20), 'v');
        if (i < 2999) text += next(2) == 0 ? "\n" : "\r\n";
        if (next(20) == 0) text += next(2) == 0 ? "\n" : "\r\r\n";
    }
    const std::string tape = Write("tape.csv", text);
    for (const long long chunkSize : {1LL, 7LL, 1000LL}) {
        const Expected expected = IndexedOneByOne(text, chunkSize);
        for (const Reading& reading : {Reading{512, 32, 0, kAllOnTheTeam}, Reading{4096, 256, 0, kAllOnTheTeam},
                                       Reading{4096, 256, 0, kNoneOnTheTeam}, Reading{}})
            for (const int threads : kThreads) {
                parallel_groups::SetThreadCount(threads);
                tape_index::IndexRequest request;
                request.chunkSize = chunkSize;
                request.tapePath = tape;
                ExpectIndex(tape_index::IndexTape(request, reading), expected,
                            Where("chunks of " + std::to_string(chunkSize), reading, threads));
            }
    }
}

TEST_F(TapeIndexTest, SelectionAndOverrideLinesCountEveryTapeLine) {
    // Tape lines 1 to 4 start at 0, 5 (blank), 7 and 12.
    const std::string tape = Write("tape.csv", "k1,a\n\r\nk2,b\nk1,c\n");
    // Input override: a mark, then two lines at 3 and 6; lines 3 and 4
    // lie past its end, 9. Calculated override: lines at 0, 3, 6, 9; the
    // last has no line feed.
    const std::string input = Write("input.csv", "\xEF\xBB\xBFx\r\nyy\n");
    const std::string calculated = Write("calculated.csv", "o1\no2\no3\no4");
    const std::map<int, int> none;
    const std::map<int, int> third{{3, 1}};
    const std::map<int, int> blank{{2, 1}};
    const struct {
        const char* name;
        const std::map<int, int>* selection;
        std::string input;
        std::string calculated;
        Expected expected;
    } cases[] = {
        {"both", &none, input, calculated,
         {{{0, 3, 0}, {7, 9, 6}, {12, 9, 9}}, {2, -1, -1}, {0, 1}, {2, 1}, {2}}},
        {"calculated only", &none, "", calculated,
         {{{0, 0, 0}, {7, 0, 6}, {12, 0, 9}}, {2, -1, -1}, {0, 1}, {2, 1}, {2}}},
        {"third line", &third, input, calculated, {{{7, 9, 6}}, {-1}, {0}, {0}, {1}}},
        {"blank line selected", &blank, input, "", {}},
    };
    for (const auto& c : cases)
        for (const Reading& reading : {Reading{4, 1, 0, kAllOnTheTeam}, Reading{16, 4, 0, kNoneOnTheTeam},
                                       Reading{16, 4, 0, kAllOnTheTeam}, Reading{}})
            for (const int threads : kThreads) {
                parallel_groups::SetThreadCount(threads);
                tape_index::IndexRequest request;
                request.chunkSize = 2;
                request.selectedLines = c.selection;
                request.tapePath = tape;
                request.inputOverridePath = c.input;
                request.calculatedOverridePath = c.calculated;
                ExpectIndex(tape_index::IndexTape(request, reading), c.expected, Where(c.name, reading, threads));
            }
}

// The override files' lines are counted against the tape's, as their
// lines go with the tape's by number: up to the last line that holds more
// than line ends (a mark alone is none), blank lines at the end left out.
TEST_F(TapeIndexTest, OverrideFilesAreCountedUpToTheirLastLineOfText) {
    // Loans on lines 1, 3 and 4; line 2 and the last line, 5, are blank.
    const std::string tape = Write("tape.csv", "k1,a\n\r\nk2,b\nk1,c\n\n");
    const struct {
        std::string text;
        long long lines;
    } cases[] = {
        {"o1\no2\no3\no4\n", 4},
        {"o1\no2\n", 2},
        {"o1\no2\no3\no4\no5", 5},
        {"o1\no2\no3\no4\n\r\n\n", 4},
        {"\xEF\xBB\xBFo1\n\no3\no4", 4},
        {"o1\n\xEF\xBB\xBF\r\n", 1},
        {"o1\ro2\ro3\ro4\r", 1},
        {"", 0},
        {"\n\n\n\n\n\nx", 7},
    };
    for (const auto& c : cases) {
        const std::string file = Write("override.csv", c.text);
        for (const Reading& reading : {Reading{4, 1, 0, kAllOnTheTeam}, Reading{}}) {
            tape_index::IndexRequest request;
            request.tapePath = tape;
            request.inputOverridePath = file;
            request.calculatedOverridePath = file;
            const tape_index::TapeIndex index = tape_index::IndexTape(request, reading);
            EXPECT_EQ(index.lastLoanLine, 4) << c.text;
            EXPECT_EQ(index.inputOverrideLines, c.lines) << c.text;
            EXPECT_EQ(index.calculatedOverrideLines, c.lines) << c.text;
        }
    }
}

// A byte-order mark at the start of an inner line (tapes joined) is no part
// of the borrower key, and a line of the mark and line ends alone is blank.
TEST_F(TapeIndexTest, AMarkAtTheStartOfAnInnerLineIsNoPartOfItsKey) {
    // Lines start at 0, 5 (the mark and k1), 13 (the mark alone) and 18.
    const std::string tape = Write("tape.csv", "k1,a\n\xEF\xBB\xBFk1,b\n\xEF\xBB\xBF\r\nk2,c\n");
    for (const Reading& reading : kReadings)
        for (const int threads : kThreads) {
            parallel_groups::SetThreadCount(threads);
            tape_index::IndexRequest request;
            request.chunkSize = 10;
            request.tapePath = tape;
            ExpectIndex(tape_index::IndexTape(request, reading),
                        {{{0, 0, 0}, {5, 0, 0}, {18, 0, 0}}, {1, -1, -1}, {0, 2}, {1, 2}, {2}},
                        Where("joined", reading, threads));
            const tape_index::LineCount count = tape_index::CountLines(tape, reading);
            EXPECT_EQ(count.lines, 4);
            EXPECT_EQ(count.loans, 3) << Where("joined", reading, threads);
        }
}

TEST_F(TapeIndexTest, CountsEveryLineAndTheLoansFromTheFirstByte) {
    const struct {
        std::string text;
        long long lines;
        long long loans;
    } cases[] = {
        {"", 0, 0},
        {"A\nB\n", 2, 2},
        {"A\n\nB", 3, 2},
        {"\r\n\r\r\nA\r", 3, 1},
        {"\r", 1, 0},
        {"\n", 1, 0},
        // A byte-order mark is no text, at the start of the file or of an
        // inner line (tapes joined), as the index reads it.
        {"\xEF\xBB\xBF\n", 1, 0},
        {"A\n\xEF\xBB\xBF\r\nB\n\xEF\xBB\xBF", 4, 2},
        {"A\n\xEF\xBB\xBF" + std::string(40, '\r') + "\n\xEF\xBB\xBF" + std::string(40, 'x'), 3, 2},
        {"A" + std::string(50, 'x') + "\n" + std::string(30, '\r') + "\nB", 3, 2},
        {std::string(30, '\r') + "x" + std::string(30, '\r'), 1, 1},
    };
    for (const auto& c : cases) {
        const std::string path = Write("count.csv", c.text);
        for (const Reading& reading : kReadings)
            for (const int threads : kThreads) {
                parallel_groups::SetThreadCount(threads);
                const tape_index::LineCount count = tape_index::CountLines(path, reading);
                EXPECT_EQ(count.lines, c.lines) << Where(c.text, reading, threads);
                EXPECT_EQ(count.loans, c.loans) << Where(c.text, reading, threads);
            }
    }
}

TEST_F(TapeIndexTest, AFileThatCannotBeOpenedIsNamedTapeFirst) {
    const std::string tape = Write("tape.csv", "A\n");
    const std::string missing = (dir_ / "missing.csv").string();
    const std::string alsoMissing = (dir_ / "also_missing.csv").string();
    const struct {
        std::string tape, input, calculated, named;
    } cases[] = {
        {missing, alsoMissing, "", missing},
        {tape, missing, alsoMissing, missing},
        {tape, "", alsoMissing, alsoMissing},
    };
    for (const auto& c : cases) {
        tape_index::IndexRequest request;
        request.tapePath = c.tape;
        request.inputOverridePath = c.input;
        request.calculatedOverridePath = c.calculated;
        try {
            tape_index::IndexTape(request);
            ADD_FAILURE() << c.named;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + c.named);
        }
    }
    try {
        tape_index::CountLines(missing);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    }
}

}  // namespace
