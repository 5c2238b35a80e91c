/*
 * Checks the binary cache of large tables end to end: a writer set loads tables from CSV files and
 * serialises them, something on disk or in the configuration may change, and a reader set collects
 * the names and deserialises. CachedTables holds one table of each container kind, and
 * LargeTableCache the folder and elements both sides use. A reader needs its folder and cache flag
 * before it loads, and its tables registered before deserialise can fill them. Errors are compared
 * by their text, often word for word. The last test turns to lookup lists that redefine a code or
 * come from a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "config/large_table_codec.h"
#include "config/testing/assumptions_test_support.h"
#include "core/commit/output_file.h"
#include "core/commit/run_files.h"

namespace {

using namespace assumptions_test;

// A set with one large table of every kind, filled from external table lines.
class CachedTables : public RecordingAssumptions {
public:
    // The registry keeps pointers to this object's members, so a copy of a registered set would
    // still refer to the tables of the original. The names also decide the order of the work: the
    // tests below expect the tables in order of name, aIntDouble first.
    void RegisterLargeAssumptions() override {
        largeAssumptions_["aTextDouble"] = &textDouble;
        largeAssumptions_["aTextText"] = &textText;
        largeAssumptions_["aTextInt"] = &textInt;
        largeAssumptions_["aIntDouble"] = &intDouble;
        largeAssumptions_["aIntInt"] = &intInt;
        largeAssumptions_["aIntText"] = &intText;
        largeAssumptions_["aUIntULong"] = &uintULong;
        largeAssumptions_["aVector"] = &vector;
    }
    // The alternative held by the value follows the table's CellDatatype, and std::get throws when
    // it is not the one the member needs. Integer keys arrive as text and go through std::stoi.
    // Lines for aIntInt and aUIntULong would be dropped here; the tests fill those two tables by
    // hand.
    void SetCountryLargeAssumptionRow(const std::string& name, const int&, const int&,
                                      const LargeAssumptionValue& value, const std::string& key1,
                                      const std::string&) override {
        if (name == "aTextDouble") textDouble[key1] = std::get<double>(value);
        if (name == "aTextText") textText[key1] = std::get<std::string>(value);
        if (name == "aTextInt") textInt[key1] = std::get<int>(value);
        if (name == "aIntDouble") intDouble[std::stoi(key1)] = std::get<double>(value);
        if (name == "aIntText") intText[std::stoi(key1)] = std::get<std::string>(value);
        if (name == "aVector") vector.push_back(std::get<double>(value));
    }
    // The tables the configuration gives by external file.
    bool SameExternalTables(const CachedTables& o) const {
        // Doubles are compared exactly, so a value that lost its last bit on the way through the
        // cache would show.
        return textDouble == o.textDouble && textText == o.textText && textInt == o.textInt &&
               intDouble == o.intDouble && intText == o.intText && vector == o.vector;
    }

    TextDoubleMap textDouble;
    TextTextMap textText;
    TextIntMap textInt;
    IntDoubleMap intDouble;
    IntIntMap intInt;
    IntTextMap intText;
    UIntULongMap uintULong;
    DoubleVector vector;
};

std::string Element(const std::string& name, const std::string& kind, const std::string& cellType,
                    const std::string& file) {
    // The kind serves both as the text of the Datatype and as the name of the element that holds
    // the cells. Later tests edit this text by searching for exact pieces of it, so added blanks
    // or another order of elements would leave their edits without effect.
    return "<Assumption><Code>" + name + "</Code><Datatype>" + kind + "</Datatype><" + kind +
           "><CellDatatype>" + cellType + "</CellDatatype><ExternalSource><File>" + file + "</File></ExternalSource></" +
           kind + "></Assumption>";
}

class LargeTableCache : public ::testing::Test {
protected:
    LargeTableCache() : folder("cache") {
        // These are 22 bytes, 11 to a line, a number the messages about a changed file quote
        // below.
        folder.Write("td.csv", "north,0.25\nsouth,1e-3\n");
        // The quoted field holds a comma, so a reader that split the line at every comma would cut
        // the name.
        folder.Write("tt.csv", "1000,\"Amsterdam, Centre\"\n2000,Utrecht\n");
        folder.Write("ti.csv", "A,7\nB,-8\n");
        folder.Write("id.csv", "1,0.5\n2,1.5\n");
        folder.Write("it.csv", "5,five\n");
        // Lines without a key: the vector takes its values in the order of the lines.
        folder.Write("vec.csv", "[0.1]\n[0.2]\n[0.3]\n");
    }
    // Reads the configuration elements of the tables into `set`, each as
    // `edit` gives it.
    void LoadConfiguration(CachedTables& set,
                           const std::function<std::string(const std::string&)>& edit = [](const std::string& e) {
                               return e;
                           }) {
        // Set before the loop, because a writer opens the CSV files while it loads the elements.
        set.largeAssumptionFilesPath_ = folder.Path();
        for (const std::string& element :
             {Element("aTextDouble", "Map1D", "DECIMAL", "td.csv"), Element("aTextText", "Map1D", "TEXT", "tt.csv"),
              Element("aTextInt", "Map1D", "INTEGER", "ti.csv"), Element("aIntDouble", "Map1D", "DECIMAL", "id.csv"),
              Element("aIntText", "Map1D", "TEXT", "it.csv"), Element("aVector", "Matrix1D", "DECIMAL", "vec.csv")}) {
            set.LoadAssumption(xml.Parse(edit(element)), false);
        }
        // Registration may follow the loading, since the rows go straight to the members by name;
        // serialise and deserialise are what go through the registry later.
        set.RegisterLargeAssumptions();
    }
    TempFolder folder;
    Fragments xml;
};

TEST_F(LargeTableCache, EveryKindRoundTripsThroughItsDatFile) {
    CachedTables writer;
    LoadConfiguration(writer);
    // No element gives these two tables, so they are filled directly. The unsigned values use the
    // top bit of their types: 4000000000 is above 2147483647, and 18000000000000000000 is above
    // 9223372036854775807, so a narrower type on the way would change them.
    writer.intInt = {{1, -2}, {3, 4}};
    writer.uintULong = {{4000000000u, 18000000000000000000ul}};
    ASSERT_EQ(writer.textText.at("1000"), "Amsterdam, Centre");
    ASSERT_EQ(writer.vector, (DoubleVector{0.1, 0.2, 0.3}));
    writer.serialise();
    // serialise goes by the registry, not by what the configuration gave, so the two tables filled
    // by hand have files too.
    for (const auto& [name, ref] : writer.LargeAssumptions()) {
        EXPECT_TRUE(std::filesystem::exists(folder.File(name + ".dat"))) << name;
    }

    CachedTables reader;
    // Must be set before the loading: with it the elements only leave their names in the list that
    // deserialise walks.
    reader.useBinaryLargeAssumptionsData_ = true;
    LoadConfiguration(reader);  // the CSV files are not opened: the names are collected
    EXPECT_TRUE(reader.rows.empty());
    EXPECT_TRUE(reader.vector.empty());
    reader.textText["stale"] = "replaced";  // the cache replaces what a table held
    reader.deserialise();
    EXPECT_TRUE(reader.SameExternalTables(writer));
    EXPECT_EQ(reader.textDouble.at("south"), 1e-3);
    // Registered tables the configuration does not give by external file are
    // not read back, although their cache files exist.
    EXPECT_TRUE(reader.intInt.empty() && reader.uintULong.empty());
}

TEST_F(LargeTableCache, TablesWithoutAnExternalFileRoundTripWhenCollected) {
    CachedTables writer;
    writer.largeAssumptionFilesPath_ = folder.Path();
    writer.RegisterLargeAssumptions();
    writer.intInt = {{1, -2}, {3, 4}};
    writer.uintULong = {{4000000000u, 18000000000000000000ul}};
    writer.serialise();

    CachedTables reader;
    reader.largeAssumptionFilesPath_ = folder.Path();
    reader.RegisterLargeAssumptions();
    // Put in by hand, in place of names collected from external sources. With no external file
    // known for these tables, deserialise compares only the name and the kind of the record before
    // it decodes the table, and neither a source nor the definitions are asked for.
    reader.cachedLargeAssumptions_ = {"aIntInt", "aUIntULong"};
    reader.deserialise();
    EXPECT_EQ(reader.intInt, writer.intInt);
    EXPECT_EQ(reader.uintULong, writer.uintULong);
}

std::string Bytes(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text,
    // which differs from any cache file, as those have at least a header.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Through a run's files the cache files are outputs of the run: the same
// bytes, at their names only once the run commits, kept as "<name>.incomplete"
// when it fails.
TEST_F(LargeTableCache, ThroughARunsFilesTheCacheFilesTakeTheirNamesWithTheRun) {
    CachedTables tables;
    LoadConfiguration(tables);
    tables.intInt = {{1, -2}, {3, 4}};
    // Without an opener, serialise makes run files of its own and commits them before it returns,
    // so the bytes can be read at once. They are the measure for the two runs below.
    tables.serialise();
    std::vector<std::string> names;
    std::vector<std::string> alone;
    for (const auto& [name, ref] : tables.LargeAssumptions()) {
        names.push_back(folder.File(name + ".dat"));
        alone.push_back(Bytes(names.back()));
        // Taken away again, so that a file found at its name later can only come from the run
        // under test.
        std::filesystem::remove(names.back());
    }
    ASSERT_EQ(names.size(), 8u);
    const auto opener = [](lumo::files::RunFiles& files) {
        // The opener refers to the run's files and does not own them: they must live until
        // serialise has returned.
        return [&files](const std::string& path) -> lumo::files::OutputFile& { return files.Open(path); };
    };

    lumo::files::RunFiles committed;
    tables.serialise(opener(committed));
    for (const std::string& name : names) EXPECT_FALSE(std::filesystem::exists(name)) << name;
    committed.Commit();
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Bytes(names[i]), alone[i]) << names[i];

    lumo::files::RunFiles failed;
    // One table changes between the runs. That tells the two apart: had the failed run touched the
    // committed files, aIntInt.dat would no longer hold its earlier bytes.
    tables.intInt = {{5, 6}};
    tables.serialise(opener(failed));
    std::vector<std::string> incomplete;
    for (const std::string& name : names) incomplete.push_back(name + ".incomplete");
    // The paths come back in the order they were opened, which is the order in which serialise
    // walks the registry, the same as that of the names gathered above.
    EXPECT_EQ(failed.KeepIncomplete(), incomplete);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Bytes(names[i]), alone[i]) << names[i];
        // The incomplete aIntInt file holds the new entry, so it is left out of the comparison;
        // the other seven must match the earlier bytes.
        if (names[i].find("aIntInt.dat") == std::string::npos) {
            EXPECT_EQ(Bytes(incomplete[i]), alone[i]) << incomplete[i];
        }
    }
}

TEST_F(LargeTableCache, CacheFilePaths) {
    CachedTables set;
    // Only texts are built here and no folder has to exist. The path for large assumptions wins
    // once it is set; until then the default is reached from the files path, with its dots left as
    // they are.
    set.filesPath_ = "/data/run";
    EXPECT_EQ(set.LargeAssumptionCacheFile("aMapZipToHPI"), "/data/run/../../xml/LargeAssumptions/aMapZipToHPI.dat");
    set.largeAssumptionFilesPath_ = "/data/large";
    EXPECT_EQ(set.LargeAssumptionCacheFile("aMapZipToHPI"), "/data/large/aMapZipToHPI.dat");
}

TEST_F(LargeTableCache, AnEmptyRegistryWritesNothing) {
    RecordingAssumptions set;
    // A folder of its own, because the fixture's folder already holds the CSV files and could not
    // be found empty.
    set.largeAssumptionFilesPath_ = folder.Path() + "/empty";
    std::filesystem::create_directories(set.largeAssumptionFilesPath_);
    set.serialise();
    EXPECT_TRUE(std::filesystem::is_empty(set.largeAssumptionFilesPath_));
}

// The error of deserialise, or "" when there is none.
std::string DeserialiseError(Assumptions& set) {
    // deserialise turns what goes wrong with a file into a runtime_error that names it. An
    // exception of another type is not caught here and fails the test.
    try {
        set.deserialise();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST_F(LargeTableCache, UnreadableCacheFilesThrowNamingTheFile) {
    CachedTables writer;
    writer.largeAssumptionFilesPath_ = folder.Path();
    writer.RegisterLargeAssumptions();
    // A hundred doubles take 800 bytes, so cutting the last 100 bytes for the truncated case lands
    // among the values, far behind the header.
    writer.vector = DoubleVector(100, 0.5);
    writer.serialise();
    std::string archive;
    {
        std::ifstream in(folder.File("aVector.dat"), std::ios::binary);
        archive.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(archive.size(), 800u);

    struct Case {
        std::string what;
        std::string content;  // "" with `missing` leaves no file
        bool missing;
    };
    // The forged signature length is the 64-bit number 4294967296 in little-endian order. Its text
    // is built with an explicit size of 8, since it begins with zero bytes and would otherwise end
    // at once. CheckArchiveSignature compares the length with that of the real signature and
    // throws before the archive library reads it.
    const std::vector<Case> cases = {{"missing", "", true},
                                     {"empty", "", false},
                                     {"foreign", "this is no archive, only some text of some length", false},
                                     // The archive library would take this
                                     // signature length and ask for 4 GB.
                                     {"signature length", std::string("\x00\x00\x00\x00\x01\x00\x00\x00", 8) +
                                                              archive.substr(8), false},
                                     {"truncated", archive.substr(0, archive.size() - 100), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.File("aVector.dat"));
        if (!c.missing) folder.Write("aVector.dat", c.content);
        CachedTables reader;
        reader.largeAssumptionFilesPath_ = folder.Path();
        reader.RegisterLargeAssumptions();
        reader.cachedLargeAssumptions_ = {"aVector"};
        const std::string error = DeserialiseError(reader);
        // Only the path is looked for, because the reason after it differs from case to case.
        EXPECT_NE(error.find(folder.File("aVector.dat")), std::string::npos) << error;
    }
}

// Every count is checked against the bytes left before anything is
// allocated: a forged 72-byte file once asked for 4 GB of doubles, and a map
// for as many buckets, before the archive noticed the missing bytes.
TEST_F(LargeTableCache, CountsBeyondTheFileFailAtOnceNamingTheFile) {
    // Per table, the archive header and the table's record, as every cache
    // file of it starts: its file without the empty table's count.
    CachedTables empty;
    empty.largeAssumptionFilesPath_ = folder.Path();
    empty.RegisterLargeAssumptions();
    empty.serialise();
    std::map<std::string, std::string> headers;
    for (const auto& [name, ref] : empty.LargeAssumptions()) {
        std::string& header = headers[name];
        std::ifstream in(folder.File(name + ".dat"), std::ios::binary);
        header.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_GT(header.size(), 8u);
        // An empty table is stored as its count alone, the last 8 bytes of the file; what stays is
        // valid up to the point where a forged table can be joined on.
        header.resize(header.size() - 8);
    }
    // The bytes as this machine holds them in memory, so that the reader sees the very number the
    // expected fault quotes.
    const auto u64 = [](std::uint64_t value) { return std::string(reinterpret_cast<const char*>(&value), 8); };

    // Each table breaks one rule of the layout. The first claims 2^29 doubles, which would be 4
    // GB, with 8 bytes behind the count; the third claims two, 16 bytes, with 8 there. In the text
    // tables the count of 1 is accepted and the fault lies deeper: a text of 2^33 bytes, or a key
    // with no value after it. The aIntDouble case is the reverse, a complete empty table followed
    // by one byte too many.
    const struct {
        const char* name;
        std::string table;
        const char* fault;
    } cases[] = {
        {"aVector", u64(std::uint64_t{1} << 29) + std::string(8, '\0'),
         "it counts 536870912 values of at least 8 bytes, but 8 bytes are left"},
        {"aVector", u64(~std::uint64_t{0}), "it counts 18446744073709551615 values"},
        {"aVector", u64(2) + std::string(8, '\0'), "it counts 2 values of at least 8 bytes, but 8 bytes are left"},
        {"aIntInt", u64(std::uint64_t{1} << 40), "it counts 1099511627776 entries of at least 8 bytes"},
        {"aTextText", u64(1) + u64(std::uint64_t{1} << 33) + std::string(8, 'k'),
         "it ends before a text of 8589934592 bytes"},
        {"aTextDouble", u64(1) + u64(8) + std::string(8, 'k'), "it ends before a value (0 bytes left)"},
        {"aIntDouble", u64(0) + "x", "1 bytes follow the table"},
        {"aVector", "", "it ends before the count (0 bytes left)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.fault);
        folder.Write(std::string(c.name) + ".dat", headers.at(c.name) + c.table);
        CachedTables reader;
        reader.largeAssumptionFilesPath_ = folder.Path();
        reader.RegisterLargeAssumptions();
        reader.cachedLargeAssumptions_ = {c.name};
        // Filled beforehand, so that finding them empty after the failure shows that the old
        // content went too. For the other tables of the cases these two are not looked at.
        reader.vector = {1.0};
        reader.textText = {{"stale", "stale"}};
        const std::string error = DeserialiseError(reader);
        // A search from the back limited to position 0 finds the text only at the very start, so
        // this asks that the message begins with the path.
        EXPECT_EQ(error.rfind("Cannot read the large assumption cache file " + folder.File(std::string(c.name) + ".dat") +
                                  ": ",
                              0),
                  0u)
            << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        // Nothing half-read stays behind.
        EXPECT_TRUE(reader.vector.empty() || std::string(c.name) != "aVector");
        EXPECT_TRUE(reader.textText.empty() || std::string(c.name) != "aTextText");
    }
}

// A cache file records what its table was made from, and a run reads it
// only for the table it was written for, made from what the configuration
// gives now: the File, the CellDatatype and Datatype, and the file's bytes
// as they are now. Once a stale file of another table, or of a changed CSV
// file, was read as the table.
TEST_F(LargeTableCache, ACacheFileIsReadOnlyForWhatItWasMadeFrom) {
    // The ending is written out here rather than shared with the code, and whole messages are
    // compared: a change of wording there has to be made here as well.
    const std::string again = ": write the cache again (General/SerializeLargeAssumptionsData TRUE), or read the file "
                              "(UseBinaryLargeAssumptionsData FALSE)";
    const auto cannot = [&](const std::string& name) {
        return "Cannot read the large assumption cache file " + folder.File(name + ".dat") + ": ";
    };
    // The edit is applied to all six elements and leaves those without the searched text as they
    // are. It keeps copies of both texts, since the strings passed in are gone by the time it is
    // called.
    const auto replace = [](std::string from, std::string to) {
        return [from, to](const std::string& element) {
            std::string edited = element;
            if (const std::size_t at = edited.find(from); at != std::string::npos) edited.replace(at, from.size(), to);
            return edited;
        };
    };
    const auto same = [](const std::string& element) { return element; };
    const std::string td = "north,0.25\nsouth,1e-3\n";
    // The change works on the disk between writing and reading, the edit on the reader's
    // configuration. The expected error follows the order of the checks: table name, kind,
    // Datatype, File, CellDatatype, then the file's bytes. So another File is told by its name,
    // although it.csv also differs from td.csv in size.
    const struct {
        std::string what;
        std::function<void()> change;
        std::function<std::string(const std::string&)> edit;
        std::string error;
    } cases[] = {
        {"as written", [] {}, same, ""},
        {"its file written again with its bytes", [&] { folder.Write("td.csv", td); }, same, ""},
        {"its file copied over it",
         [&] {
             // The copy exists beside the original, so it has another file number. The quick
             // comparison of number and times therefore fails, the size of 22 still agrees, and
             // the digest of the bytes decides that the cache holds.
             folder.Write("copy.csv", td);
             std::filesystem::rename(folder.File("copy.csv"), folder.File("td.csv"));
         },
         same, ""},
        // The cache is then all the run has of the table.
        {"its file removed", [&] { std::filesystem::remove(folder.File("td.csv")); }, same, ""},
        {"a byte of its file changed", [&] { folder.Write("td.csv", "north,0.25\nsouth,1e-4\n"); }, same,
         cannot("aTextDouble") + "it was written from " + folder.File("td.csv") +
             ", which holds other bytes now (of the same number, 22)" + again},
        {"a line added to its file", [&] { folder.Write("td.csv", td + "east,1\n"); }, same,
         cannot("aTextDouble") + "it was written from " + folder.File("td.csv") +
             " when the file held 22 bytes, and it holds 29 now" + again},
        {"another File", [] {}, replace("td.csv", "it.csv"),
         cannot("aTextDouble") + "it was written from the file td.csv, and the configuration names it.csv" + again},
        {"another CellDatatype", [] {}, replace("<Code>aTextInt</Code><Datatype>Map1D</Datatype><Map1D><CellDatatype>INTEGER",
                                                "<Code>aTextInt</Code><Datatype>Map1D</Datatype><Map1D><CellDatatype>DECIMAL"),
         cannot("aTextInt") + "it was written with the CellDatatype INTEGER, and the configuration gives DECIMAL" + again},
        {"another Datatype", [] {},
         [](const std::string& element) {
             // Built anew instead of edited, because the kind stands in three places of the
             // element: the Datatype and the opening and closing tags of its content.
             if (element.find("<Code>aIntText<") == std::string::npos) return element;
             return Element("aIntText", "Map2D", "TEXT", "it.csv");
         },
         cannot("aIntText") + "it holds aIntText as a MAP1D, and the configuration gives a MAP2D" + again},
        {"two cache files swapped",
         [&] {
             // Both files stay whole and well formed, so only the table name in their records
             // gives the exchange away. aTextDouble comes before aTextText in the walk, which is
             // why the error names it.
             std::filesystem::rename(folder.File("aTextDouble.dat"), folder.File("swap.dat"));
             std::filesystem::rename(folder.File("aTextText.dat"), folder.File("aTextDouble.dat"));
             std::filesystem::rename(folder.File("swap.dat"), folder.File("aTextText.dat"));
         },
         same,
         cannot("aTextDouble") + "it holds the table aTextText, not aTextDouble: it is the cache file of another table" +
             again},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the original file and from cache files written anew, since the
        // case before may have changed, removed or swapped them.
        folder.Write("td.csv", td);
        CachedTables writer;
        LoadConfiguration(writer);
        writer.serialise();
        c.change();
        CachedTables reader;
        reader.useBinaryLargeAssumptionsData_ = true;
        LoadConfiguration(reader, c.edit);
        const std::string error = DeserialiseError(reader);
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            EXPECT_TRUE(reader.SameExternalTables(writer));
        }
    }
    folder.Write("td.csv", td);

    // A table the configuration gave by its cells when the cache was written.
    CachedTables cells;
    cells.largeAssumptionFilesPath_ = folder.Path();
    // No element was loaded, so none of the eight files written next records a source, and they
    // replace those of the cases above.
    cells.RegisterLargeAssumptions();
    cells.textDouble = {{"north", 0.25}};
    cells.serialise();
    CachedTables reader;
    reader.useBinaryLargeAssumptionsData_ = true;
    LoadConfiguration(reader);
    // All six collected tables would be refused for the same reason. The error stops at the first
    // by name, aIntDouble, although aTextDouble was loaded first.
    EXPECT_EQ(DeserialiseError(reader), cannot("aIntDouble") +
                                            "it was written from the cells the configuration gave aIntDouble, not from "
                                            "a file" + again);

    // A file without a record (an earlier lumorun's), and a record of the
    // table's name but another kind.
    const std::string table = EncodeLargeTable(&cells.intInt);
    const std::string written = Bytes(folder.File("aIntInt.dat"));
    // Kind 5 is the position of IntIntMap among the alternatives of LargeAssumptionRef, where the
    // empty one is 0; the kind 1 used below is TextDoubleMap.
    const std::string record = EncodeLargeTableRecord({"aIntInt", 5, std::nullopt, {}});
    // A cache file is the archive header, the record and the table, in this order. This makes sure
    // the record lies where the sizes say before the header is cut off in front of it.
    ASSERT_EQ(written.substr(written.size() - table.size() - record.size(), record.size()), record);
    const std::string archive = written.substr(0, written.size() - table.size() - record.size());
    for (const auto& [bytes, fault] :
         {std::pair{archive + table, std::string("it holds no record of what its table was made from")},
          std::pair{archive + EncodeLargeTableRecord({"aIntInt", 1, std::nullopt, {}}) + table,
                    "it holds a table of kind 1, and aIntInt is of kind 5" + again}}) {
        folder.Write("aIntInt.dat", bytes);
        CachedTables kinds;
        kinds.largeAssumptionFilesPath_ = folder.Path();
        kinds.RegisterLargeAssumptions();
        kinds.cachedLargeAssumptions_ = {"aIntInt"};
        EXPECT_EQ(DeserialiseError(kinds), cannot("aIntInt") + fault);
    }
}

// The table a run reads is what every definition of it makes, the
// KeyValues beside its file and a later definition in a deal group too: a
// cache file written from other definitions than the configuration gives
// now is refused, saying both.
TEST_F(LargeTableCache, ACacheFileIsReadOnlyForTheDefinitionsItWasWrittenFrom) {
    const std::string again = ": write the cache again (General/SerializeLargeAssumptionsData TRUE), or read the file "
                              "(UseBinaryLargeAssumptionsData FALSE)";
    const std::string cannot = "Cannot read the large assumption cache file " + folder.File("aTextDouble.dat") + ": ";
    // Puts a KeyValue in front of the ExternalSource of aTextDouble and leaves the other elements
    // alone, so one definition gives both a key and a file.
    const auto beside = [](const std::string& value) {
        return [value](const std::string& element) {
            if (element.find("<Code>aTextDouble<") == std::string::npos) return element;
            std::string edited = element;
            edited.insert(edited.find("<ExternalSource>"),
                          "<KeyValue><Key1>east</Key1><Value>" + value + "</Value></KeyValue>");
            return edited;
        };
    };
    const auto same = [](const std::string& element) { return element; };
    // A second definition of the same table, loaded after the first. It adds a key and names no
    // file, so the table still has td.csv as its source.
    const std::string redefined = "<Assumption><Code>aTextDouble</Code><Datatype>Map1D</Datatype><Map1D><CellDatatype>"
                                  "DECIMAL</CellDatatype><KeyValue><Key1>west</Key1><Value>3</Value></KeyValue>"
                                  "</Map1D></Assumption>";
    using Edit = std::function<std::string(const std::string&)>;
    // td.csv stays the same throughout, so the checks of the file pass and the definitions decide.
    // In the last case both sides are described in the same words and only the digests differ, by
    // the value 2 against 2.5; the message then speaks of other cells or keys instead of setting
    // two equal descriptions side by side.
    const struct {
        const char* what;
        Edit writerEdit;
        std::string writerAfter;
        Edit readerEdit;
        std::string readerAfter;
        std::string error;
    } cases[] = {
        {"a KeyValue beside the file, in both", beside("2"), "", beside("2"), "", ""},
        {"a redefinition, in both", same, redefined, same, redefined, ""},
        {"the KeyValue taken out", beside("2"), "", same, "",
         cannot + "it was written when the configuration defined aTextDouble as 1 KeyValue beside an ExternalSource "
                  "(td.csv), and it defines it as an ExternalSource (td.csv) now" + again},
        {"a redefinition taken up", same, "", same, redefined,
         cannot + "it was written when the configuration defined aTextDouble as an ExternalSource (td.csv), and it "
                  "defines it as an ExternalSource (td.csv), then 1 KeyValue now" + again},
        {"the KeyValue of another value", beside("2"), "", beside("2.5"), "",
         cannot + "it was written when the configuration defined aTextDouble as 1 KeyValue beside an ExternalSource "
                  "(td.csv) with other cells or keys than it gives now" + again},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CachedTables writer;
        LoadConfiguration(writer, c.writerEdit);
        // Loaded after the other elements, because the digest depends on the order in which the
        // definitions are read.
        if (!c.writerAfter.empty()) writer.LoadAssumption(xml.Parse(c.writerAfter), false);
        writer.serialise();
        CachedTables reader;
        reader.useBinaryLargeAssumptionsData_ = true;
        LoadConfiguration(reader, c.readerEdit);
        if (!c.readerAfter.empty()) reader.LoadAssumption(xml.Parse(c.readerAfter), false);
        EXPECT_EQ(DeserialiseError(reader), c.error);
    }

    // A cache file of the record before it held the definitions is refused.
    CachedTables writer;
    LoadConfiguration(writer);
    writer.serialise();
    std::string bytes = Bytes(folder.File("aTextDouble.dat"));
    // The format number follows the 8 letters of the marker. Were the marker not found, npos + 8
    // would wrap round to 7, a byte of the signature length that is 0, and the assertion would
    // stop the test before a wrong byte is changed.
    const std::size_t format = bytes.find("LUMOLTAB") + 8;
    ASSERT_EQ(bytes[format], '\x02');
    bytes[format] = '\x01';
    folder.Write("aTextDouble.dat", bytes);
    CachedTables reader;
    reader.useBinaryLargeAssumptionsData_ = true;
    LoadConfiguration(reader);
    EXPECT_EQ(DeserialiseError(reader), cannot + "its record is of format 1, not 2");
}

TEST_F(LargeTableCache, ACollectedNameThatIsNotRegisteredStillNeedsAValidFile) {
    CachedTables writer;
    writer.largeAssumptionFilesPath_ = folder.Path();
    writer.RegisterLargeAssumptions();
    writer.vector = {1.0};
    writer.serialise();

    RecordingAssumptions set;  // registers nothing
    set.largeAssumptionFilesPath_ = folder.Path();
    set.cachedLargeAssumptions_ = {"aVector"};
    // The file is opened and its record checked against the name, but with no registered table
    // there is nothing to decode into and no kind to compare.
    EXPECT_EQ(DeserialiseError(set), "");
    set.cachedLargeAssumptions_ = {"aNoFile"};
    EXPECT_NE(DeserialiseError(set).find("aNoFile.dat"), std::string::npos);
}

TEST_F(LargeTableCache, ACacheFileThatCannotBeCreatedThrowsNamingTheFile) {
    CachedTables set;
    // serialise does not create folders, so the opening of the first file fails. That is
    // aIntDouble, first by name. The opening lies outside the block in serialise that adds the
    // path to an error, so the path has to come from the file layer.
    set.largeAssumptionFilesPath_ = folder.Path() + "/no/such/folder";
    set.RegisterLargeAssumptions();
    try {
        set.serialise();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(folder.Path() + "/no/such/folder/aIntDouble.dat"),
                  std::string::npos)
            << error.what();
    }
}

TEST(AddLookupList, ASecondListOfACodeTakesTheCodeOver) {
    TempFolder folder("lists");
    folder.Write("lstExternal.csv", "North,1\nSouth,2\n");
    Fragments xml;
    RecordingAssumptions set;
    set.largeAssumptionFilesPath_ = folder.Path();
    set.AddLookupList(xml.Parse("<List><Code>lstA</Code><Items><Item><Name>A</Name><ID>1</ID></Item></Items></List>"));
    set.AddLookupList(xml.Parse("<List><Code>lstA</Code><Items><Item><Name>Z</Name><ID>3</ID></Item></Items></List>"));
    // The File says x, yet the lines come from lstExternal.csv: the file is found by the Code of
    // the list.
    set.AddLookupList(xml.Parse("<List><Code>lstExternal</Code><Items><ExternalSource><File>x</File>"
                                "</ExternalSource></Items></List>"));
    // The list that lost its code is kept: the code now leads to the second list, while the first
    // is still at index 0 with its own item.
    ASSERT_EQ(set.LookupLists().size(), 3u);
    EXPECT_EQ(set.GetLookupList("lstA").GetValue("Z"), 3);
    EXPECT_EQ(set.LookupLists()[0]->GetValue("A"), 1);
    EXPECT_EQ(set.GetLookupList("lstExternal").GetValue("South"), 2);  // read from the large-assumption folder
    // The hook is called for each list added, the one that takes a code over included.
    EXPECT_EQ(set.CallsOf("list"),
              (std::vector<HookCall>{{"list", "lstA", 0, ""}, {"list", "lstA", 0, ""}, {"list", "lstExternal", 0, ""}}));
}

}  // namespace
