#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"

namespace {

using namespace assumptions_test;
using Cell = ExternalTableReading::Cell;

// A set that reads its external tables as `reading` says.
class ReadingAssumptions : public RecordingAssumptions {
public:
    ExternalTableReading ReadsExternalTable(const std::string&, int, int) const override { return reading; }
    ExternalTableReading reading;
};

// What loading one file gave: the rows handed to the hook, the findings
// (the file's path written "F") and the refusal.
struct Loaded {
    std::vector<LargeRow> rows;
    std::vector<std::string> findings;
    std::string error;
};

std::string WithoutPath(std::string text, const std::string& path) {
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path)) text.replace(at, path.size(), "F");
    return text;
}

Loaded Load(const std::string& text, int code, int cellCode, const ExternalTableReading& reading = {},
            const std::string& list = "") {
    TempFolder folder("external");
    folder.Write("table.csv", text);
    ReadingAssumptions set;
    set.reading = reading;
    Fragments xml;
    if (!list.empty()) set.AddLookupList(xml.Parse(list));
    name_findings::Clear();
    Loaded loaded;
    try {
        set.LoadCellAssumption("aTable", code, cellCode, folder.File("table.csv"));
    } catch (const std::runtime_error& e) {
        loaded.error = WithoutPath(e.what(), folder.File("table.csv"));
    }
    loaded.rows = set.rows;
    for (const std::string& finding : name_findings::Texts())
        loaded.findings.push_back(WithoutPath(finding, folder.File("table.csv")));
    name_findings::Clear();
    return loaded;
}

struct LineCase {
    std::string line;
    int code;
    int cellCode;
    LargeAssumptionValue value;
    std::string key1;
    std::string key2;
    // What the finding says of line 1; empty for none.
    std::string finding{};
};

