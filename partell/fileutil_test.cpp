/*
 * Checks the splitter through its part files: how they are named, which lines go to which part,
 * what failure leaves behind and how many descriptors a split needs. Apart from the table of
 * names, each test writes an input file, splits it and compares the results on disk. The tests
 * driven by keys go through SplitKeys, which turns a list of keys into an input and returns the
 * parts' contents. Those are held against literal tables, or against ReferenceSplit, which works
 * out the same parts in memory. No state passes from one test to another, so their order is free.
 */
#include "partell/fileutil.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "partell/input_error.h"
#include "partell/testing/test_folder.h"

namespace {

using partell_test::ReadBytes;
using partell_test::TestFolder;
using partell_test::WriteBytes;

// What follows the chosen ".csv" is dropped, so "a.csv.old" gives "a_1.csv". A name without one
// keeps its whole text and gets the suffix appended. Both slash and backslash end a folder name.
TEST(MakePartFileName, CutsAtTheLastCsvOfTheFileName) {
    struct Case {
        std::string input;
        int part;
        std::string name;
    };
    const Case cases[] = {
        {"data/tape.csv", 1, "data/tape_1.csv"},
        {"data/tape.csv", 2, "data/tape_2.csv"},
        {"data/tape.csv", 10, "data/tape_10.csv"},
        {"/abs/tape.csv", 123456, "/abs/tape_123456.csv"},
        {"tape.CSV", 1, "tape.CSV_1.csv"},            // case-sensitive
        {"a.csv.old", 1, "a_1.csv"},                  // wherever it stands
        {"a.csv.b.csv", 1, "a.csv.b_1.csv"},          // the last one
        {"tape", 1, "tape_1.csv"},
        {"tape.txt", 3, "tape.txt_3.csv"},
        {".csv", 1, "_1.csv"},
        {"C:\\data\\tape.csv", 1, "C:\\data\\tape_1.csv"},
        // A ".csv" in a folder name never sends parts into the parent folder.
        {"d.csv/tape", 1, "d.csv/tape_1.csv"},
        {"d.csv\\tape", 1, "d.csv\\tape_1.csv"},
        {"d.csv/tape.csv", 1, "d.csv/tape_1.csv"},
        {"x.csv\\y.csv/z", 2, "x.csv\\y.csv/z_2.csv"},
        {"d.csv/.csv", 1, "d.csv/_1.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakePartFileName(c.input, c.part), c.name) << c.input << " part " << c.part;
    }
}

// Runs the splitter with a small part size over data lines whose sixth field
// is the given key, and returns the parts' contents.
std::vector<std::string> SplitKeys(const std::vector<std::string>& keys, std::uint32_t linesPerPart) {
    TestFolder folder;
    std::string input = "h1,h2,h3,h4,h5,HEAD\n";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Five commas put the key in the sixth field, and the first field carries the input
        // position, so a lost, doubled or reordered line shows in the comparison.
        input += "l" + std::to_string(i + 1) + ",,,,," + keys[i] + "\n";
    }
    WriteBytes(folder / "in.csv", input);
    // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function that
    // returns void.
    EXPECT_EQ(SplitFile(folder / "in.csv", linesPerPart), 0);
    std::vector<std::string> parts;
    // Collecting goes on to the first missing number, so a surplus part that follows on makes the
    // vector longer and fails the comparison.
    for (int n = 1; std::filesystem::exists(folder / MakePartFileName("in.csv", n)); ++n) {
        parts.push_back(ReadBytes(folder / MakePartFileName("in.csv", n)));
    }
    return parts;
}

TEST(CsvSplitter, KeepsRunsWholeUnlessLongerThanAPart) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::vector<std::string> parts;
    };
    // Parts hold three lines here, and the header is in none of them. In the run longer than two
    // parts, l2 and l3 would fit after l1 but l4 would not, so the run starts part 2. It then
    // fills parts 2 and 3, and its last line, l8, shares part 4 with l9 and l10.
    const Case cases[] = {
        {"no data lines", {}, {""}},
        {"distinct keys fill parts", {"A", "B", "C", "D"},
         {"1,l1,,,,,A\n2,l2,,,,,B\n3,l3,,,,,C\n", "1,l4,,,,,D\n"}},
        {"exactly full", {"A", "B", "C"}, {"1,l1,,,,,A\n2,l2,,,,,B\n3,l3,,,,,C\n"}},
        {"a run that does not fit moves whole", {"A", "B", "B", "B"},
         {"1,l1,,,,,A\n", "1,l2,,,,,B\n2,l3,,,,,B\n3,l4,,,,,B\n"}},
        {"a run of a whole part", {"A", "A", "A", "B"},
         {"1,l1,,,,,A\n2,l2,,,,,A\n3,l3,,,,,A\n", "1,l4,,,,,B\n"}},
        {"a run longer than two parts", {"X", "A", "A", "A", "A", "A", "A", "A", "B", "C", "D"},
         {"1,l1,,,,,X\n",
          "1,l2,,,,,A\n2,l3,,,,,A\n3,l4,,,,,A\n",
          "1,l5,,,,,A\n2,l6,,,,,A\n3,l7,,,,,A\n",
          "1,l8,,,,,A\n2,l9,,,,,B\n3,l10,,,,,C\n",
          "1,l11,,,,,D\n"}},
        {"only consecutive lines form a run", {"A", "B", "A"},
         {"1,l1,,,,,A\n2,l2,,,,,B\n3,l3,,,,,A\n"}},
        {"the moved run leaves room for the next", {"A", "A", "B", "B", "C"},
         {"1,l1,,,,,A\n2,l2,,,,,A\n", "1,l3,,,,,B\n2,l4,,,,,B\n3,l5,,,,,C\n"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitKeys(c.keys, 3), c.parts) << c.what;
    }
}

