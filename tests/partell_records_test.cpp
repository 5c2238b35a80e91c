// What Partell makes of the records of a CSV file that are not one line each,
// or of lines that are no records: a quoted field with line ends, lines ended
// by carriage returns alone, blank lines, a carriage return that ends the
// file, a double quote without its pair and an empty file. Every record goes
// whole, byte for byte, into one part, or the input is refused, naming the
// line, with no part written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/partell_support.h"
#include "tests/sanitized_build.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;
using namespace partell_e2e;

// A loan part whose address (fifth field) holds a line end, with the
// borrower after it.
std::string AddressOnTwoLines(const std::string& id, const std::string& borrower, const std::string& lineEnd = "\n") {
    return id + ",1,2020-01-05,100.00,\"1 High Street" + lineEnd + "2,Leeds\"," + borrower + ",x";
}

// The lines joined, each ended by `lineEnd`.
std::string Joined(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const auto& l : lines) text += l + lineEnd;
    return text;
}

std::vector<std::string> Plus(std::vector<std::string> lines, const std::vector<std::string>& more) {
    Append(lines, more);
    return lines;
}

// Where two texts first differ, with the line around it, instead of two
// texts of 65,000 lines.
std::string FirstDifference(const std::string& got, const std::string& expected) {
    if (got == expected) return "";
    const auto at = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.begin() + static_cast<long>(std::min(got.size(), expected.size())),
                      expected.begin())
            .first -
        got.begin());
    const std::size_t from = at < 60 ? 0 : at - 60;
    return "differs at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " (expected " +
           std::to_string(expected.size()) + "): got [" + got.substr(from, 120) + "] expected [" +
           expected.substr(from, 120) + "]";
}

struct Case {
    std::string what;
    std::string input;
    // The parts expected, in order; none when the input is refused.
    std::vector<std::string> parts;
    std::string err;
};

class PartellRecords : public ::testing::Test {
protected:
    // Splits each case's input in a folder of its own that holds a part of an
    // earlier split, and checks every file of the folder byte for byte.
    void Check(const std::vector<Case>& cases) {
        const std::string earlier = "1,a part of an earlier split\n";
        for (const auto& c : cases) {
            ScratchDir dir;
            WriteFile(dir / "tape.csv", c.input);
            WriteFile(dir / "tape_1.csv", earlier);
            const auto r = e2e::Run(kExe, {"tape.csv"}, dir.path());
            EXPECT_EQ(r.exitCode, c.parts.empty() ? 255 : 0) << c.what;
            EXPECT_EQ(r.out, "") << c.what;
            EXPECT_EQ(r.err, c.err) << c.what;
            EXPECT_EQ(ReadFile(dir / "tape.csv"), c.input) << c.what;
            std::vector<std::string> names = {"tape.csv", "tape_1.csv"};
            if (c.parts.empty()) {
                EXPECT_EQ(ReadFile(dir / "tape_1.csv"), earlier) << c.what;
            }
            for (std::size_t k = 0; k < c.parts.size(); ++k) {
                const std::string name = "tape_" + std::to_string(k + 1) + ".csv";
                if (k > 0) names.push_back(name);
                EXPECT_EQ(FirstDifference(ReadFile(dir / name), c.parts[k]), "") << c.what << ": " << name;
            }
            std::sort(names.begin(), names.end());
            EXPECT_EQ(Listing(dir.path()), names) << c.what;
        }
    }
};

TEST_F(PartellRecords, AQuotedFieldWithLineEndsKeepsItsRecordWholeInOnePart) {
    const auto filler = DistinctLines(1, 64999);
    const auto fewer = DistinctLines(1, 64998);
    const std::string record = AddressOnTwoLines("L1", "B1");
    const std::string after = Line("L2", "B2");
    const std::vector<std::string> run = {Line("R1", "B1"), record, Line("R3", "B1")};
    Check({
        {"numbered once, at its start",
         Tape({record, after}),
         {"1," + record + "\n2," + after + "\n"},
         ""},
        // Its two lines would have been the part's 65,000th and 65,001st.
        {"the 65,000th record of a part",
         Tape(Plus(filler, {record, after})),
         {Part(Plus(filler, {record})), Part({after})},
         ""},
        {"the first record of the next part",
         Tape(Plus(DistinctLines(1, 65000), {record})),
         {Part(DistinctLines(1, 65000)), Part({record})},
         ""},
        // Its key lies after its line end: the borrower's run of three moves
        // whole to part 2.
        {"in a run that moves to the next part",
         Tape(Plus(fewer, Plus(run, {after}))),
         {Part(fewer), Part(Plus(run, {after}))},
         ""},
        // CR LF inside the field stays as it is; the record's own line end
        // is a line feed, as every line's.
        {"with CR LF line ends",
         Tape({AddressOnTwoLines("L1", "B1", "\r\n"), after}, "\r\n"),
         {"1," + AddressOnTwoLines("L1", "B1", "\r\n") + "\n2," + after + "\n"},
         ""},
        // A header is one line: its quotes close on it.
        {"in the header, closed on its line",
         "\"loan, id\",b,c\n" + Joined({"L1,x", "L2,y"}, "\n"),
         {"1,L1,x\n2,L2,y\n"},
         ""},
    });
}

