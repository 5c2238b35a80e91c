#include "engine/loan_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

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
    record.chunkSize = 50000;          // 0xC350
    record.tapeBytes = 0x0102030405;  // past 32 bits
    record.tapeLoans = 300000;         // 0x493E0
    const std::string bytes = loan_cache::Encode(record);
    EXPECT_EQ(bytes, std::string("LUMOLOAN"
                                 "\x01\x00\x00\x00"
                                 "\x03\x00\x00\x00"
                                 "\x50\xC3\x00\x00\x00\x00\x00\x00"
                                 "\x05\x04\x03\x02\x01\x00\x00\x00"
                                 "\xE0\x93\x04\x00\x00\x00\x00\x00",
                                 40));
    EXPECT_EQ(loan_cache::Decode(bytes), record);

    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"empty", ""},
        {"a byte short", bytes.substr(0, 39)},
        {"a byte more", bytes + "x"},
        {"another marker", "LUMOLOAF" + bytes.substr(8)},
        {"another format", bytes.substr(0, 8) + std::string("\x02\x00\x00\x00", 4) + bytes.substr(12)},
        {"a chunk file", std::string(40, '\0')},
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
    const loan_cache::Record stored{6, 50000, 12345678, 300000};
    EXPECT_EQ(Failure([&] { loan_cache::Check(stored, stored, "c/rmbs_0.lumobin", "tape.csv"); }), "");
    const loan_cache::Record now{2, 50000, 4115226, 100000};
    EXPECT_EQ(Failure([&] { loan_cache::Check(stored, now, "c/rmbs_0.lumobin", "tape.csv"); }),
              "Binary loan cache c/rmbs_0.lumobin was not written for the tape tape.csv (cache: loans 300000, bytes "
              "12345678, chunk size 50000, chunks 6; now: loans 100000, bytes 4115226, chunk size 50000, chunks 2): "
              "write the cache again");
    // Each figure alone makes another tape.
    for (int figure = 0; figure < 4; ++figure) {
        loan_cache::Record other = stored;
        if (figure == 0) other.chunks = 7;
        if (figure == 1) other.chunkSize = 49999;
        if (figure == 2) other.tapeBytes = 12345679;
        if (figure == 3) other.tapeLoans = 299999;
        EXPECT_NE(Failure([&] { loan_cache::Check(stored, other, "r", "t"); }), "") << figure;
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