// Each kind of table takes its cells by their place on the line; the white
// space around a cell is no part of it, and what is not read as written is
// named with the line.
TEST(LoadCellAssumption, CellRolesByTableKindAndWhatIsNamed) {
    const std::vector<LineCase> cases = {
        // Map2D: key 1, key 2, value.
        {"KA,KB,0.5\n", 11, 0, 0.5, "KA", "KB"},
        {"\"K,A\",KB,0.5\n", 11, 0, 0.5, "K,A", "KB"},
        {"KA,\"KB\",\"0.5\"\n", 11, 0, 0.5, "KA", "KB"},
        {" \"KA\" , KB ,\t0.5 \r\n", 11, 0, 0.5, "KA", "KB"},
        {"Sydney,2020.12,260,79\n", 11, 0, 260.0, "Sydney", "2020.12",
         "the line has 4 cells, and a line of a Map2D is key 1,key 2,value: 79 is ignored"},
        {"KA,KB,0.5,extra,more\n", 11, 0, 0.5, "KA", "KB",
         "the line has 5 cells, and a line of a Map2D is key 1,key 2,value: extra and the cells after it are "
         "ignored"},
        {"KA,KB,0.5,\n", 11, 0, 0.5, "KA", "KB"},  // an empty cell after the value says nothing
        {"KA,KB\n", 11, 0, 0.0, "KA", "KB", "the line has no value: it reads 0"},
        {"KA,KB,\n", 11, 3, std::string(), "KA", "KB", "the value is empty: it reads the empty text"},
        {"\"KA,KB\n", 11, 0, 0.0, "KA,KB", "", "the line has no key 2 and no value: it reads 0"},
        {"Sydney,2020.12,260x\n", 11, 0, 260.0, "Sydney", "2020.12",
         "the value 260x is not wholly a number: it is read as 260"},
        // Map1D: key, value; a third cell is the value.
        {"K1,2,3\n", 10, 0, 3.0, "K1", ""},
        {"K1,-0042x\n", 10, 1, -42, "K1", "", "the value -0042x is not a whole number: it is read as -42"},
        {"K1,Region North\n", 10, 3, std::string("Region North"), "K1", ""},
        {"K1,Region North", 10, 3, std::string("Region North"), "K1", ""},  // last line, no line end
        {" K1 ,\tRegion North \r\n", 10, 3, std::string("Region North"), "K1", ""},
        {"K1,abc\n", 10, 0, 0.0, "K1", "", "the value abc is not a number: it is read as 0"},
        {"K1,12,570\n", 10, 0, 570.0, "K1", ""},
        {"K1,0.5%\n", 10, 0, 0.5, "K1", "", "the value 0.5% is not wholly a number: it is read as 0.5"},
        {"K1,1e400\n", 10, 0, 0.0, "K1", "", "the value 1e400 is beyond the numbers the run holds: it is read as 0"},
        {"K1,1.5\n", 10, 5, 0.0, "K1", ""},  // a cell type without values keeps 0.0
        {"K1,+2.5e1\n", 10, 0, 25.0, "K1", ""},
        {"K1\n", 10, 0, 0.0, "K1", "", "the line has no value: it reads 0"},
        {",0.5\n", 10, 0, 0.5, "", "", "the key is empty"},
        {"K1,2,3,4\n", 10, 0, 3.0, "K1", "",
         "the line has 4 cells, and a line of a Map1D is key,value or key,cell,value: 4 is ignored"},
        // Matrix: the value is the first cell (a number between two
        // characters, which are dropped), replaced by a third; key 1 is the
        // line number, key 2 the second cell.
        {"[0.25]\n", 6, 0, 0.25, "1", ""},
        {" [0.25] \n", 6, 0, 0.25, "1", ""},
        {"[0.25],North\n", 7, 0, 0.25, "1", "North"},
        {"x,North,7\n", 7, 1, 7, "1", "North"},
        {"[12]\n", 6, 1, 12, "1", ""},
        {"label\n", 6, 3, std::string("label"), "1", ""},  // a text keeps every character
        {"100.0\n", 6, 0, 0.0, "1", "",
         "the value 100.0 is read as 0: a number of a matrix file stands between two characters, which are "
         "dropped, as in [0.25]"},
        {"[0.2x]\n", 6, 0, 0.2, "1", "", "the value [0.2x] is not wholly a number: it is read as 0.2"},
        {"[1x]\n", 6, 1, 1, "1", "", "the value [1x] is not a whole number: it is read as 1"},
        {"[0.25],North,7,8\n", 7, 0, 7.0, "1", "North",
         "the line has 4 cells, and a line of a matrix is value, or value,key 2, or value,key 2,value: 8 is ignored"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const Loaded loaded = Load(c.line, c.code, c.cellCode);
        EXPECT_EQ(loaded.error, "");
        ASSERT_EQ(loaded.rows.size(), 1u);
        const LargeRow& row = loaded.rows[0];
        EXPECT_EQ(row.name, "aTable");
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.cellCode, c.cellCode);
        EXPECT_EQ(row.value, c.value);
        EXPECT_EQ(row.key1, c.key1);
        EXPECT_EQ(row.key2, c.key2);
        const std::vector<std::string> findings =
            c.finding.empty() ? std::vector<std::string>{}
                              : std::vector<std::string>{"assumption aTable, file F, line 1: " + c.finding};
        EXPECT_EQ(loaded.findings, findings);
    }
}