// The split done step by step as the rules read: a pending run, written
// when the key changes, moved or written when the part would overflow.
std::vector<std::string> ReferenceSplit(const std::vector<std::string>& keys, std::uint32_t linesPerPart) {
    // Starts with one empty part, since an input with a header alone still makes one.
    std::vector<std::string> parts(1);
    std::uint32_t written = 0;
    std::vector<std::size_t> pending;
    std::string runKey;
    const auto writePending = [&] {
        // The leading number counts within the part, while the number after "l" is the line's
        // place in the input.
        for (const std::size_t i : pending) {
            parts.back() += std::to_string(++written) + ",l" + std::to_string(i + 1) + ",,,,," + keys[i] + "\n";
        }
        pending.clear();
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The finished run must be written before the overflow check below, which would otherwise
        // take it for part of the new run and move it along.
        if (!pending.empty() && keys[i] != runKey) writePending();
        if (pending.empty()) runKey = keys[i];
        // Counts the lines written, those pending and the new one. With 3 a part, 1 written and 2
        // pending, the sum is 4 and a new part opens.
        if (written + pending.size() + 1 > linesPerPart) {
            // With nothing written, the pending run alone fills the part, so moving it would gain
            // nothing and it is cut here. Otherwise it stays pending and lands in the new part,
            // where the new line fits too because at least one written line stayed behind.
            if (written == 0) writePending();
            parts.emplace_back();
            written = 0;
        }
        pending.push_back(i);
    }
    // No change of key follows the last run, so it is written here.
    writePending();
    return parts;
}

TEST(CsvSplitter, AgreesWithTheStepByStepRulesOnRandomTapes) {
    std::mt19937 random(7);
    for (int n = 0; n < 300; ++n) {
        const auto linesPerPart = static_cast<std::uint32_t>(1 + random() % 6);
        std::vector<std::string> keys;
        const int runs = static_cast<int>(random() % 12);
        for (int r = 0; r < runs; ++r) {
            // With only three keys, neighbouring draws often match and merge into one longer run.
            const std::string key(1, static_cast<char>('A' + random() % 3));
            // About one draw in four may reach 15 lines, enough to span more than two parts of the
            // largest size, 6.
            const int length = static_cast<int>(1 + random() % (random() % 4 == 0 ? 15 : 4));
            for (int k = 0; k < length; ++k) keys.push_back(key);
        }
        std::string shown;
        for (const auto& k : keys) shown += k;
        ASSERT_EQ(SplitKeys(keys, linesPerPart), ReferenceSplit(keys, linesPerPart))
            << shown << " in parts of " << linesPerPart;
    }
}

TEST(CsvSplitter, KeysAreEqualOnlyByteForByteAndByLength) {
    // With two lines a part, "X", first, second: a run of two moves to part 2.
    struct Case {
        std::string first;
        std::string second;
        bool sameKey;
    };
    // The pairs differ in the first, a middle or the last byte, in case alone, or in length alone,
    // with keys from 0 to 18 bytes long.
    const Case cases[] = {
        {"", "", true},
        {"K", "K", true},
        {"K", "KK", false},
        {"LONGER_KEY_0001", "LONGER_KEY_0001", true},
        {"LONGER_KEY_0001", "LONGER_KEY_0002", false},
        {"LONGER_KEY_0001", "MONGER_KEY_0001", false},
        {"LONGER_KEY_0001", "LONGER_KEY_00011", false},
        {"LONGER_KEY_0001", "LONGER_kEY_0001", false},
        {"A_KEY_OF_SEVENTEEN", "A_KEY_OF_SEVENTEEN", true},
        {"A_KEY_OF_SEVENTEEN", "A_KEY_OF_SEVENTEEm", false},
        {"8_BYTES_", "8_BYTES_", true},
        {"8_BYTES_", "8_BYTES-", false},
    };
    for (const auto& c : cases) {
        // The "X" line makes the outcomes differ: without it both lines would fit in one part
        // whether their keys match or not.
        const auto parts = SplitKeys({"X", c.first, c.second}, 2);
        const std::string first = "l2,,,,," + c.first;
        const std::string second = "l3,,,,," + c.second;
        if (c.sameKey) {
            EXPECT_EQ(parts, (std::vector<std::string>{"1,l1,,,,,X\n", "1," + first + "\n2," + second + "\n"}))
                << c.first << " / " << c.second;
        } else {
            EXPECT_EQ(parts, (std::vector<std::string>{"1,l1,,,,,X\n2," + first + "\n", "1," + second + "\n"}))
                << c.first << " / " << c.second;
        }
    }
}

