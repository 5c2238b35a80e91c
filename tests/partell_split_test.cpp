// How Partell cuts a tape into parts: the 65000-line limit, runs of equal
// sixth fields, the key of a line, line ends, and part files that cannot be
// written. Inputs are generated; only the small tapes are fixtures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/partell_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;
using namespace partell_e2e;

class PartellSplit : public ::testing::Test {
protected:
    // Writes the tape, splits it, and expects a quiet success.
    void Split(const std::string& tape) {
        WriteFile(dir / "tape.csv", tape);
        const auto r = e2e::Run(kExe, {"tape.csv"}, dir.path());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
    std::string PartText(int n) { return ReadFile(dir / ("tape_" + std::to_string(n) + ".csv")); }
    bool HasPart(int n) { return fs::exists(dir / ("tape_" + std::to_string(n) + ".csv")); }
    void ExpectParts(const std::vector<std::vector<std::string>>& parts) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(PartText(static_cast<int>(i) + 1), Part(parts[i])) << "part " << i + 1;
        }
        EXPECT_FALSE(HasPart(static_cast<int>(parts.size()) + 1));
    }

    ScratchDir dir;
};

TEST_F(PartellSplit, SixtyFiveThousandLinesFillOnePart) {
    const auto lines = DistinctLines(1, 65000);
    Split(Tape(lines));
    ExpectParts({lines});
    EXPECT_EQ(PartText(1).find(kHeader), std::string::npos);
}

TEST_F(PartellSplit, OneLineMoreStartsPartTwoNumberedFromOne) {
    const auto lines = DistinctLines(1, 65001);
    Split(Tape(lines));
    ExpectParts({{lines.begin(), lines.end() - 1}, {lines.back()}});
    EXPECT_EQ(PartText(2), "1," + Line("L65001", "K65001") + "\n");
}

TEST_F(PartellSplit, RunThatDoesNotFitMovesWholeToTheNextPart) {
    const auto before = DistinctLines(1, 64990);
    const auto run = RunOf("SAME", 20);
    auto lines = before;
    Append(lines, run);
    Split(Tape(lines));
    ExpectParts({before, run});
}

TEST_F(PartellSplit, RunLongerThanTwoPartsFillsWholePartsThenSharesItsLast) {
    const auto first = DistinctLines(1, 3);
    const auto run = RunOf("LONG", 2 * 65000 + 1);
    const auto after = DistinctLines(4, 10);
    auto lines = first;
    Append(lines, run);
    Append(lines, after);
    Split(Tape(lines));
    // The run does not fit beside the first lines, moves to part 2 and fills
    // parts 2 and 3; its last line opens part 4, which takes the later runs.
    std::vector<std::string> last = {run.back()};
    Append(last, after);
    ExpectParts({first,
                 {run.begin(), run.begin() + 65000},
                 {run.begin() + 65000, run.begin() + 130000},
                 last});
}

TEST_F(PartellSplit, RunOfTwicePartSizeAndOneAtTheStart) {
    const auto run = RunOf("LONG", 2 * 65000 + 1);
    auto lines = run;
    Append(lines, RunOf("NEXT", 5));
    Append(lines, DistinctLines(1, 2));
    Split(Tape(lines));
    std::vector<std::string> third = {run.back()};
    Append(third, {lines.begin() + 130001, lines.end()});
    ExpectParts({{run.begin(), run.begin() + 65000}, {run.begin() + 65000, run.begin() + 130000}, third});
}

