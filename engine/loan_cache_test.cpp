#include "engine/loan_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/lookup_list.h"
#include "core/serialised_stream.h"

namespace {

namespace fs = std::filesystem;

class LoanCache : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("loan_cache_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "lumobin");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Base() const { return (dir_ / "lumobin" / "rmbs").string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / "lumobin" / name, std::ios::binary) << bytes;
    }
    // The failure text of `read`, or "" when it does not throw.
    template <class Read>
    static std::string Failure(Read read) {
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
    EXPECT_EQ(loan_cache::ChunkPath("./lumobin/rmbs", 1, 23), stream.getFileName(1, 23));
    EXPECT_EQ(loan_cache::ChunkPath("./lumobin/rmbs", 1, 23), "./lumobin/rmbs_1_23.lumobin");
}

TEST_F(LoanCache, TheRecordsBytes) {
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
    EXPECT_EQ(bytes, std::string("LUMOLOAN"
                                 "\x02\x00\x00\x00"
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
    fs::create_directory(record);
    EXPECT_EQ(Failure([&] { loan_cache::Read(record); }), missing);
    fs::remove(record);
    Write("rmbs_0.lumobin", "LUMOLOAN");
    EXPECT_EQ(Failure([&] { loan_cache::Read(record); }), none);
    EXPECT_FALSE(loan_cache::TryRead(record));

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
    const loan_cache::Record stored{6, 50000, 12345678, 300000, 0x00ab00cd00ef0012, 0, 4, 0x1234, 0};
    EXPECT_EQ(Failure([&] { loan_cache::Check(stored, stored, "c/rmbs_0.lumobin", "tape.csv"); }), "");
    const std::string head = "Binary loan cache c/rmbs_0.lumobin was not written for the tape tape.csv (cache: ";
    const std::string cacheFigures = "loans 300000, bytes 12345678, chunk size 50000, chunks 6";
    // The four figures on both sides, then each item that differs.
    loan_cache::Record shorter = stored;
    shorter.chunks = 2;
    shorter.tapeBytes = 4115226;
    shorter.tapeLoans = 100000;
    shorter.tapeDigest = 0xfedcba9876543210;
    EXPECT_EQ(Failure([&] { loan_cache::Check(stored, shorter, "c/rmbs_0.lumobin", "tape.csv"); }),
              head + cacheFigures + ", tape digest 00ab00cd00ef0012; now: loans 100000, bytes 4115226, chunk size "
              "50000, chunks 2, tape digest fedcba9876543210): write the cache again");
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
        EXPECT_EQ(failure.rfind(head + cacheFigures + c.cache + "; now: ", 0), 0u) << failure;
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
    for (const auto& c : cases) {
        Write("file.csv", c.bytes);
        EXPECT_EQ(loan_cache::FileDigest((dir_ / "lumobin" / "file.csv").string()), c.digest) << c.bytes;
    }
    // Longer than the reading buffer: a digest of every byte, not of the
    // last buffer.
    std::string large(3 << 20, 'x');
    Write("large.csv", large);
    const std::uint64_t whole = loan_cache::FileDigest((dir_ / "lumobin" / "large.csv").string());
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
    LookupList regions;
    int index = 0;
    regions.ParseExternalLine("North,1", index);
    regions.ParseExternalLine("South,2", index);
    LookupList otherRegions;
    index = 0;
    otherRegions.ParseExternalLine("North,1", index);
    otherRegions.ParseExternalLine("South,3", index);
    using Definitions = loan_cache::FieldDefinitions;
    const auto base = [&](Definitions& d) {
        d.AddField(1, "loanID", "", "", nullptr);
        d.AddField(4, "region", "North", "lstRegion", &regions);
        d.AddField(0, "balance", "", "", nullptr);
        d.AddOverridden(true, "balance");
    };
    Definitions first;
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
             d.AddField(1, "loanID", "", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &otherRegions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(true, "balance");
         }},
        {"the order", [&](Definitions& d) {
             d.AddField(1, "loanID", "", "", nullptr);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &regions);
             d.AddOverridden(true, "balance");
         }},
        {"an overridden field", [&](Definitions& d) {
             d.AddField(1, "loanID", "", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &regions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(false, "balance");
         }},
        // Texts that run together differently: "ab" + "c" is not "a" + "bc".
        {"texts cut elsewhere", [&](Definitions& d) {
             d.AddField(1, "loanI", "D", "", nullptr);
             d.AddField(4, "region", "North", "lstRegion", &regions);
             d.AddField(0, "balance", "", "", nullptr);
             d.AddOverridden(true, "balance");
         }},
    };
    for (const auto& c : changed) {
        Definitions other;
        c.read(other);
        EXPECT_NE(other.Digest(), first.Digest()) << c.what;
    }
}

TEST_F(LoanCache, TheChunksFromANumberAreThoseOfItsDataFileOnly) {
    for (const char* name : {"rmbs_0_0.lumobin", "rmbs_0_1.lumobin", "rmbs_0_2.lumobin", "rmbs_0_10.lumobin",
                             "rmbs_0.lumobin", "rmbs_1_3.lumobin", "rmbs_0_02.lumobin", "rmbs_0_3.lumobin.incomplete",
                             "rmbs_0_x.lumobin", "rmbs_0_.lumobin", "other_0_4.lumobin", "rmbs_0_9999999999.lumobin"})
        Write(name, "x");
    fs::create_directory(dir_ / "lumobin" / "rmbs_0_5.lumobin");
    const std::string b = Base();
    EXPECT_EQ(loan_cache::ChunksFrom(b, 0, 1),
              (std::vector<std::string>{b + "_0_1.lumobin", b + "_0_2.lumobin", b + "_0_10.lumobin"}));
    EXPECT_EQ(loan_cache::ChunksFrom(b, 0, 3), std::vector<std::string>{b + "_0_10.lumobin"});
    EXPECT_EQ(loan_cache::ChunksFrom(b, 1, 0), std::vector<std::string>{b + "_1_3.lumobin"});
    EXPECT_TRUE(loan_cache::ChunksFrom(b, 2, 0).empty());
    EXPECT_TRUE(loan_cache::ChunksFrom((dir_ / "none" / "rmbs").string(), 0, 0).empty());
}

}  // namespace