TEST(CsvSplitter, EmptyInputFailsAndMakesNoPart) {
    TestFolder folder;
    const std::string path = folder / "empty.csv";
    WriteBytes(path, "");
    try {
        // Calls Split directly to see the exception and its text, as SplitFile reports failure
        // only as -1.
        CsvSplitter().Split(path);
        FAIL() << "split an empty file";
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + path + "' is empty: there is no line to split");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "empty_1.csv"));
}

// Records of several lines in runs that move to the next part, numbered
// there from 1, each whole.
TEST(CsvSplitter, MovesRecordsOfSeveralLinesWhole) {
    TestFolder folder;
    const std::string a = "l1,,,,,A";
    const std::string b1 = "l2,,,,\"1 High\nStreet\",B";
    const std::string b2 = "l3,,,,\"x\r\ny\n\",B,\"z\nw\"";
    const std::string c = "l4,,,,\"\n\",C";
    // One record ends with CR LF and the last has no line end, yet each is written with a single
    // line feed. Line ends inside quotes stay byte for byte. The limit of 2 counts records: part 2
    // holds two of them over six text lines.
    WriteBytes(folder / "in.csv", "h\n" + a + "\n" + b1 + "\n" + b2 + "\r\n" + c);
    ASSERT_EQ(SplitFile(folder / "in.csv", 2), 0);
    EXPECT_EQ(ReadBytes(folder / "in_1.csv"), "1," + a + "\n");
    EXPECT_EQ(ReadBytes(folder / "in_2.csv"), "1," + b1 + "\n2," + b2 + "\n");
    EXPECT_EQ(ReadBytes(folder / "in_3.csv"), "1," + c + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "in_4.csv"));
}

TEST(SplitFile, ReturnsZeroOnSuccessAndMinusOneOnFailure) {
    TestFolder folder;
    WriteBytes(folder / "ok.csv", "h\nl\n");
    WriteBytes(folder / "empty.csv", "");
    EXPECT_EQ(SplitFile(folder / "ok.csv"), 0);
    EXPECT_EQ(ReadBytes(folder / "ok_1.csv"), "1,l\n");
    EXPECT_EQ(SplitFile(folder / "empty.csv"), -1);
    EXPECT_EQ(SplitFile(folder / "missing.csv"), -1);
}

// A split holds no descriptor per part until its commit: 2,000 parts under
// a limit of 256 open descriptors (ulimit -n 256), each part whole.
TEST(SplitFile, TwoThousandPartsNeedNoDescriptorEach) {
    TestFolder scratch;
    // On a file system in memory where one can be mounted (root): 2,000
    // flushes of a disk take their time.
    const std::string memory = scratch / "memory";
    std::filesystem::create_directory(memory);
    // A refused mount is no failure: the test then runs in the plain directory just created.
    const bool mounted = ::mount("tmpfs", memory.c_str(), "tmpfs", 0, "size=64m") == 0;
    // Declared after scratch and so destroyed before it: the mount is detached before the folder's
    // own destructor runs, also when an ASSERT returns early.
    struct Unmount {
        std::string path;
        bool mounted;
        ~Unmount() {
            if (mounted) ::umount2(path.c_str(), MNT_DETACH);
        }
    } unmount{memory, mounted};
    const auto folder = [&memory](const std::string& name) { return memory + "/" + name; };
    std::string input = "h\n";
    // Keys are all distinct, so each line is a run of its own and one line a part gives 2,000
    // parts.
    for (int i = 1; i <= 2000; ++i) input += "l" + std::to_string(i) + ",,,,,k" + std::to_string(i) + "\n";
    WriteBytes(folder("many.csv"), input);
    // The limit holds for a whole process, so a child takes it on and the test process keeps its
    // own. The child leaves through _exit, so the destructors of unmount and scratch do not run
    // there.
    const pid_t child = ::fork();
    if (child == 0) {
        const struct rlimit files = {256, 256};
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::_exit(SplitFile(folder("many.csv"), 1) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status means something only after a normal exit; a child killed by a signal fails
    // here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const int n : {1, 999, 2000})
        EXPECT_EQ(ReadBytes(folder(MakePartFileName("many.csv", n))),
                  "1,l" + std::to_string(n) + ",,,,,k" + std::to_string(n) + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder(MakePartFileName("many.csv", 2001))));
    // The 2,000 parts and the input make 2,001 entries, so a leftover temporary file would show.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(memory)) ++files;
    EXPECT_EQ(files, 2001u);
}

}  // namespace
