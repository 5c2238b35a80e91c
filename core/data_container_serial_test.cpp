/*
 * Checks the binary chunk files from both ends: some tests write a small table and take its bytes
 * apart field by field, others load the file into a second table and compare or expect a refusal.
 * Writing and reading meet only in the base path, to which the stream adds _0_0.lumobin for chunk
 * 0, 0. The reading table needs its columns and row count before the load, because the file is
 * checked against them and does not create them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/data_container.h"
#include "core/testing/loan_table_test_support.h"

namespace {

using loantabletest::Define;
using loantabletest::MakeList;
using loantabletest::TempFolder;
using loantabletest::TestAssumptions;

// Data types as the field definitions number them. The type codes inside a chunk file follow
// another numbering: a kDecimal column, 0 here, is stored with code 3.
constexpr int kDecimal = 0, kInteger = 1, kDate = 2, kText = 3, kList = 4, kBoolean = 5;

// Writes the table as chunk 0, 0 and returns the full file name. The stream is closed before the
// return, so that a caller opening the file sees its last bytes.
std::string WriteChunk(DataContainer& table, const std::string& base) {
    rmbs::global::OutputSerialisedStream out(50, base);
    const std::string name = out.getFileName(0, 0);
    table.serialiseInputFields(out);
    out.close();
    return name;
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends, where byte 0x0A
// inside a number would otherwise be altered.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// getFileName selects the chunk that open() then opens, so its result can be dropped but the call
// must come first. ASSERT_TRUE leaves only this helper when it fails; the calling test goes on.
void ReadChunk(DataContainer& table, const std::string& base) {
    rmbs::global::InputSerialisedStream in(base);
    in.getFileName(0, 0);
    ASSERT_TRUE(in.open());
    table.deserialiseInputFields(in);
    in.close();
}

// Little-endian reader over the bytes of a written chunk.
struct Bytes {
    // A reference, so the string must outlive the reader; pass a named string, not a temporary.
    const std::string& data;
    std::size_t at = 0;
    // Copies rather than casts the pointer, since the fields follow each other without padding and
    // may start at an address unsuitable for T.
    template <class T>
    T Take() {
        T value{};
        std::memcpy(&value, data.data() + at, sizeof(T));
        at += sizeof(T);
        return value;
    }
    // A text is a 16-bit length and then its characters, with no terminator: "A1" takes four
    // bytes.
    std::string String() {
        const auto length = Take<std::uint16_t>();
        std::string text = data.substr(at, length);
        at += length;
        return text;
    }
};

// The order of definition gives the positions 0, 1 and 2 and the order of the cells in a tape
// line. The file lists the same columns by name instead, so the two orders differ.
void DefineSmallTape(DataContainer& table) {
    Define(table, kInteger, "rowNumber");
    Define(table, kDecimal, "loanBalCurr");
    Define(table, kText, "loanID");
}

TEST(ChunkFile, LayoutOfASmallTable) {
    TempFolder folder("layout");
    DataContainer table(nullptr, 2);
    DefineSmallTape(table);
    table.ParseDataRow("1,1000.5,A1\n", 0);
    table.ParseDataRow("2,,B2\n", 1);
    const std::string data = ReadBytes(WriteChunk(table, folder.Path("stem")));
    Bytes b{data};
    // Four 32-bit counts open the file: rows, columns, overridden input columns and overridden
    // calculated columns.
    EXPECT_EQ(b.Take<std::int32_t>(), 2);
    EXPECT_EQ(b.Take<std::int32_t>(), 3);
    EXPECT_EQ(b.Take<std::int32_t>(), 0);
    EXPECT_EQ(b.Take<std::int32_t>(), 0);
    // Entries in name order: loanBalCurr (1), loanID (2), rowNumber (0).
    EXPECT_EQ(b.String(), "loanBalCurr");
    EXPECT_EQ(b.Take<std::int32_t>(), 1);
    // A 0 says that a column exists at this position and its record follows; with a 1 the next
    // entry would follow at once.
    EXPECT_EQ(b.Take<std::uint8_t>(), 0);
    EXPECT_EQ(b.Take<std::int32_t>(), 3);  // Decimal
    EXPECT_EQ(b.String(), "loanBalCurr");
    EXPECT_EQ(b.Take<std::uint8_t>(), 1);  // no default
    EXPECT_EQ(b.Take<std::uint32_t>(), 2u);
    EXPECT_EQ(b.Take<std::uint8_t>(), 0);  // row 0 present
    EXPECT_EQ(b.Take<std::uint8_t>(), 1);  // row 1 missing
    EXPECT_EQ(b.Take<std::uint8_t>(), 1);  // reset flag
    EXPECT_EQ(b.Take<double>(), 0.0);
    EXPECT_EQ(b.Take<std::uint32_t>(), 2u);
    EXPECT_EQ(b.Take<double>(), 1000.5);
    // The missing cell still takes its eight bytes as 0.0; only the mark read earlier tells it
    // from a true zero.
    EXPECT_EQ(b.Take<double>(), 0.0);
    EXPECT_EQ(b.String(), "loanID");
    EXPECT_EQ(b.Take<std::int32_t>(), 2);
    EXPECT_EQ(b.Take<std::uint8_t>(), 0);
    EXPECT_EQ(b.Take<std::int32_t>(), 8);  // Text
    EXPECT_EQ(b.String(), "loanID");
    EXPECT_EQ(b.Take<std::uint8_t>(), 0);  // never set for Text
    EXPECT_EQ(b.Take<std::uint32_t>(), 2u);
    // Steps over the two missing marks, one byte for each row.
    b.at += 2;
    EXPECT_EQ(b.Take<std::uint8_t>(), 1);
    EXPECT_EQ(b.String(), "");  // default
    EXPECT_EQ(b.Take<std::uint32_t>(), 2u);
    EXPECT_EQ(b.String(), "A1");
    EXPECT_EQ(b.String(), "B2");
    EXPECT_EQ(b.String(), "rowNumber");
    EXPECT_EQ(b.Take<std::int32_t>(), 0);
    EXPECT_EQ(b.Take<std::uint8_t>(), 0);
    EXPECT_EQ(b.Take<std::int32_t>(), 5);  // Integer
    EXPECT_EQ(b.String(), "rowNumber");
    b.at += 1 + 4 + 2 + 1;  // no default, missing marks, reset flag
    EXPECT_EQ(b.Take<std::int32_t>(), 0);
    EXPECT_EQ(b.Take<std::uint32_t>(), 2u);
    EXPECT_EQ(b.Take<std::int32_t>(), 1);
    EXPECT_EQ(b.Take<std::int32_t>(), 2);
    // The index once more, then the two override lists.
    EXPECT_EQ(b.Take<std::int32_t>(), 3);
    EXPECT_EQ(b.String(), "loanBalCurr");
    EXPECT_EQ(b.Take<std::int32_t>(), 1);
    EXPECT_EQ(b.String(), "loanID");
    EXPECT_EQ(b.Take<std::int32_t>(), 2);
    EXPECT_EQ(b.String(), "rowNumber");
    EXPECT_EQ(b.Take<std::int32_t>(), 0);
    EXPECT_EQ(b.Take<std::uint32_t>(), 0u);
    EXPECT_EQ(b.Take<std::uint32_t>(), 0u);
    // The reader has to land exactly on the end, which shows that nothing follows the override
    // lists.
    EXPECT_EQ(b.at, data.size());
}

// Every column type, defaults, missing cells and an unknown list text.
struct FullTape {
    // The seven definitions fix the cell order of the lines in Fill. The table gets the
    // assumptions by pointer, so they are declared before the tape and outlive it.
    explicit FullTape(TestAssumptions& assumptions) : table(&assumptions, 3) {
        Define(table, kInteger, "rowNumber");
        Define(table, kDecimal, "loanBalCurr", "5");
        Define(table, kDate, "loanDateOrig", "2001-2-3");
        Define(table, kBoolean, "loanFlagBTL", "TRUE");
        Define(table, kList, "loanMortgageType", "", "lstType");
        Define(table, kText, "loanID", "none");
        Define(table, kDecimal, "loanOLTV");
        table.AddOverriddenInputField("loanOLTV");
        table.AddOverriddenCalculatedField("cOLTV");
    }
    // Row 1 leaves five cells empty, four of them in columns with a default and loanOLTV without
    // one, and gives the list column the unknown text Z. Row 2 has a comma inside quotes and a
    // -9999, which loanOLTV takes as missing.
    void Fill() {
        table.ParseDataRow("1,1.25,2020-1-5,Y,IO,abc,0.8\n", 0);
        table.ParseDataRow("2,,,,Z,,\n", 1);
        table.ParseDataRow("3,7,2019-12-31,0,AM,\"x,y\",-9999\n", 2);
    }
    DataContainer table;
};

TEST(ChunkFile, ReadingBackGivesTheSameTableAndTheSameBytes) {
    TempFolder folder("roundtrip");
    TestAssumptions writer;
    writer.AddList(MakeList("lstType", {{"IO", 1, ""}, {"AM", 2, ""}}));
    FullTape written(writer);
    written.Fill();
    // Locked before writing, so that the check of IsReadOnly below shows that the lock does not
    // travel with the file.
    written.table.LockOverriddenFields();
    const std::string first = ReadBytes(WriteChunk(written.table, folder.Path("a")));

    // The reader gets a list of its own without Z; on the writer's list, the lookup of Z below
    // would succeed without the file.
    TestAssumptions reader;
    LookupList* list = reader.AddList(MakeList("lstType", {{"IO", 1, ""}, {"AM", 2, ""}}));
    FullTape read(reader);
    ReadChunk(read.table, folder.Path("a"));
    for (int position = 0; position < 7; ++position) {
        const DataFieldBase* a = written.table.GetInputField(position);
        const DataFieldBase* b = read.table.GetInputField(position);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(a->GetName() + " row " + std::to_string(row));
            EXPECT_EQ(b->GetText(row), a->GetText(row));
            EXPECT_EQ(b->GetNumber(row), a->GetNumber(row));
            EXPECT_EQ(b->IsNull(row), a->IsNull(row));
            // A value taken by omission comes back as a plain value: the file keeps the value but
            // not this mark, which the written table still has.
            EXPECT_FALSE(b->IsValueByOmission(row));
        }
        EXPECT_FALSE(b->IsReadOnly());
    }
    EXPECT_TRUE(written.table.loanBalCurr->IsValueByOmission(1));
    EXPECT_TRUE(read.table.loanOLTV->IsNull(2));
    EXPECT_EQ(read.table.loanID->GetText(2), "x,y");
    // The unknown tape text reached the reader's list with the chunk.
    EXPECT_EQ(list->GetIndex("Z", -1), 0);
    EXPECT_EQ(read.table.overriddenInput_, written.table.overriddenInput_);
    EXPECT_EQ(read.table.overriddenCalculated_, written.table.overriddenCalculated_);
    EXPECT_EQ(read.table.overriddenCalculatedCount_, 1);
    // Writing the read table again gives the same bytes.
    EXPECT_EQ(ReadBytes(WriteChunk(read.table, folder.Path("b"))), first);
}

TEST(ChunkFile, EmptyTextsReadBackEmpty) {
    TempFolder folder("empty_texts");
    DataContainer written(nullptr, 2);
    Define(written, kText, "loanID");
    written.ParseDataRow("\"\"\n", 0);
    written.ParseDataRow("b\n", 1);
    WriteChunk(written, folder.Path("a"));
    DataContainer read(nullptr, 2);
    Define(read, kText, "loanID");
    // Gives the cell an earlier value, so that a text of length zero must replace it and cannot
    // pass by leaving the cell alone.
    read.ParseDataRow("old\n", 0);
    ReadChunk(read, folder.Path("a"));
    EXPECT_EQ(read.loanID->GetText(0), "");
    EXPECT_EQ(read.loanID->GetText(1), "b");
}

TEST(ChunkFile, DateRecordEndsWithTheZeroDateAndReservedBytes) {
    TempFolder folder("date");
    DataContainer table(nullptr, 1);
    Define(table, kDate, "loanDateOrig");
    table.ParseDataRow("2020-1-5\n", 0);
    const std::string data = ReadBytes(WriteChunk(table, folder.Path("d")));
    // The record ends before the index (i32 + "loanDateOrig" + i32) and the two empty lists.
    const std::size_t tail = 4 + 2 + 12 + 4 + 4 + 4;
    // Guards the unsigned subtractions below, which would wrap round to huge offsets on a shorter
    // file.
    ASSERT_GT(data.size(), tail + 24);
    const std::string record_end = data.substr(data.size() - tail - 24, 24);
    EXPECT_EQ(record_end, std::string(24, '\0'));
    const std::string cell = data.substr(data.size() - tail - 28, 4);
    std::int32_t day = 0;
    std::memcpy(&day, cell.data(), 4);
    // The Julian day number of the date: 2000-1-1 is 2451545, and 2020-1-5 comes 7309 days later.
    EXPECT_EQ(day, 2458854);
}

TEST(ChunkFile, LongTextsCarryATwoByteLength) {
    TempFolder folder("long_text");
    DataContainer table(nullptr, 1);
    Define(table, kText, "loanID");
    const std::string text(300, 'q');
    table.ParseDataRow(text + "\n", 0);
    const std::string data = ReadBytes(WriteChunk(table, folder.Path("t")));
    const std::size_t at = data.find(text);
    ASSERT_NE(at, std::string::npos);
    // 300 is 0x012C, stored low byte first, so 2C and then 01 stand directly before the
    // characters.
    EXPECT_EQ(static_cast<unsigned char>(data[at - 2]), 0x2C);
    EXPECT_EQ(static_cast<unsigned char>(data[at - 1]), 0x01);
}

// Chunk files that do not fit the table are refused with the file's name.
void ExpectRefused(DataContainer& table, const std::string& base, const std::string& fault) {
    try {
        ReadChunk(table, base);
        ADD_FAILURE() << "no failure for " << fault;
    } catch (const std::runtime_error& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(base + "_0_0.lumobin"), std::string::npos) << text;
        EXPECT_NE(text.find(fault), std::string::npos) << text;
    }
}

TEST(ChunkFile, FilesThatDoNotFitAreRefused) {
    TempFolder folder("refused");
    DataContainer written(nullptr, 2);
    DefineSmallTape(written);
    written.ParseDataRow("1,2,x\n", 0);
    const std::string path = WriteChunk(written, folder.Path("good"));
    const std::string bytes = ReadBytes(path);

    DataContainer otherRows(nullptr, 3);
    DefineSmallTape(otherRows);
    ExpectRefused(otherRows, folder.Path("good"), "row count");

    // Row and column counts agree here, so the refusal comes from the column itself, when the Text
    // column loanBalCurr meets a Decimal record.
    DataContainer otherType(nullptr, 2);
    Define(otherType, kInteger, "rowNumber");
    Define(otherType, kText, "loanBalCurr");
    Define(otherType, kText, "loanID");
    ExpectRefused(otherType, folder.Path("good"), "type code");

    // Columns of the same types under another name: the stored index would
    // enter the other name and make the table's next chunk file unreadable.
    DataContainer renamed(nullptr, 2);
    Define(renamed, kInteger, "rowNumber");
    Define(renamed, kDecimal, "loanBalCurr");
    Define(renamed, kText, "loanRef");
    ExpectRefused(renamed, folder.Path("good"), "index entry loanID at position 2");
    // The stored index is read into a map of its own and compared, so a refused file leaves the
    // table's index as it was.
    EXPECT_EQ(renamed.inputIndex_.count("loanID"), 0u);

    DataContainer fewer(nullptr, 2);
    Define(fewer, kInteger, "rowNumber");
    Define(fewer, kDecimal, "loanBalCurr");
    ExpectRefused(fewer, folder.Path("good"), "column count");

    {
        // The block closes the file before it is read. The four counts survive the cut, so the
        // load fails later, when the bytes run out within the columns.
        std::ofstream cut(folder.Path("cut") + "_0_0.lumobin", std::ios::binary);
        cut << bytes.substr(0, bytes.size() / 2);
    }
    DataContainer truncated(nullptr, 2);
    DefineSmallTape(truncated);
    ExpectRefused(truncated, folder.Path("cut"), "");

    {
        // The table itself reads in full; the refusal comes from comparing the position with the
        // file size, which leaves the 4 bytes of "junk".
        std::ofstream longer(folder.Path("long") + "_0_0.lumobin", std::ios::binary);
        longer << bytes << "junk";
    }
    DataContainer trailing(nullptr, 2);
    DefineSmallTape(trailing);
    ExpectRefused(trailing, folder.Path("long"), "4 bytes after the table");
}

}  // namespace