// Puts `first` and `second` at lines 65000 and 65001: when they
// share a key they form a run of two that no longer fits and moves to part 2;
// otherwise `first` stays in part 1 and `second` alone opens part 2.
TEST_F(PartellSplit, KeyIsTheRawSixthFieldOutsideQuotes) {
    struct Case {
        std::string first;
        std::string second;
        bool sameKey;
    };
    const Case cases[] = {
        // Quoted commas in the first five fields are not separators.
        {"a,\"b,c\",c,d,e,K,x", "a,b,c,d,e,K,y", true},
        {"\"a,b\",c,d,\"e,,f\",\"g,h\",K,1", "p,q,r,s,t,K", true},
        {"a,b\"c,d\",e,f,g,K,h", "1,2,3,4,5,K,6", true},
        {"\"a\"\"b,c\",d,e,f,g,K,i", "1,2,3,4,5,K,6", true},
        {"a,\"b,c\",c,d,e,K,x", "a,b,c,d,e,K,y,\"z,z\"", true},
        // ... and a quoted comma in the key belongs to it.
        {"a,b,c,d,e,\"K,1\",x", "a,b,c,d,e,\"K,1\",y", true},
        {"a,b,c,d,e,\"K,1\",x", "a,b,c,d,e,\"K,2\",x", false},
        // Fewer than six fields: all have the empty key.
        {"a,b,c", "x", true},
        {"a,b,c,d,e", ",", true},
        {"a,b,c,d,e,", "a,b", true},
        {"a,b,c,d,e,,f", "a,b,c,d,e", true},
        // No trimming, no unquoting, byte by byte and by length.
        {"a,b,c,d,e,K ,x", "a,b,c,d,e,K,x", false},
        {"a,b,c,d,e, K,x", "a,b,c,d,e,K,x", false},
        {"a,b,c,d,e,\"K\",x", "a,b,c,d,e,K,x", false},
        {"a,b,c,d,e,K,x", "a,b,c,d,e,KK,x", false},
        {"a,b,c,d,e,k,x", "a,b,c,d,e,K,x", false},
        {"a,b,c,d,e,K", "a,b,c,d,e,K,x", true},
    };
    const auto filler = DistinctLines(1, 64999);
    for (const auto& c : cases) {
        auto lines = filler;
        lines.push_back(c.first);
        lines.push_back(c.second);
        Split(Tape(lines));
        const std::string head = c.first + " / " + c.second;
        if (c.sameKey) {
            EXPECT_EQ(PartText(2), Part({c.first, c.second})) << head;
            EXPECT_EQ(e2e::SplitLines(PartText(1)).back(), "64999," + filler.back()) << head;
        } else {
            EXPECT_EQ(PartText(2), Part({c.second})) << head;
            EXPECT_EQ(e2e::SplitLines(PartText(1)).back(), "65000," + c.first) << head;
        }
        EXPECT_FALSE(HasPart(3)) << head;
    }
}

TEST_F(PartellSplit, CrLfTapeSplitsLikeAnLfTape) {
    // CR LF line ends: the CR is not part of the last field, so a key at the
    // line end still matches the same key inside a longer line.
    auto lines = DistinctLines(1, 64999);
    lines.push_back("a,b,c,d,e,K");
    lines.push_back("a,b,c,d,e,K,more");
    Split(Tape(lines, "\r\n"));
    const std::string crlfPart1 = PartText(1);
    const std::string crlfPart2 = PartText(2);
    EXPECT_EQ(crlfPart2, "1,a,b,c,d,e,K\n2,a,b,c,d,e,K,more\n");
    EXPECT_EQ(crlfPart1.find('\r'), std::string::npos);
    Split(Tape(lines, "\n"));
    EXPECT_EQ(PartText(1), crlfPart1);
    EXPECT_EQ(PartText(2), crlfPart2);
}

TEST_F(PartellSplit, HandWrittenTapesWithEitherLineEnd) {
    const std::string expected = ReadFile(fs::path(FIXTURES_DIR) / "partell" / "loans_1.expected.csv");
    ASSERT_FALSE(expected.empty());
    for (const std::string name : {"loans_lf.csv", "loans_crlf.csv"}) {
        fs::copy_file(fs::path(FIXTURES_DIR) / "partell" / name, dir / name);
        const auto r = e2e::Run(kExe, {name}, dir.path());
        EXPECT_EQ(r.exitCode, 0) << name;
        const std::string part = name.substr(0, name.size() - 4) + "_1.csv";
        EXPECT_EQ(ReadFile(dir / part), expected) << name;
    }
}

// A part file that cannot be made or written stops the split with a message
// naming it, then a line naming the parts the split had written: they are
// kept as "<part>.incomplete", and no part takes its name.
TEST_F(PartellSplit, PartThatCannotBeCreatedStopsTheSplit) {
    const auto lines = DistinctLines(1, 65003);
    WriteFile(dir / "tape.csv", Tape(lines));
    fs::create_directory(dir / "tape_2.csv");
    const auto r = e2e::Run(kExe, {"tape.csv"}, dir.path());
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cannot create part file 'tape_2.csv': Is a directory\nincomplete files: tape_1.csv.incomplete\n");
    EXPECT_FALSE(HasPart(1));
    EXPECT_TRUE(ReadFile(dir / "tape_1.csv.incomplete") == Part({lines.begin(), lines.begin() + 65000}));
    EXPECT_FALSE(HasPart(3));

    fs::create_directory(dir / "other_1.csv");
    WriteFile(dir / "other.csv", "h\nl\n");
    const auto first = e2e::Run(kExe, {"other.csv"}, dir.path());
    EXPECT_EQ(first.exitCode, 255);
    EXPECT_EQ(first.err, "cannot create part file 'other_1.csv': Is a directory\n");
}

TEST_F(PartellSplit, PartThatCannotBeWrittenStopsTheSplit) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    WriteFile(dir / "tape.csv", Tape(DistinctLines(1, 10)));
    fs::create_symlink("/dev/full", dir / "tape_1.csv");
    const auto r = e2e::Run(kExe, {"tape.csv"}, dir.path());
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cannot write part file 'tape_1.csv': No space left on device\n");
}

}  // namespace
