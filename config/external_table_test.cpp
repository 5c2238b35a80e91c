#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "config/testing/assumptions_test_support.h"

namespace {

using namespace assumptions_test;

struct LineCase {
    std::string line;
    int code;
    int cellCode;
    LargeAssumptionValue value;
    std::string key1;
    std::string key2;
};

TEST(ParseCellAssumptionLine, FieldRolesByTableKind) {
    const std::vector<LineCase> cases = {
        // Map2D: key 1, key 2, value.
        {"KA,KB,0.5\n", 11, 0, 0.5, "KA", "KB"},
        {"\"K,A\",KB,0.5\n", 11, 0, 0.5, "K,A", "KB"},
        {"KA,\"KB\",\"0.5\"\n", 11, 0, 0.5, "KA", "KB"},
        {"KA,KB,0.5,extra,more\n", 11, 0, 0.5, "KA", "KB"},  // fields after the third are ignored
        {"KA,KB\n", 11, 0, 0.0, "KA", "KB"},                 // no value field: 0.0
        {"KA,KB,\n", 11, 3, std::string(), "KA", "KB"},
        {"\"KA,KB\n", 11, 0, 0.0, "KA,KB", ""},  // a quote without its closing quote runs to the line end
        // Map1D: key, value; a third field replaces the second.
        {"K1,2,3\n", 10, 0, 3.0, "K1", ""},
        {"K1,-0042x\n", 10, 1, -42, "K1", ""},
        {"K1,Region North\n", 10, 3, std::string("Region North"), "K1", ""},
        {"K1,Region North", 10, 3, std::string("Region North"), "K1", ""},  // last line, no line end
        {"K1,Region North\r", 10, 3, std::string("Region North"), "K1", ""},
        {"K1,abc\n", 10, 0, 0.0, "K1", ""},   // no number: 0.0
        {"K1,1.5\n", 10, 5, 0.0, "K1", ""},   // a cell type without values keeps 0.0
        {"K1,+2.5e1\n", 10, 0, 25.0, "K1", ""},
        // Matrix: the value is field 1 (one character either side of a number),
        // replaced by field 3; key 1 is the line number, key 2 field 2.
        {"[0.25]\n", 6, 0, 0.25, "4", ""},
        {"[0.25],North\n", 7, 0, 0.25, "4", "North"},
        {"x,North,7\n", 7, 1, 7, "4", "North"},
        {"[12]\n", 6, 1, 12, "4", ""},
        {"label\n", 6, 3, std::string("label"), "4", ""},  // text keeps every character
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingAssumptions set;
        set.externalTableRow_ = 4;
        set.ParseCellAssumptionLine(c.line, "aTable", c.code, c.cellCode);
        ASSERT_EQ(set.rows.size(), 1u);
        const LargeRow& row = set.rows[0];
        EXPECT_EQ(row.name, "aTable");
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.cellCode, c.cellCode);
        EXPECT_EQ(row.value, c.value);
        EXPECT_EQ(row.key1, c.key1);
        EXPECT_EQ(row.key2, c.key2);
    }
}

TEST(ParseCellAssumptionLine, EmptyLinesAreSkipped) {
    RecordingAssumptions set;
    for (const char* line : {"", "\n", "\r"}) set.ParseCellAssumptionLine(line, "aTable", 10, 0);
    EXPECT_TRUE(set.rows.empty());
}

TEST(LoadCellAssumption, NumbersLinesFromOneAndReadsCrLfFiles) {
    TempFolder folder("lines");
    folder.Write("map.csv", "A,1\r\n\r\nB,\"2\"\r\nC,3");
    RecordingAssumptions set;
    set.LoadCellAssumption("aMap", 10, 1, folder.File("map.csv"));
    ASSERT_EQ(set.rows.size(), 3u);
    EXPECT_EQ(set.rows[0].key1, "A");
    EXPECT_EQ(set.rows[1].value, LargeAssumptionValue(2));
    EXPECT_EQ(set.rows[2].value, LargeAssumptionValue(3));
    EXPECT_EQ(set.ExternalTableRow(), 5);  // four lines read, the empty one included

    set.rows.clear();
    folder.Write("matrix.csv", "[1.5]\n[2.5]\n");
    set.LoadCellAssumption("aMatrix", 6, 0, folder.File("matrix.csv"));
    ASSERT_EQ(set.rows.size(), 2u);
    EXPECT_EQ(set.rows[1].key1, "2");
    EXPECT_EQ(set.rows[1].value, LargeAssumptionValue(2.5));
}

// A map without its file would let every loan miss its key unnoticed: it
// ends the run as a missing tape does. A matrix without its file adds
// nothing here; reading its cells fails later.
TEST(LoadCellAssumption, AMissingFileEndsAMapAndAddsNothingToAMatrix) {
    const std::string path = "/nonexistent/folder/table.csv";
    for (const int code : {10, 11}) {
        RecordingAssumptions set;
        try {
            set.LoadCellAssumption("aMap", code, 0, path);
            ADD_FAILURE() << code << ": no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + path) << code;
        }
        EXPECT_TRUE(set.rows.empty()) << code;
    }
    for (const int code : {6, 7}) {
        RecordingAssumptions set;
        EXPECT_NO_THROW(set.LoadCellAssumption("aMatrix", code, 0, path)) << code;
        EXPECT_TRUE(set.rows.empty()) << code;
    }
}

TEST(LoadCellAssumption, ALineLongerThanTheBufferIsReadInPieces) {
    TempFolder folder("long");
    const std::string key(40000, 'k');
    folder.Write("long.csv", key + ",1\nB,2\n");
    RecordingAssumptions set;
    set.LoadCellAssumption("aMap", 10, 1, folder.File("long.csv"));
    ASSERT_EQ(set.rows.size(), 3u);
    EXPECT_EQ(set.rows[0].key1, std::string(31999, 'k'));
    EXPECT_EQ(set.rows[1].key1, std::string(40000 - 31999, 'k'));
    EXPECT_EQ(set.rows[2].key1, "B");
}

}  // namespace