TEST(LoadCellAssumption, EmptyAndBlankLinesAreSkippedAndCounted) {
    const Loaded loaded = Load("\n\r\n  \t\nA,1\n", 10, 1);
    ASSERT_EQ(loaded.rows.size(), 1u);
    EXPECT_EQ(loaded.rows[0].key1, "A");
    EXPECT_TRUE(loaded.findings.empty());
    // A matrix counts them among its lines: the line number is the index.
    const Loaded matrix = Load("[1]\n\n[3]\n", 6, 0);
    ASSERT_EQ(matrix.rows.size(), 2u);
    EXPECT_EQ(matrix.rows[1].key1, "3");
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

// The reading a set declares for its tables: keys it reads as whole
// numbers, text values it reads as numbers or as items of a list.
TEST(LoadCellAssumption, WhatASetReadsIsNamedByItsReading) {
    ExternalTableReading postcodes;
    postcodes.key1 = Cell::kStoi;
    postcodes.text = Cell::kListItem;
    postcodes.list = "lstRegionIndex";
    const std::string regions =
        ListXml("lstRegionIndex", {{"Berlin", 1}, {"Rest of West Germany", 6}, {"East Germany", 7}});
    ExternalTableReading indexes;
    indexes.text = Cell::kNumber;
    ExternalTableReading counts;
    counts.key1 = Cell::kWholeNumber;
    counts.text = Cell::kWholeNumber;
    struct Case {
        std::string lines;
        int code;
        int cellCode;
        ExternalTableReading reading;
        std::vector<std::string> findings;
    };
    const std::vector<Case> cases = {
        {"26787,Rest of West Germany \n", 10, 3, postcodes, {}},
        {"26787,rest of west Germany\n", 10, 3, postcodes,
         {"line 1: the value rest of west Germany names no item of lstRegionIndex: it is read as its first item, "
          "Berlin (the item Rest of West Germany differs only in letter case)"}},
        {"26787\n", 10, 3, postcodes, {"line 1: the line has no value: it reads the first item of lstRegionIndex, Berlin"}},
        {"26787,\n", 10, 3, postcodes,
         {"line 1: the value (empty) names no item of lstRegionIndex: it is read as its first item, Berlin"}},
        {"1067a,Berlin\n", 10, 3, postcodes, {"line 1: the key 1067a is not a whole number: it is read as 1067"}},
        {"Sydney,2020.12,260x\n", 11, 3, indexes, {"line 1: the value 260x is not wholly a number: it is read as 260"}},
        {"Sydney,2020.12,\n", 11, 3, indexes, {"line 1: the value is empty: it reads 0"}},
        {"12x,4.5\n", 10, 3, counts,
         {": 2 cells are not read as written: line 1: the key 12x is not a whole number: it is read as 12; line 1: "
          "the value 4.5 is not a whole number: it is read as 4"}},
        // A key as the set reads it: 01067 and 1067 are one post code.
        {"1067,Berlin\n2000,Berlin\n01067,Berlin\n2000,East Germany\n", 10, 3, postcodes,
         {": 2 lines give a key of a line before them again: line 3: the key 01067 of line 1 is given again, with "
          "the same value: the last line is read; line 4: the key 2000 of line 2 is given again, with another "
          "value: the last line is read"}},
        {"Perth,2015.06,100\nPerth,2015.6,100\nPerth,2015.06,110\n", 11, 0, {},
         {"line 3: the keys Perth,2015.06 of line 1 are given again, with another value: the last line is read"}},
        // Seven lines of one slip: the first five are named.
        {"a,1x\nb,2x\nc,3x\nd,4x\ne,5x\nf,6x\ng,7x\n", 10, 0, {},
         {": 7 cells are not read as written: line 1: the value 1x is not wholly a number: it is read as 1; line 2: "
          "the value 2x is not wholly a number: it is read as 2; line 3: the value 3x is not wholly a number: it is "
          "read as 3; line 4: the value 4x is not wholly a number: it is read as 4; line 5: the value 5x is not "
          "wholly a number: it is read as 5; and 2 more, the last on line 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const Loaded loaded = Load(c.lines, c.code, c.cellCode, c.reading, regions);
        EXPECT_EQ(loaded.error, "");
        std::vector<std::string> findings;
        for (const std::string& finding : c.findings)
            findings.push_back("assumption aTable, file F" + std::string(finding[0] == ':' ? "" : ", ") + finding);
        EXPECT_EQ(loaded.findings, findings);
    }
}

// A line the set cannot read ends the run before any loan, naming the file,
// the line and the cell: a header line where the keys are whole numbers.
TEST(LoadCellAssumption, ALineWhoseKeyTheSetCannotReadEndsTheRun) {
    ExternalTableReading postcodes;
    postcodes.key1 = Cell::kStoi;
    postcodes.text = Cell::kStoi;
    struct Case {
        std::string lines;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"zip,region\n01067,3\n",
         "CONFIG,assumption aTable, file F, line 1: the key zip is not a whole number: aTable reads a whole number "
         "there, and the file of a table has no header line"},
        {"01067,3\n99999999999,3\n",
         "CONFIG,assumption aTable, file F, line 2: the key 99999999999 is beyond the whole numbers the run holds: "
         "aTable reads a whole number there"},
        {"01067,3\n,3\n", "CONFIG,assumption aTable, file F, line 2: the key is empty: aTable reads a whole number there"},
        {"01067,East\n",
         "CONFIG,assumption aTable, file F, line 1: the value East is not a whole number: aTable reads a whole number "
         "there, and the file of a table has no header line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(Load(c.lines, 10, 3, postcodes).error, c.error);
    }
}

// A table the set does not keep is not looked at: the names that take no
// effect say so.
TEST(LoadCellAssumption, TheLinesOfATableTheSetDoesNotKeepAreNotLookedAt) {
    ExternalTableReading ignored;
    ignored.kept = false;
    ignored.key1 = Cell::kStoi;
    const Loaded loaded = Load("zip,1x,2,3,4\nzip,\n", 10, 0, ignored);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.rows.size(), 2u);
    EXPECT_TRUE(loaded.findings.empty());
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

// A table whose file gives no line would be empty, as it would without its
// file: each loan would miss its key, or read past the table.
TEST(LoadCellAssumption, AFileWithoutALineOfTheTableEndsTheRun) {
    for (const int code : {10, 11, 6, 7}) {
        for (const std::string& text : {std::string(), std::string("\n \r\n\t\n")}) {
            SCOPED_TRACE(std::to_string(code) + " " + std::to_string(text.size()));
            EXPECT_EQ(Load(text, code, 0).error,
                      "CONFIG,assumption aTable, file F: the file holds no line of the table: aTable would be empty; a "
                      "file of a table holds one row a line");
        }
    }
    // Not a table the set keeps: nothing is looked at.
    ExternalTableReading ignored;
    ignored.kept = false;
    EXPECT_EQ(Load("", 10, 0, ignored).error, "");
}

// An ExternalSource that names no File would leave the table empty; a table
// the set does not keep is not looked at. A map's KeyValue keys are read as
// the keys of its file's lines are, and named alike.
TEST(LoadExternalTable, AnExternalSourceWithoutAFileIsRefusedAndKeysAreNamed) {
    Fragments xml;
    for (const std::string& source : {std::string("<ExternalSource/>"), std::string("<ExternalSource><File/></ExternalSource>"),
                                      std::string("<ExternalSource><File> </File></ExternalSource>")}) {
        SCOPED_TRACE(source);
        ReadingAssumptions set;
        set.largeAssumptionFilesPath_ = "/nonexistent";
        for (const bool cached : {false, true}) {
            set.useBinaryLargeAssumptionsData_ = cached;
            try {
                set.LoadAssumption(xml.Parse("<Assumption><Code>aMap</Code><Datatype>MAP1D</Datatype><Map1D>"
                                             "<CellDatatype>TEXT</CellDatatype>" + source + "</Map1D></Assumption>"),
                                   false, "Country X");
                ADD_FAILURE() << "not refused";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()),
                          "CONFIG,Country X, assumption aMap: its ExternalSource names no File: no file is read, and "
                          "aMap would be an empty table; give the name of its file in File");
            }
        }
    }
    ReadingAssumptions ignoring;
    ignoring.reading.kept = false;
    EXPECT_NO_THROW(ignoring.LoadExternalTable("aMap", 10, 3, "", "Country X"));

    ReadingAssumptions keys;
    keys.reading.key1 = Cell::kWholeNumber;
    keys.reading.key2 = Cell::kNumber;
    name_findings::Clear();
    keys.NameMapKeySlips("aMap", 11, 3, "200,702", "1.5%", "Country X, assumption aMap");
    keys.NameMapKeySlips("aMap", 11, 3, "200", "1.5", "Country X, assumption aMap");
    keys.NameMapKeySlips("aMap", 10, 3, "12 ", "x", "Country X, assumption aMap");
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{"Country X, assumption aMap: <Key1>200,702</Key1> is not a whole number: it is "
                                        "read as 200",
                                        "Country X, assumption aMap: <Key2>1.5%</Key2> is not wholly a number: it is "
                                        "read as 1.5",
                                        "Country X, assumption aMap: <Key1>12 </Key1> is not a whole number: it is "
                                        "read as 12"}));
    name_findings::Clear();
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

