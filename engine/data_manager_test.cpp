#include "engine/data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "config/name_findings.h"
#include "core/codes.h"
#include "core/data_container.h"
#include "core/parallel_groups.h"
#include "engine/algo_manager.h"
#include "engine/model.h"
#include "engine/tape_file.h"
#include "engine/tape_findings.h"
#include "engine/testing/run_test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<LinePosition> Loans(const UninitializedVector<LinePosition>& loans) { return {loans.begin(), loans.end()}; }

class DataManagerIndex : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("runfw_dm_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Tape(const std::string& text) {
        const auto path = dir_ / "tape.csv";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    fs::path dir_;
};

TEST(DataManagerFields, KeyFieldsAsTheTapeGivesThem) {
    const struct {
        const char* line;
        int field;
        const char* key;
    } cases[] = {
        {"a,b,c\n", 1, "b"},          {"a,b,c\n", 2, "c"},         {"a,b,c\r\n", 2, "c"},
        {"\"x,y\",b\n", 0, "x,y"},    {"\"x,y\",b\n", 1, "b"},     {"x,y,b\n", 0, "x"},
        {"\"open,end\n", 0, "open,end"}, {"a,,c\n", 1, ""},         {"a,b\n", 5, ""},
        {"", 0, ""},
        // A carriage return is part of the line end only before the line
        // feed; elsewhere the key keeps it, as the row's cell does.
        {"a,\"B1\r\",c\n", 1, "B1\r"}, {"a,B1\r", 1, "B1\r"}, {"a,B1\r\n", 1, "B1"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataManager::GetCsvField(c.line, c.field), c.key) << c.line << c.field;
}

TEST_F(DataManagerIndex, BlocksOfTheChunkSizeCloseChunksAndKeepBorrowersWhole) {
    const struct {
        std::string tape;
        int chunkSize;
        std::vector<int> boundaries;
        std::vector<int> loans;
    } cases[] = {
        {"B1\nB2\nB1\n", 2, {2}, {3}},
        {"A\nB\nC\nD\nE\n", 2, {3, 5}, {3, 2}},
        {"A\nB\nC\nD\n", 2, {3, 4}, {3, 1}},
        {"A\nB\nC", 5, {3}, {3}},       // a last line without line end counts
        {"A\n", 2, {1}, {1}},
        {"", 2, {}, {}},
        {"A\nA\nA\nA\n", 1, {1, 1, 1}, {4, 0, 0}},  // one borrower, later chunks empty
    };
    for (const auto& c : cases) {
        DataManager manager(c.chunkSize);
        manager.IndexRezaDedi(0, 100, 0, Tape(c.tape), "", "", "ALL");
        EXPECT_EQ(manager.ChunkBoundaries(), c.boundaries) << c.tape;
        std::vector<int> loans;
        for (int k = 0; k < manager.ChunkCount(); ++k) loans.push_back(manager.ChunkLoanCount(k));
        EXPECT_EQ(loans, c.loans) << c.tape;
    }
}

TEST_F(DataManagerIndex, LinesOfAKeyAreReadInTapeOrderWithTheirOverrideLines) {
    const std::string tape = Tape("k1,a\nk2,b\nk1,c\n");
    std::ofstream(dir_ / "over.csv", std::ios::binary) << "x,\r\nyy\n";
    DataManager manager(10);
    manager.IndexRezaDedi(0, 100, 0, tape, (dir_ / "over.csv").string(), "", "ALL");
    const auto loans = manager.ChunkLoans(0);
    ASSERT_EQ(loans.size(), 3u);
    EXPECT_EQ(loans[0], (LinePosition{0, 0, 0}));
    EXPECT_EQ(loans[1], (LinePosition{10, 7, 0}));  // k1's second line, override line 3 past the end
    EXPECT_EQ(loans[2], (LinePosition{5, 4, 0}));
}

TEST_F(DataManagerIndex, ChunkLinesAreReadWholeInKeyOrderAcrossSeeksBackAndLongLines) {
    // Borrower k1's second line comes after k2's, so the reading jumps ahead
    // and back; k1's first line is longer than any read block, k2's ends in
    // CR LF and the last line has no line end.
    const std::string longText(3 << 20, 'x');
    const std::string tape = Tape("k1," + longText + ",1\nk2,p,2\r\nk1,q,3");
    constexpr int kTestCode = 38;
    runtest::ScopedTestCountry country{kTestCode};
    runtest::TestAssumptions assumptions;
    runtest::TraceAlgorithm algo{assumptions, nullptr};
    DataManager data(10);
    data.IndexRezaDedi(0, 100, 0, tape, "", "", "ALL");
    ASSERT_EQ(data.ChunkLoanCount(0), 3);
    AlgoManager manager(&assumptions, &algo, 3, kTestCode);
    manager.AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
    manager.AddInputField(DataTypeCode("TEXT"), "propertyID", "", "");
    manager.AddInputField(DataTypeCode("DECIMAL"), "balance", "", "");
    algo.SetDataContainer(manager.GetDataContainer());
    data.ReadDataAll(0, 0, nullptr, manager);
    const DataContainer& table = *manager.GetDataContainer();
    const DataFieldBase& property = *table.GetInputField(1);
    const DataFieldBase& balance = *table.GetInputField(2);
    EXPECT_EQ(property.GetText(0), longText);
    EXPECT_EQ(property.GetText(1), "q");
    EXPECT_EQ(property.GetText(2), "p");
    EXPECT_EQ(balance.GetNumber(0), 1);
    EXPECT_EQ(balance.GetNumber(1), 3);
    EXPECT_EQ(balance.GetNumber(2), 2);
}

// Lines that hold nothing but line-end characters are no loans: a tape that
// ends with one once gave a phantom loan with empty cells, whose NaN figures
// spoilt the pool's weighted averages.
TEST_F(DataManagerIndex, BlankLinesAreNoLoans) {
    const struct {
        std::string tape;
        int chunkSize;
        std::vector<int> boundaries;
        std::vector<std::int64_t> positions;  // of the loans of all chunks, in reading order
    } cases[] = {
        {"A\nB\n\n", 5, {2}, {0, 2}},
        {"A\r\nB\r\n\r\n", 5, {2}, {0, 3}},
        {"A\nB\n\r", 5, {2}, {0, 2}},             // a last line of a carriage return alone
        {"A\n\r\r\n\nB", 5, {2}, {0, 6}},        // blank lines between real ones
        {"\n\nA\nB\nC\nD\n", 2, {3, 4}, {2, 4, 6, 8}},  // blocks count the loans only
        {"\n\r\n", 2, {}, {}},
    };
    for (const auto& c : cases) {
        DataManager manager(c.chunkSize);
        manager.IndexRezaDedi(0, 100, 0, Tape(c.tape), "", "", "ALL");
        EXPECT_EQ(manager.ChunkBoundaries(), c.boundaries) << c.tape;
        std::vector<std::int64_t> positions;
        for (int k = 0; k < manager.ChunkCount(); ++k)
            for (const LinePosition& loan : manager.ChunkLoans(k)) positions.push_back(loan.tape);
        EXPECT_EQ(positions, c.positions) << c.tape;
        EXPECT_EQ(manager.LineCount(), static_cast<int>(c.positions.size())) << c.tape;
        EXPECT_TRUE(manager.AllLines()) << c.tape;
    }

    // A real line keeps its line number: the selection and the override lines
    // it is paired with count the blank lines too.
    DataManager selected(10);
    selected.IndexRezaDedi(0, 100, 0, Tape("A\n\nB\n"), "", "", "3");
    EXPECT_EQ(Loans(selected.ChunkLoans(0)), (std::vector<LinePosition>{{3, 0, 0}}));
    std::ofstream(dir_ / "over.csv", std::ios::binary) << "o1,\no2,\no3,\n\n";
    DataManager paired(10);
    paired.IndexRezaDedi(0, 100, 0, Tape("k1,a\n\r\nk2,b\n\n"), (dir_ / "over.csv").string(), "", "ALL");
    EXPECT_EQ(Loans(paired.ChunkLoans(0)), (std::vector<LinePosition>{{0, 0, 0}, {7, 8, 0}}));

    // Blank lines do not count towards the Australian line limit.
    DataManager australia(2);
    EXPECT_NO_THROW(australia.IndexRezaDedi(0, 2, 12, Tape("A\nB\n\n\r\n"), "", "", "ALL"));
    EXPECT_EQ(australia.LineCount(), 2);
}

TEST_F(DataManagerIndex, ALineFarAheadIsReadAloneAndALongLineAcrossReadPieces) {
    // The chunk's run of the tape is read in pieces of 4 MB; k1's second line
    // lies more than 1 MB past the first piece and is read on its own (with
    // CR LF, as the first line in the run), while k2's line of 6 MB spans
    // two pieces.
    const std::string longText(6 << 20, 'y');
    const std::string tape = Tape("k1,a,1\r\nk2," + longText + ",2\nk1,q,3\r\n");
    constexpr int kTestCode = 38;
    runtest::ScopedTestCountry country{kTestCode};
    runtest::TestAssumptions assumptions;
    runtest::TraceAlgorithm algo{assumptions, nullptr};
    DataManager data(10);
    data.IndexRezaDedi(0, 100, 0, tape, "", "", "ALL");
    ASSERT_EQ(data.ChunkLoanCount(0), 3);
    AlgoManager manager(&assumptions, &algo, 3, kTestCode);
    manager.AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
    manager.AddInputField(DataTypeCode("TEXT"), "propertyID", "", "");
    manager.AddInputField(DataTypeCode("TEXT"), "tail", "", "");
    algo.SetDataContainer(manager.GetDataContainer());
    data.ReadDataAll(0, 0, nullptr, manager);
    const DataContainer& table = *manager.GetDataContainer();
    const DataFieldBase& property = *table.GetInputField(1);
    const DataFieldBase& tail = *table.GetInputField(2);
    EXPECT_EQ(property.GetText(0), "a");
    EXPECT_EQ(tail.GetText(0), "1");
    EXPECT_EQ(property.GetText(1), "q");
    EXPECT_EQ(tail.GetText(1), "3");  // no carriage return left in the last field
    EXPECT_EQ(property.GetText(2), longText);
    EXPECT_EQ(tail.GetText(2), "2");
}

// An override file whose lines hold no comma (its fields separated by
// semicolons or tabs) would override nothing: every line is its key alone.
TEST_F(DataManagerIndex, AnOverrideFileOfOneFieldALineIsRefused) {
    const std::string tape = Tape("k1,a\nk2,b\n");
    const std::string over = (dir_ / "over.csv").string();
    const struct {
        std::string file;
        bool refused;
    } cases[] = {{"k1;0.5\nk2;0.6\n", true},
                 {"k1\t0.5\r\nk2\t0.6\r\n", true},
                 {"k1;0.5\nk2,0.6\n", false},  // one line with a second field
                 {"k1,\nk2,\n", false},         // empty fields
                 {"\n\n", false},               // no line of text: fewer lines than the tape, told as such
                 {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(over, std::ios::binary) << c.file;
        for (const bool input : {true, false}) {
            DataManager manager(10);
            try {
                manager.IndexRezaDedi(0, 100, 0, tape, input ? over : "", input ? "" : over, "ALL");
                EXPECT_FALSE(c.refused);
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(c.refused) << e.what();
                EXPECT_EQ(std::string(e.what()),
                          std::string(input ? "Input" : "Calculated") + " override file " + over +
                              ": no line of it holds a comma, so each is one field, the key, and the file would "
                              "override nothing (are its fields separated by semicolons or tabs?); the fields of "
                              "an override file are separated by commas, the key first");
            }
        }
    }
}

TEST_F(DataManagerIndex, SelectionAustraliaAndMissingFiles) {
    DataManager selected(2);
    selected.IndexRezaDedi(0, 100, 0, Tape("A\nB\nC\nD\n"), "", "", "3");
    EXPECT_FALSE(selected.AllLines());
    EXPECT_EQ(Loans(selected.ChunkLoans(0)), (std::vector<LinePosition>{{4, 0, 0}}));  // line 3 only
    EXPECT_EQ(selected.ChunkCount(), 1);
    // A line the tape does not have runs every loan, a blank one none: both
    // are named.
    name_findings::Clear();
    DataManager beyond(2);
    const std::string two = Tape("A\nB\n");
    beyond.IndexRezaDedi(0, 100, 0, two, "", "", "9");
    EXPECT_TRUE(beyond.AllLines());
    const std::string blankTape = Tape("A\n\nB\n");
    DataManager blank(2);
    blank.IndexRezaDedi(0, 100, 0, blankTape, "", "", "2");
    EXPECT_EQ(blank.ChunkCount(), 0);
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{"RunOptions/AuditMode: <LoansSelected>9</LoansSelected> names no line of " +
                                            two + ", which has 2 lines: every loan of it runs",
                                        "RunOptions/AuditMode: <LoansSelected>2</LoansSelected> names line 2 of " +
                                            blankTape + ", which is blank: no loan of it runs"}));
    name_findings::Clear();

    // A model that reads its tape as one chunk refuses a tape longer than
    // the chunk size.
    constexpr int kOneChunkCode = 39;
    runtest::ScopedTestCountry oneChunk(kOneChunkCode, true,
                                        [](CountryClasses& c) { c.readsTapeAsOneChunk = true; });
    DataManager fits(2);
    fits.IndexRezaDedi(0, 3, kOneChunkCode, Tape("A\nB\nC\n"), "", "", "ALL");
    DataManager australia(2);
    EXPECT_THROW(
        {
            try {
                australia.IndexRezaDedi(0, 2, kOneChunkCode, Tape("A\nB\nC\n"), "", "", "ALL");
            } catch (const std::runtime_error& e) {
                // The fixed text first, then what the run was given.
                EXPECT_STREQ(e.what(), "Cannot process more than 300000 loans in one file: the model reads its tape "
                                       "as one chunk, and the tape holds 3 loans, more than "
                                       "General/PoolSizeThresholdGUI 2; give PoolSizeThresholdGUI at least the "
                                       "tape's loan count");
                throw;
            }
        },
        std::runtime_error);
    DataManager missing(2);
    try {
        missing.IndexRezaDedi(0, 100, 0, Tape("A\n"), (dir_ / "nope.csv").string(), "", "ALL");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + (dir_ / "nope.csv").string());
    }
}

