/*
 * Checks the cache's file names, the bytes of its records and chunks, its digests and the wording
 * of each refusal. The tests work on real files in a temporary folder that the fixture makes and
 * removes around each of them. Expected bytes are spelt out by hand or taken from xxHash directly,
 * so that an error shared by writer and reader would still show. The chunk tests write a whole
 * chunk through the output stream, change or move its bytes, and open it again with OpenChunk.
 */
#include "engine/loan_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xxhash.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/lookup_list.h"
#include "core/serialised_stream.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder with a "lumobin" folder inside and helpers to write, read and
// compare what lies there.
class LoanCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // folder. Tests of one process share the name, so leftovers are removed before the folders
        // are made.
        dir_ = fs::temp_directory_path() / ("loan_cache_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "lumobin");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The base the cache functions take: folder and stem, without a number or ending. Data file 0
    // then has its record at Base() + "_0.lumobin".
    std::string Base() const { return (dir_ / "lumobin" / "rmbs").string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before a test opens it. Writing a std::string keeps NUL bytes, which records
        // and chunks are full of.
        std::ofstream(dir_ / "lumobin" / name, std::ios::binary) << bytes;
    }
    // The bytes of a file of the cache folder (or of `folder`).
    std::string Bytes(const std::string& name, const std::string& folder = "lumobin") const {
        // An empty `folder` means that `name` is already a whole path, as getFileName returns it.
        // A file that does not open gives an empty string.
        std::ifstream in(folder.empty() ? name : (dir_ / folder / name).string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Spells numbers as the failure texts do, with 16 digits and leading zeros: 0x77 becomes
    // 0000000000000077.
    static std::string Hex(std::uint64_t value) {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }
    // The failure text of `read`, or "" when it does not throw.
    template <class Read>
    static std::string Failure(Read read) {
        // Catches runtime_error alone, the type the cache's refusals have; another exception
        // leaves this function and fails the test.
        try {
            read();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    }
    fs::path dir_;
};

TEST_F(LoanCache, NamesBesideTheChunks) {
    EXPECT_EQ(loan_cache::RecordPath("./lumobin/rmbs", 0), "./lumobin/rmbs_0.lumobin");
    EXPECT_EQ(loan_cache::RecordPath("./lumobin/rmbs", 12), "./lumobin/rmbs_12.lumobin");
    rmbs::global::InputSerialisedStream stream("./lumobin/rmbs");
    // The name is compared with the stream's own as well as with a literal: a chunk is written
    // under the stream's name and listed under ChunkPath's.
    EXPECT_EQ(loan_cache::ChunkPath("./lumobin/rmbs", 1, 23), stream.getFileName(1, 23));
    EXPECT_EQ(loan_cache::ChunkPath("./lumobin/rmbs", 1, 23), "./lumobin/rmbs_1_23.lumobin");
}

TEST_F(LoanCache, TheRecordsBytes) {
    // Nearly every field gets a value of its own, and the digests have eight different bytes, so
    // swapped fields or a wrong byte order show in the comparison.
    loan_cache::Record record;
    record.chunks = 3;
    record.chunkSize = 50000;                 // 0xC350
    record.tapeBytes = 0x0102030405;          // past 32 bits
    record.tapeLoans = 300000;                // 0x493E0
    record.tapeDigest = 0x1122334455667788;
    record.loanSelected = 7;
    record.keyColumn = 3;
    record.fieldsDigest = 0x8877665544332211;
    record.inputOverrideDigest = 0xA0B0C0D0E0F00010;
    const std::string bytes = loan_cache::Encode(record);
    // The length is given because the text holds NUL bytes, at which a plain C string would end.
    // The chunk size 50000 is 0xC350 and so begins with 50 C3, its low byte first.
    EXPECT_EQ(bytes, std::string("LUMOLOAN"
                                 "\x03\x00\x00\x00"
                                 "\x03\x00\x00\x00"
                                 "\x50\xC3\x00\x00\x00\x00\x00\x00"
                                 "\x05\x04\x03\x02\x01\x00\x00\x00"
                                 "\xE0\x93\x04\x00\x00\x00\x00\x00"
                                 "\x88\x77\x66\x55\x44\x33\x22\x11"
                                 "\x07\x00\x00\x00\x00\x00\x00\x00"
                                 "\x03\x00\x00\x00\x00\x00\x00\x00"
                                 "\x11\x22\x33\x44\x55\x66\x77\x88"
                                 "\x10\x00\xF0\xE0\xD0\xC0\xB0\xA0",
                                 80));
    EXPECT_EQ(loan_cache::Decode(bytes), record);

    // The record of the earlier format: the four figures alone.
    const std::string formerRecord("LUMOLOAN"
                                   "\x01\x00\x00\x00"
                                   "\x03\x00\x00\x00"
                                   "\x50\xC3\x00\x00\x00\x00\x00\x00"
                                   "\x05\x04\x03\x02\x01\x00\x00\x00"
                                   "\xE0\x93\x04\x00\x00\x00\x00\x00",
                                   40);
    // The rows cover Decode's three tests. Lengths of 0, 40, 79 and 81 fail the first; the row
    // with the changed marker and the one of 80 zero bytes have the right length and fail on the
    // marker; formats 1 and 2 in an otherwise good record fail on the format alone.
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"empty", ""},
        {"a byte short", bytes.substr(0, 79)},
        {"a byte more", bytes + "x"},
        {"another marker", "LUMOLOAF" + bytes.substr(8)},
        {"another format", bytes.substr(0, 8) + std::string("\x01\x00\x00\x00", 4) + bytes.substr(12)},
        {"a record of the earlier format", formerRecord},
        // Format 2 had chunks without an identity.
        {"a record of format 2", bytes.substr(0, 8) + std::string("\x02\x00\x00\x00", 4) + bytes.substr(12)},
        {"a chunk file", std::string(80, '\0')},
    };
    for (const auto& c : refused) EXPECT_FALSE(loan_cache::Decode(c.bytes)) << c.what;
}

TEST_F(LoanCache, ReadingARecordNamesTheCacheWhenThereIsNone) {
    const std::string record = loan_cache::RecordPath(Base(), 0);
    const std::string missing = "Binary loan cache " + record + " is missing: write the cache again";
    const std::string none = "Binary loan cache " + record + " is not a cache record of this program: write the cache again";
    EXPECT_EQ(Failure([&] { loan_cache::Read(record); }), missing);
    EXPECT_FALSE(loan_cache::TryRead(record));
    // A directory under the record's name has to read as a missing record, not as a bad one. It is
    // removed again below, since the next step writes a file of that name.
    fs::create_directory(record);
    EXPECT_EQ(Failure([&] { loan_cache::Read(record); }), missing);
    fs::remove(record);
    // The marker alone: the file opens and begins correctly but is 8 bytes long instead of 80, so
    // the other message is due.
    Write("rmbs_0.lumobin", "LUMOLOAN");
    EXPECT_EQ(Failure([&] { loan_cache::Read(record); }), none);
    EXPECT_FALSE(loan_cache::TryRead(record));

    // The fields not set here stay 0, which stands for every loan and for no input override, and
    // must come back as 0.
    loan_cache::Record written;
    written.chunks = 2;
    written.chunkSize = 2;
    written.tapeBytes = 91;
    written.tapeLoans = 5;
    Write("rmbs_0.lumobin", loan_cache::Encode(written));
    EXPECT_EQ(loan_cache::Read(record), written);
    EXPECT_EQ(loan_cache::TryRead(record), written);
}

TEST_F(LoanCache, ARecordOfAnotherTapeIsRefusedWithBothFigures) {
    // The values follow the order of Record's members: 6 chunks of size 50000, 12345678 bytes,
    // 300000 loans, the tape digest, loan selection 0, key column 4, the definitions' digest and
    // no input override.
    const loan_cache::Record stored{6, 50000, 12345678, 300000, 0x00ab00cd00ef0012, 0, 4, 0x1234, 0};
    EXPECT_EQ(Failure([&] { loan_cache::Check(stored, stored, "c/rmbs_0.lumobin", "tape.csv"); }), "");
    const std::string head = "Binary loan cache c/rmbs_0.lumobin was not written for the tape tape.csv (cache: ";
    const std::string cacheFigures = "loans 300000, bytes 12345678, chunk size 50000, chunks 6";
    // The four figures on both sides, then each item that differs.
    loan_cache::Record shorter = stored;
    // Chunks, bytes and loans are printed on both sides anyway; of the four changed fields only
    // the digest adds an item to the text.
    shorter.chunks = 2;
    shorter.tapeBytes = 4115226;
    shorter.tapeLoans = 100000;
    shorter.tapeDigest = 0xfedcba9876543210;
    // The digest 0x00ab00cd00ef0012 has to keep its leading zeros to fill 16 digits.
    EXPECT_EQ(Failure([&] { loan_cache::Check(stored, shorter, "c/rmbs_0.lumobin", "tape.csv"); }),
              head + cacheFigures + ", tape digest 00ab00cd00ef0012; now: loans 100000, bytes 4115226, chunk size "
              "50000, chunks 2, tape digest fedcba9876543210): write the cache again");
    // Each row changes one field of a copy of `stored`. The first four rows expect no extra item,
    // because those figures are among the four that both sides show in any case; the others expect
    // their item on each side with that side's value.
    const struct {
        const char* what;
        void (*change)(loan_cache::Record&);
        std::string cache, now;  // the items after the four figures
    } cases[] = {
        {"chunks", [](loan_cache::Record& r) { r.chunks = 7; }, "", ""},
        {"chunk size", [](loan_cache::Record& r) { r.chunkSize = 49999; }, "", ""},
        {"bytes", [](loan_cache::Record& r) { r.tapeBytes = 12345679; }, "", ""},
        {"loans", [](loan_cache::Record& r) { r.tapeLoans = 299999; }, "", ""},
        {"one byte of the tape", [](loan_cache::Record& r) { r.tapeDigest = 1; },
         ", tape digest 00ab00cd00ef0012", ", tape digest 0000000000000001"},
        {"a loan selected", [](loan_cache::Record& r) { r.loanSelected = 7; }, ", loan selection ALL",
         ", loan selection 7"},
        {"another key column", [](loan_cache::Record& r) { r.keyColumn = 3; }, ", key column 4", ", key column 3"},
        {"other field definitions", [](loan_cache::Record& r) { r.fieldsDigest = 0x4321; },
         ", field definitions 0000000000001234", ", field definitions 0000000000004321"},
        {"an input override", [](loan_cache::Record& r) { r.inputOverrideDigest = 0x77; }, ", input override none",
         ", input override 0000000000000077"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loan_cache::Record other = stored;
        c.change(other);
        const std::string failure = Failure([&] { loan_cache::Check(stored, other, "c/rmbs_0.lumobin", "tape.csv"); });
        // rfind with position 0 finds the text only at the very start, so this is a test of the
        // prefix. "; now: " has to follow the expected item directly, which shows that no other
        // item is listed for the cache.
        EXPECT_EQ(failure.rfind(head + cacheFigures + c.cache + "; now: ", 0), 0u) << failure;
        // The closing text is joined to the expected item, so the item has to be the last thing
        // named for the present run.
        EXPECT_NE(failure.find(c.now + "): write the cache again"), std::string::npos) << failure;
    }
}

TEST_F(LoanCache, TheDigestOfAFileIsXxh3OfItsBytes) {
    // The figures of xxhsum -H3 (xxHash 0.8.1) for the same bytes.
    const struct {
        std::string bytes;
        std::uint64_t digest;
    } cases[] = {
        {"", 0x2d06800538d394c2},
        {"abc", 0x78af5f94892f3950},
        {"1,B1,P1,1000,North\n", 0x38d9e05cf42f9f40},
    };
    // The empty file matters as well: it must give the digest of no bytes, not a failure.
    for (const auto& c : cases) {
        Write("file.csv", c.bytes);
        EXPECT_EQ(loan_cache::FileDigest((dir_ / "lumobin" / "file.csv").string()), c.digest) << c.bytes;
    }
    // Longer than the reading buffer: a digest of every byte, not of the
    // last buffer.
    std::string large(3 << 20, 'x');
    Write("large.csv", large);
    const std::uint64_t whole = loan_cache::FileDigest((dir_ / "lumobin" / "large.csv").string());
    // Index 1 << 20 is the first byte of the second of three full 1 MiB buffers, so a digest of
    // only the first or the last buffer would not change.
    large[1 << 20] = 'y';
    Write("large.csv", large);
    EXPECT_NE(loan_cache::FileDigest((dir_ / "lumobin" / "large.csv").string()), whole);
    const std::string missing = (dir_ / "none.csv").string();
    EXPECT_EQ(Failure([&] { loan_cache::FileDigest(missing); }), "Cannot open file " + missing);
}

// Every part of a definition, its place among the others and the list that
// decodes it change the digest; the same definitions read again give the
// same digest.
TEST_F(LoanCache, TheDigestOfTheFieldDefinitionsSeesEveryPartOfThem) {
    // North of ID 1 and South of ID `south`.
    const auto list = [](const char* south) {
        // Both lists have the same code and item names and differ only in the ID of South, 2 or 3,
        // so only the list's contents can tell them apart.
        ListDefinition definition{"lstRegion", {}, {}, {}};
        for (const auto& [name, id] : {std::pair{"North", "1"}, std::pair{"South", south}}) {
            definition.items.emplace_back();
            definition.items.back().name = name;
            definition.items.back().id = id;
        }
        return LookupList(definition);
    };
    const LookupList regions = list("2");
    const LookupList otherRegions = list("3");
    using Definitions = loan_cache::FieldDefinitions;
    // The definitions the rows below are compared with. Each row repeats these four calls with one
    // difference, so a digest that stays the same points at the part that was not counted.
    const auto base = [&](Definitions& d) {
        d.AddField(1, "loanID", "", "", nullptr);
        d.AddField(4, "region", "North", "lstRegion", &regions);
        d.AddField(0, "balance", "", "", nullptr);
        d.AddOverridden(true, "balance");
    };
    Definitions first;
    // The same calls on two separate objects have to agree, since the writing run and the reading
    // run each gather their own definitions.
    base(first);
    Definitions again;
    base(again);
    EXPECT_EQ(first.Digest(), again.Digest());
    const struct {
        const char* what;
        std::function<void(Definitions&)> read;
    } changed[] = {
        {"a data type", [&](Definitions& d) {
             d.AddField(3, "loanID", "", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &regions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(true, "balance");
         }},
        {"a code", [&](Definitions& d) {
             d.AddField(1, "loanId", "", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &regions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(true, "balance");
         }},
        {"a value by omission", [&](Definitions& d) {
             d.AddField(1, "loanID", "", "", nullptr);
             d.AddField(4, "region", "South", "lstRegion", &regions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(true, "balance");
         }},
        {"a list's item", [&](Definitions& d) {
             // The list code is still lstRegion; only the items behind it differ.
             d.AddField(1, "loanID", "", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &otherRegions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(true, "balance");
         }},
        {"the order", [&](Definitions& d) {
             // The same three fields with the last two swapped: the order in which fields are
             // added is part of the digest.
             d.AddField(1, "loanID", "", "", nullptr);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &regions);
             d.AddOverridden(true, "balance");
         }},
        {"an overridden field", [&](Definitions& d) {
             // The field code is the same, but `false` files it under the calculated override
             // instead of the input override.
             d.AddField(1, "loanID", "", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &regions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(false, "balance");
         }},
        // Texts that run together differently: "ab" + "c" is not "a" + "bc".
        {"texts cut elsewhere", [&](Definitions& d) {
             // Without the lengths, "loanID" with an empty default and "loanI" with the default
             // "D" would add the same letters.
             d.AddField(1, "loanI", "D", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &regions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(true, "balance");
         }},
    };
    // Each row starts from an empty object, since definitions add up and cannot be taken back.
    for (const auto& c : changed) {
        Definitions other;
        c.read(other);
        EXPECT_NE(other.Digest(), first.Digest()) << c.what;
    }
}

// A chunk ends in its data file, its number, the commit of its record and a
// checksum of all that precedes it; it then reads as the table it holds.
TEST_F(LoanCache, AChunkEndsInItsIdentity) {
    loan_cache::Record record;
    record.chunks = 3;
    record.tapeLoans = 5;
    const std::string recordBytes = loan_cache::Encode(record);
    // The expected commit is computed from the encoded bytes here, so Commit is held to digesting
    // Encode's output and nothing else. One more loan then has to give another commit.
    EXPECT_EQ(loan_cache::Commit(record), XXH3_64bits(recordBytes.data(), recordBytes.size()));
    record.tapeLoans = 6;
    EXPECT_NE(loan_cache::Commit(record), XXH3_64bits(recordBytes.data(), recordBytes.size()));

    {
        // The inner block ends the stream's life, so the file is complete before Bytes reads it.
        rmbs::global::OutputSerialisedStream out(50, Base());
        // The returned name is not needed: the call is made because it selects the file that the
        // writes below go to.
        out.getFileName(1, 2);
        out.write("table", 5);
        loan_cache::WriteChunkIdentity(out, 1, 2, 0x1122334455667788);
    }
    const std::string bytes = Bytes("rmbs_1_2.lumobin");
    // Everything the checksum covers: 5 bytes of table, 8 of marker, 4 of data file, 4 of chunk
    // and 8 of commit, 29 in all.
    const std::string checked = std::string("table" "LUMOCHNK"
                                            "\x01\x00\x00\x00"
                                            "\x02\x00\x00\x00"
                                            "\x88\x77\x66\x55\x44\x33\x22\x11",
                                            29);
    const std::uint64_t checksum = XXH3_64bits(checked.data(), checked.size());
    // The checksum is appended as it lies in memory, just as WriteChunkIdentity writes it.
    EXPECT_EQ(bytes, checked + std::string(reinterpret_cast<const char*>(&checksum), 8));

    rmbs::global::InputSerialisedStream in(Base());
    // "r" stands where the record's path goes; it is used only in the text for another commit,
    // which a good chunk does not reach.
    loan_cache::OpenChunk(in, 1, 2, 0x1122334455667788, "r");
    // The file has 37 bytes, but the 32 of the identity are cut off from the reader.
    EXPECT_EQ(in.size(), 5u);
    std::string table(5, '\0');
    in.read(table.data(), 5);
    EXPECT_EQ(table, "table");
    // A read past the table has to fail instead of returning the first byte of the identity.
    EXPECT_THROW(in.read(table.data(), 1), std::runtime_error);
}

// A chunk that is not the one written in its place with the record is
// refused, naming it and what is wrong with it.
TEST_F(LoanCache, AChunkOfAnotherPlaceOrCacheOrChangedIsRefusedNamingIt) {
    // Makes a complete chunk for any place and commit and returns its bytes. It writes under the
    // base "other", so the file the cases open stays untouched.
    const auto chunk = [this](int file, int number, std::uint64_t commit) {
        rmbs::global::OutputSerialisedStream out(50, (dir_ / "other").string());
        const std::string path = out.getFileName(file, number);
        // Found without its namespace through the type of `out`. It adds the 4 bytes of the loan
        // count.
        writeInt32(out, 7);
        out.write("cells", 5);
        loan_cache::WriteChunkIdentity(out, file, number, commit);
        // The stream is still alive when the file is read in the next statement, so it has to be
        // closed by hand.
        out.close();
        return Bytes(path, "");
    };
    const std::uint64_t commit = 0x0123456789abcdef;
    const std::string good = chunk(0, 2, commit);
    // Offsets used below: loan count 0 to 3, cells 4 to 8, marker 9 to 16, data file 17 to 20,
    // chunk 21 to 24, commit 25 to 32 and checksum 33 to 40.
    ASSERT_EQ(good.size(), 9u + 32u);
    // The checksum that bytes give, and the one they hold, in hex.
    const auto gives = [](const std::string& bytes) {
        // Leaves out the last 8 bytes as OpenChunk does, so the expected text also fits bytes that
        // were changed.
        return Hex(XXH3_64bits(bytes.data(), bytes.size() - 8));
    };
    const auto holds = [](const std::string& bytes) {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes.data() + bytes.size() - 8, 8);
        return Hex(value);
    };
    // Copies the good chunk and turns over one bit: flipped(21, 0) makes chunk 2 read as chunk 3.
    const auto flipped = [&good](std::size_t at, int bit) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
        return bytes;
    };
    const std::string name = Base() + "_0_2.lumobin";
    const std::string head = "Binary loan cache file " + name + " ";
    const std::string tail = ": write the cache again";
    const std::string cut = head + "is cut short or is not a chunk of this program" + tail;
    const auto changed = [&](const std::string& bytes) {
        return head + "was changed after it was written (its bytes give the checksum " + gives(bytes) +
               ", it holds " + holds(bytes) + ")" + tail;
    };
    // The rows follow the order of OpenChunk's tests. A lost or added byte shifts the end of the
    // file, so the marker is no longer 32 bytes before it and the chunk counts as cut short. A
    // flipped bit outside the marker is reported as a change, even in the data file, chunk or
    // commit. The last three rows are whole chunks with a correct checksum, so they get past it
    // and are named by place or commit.
    const struct {
        const char* what;
        std::string bytes;  // none: no file
        std::string error;
    } cases[] = {
        {"as written", good, ""},
        {"missing", "", head + "is missing" + tail},
        {"a byte short", good.substr(0, good.size() - 1), cut},
        {"a byte more", good + "x", cut},
        {"the identity alone, a byte short", good.substr(10), cut},
        {"without an identity (a chunk of format 2)", good.substr(0, 9), cut},
        {"a cell's bit", flipped(5, 3), changed(flipped(5, 3))},
        {"the loan count's bit", flipped(0, 0), changed(flipped(0, 0))},
        {"the marker's bit", flipped(9, 1), cut},
        {"the data file's bit", flipped(17, 0), changed(flipped(17, 0))},
        {"the chunk number's bit", flipped(21, 0), changed(flipped(21, 0))},
        {"the commit's bit", flipped(25, 6), changed(flipped(25, 6))},
        {"the checksum's bit", flipped(40, 7), changed(flipped(40, 7))},
        {"chunk 3 in the place of chunk 2", chunk(0, 3, commit),
         head + "holds chunk 3 of data file 0 where chunk 2 of data file 0 is read" + tail},
        {"chunk 2 of data file 1", chunk(1, 2, commit),
         head + "holds chunk 2 of data file 1 where chunk 2 of data file 0 is read" + tail},
        {"chunk 2 of another cache", chunk(0, 2, 0xfedcba9876543210),
         head + "was written with another record than lumobin/rmbs_0.lumobin (commit fedcba9876543210 where "
                "the record's is 0123456789abcdef)" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, so that the "missing" row really finds no file.
        fs::remove(name);
        if (c.error != head + "is missing" + tail) Write("rmbs_0_2.lumobin", c.bytes);
        rmbs::global::InputSerialisedStream in(Base());
        EXPECT_EQ(Failure([&] { loan_cache::OpenChunk(in, 0, 2, commit, "lumobin/rmbs_0.lumobin"); }), c.error);
        // Only the chunk as written opens, and only then is there a table to read.
        if (!c.error.empty()) continue;
        std::int32_t count = 0;
        rmbs::global::readInt32(in, count);
        // The reader has to start at the table's first byte, the loan count, although the identity
        // was read before it.
        EXPECT_EQ(count, 7);
    }
}

// The loan count is read before a chunk is: its identity alone is checked
// then, and its bytes only when it is not the one looked for, so that a
// changed byte of the identity is named as a change all the same.
TEST_F(LoanCache, WithoutTheChecksumTheIdentityAloneIsChecked) {
    {
        rmbs::global::OutputSerialisedStream out(50, Base());
        out.getFileName(0, 1);
        rmbs::global::writeInt32(out, 7);
        // Written as chunk 1 with the commit 42; the calls below ask for that commit, so only the
        // change each step makes can cause a refusal.
        loan_cache::WriteChunkIdentity(out, 0, 1, 42);
    }
    const std::string good = Bytes("rmbs_0_1.lumobin");
    const std::string name = Base() + "_0_1.lumobin";
    // Puts the bytes in the place of chunk 1 and returns the failure text, with the checksum
    // tested or left out.
    const auto open = [&](const std::string& bytes, bool checksum) {
        Write("rmbs_0_1.lumobin", bytes);
        rmbs::global::InputSerialisedStream in(Base());
        return Failure([&] { loan_cache::OpenChunk(in, 0, 1, 42, "r", checksum); });
    };
    std::string count = good;
    // The count goes from 7 to 8 in the table, outside the identity. Without the checksum this
    // passes, and with it the same bytes are refused.
    count[0] = '\x08';
    EXPECT_EQ(open(count, false), "");
    EXPECT_EQ(open(count, true).rfind("Binary loan cache file " + name + " was changed after it was written", 0), 0u);
    std::string number = good;
    // 4 bytes of count, then 8 of marker and 4 of data file lead to the low byte of the chunk
    // number; 1 ^ 2 = 3. The number no longer fits, so the bytes are digested even though no
    // checksum was asked for.
    number[4 + 12] ^= 2;  // chunk 3
    EXPECT_EQ(open(number, false).rfind("Binary loan cache file " + name + " was changed after it was written", 0), 0u);
    EXPECT_EQ(open(good, false), "");
    // Whole, in another chunk's place.
    Write("rmbs_0_2.lumobin", good);
    // Here the digest is computed too, because the place is wrong, but it matches: the chunk is
    // whole, so the text names its place and not a change.
    rmbs::global::InputSerialisedStream in(Base());
    EXPECT_EQ(Failure([&] { loan_cache::OpenChunk(in, 0, 2, 42, "r", false); }),
              "Binary loan cache file " + Base() + "_0_2.lumobin holds chunk 1 of data file 0 where chunk 2 of data "
              "file 0 is read: write the cache again");
}

// Every byte of a chunk counts: a one-bit change anywhere leaves no chunk
// that reads (each byte a bit of its own, so that every bit of a field of
// the identity is changed somewhere).
TEST_F(LoanCache, AOneBitChangeAnywhereInAChunkIsRefused) {
    {
        rmbs::global::OutputSerialisedStream out(50, Base());
        out.getFileName(0, 0);
        // Five doubles of 8 bytes make a table of 40 bytes, so the identity begins at offset 40
        // and the file has 72 bytes.
        for (int i = 0; i < 5; ++i) rmbs::global::writeDouble(out, i * 0.25);
        loan_cache::WriteChunkIdentity(out, 0, 0, 42);
    }
    const std::string good = Bytes("rmbs_0_0.lumobin");
    ASSERT_EQ(good.size(), 40u + 32u);
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string bytes = good;
        // The remainder is taken before the shift, so byte 40 has bit 0 changed, byte 41 bit 1 and
        // byte 47 bit 7.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << at % 8));
        Write("rmbs_0_0.lumobin", bytes);
        rmbs::global::InputSerialisedStream in(Base());
        // Any refusal will do: a changed marker byte reads as a chunk cut short, the other bytes
        // as a change, and the text is checked in the tests above.
        EXPECT_NE(Failure([&] { loan_cache::OpenChunk(in, 0, 0, 42, "r"); }), "") << "byte " << at;
    }
}

TEST_F(LoanCache, TheChunksFromANumberAreThoseOfItsDataFileOnly) {
    // Of these names, data file 0 has the chunks 0, 1, 2 and 10. The rest are near misses: the
    // record itself, a chunk of data file 1, a leading zero, a longer ending, a letter, no digits,
    // another stem and a number of ten digits.
    for (const char* name : {"rmbs_0_0.lumobin", "rmbs_0_1.lumobin", "rmbs_0_2.lumobin", "rmbs_0_10.lumobin",
                             "rmbs_0.lumobin", "rmbs_1_3.lumobin", "rmbs_0_02.lumobin", "rmbs_0_3.lumobin.incomplete",
                             "rmbs_0_x.lumobin", "rmbs_0_.lumobin", "other_0_4.lumobin", "rmbs_0_9999999999.lumobin"})
        Write(name, "x");
    // The name is a proper chunk name, but a directory is no chunk file and must not be listed.
    fs::create_directory(dir_ / "lumobin" / "rmbs_0_5.lumobin");
    const std::string b = Base();
    // Chunk 0 lies below `first`. Chunk 10 comes last, where an order by name would put it before
    // chunk 2.
    EXPECT_EQ(loan_cache::ChunksFrom(b, 0, 1),
              (std::vector<std::string>{b + "_0_1.lumobin", b + "_0_2.lumobin", b + "_0_10.lumobin"}));
    // There is no chunk 3 here: the search takes numbers from `first` on, across gaps, and does
    // not stop at the first one missing.
    EXPECT_EQ(loan_cache::ChunksFrom(b, 0, 3), std::vector<std::string>{b + "_0_10.lumobin"});
    EXPECT_EQ(loan_cache::ChunksFrom(b, 1, 0), std::vector<std::string>{b + "_1_3.lumobin"});
    EXPECT_TRUE(loan_cache::ChunksFrom(b, 2, 0).empty());
    // A folder that does not exist gives an empty list and no exception, the same as a folder
    // without chunks.
    EXPECT_TRUE(loan_cache::ChunksFrom((dir_ / "none" / "rmbs").string(), 0, 0).empty());
}

}  // namespace