TEST(SplitExternalLine, CellsAreTrimmedAndQuotedCellsKeepTheirCommas) {
    const external_table::Cells cells = external_table::Split(" a ,\"b, c\" x, \"d\",e,f,g\r\n");
    EXPECT_EQ(cells.count, 6);
    EXPECT_EQ(cells.at[0], "a");
    EXPECT_EQ(cells.at[1], "b, c");  // what follows the closing quote is not read
    EXPECT_EQ(cells.at[2], "d");
    EXPECT_EQ(cells.at[3], "e");
    EXPECT_EQ(cells.firstMore, "f");
    EXPECT_EQ(external_table::Split(" \t\r\n").count, 0);
    EXPECT_EQ(external_table::Split("a,").count, 2);
}

}  // namespace

namespace {

// The entries a table element gives beside its ExternalSource: named with
// which the file's lines replace, by the keys as the set reads them.
TEST(NameEntriesBesideFile, WhatIsReadAndWhatIsIgnored) {
    TempFolder folder("beside");
    folder.Write("zip.csv", "01067,Berlin\n01069,Munich\n");
    folder.Write("rows.csv", "[1.5]\n[2.5]\n");
    const auto table = [](std::vector<TableKeyValue> keyValues, std::vector<TableCell> cells, const char* file) {
        TableRead read;
        read.place = "Country GER, assumption aMap";
        read.keyValues = std::move(keyValues);
        read.cells = std::move(cells);
        read.externalFile = file;
        return read;
    };
    const std::string at = "Country GER, assumption aMap: it holds ";
    const struct {
        const char* what;
        TableRead read;
        int code;
        Cell keys;
        bool cached;
        std::string finding;  // empty: none
    } cases[] = {
        {"a key the file gives, as a whole number",
         table({{"1067", "", "Hamburg", 1}, {"99999", "", "Hamburg", 3}}, {}, "zip.csv"),
         10, Cell::kStoi, false,
         at + "2 KeyValues beside its ExternalSource: they are stored first and the lines of F/zip.csv after them, a "
              "line replacing the value of a key it gives too: the file gives the key of KeyValue 1 (<Key1>1067"
              "</Key1>), which is ignored, and the other 1 KeyValue is read"},
        {"the same key as a text is another", table({{"1067", "", "Hamburg", 1}}, {}, "zip.csv"), 10, Cell::kText,
         false,
         at + "1 KeyValue beside its ExternalSource: it is stored first and the lines of F/zip.csv after it, a line "
              "replacing the value of a key it gives too: the file does not give its key: it is read"},
        // The cache holds the table its definitions made, the KeyValue with
        // them: read as without the cache.
        {"the cache read", table({{"1067", "", "Hamburg", 1}}, {}, "zip.csv"), 10, Cell::kStoi, true,
         at + "1 KeyValue beside its ExternalSource: it is stored first and the lines of F/zip.csv after it, a line "
              "replacing the value of a key it gives too: the file gives the key of KeyValue 1 (<Key1>1067</Key1>), "
              "which is ignored"},
        {"the cache read, the file gone", table({{"1067", "", "Hamburg", 1}}, {}, "gone.csv"), 10, Cell::kStoi, true,
         at + "1 KeyValue beside its ExternalSource: it is read as the run that wrote the cache file F/aMap.dat read "
              "it with the lines of F/gone.csv, which cannot be opened now"},
        {"Cells beside a matrix's file", table({}, {{{1, 0, 0}, "9", "", 1}}, "rows.csv"), 6, Cell::kText, false,
         at + "1 Cell beside its ExternalSource: it is stored first and the lines of F/rows.csv after it, a line "
              "replacing the cells of its row"},
        {"no entry beside the file", table({}, {}, "zip.csv"), 10, Cell::kStoi, false, ""},
        {"entries without a file", table({{"1067", "", "Hamburg", 1}}, {}, ""), 10, Cell::kStoi, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingAssumptions set;
        set.reading.key1 = c.keys;
        set.largeAssumptionFilesPath_ = folder.Path();
        set.useBinaryLargeAssumptionsData_ = c.cached;
        name_findings::Clear();
        set.NameEntriesBesideFile("aMap", c.code, 3, c.read);
        std::vector<std::string> found;
        for (const std::string& text : name_findings::Texts()) found.push_back(WithoutPath(text, folder.Path()));
        EXPECT_EQ(found, c.finding.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.finding});
        name_findings::Clear();
    }
}

}  // namespace