TEST(DataManagerGroups, GroupChunksCutTheGivenLoans) {
    DataManager manager(2);
    manager.SetChunkBoundaries(std::vector<LinePosition>(5));
    EXPECT_EQ(manager.GroupChunkBoundaries(), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(manager.GroupChunkLoanCount(2), 1);
    manager.SetChunkBoundaries(std::vector<LinePosition>(4));
    EXPECT_EQ(manager.GroupChunkBoundaries(), (std::vector<int>{2, 4}));
}

TEST(GroupFileName, TheCleanedGroupGoesBeforeTheLastDot) {
    const struct {
        const char* group;
        const char* file;
        const char* expected;
    } cases[] = {
        {"North/East 1", "Deal.final.xml", "Deal.final_North_East_1.xml"},
        {"..\\up", "/out/deal.xml", "/out/deal____up.xml"},
        {"South", "/out/deal", "/out/deal_South"},
        {"South", "/out.d/deal", "/out.d/deal_South"},
    };
    for (const auto& c : cases) EXPECT_EQ(Model::MakeGroupFileName(c.group, c.file), c.expected) << c.group;
}

}  // namespace

// The chunk's loans and their storage from pass to pass.
namespace {

TEST_F(DataManagerIndex, ChunkLoansInKeyOrderOnAnyNumberOfThreads) {
    // 9000 lines of 7000 borrowers: borrower k has line k and, for k < 2000,
    // line k + 7000, so that the chunk's keys fill blocks of keys counted and
    // listed on several threads.
    std::string text;
    std::vector<std::int64_t> starts;
    for (int i = 0; i < 9000; ++i) {
        starts.push_back(static_cast<std::int64_t>(text.size()));
        text += "B" + std::to_string(i % 7000) + "," + std::to_string(i) + "\n";
    }
    std::vector<LinePosition> expected;
    for (int key = 0; key < 7000; ++key) {
        expected.push_back({starts[static_cast<std::size_t>(key)], 0, 0});
        if (key < 2000) expected.push_back({starts[static_cast<std::size_t>(key) + 7000], 0, 0});
    }
    DataManager manager(0);
    manager.IndexRezaDedi(0, 100000, 0, Tape(text), "", "", "ALL");
    ASSERT_EQ(manager.ChunkCount(), 1);
    for (const int threads : {1, 3, 8}) {
        parallel_groups::SetThreadCount(threads);
        EXPECT_EQ(Loans(manager.ChunkLoans(0)), expected) << threads << " threads";
        EXPECT_EQ(manager.ChunkLoanCount(0), 9000) << threads << " threads";
    }
    parallel_groups::SetThreadCount(0);
}

TEST_F(DataManagerIndex, ATapeOfOneChunkReadsTheSameRowsOnBothPasses) {
    const std::string tape = Tape("k1,a\nk2,b\r\nk1,c");
    constexpr int kTestCode = 38;
    runtest::ScopedTestCountry country{kTestCode};
    runtest::TestAssumptions assumptions;
    runtest::TraceAlgorithm algo{assumptions, nullptr};
    DataManager data(10);
    data.IndexRezaDedi(0, 100, 0, tape, "", "", "ALL");
    for (int pass = 0; pass < 3; ++pass) {
        AlgoManager manager(&assumptions, &algo, 3, kTestCode);
        manager.AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
        manager.AddInputField(DataTypeCode("TEXT"), "propertyID", "", "");
        algo.SetDataContainer(manager.GetDataContainer());
        data.ReadDataAll(0, 0, nullptr, manager);
        const DataFieldBase& property = *manager.GetDataContainer()->GetInputField(1);
        EXPECT_EQ(property.GetText(0), "a") << pass;
        EXPECT_EQ(property.GetText(1), "c") << pass;
        EXPECT_EQ(property.GetText(2), "b") << pass;
    }
}

// One set of inputs per run: the tape and the calculated override file are
// read through the files opened when the tape was indexed. A tape replaced
// under its name (a new file moved over it) is not seen; one written over in
// place ends the reading with an error naming it.
class DataManagerInputs : public DataManagerIndex {
protected:
    static constexpr int kTestCode = 38;
    // Reads chunk `chunk` of `data` into a new table; the property of each row.
    std::vector<std::string> ReadChunk(DataManager& data, int chunk) {
        AlgoManager manager(&assumptions_, &algo_, data.ChunkLoanCount(chunk), kTestCode);
        manager.AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
        manager.AddInputField(DataTypeCode("TEXT"), "propertyID", "", "");
        manager.AddInputField(DataTypeCode("DECIMAL"), "balance", "", "");
        manager.GetDataContainer()->AddOverriddenInputField("balance");
        algo_.SetDataContainer(manager.GetDataContainer());
        data.ReadDataAll(0, chunk, nullptr, manager);
        std::vector<std::string> rows;
        const DataContainer& table = *manager.GetDataContainer();
        for (int row = 0; row < data.ChunkLoanCount(chunk); ++row)
            rows.push_back(table.GetInputField(1)->GetText(row) + "=" + table.GetInputField(2)->GetText(row));
        return rows;
    }
    runtest::ScopedTestCountry country_{kTestCode};
    runtest::TestAssumptions assumptions_;
    runtest::TraceAlgorithm algo_{assumptions_, nullptr};
};

TEST_F(DataManagerInputs, ATapeAndOverrideFileReplacedAfterTheIndexAreReadAsIndexed) {
    const std::string tape = Tape("k1,p1,1\nk2,p2,2\nk3,p3,3\nk4,p4,4\n");
    const std::string over = (dir_ / "over.csv").string();
    std::ofstream(over, std::ios::binary) << "k1,10\nk2,20\nk3,30\nk4,40\n";
    auto files = std::make_shared<TapeFiles>();
    DataManager data(2, files);
    data.IndexRezaDedi(0, 100, 0, tape, over, "", "ALL");
    ASSERT_EQ(data.ChunkCount(), 2);
    EXPECT_EQ(ReadChunk(data, 0), (std::vector<std::string>{"p1=10", "p2=20", "p3=30"}));
    // Other lines of other lengths under both names.
    std::ofstream(dir_ / "new.csv", std::ios::binary) << "k9,NEW-PROPERTY,900\nk8,q,8\nk7,r,7\nk6,s,6\n";
    fs::rename(dir_ / "new.csv", tape);
    std::ofstream(dir_ / "new.csv", std::ios::binary) << "k9,9999\nk8,8888\n";
    fs::rename(dir_ / "new.csv", over);
    EXPECT_EQ(ReadChunk(data, 1), (std::vector<std::string>{"p4=40"}));
    // A logical group's manager of the same run opens the same files.
    DataManager again(2, files);
    again.IndexRezaDedi(0, 100, 0, tape, over, "", "ALL");
    EXPECT_EQ(ReadChunk(again, 0), (std::vector<std::string>{"p1=10", "p2=20", "p3=30"}));
}

TEST_F(DataManagerInputs, AFileWrittenOverInPlaceEndsTheReadingNamingIt) {
    for (const bool overrideFile : {false, true}) {
        const std::string tape = Tape("k1,p1,1\nk2,p2,2\nk3,p3,3\n");
        const std::string over = (dir_ / "over.csv").string();
        std::ofstream(over, std::ios::binary) << "k1,10\nk2,20\nk3,30\n";
        DataManager data(1, nullptr);
        data.IndexRezaDedi(0, 100, 0, tape, over, "", "ALL");
        ReadChunk(data, 0);
        // The same inode, another size.
        std::ofstream(overrideFile ? over : tape, std::ios::binary | std::ios::trunc)
            << (overrideFile ? "k1,11\nk2,22\nk3,33333\n" : "k1,p1,1\nk2,p2,2\nk3,p3,33333\n");
        try {
            ReadChunk(data, 1);
            ADD_FAILURE() << "no error, override file " << overrideFile;
        } catch (const std::runtime_error& error) {
            const std::string expected = "Input file " + (overrideFile ? over : tape) +
                                         " was changed while the run read it (" + (overrideFile ? "18" : "24") +
                                         " bytes when first read, " + (overrideFile ? "21" : "28") +
                                         " bytes now): run again once it is written";
            EXPECT_EQ(error.what(), expected);
        }
    }
}

TEST_F(DataManagerInputs, TheLinesOfPositionsCountBlankLinesAndAByteOrderMark) {
    Tape("\xEF\xBB\xBFk1,a\n\nk2,b\r\nk3,c\n");
    TapeFile file((dir_ / "tape.csv").string());
    EXPECT_EQ(tape_findings::LineNumbers(file, {3, 9, 15, 8, 0}), (std::vector<long long>{1, 3, 4, 2, 1}));
}

}  // namespace