TEST_F(PartellRecords, LinesEndedByCarriageReturnsAloneAreSplitAsLinesEndedByLineFeeds) {
    // The file "CSV (Macintosh)" writes: the parts of the same file with line
    // feeds, the run of B1 moved whole to part 2.
    auto lines = Plus(DistinctLines(1, 64999), RunOf("B1", 2));
    const std::vector<std::string> parts = {Part(DistinctLines(1, 64999)), Part(RunOf("B1", 2))};
    const std::string record = AddressOnTwoLines("L1", "B1", "\r");
    Check({
        {"every line", Tape(lines, "\r"), parts, ""},
        {"the last one without its CR", Tape(lines, "\r").substr(0, Tape(lines, "\r").size() - 1), parts, ""},
        {"a CR inside a quoted field", Tape({record}, "\r"), {"1," + record + "\n"}, ""},
    });
}

TEST_F(PartellRecords, BlankLinesAndAFinalCarriageReturnAreLineEnds) {
    const auto fewer = DistinctLines(1, 64998);
    const std::string tape = Tape(Plus(fewer, {Line("R1", "B1")})) + "\n\r\n" + Line("R2", "B1") + "\n\n";
    Check({
        // A blank line is no record: it neither counts nor ends the run of B1,
        // which still fits in part 1.
        {"blank lines", tape, {Part(Plus(fewer, {Line("R1", "B1"), Line("R2", "B1")}))}, ""},
        {"a final CR after CR LF line ends", "h\r\na,b\r\nc,d\r", {"1,a,b\n2,c,d\n"}, ""},
        {"a final CR after line feeds", "h\na,b\nc,d\r", {"1,a,b\n2,c,d\n"}, ""},
    });
}

TEST_F(PartellRecords, AnInputThatCannotBeSplitIsRefusedNamingTheLine) {
    const auto fewer = DistinctLines(1, 64998);
    const std::string inch = "L2,1,2020-01-05,100.00,12\" pipe,B1,x";
    Check({
        // Before the key: it would end the borrower's run and split it over
        // two parts.
        {"inside a field",
         Tape(Plus(fewer, {Line("R1", "B1"), inch, Line("R3", "B1")})),
         {},
         "line 65001 of 'tape.csv': unpaired double quote in field 5\n"},
        {"opening a field that a later quote would close with text after it",
         Tape({"L1,1,2020-01-05,100.00,\"1 High Street,B1,x", Line("L2", "B1")}),
         {},
         "line 2 of 'tape.csv': unpaired double quote in field 5 (the field it opens would end in line 3 with text "
         "after its closing quote)\n"},
        {"opening a field that no quote closes",
         Tape({Line("L1", "B1"), "L2,1,2020-01-05,100.00,\"1 High Street,B1,x", "L3,1,2,3,4,B1,x"}),
         {},
         "line 3 of 'tape.csv': unpaired double quote in field 5 (the field it opens would run to the end of the "
         "file)\n"},
        {"an empty input", "", {}, "'tape.csv' is empty: there is no line to split\n"},
        // A stray quote of the header that the inch mark of line 5 would
        // close: lines 2 to 5 would be the header's, and loans L1 to L4 in
        // no part.
        {"a quote of the header that a later line closes",
         Joined({"id,part,date,balance,\"address,borrower,x", "L1,1,2020-01-05,100.00,1 High Street,B1,x",
                 "L2,1,2020-01-05,100.00,2 Low Road,B2,x", "L3,1,2020-01-05,100.00,3 Mill Lane,B3,x",
                 "L4,1,2020-01-05,100.00,12\",B4,x", "L5,1,2020-01-05,100.00,5 Dale View,B5,x"},
                "\n"),
         {},
         "line 1 of 'tape.csv': unpaired double quote in field 5 of the header (the field it opens would end in line 5: "
         "a header is one line)\n"},
        {"a quote of the header that no line closes",
         Joined({"id,part,date,balance,\"address,borrower,x", "L1,1,2020-01-05,100.00,1 High Street,B1,x"}, "\n"),
         {},
         "line 1 of 'tape.csv': unpaired double quote in field 5 (the field it opens would run to the end of the "
         "file)\n"},
    });
}

TEST_F(PartellRecords, AQuoteThatNeverClosesIsRefusedInBoundedMemory) {
    // The address of line 2 opens a quote that nothing closes; 48 MB of
    // lines follow it, three times the longest record of several lines.
    const std::string line = "L3,1,2020-01-05,100.00,1 High Street Leeds,B3,x";
    const int lines = 1000000;
    std::string tape = kHeader + "\nL2,1,2020-01-05,100.00,\"1 High Street,B1,x\n";
    tape.reserve(tape.size() + static_cast<std::size_t>(lines) * (line.size() + 1));
    for (int i = 0; i < lines; ++i) tape += line + "\n";
    ScratchDir dir;
    WriteFile(dir / "tape.csv", tape);
    const std::string earlier = "1,a part of an earlier split\n";
    WriteFile(dir / "tape_1.csv", earlier);
    // The address space of a split is bounded well below the tape's size,
    // where a reader that holds the rest of the file runs out of memory. The
    // sanitizers' runtime reserves far more than that for itself.
    const std::string limit = e2e::kSanitized ? "" : "ulimit -v 120000 && ";
    const auto r = e2e::Run("/bin/sh", {"-c", limit + "exec \"$0\" tape.csv", kExe}, dir.path());
    // The field is still open at the end of the line that takes the record
    // past 16 MiB: line 2 and its line feed are 43 bytes, each line after it
    // 47 and a line feed, so line k ends at 43 + 48 (k - 3) + 47 bytes, above
    // 16,777,216 from k = 349,527.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "line 2 of 'tape.csv': unpaired double quote in field 5 (the field it opens runs on past 16777216 "
                     "bytes, still open at the end of line 349527; a record of several lines is at most that long)\n");
    // No part, no incomplete file; the earlier part as it was.
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"tape.csv", "tape_1.csv"}));
    EXPECT_EQ(ReadFile(dir / "tape_1.csv"), earlier);
}

}  // namespace
