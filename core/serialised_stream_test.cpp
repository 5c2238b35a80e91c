/*
 * Exercises the chunk streams against real files: names, byte layouts, digests, read-back rules
 * and failures. A typical test picks a chunk with getFileName, writes through an output stream,
 * closes it by close() or by leaving a scope, then compares the raw bytes on disk or reads them
 * back through an input stream. Writers run in two ways, alone or through the opener of a
 * RunFiles, where a chunk shows up at its final name after Commit(). The format carries no type
 * tags, so reads must repeat the order of the writes.
 */
#include "core/serialised_stream.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/commit/output_file.h"
#include "core/commit/run_files.h"

namespace {

namespace fs = std::filesystem;
using namespace rmbs::global;

// Gives each test an empty folder of its own and removes it afterwards. The folder is not created
// here: a writer's constructor makes it, so a test that writes files by other means has to create
// it first.
class SerialisedStreams : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Ids get reused, so what an earlier process may have left under the same name is
        // removed before the test.
        dir_ = fs::temp_directory_path() / ("serialised_stream_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Base() const { return (dir_ / "cache" / "stem").string(); }
    // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
    // empty string, the same as an empty file, so tests that care about presence ask fs::exists.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir_;
};

// No file is opened here, so the Windows paths are plain text and the test runs on any platform.
// The order of the checks matters: getFileName(2, 5) also moves the current indexes, which the
// three checks after it rely on.
TEST_F(SerialisedStreams, ChunkFileNames) {
    InputSerialisedStream in("C:\\cache\\lumobin\\stem");
    EXPECT_EQ(in.getCurrentFileName(), "C:\\cache\\lumobin\\stem_0_0.lumobin");
    EXPECT_EQ(in.getFileName(2, 5), "C:\\cache\\lumobin\\stem_2_5.lumobin");
    EXPECT_EQ(in.fileIndex(), 2);
    EXPECT_EQ(in.chunkIndex(), 5);
    EXPECT_EQ(in.getCurrentFileName(), "C:\\cache\\lumobin\\stem_2_5.lumobin");
    EXPECT_EQ(in.getFileName(0, 13), "C:\\cache\\lumobin\\stem_0_13.lumobin");
}

TEST_F(SerialisedStreams, FolderIsCutAtEitherSeparator) {
    EXPECT_EQ(FolderOfPath("C:\\cache\\lumobin\\stem"), "C:\\cache\\lumobin");
    EXPECT_EQ(FolderOfPath("/data/files/lumobin/stem"), "/data/files/lumobin");
    // With both separators present the last one decides, whichever kind it is: the cut falls at
    // the "/" before "stem", and the earlier backslash stays in the folder.
    EXPECT_EQ(FolderOfPath("/data\\mixed/stem"), "/data\\mixed");
    EXPECT_EQ(FolderOfPath("stem"), "stem");  // no separator: the whole path
}

TEST_F(SerialisedStreams, WriterCreatesItsFolderWithParentsAndOpensLazily) {
    const std::string base = (dir_ / "a" / "b" / "stem").string();
    OutputSerialisedStream out(50, base);
    EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b"));
    EXPECT_EQ(out.number(), 50);
    out.getFileName(1, 2);
    EXPECT_FALSE(fs::exists(base + "_1_2.lumobin"));  // nothing written yet
    out.writeString("x");
    out.close();
    // The explicit length is needed because the bytes contain a zero, at which a plain literal
    // would end. The text "x" is stored as length 1 in two bytes, 01 00, then the character.
    EXPECT_EQ(Bytes(base + "_1_2.lumobin"), std::string("\x01\x00x", 3));
    // The next write opens the then current chunk, truncating it.
    out.getFileName(1, 3);
    writeInt32(out, 7);
    out.close();
    EXPECT_EQ(Bytes(base + "_1_3.lumobin"), std::string("\x07\x00\x00\x00", 4));
    // Moving the same stream on to chunk 3 must leave the closed chunk 2 as it was.
    EXPECT_EQ(Bytes(base + "_1_2.lumobin"), std::string("\x01\x00x", 3));
}

// A later run takes every chunk file it finds for loans: a chunk is never
// seen at its final name before it is whole, and one whose writing fails
// never gets there.
TEST_F(SerialisedStreams, AChunkTakesItsNameOnlyWhenWrittenWhole) {
    const std::string chunk = Base() + "_0_0.lumobin";
    {
        OutputSerialisedStream out(50, Base());
        out.getFileName(0, 0);
        writeInt32(out, 7);
        // 3 << 20 is 3145728 bytes, enough to force bytes out to disk while the chunk is still
        // open, so the missing final name below is not merely the effect of buffering.
        const std::string bulk(3 << 20, 'x');  // past the write buffer
        out.write(bulk.data(), bulk.size());
        EXPECT_FALSE(fs::exists(chunk));
        std::size_t pending = 0;
        for (const auto& entry : fs::directory_iterator(dir_ / "cache")) {
            // Adds 1 for a file name that begins with the chunk's name plus the temporary suffix;
            // the text after the dash is left open.
            pending += entry.path().filename().string().find("stem_0_0.lumobin.partial-") == 0;
        }
        EXPECT_EQ(pending, 1u);
    }  // closed by its destructor: whole
    EXPECT_EQ(fs::file_size(chunk), 4u + (3u << 20));

    // The writer is built inside the throwing block so that its destructor runs during unwinding.
    // That is the case in which it must drop the chunk instead of giving it its name.
    EXPECT_THROW(
        {
            OutputSerialisedStream out(50, Base());
            out.getFileName(0, 1);
            writeInt32(out, 7);
            throw std::runtime_error("serialisation failed");
        },
        std::runtime_error);
    EXPECT_FALSE(fs::exists(Base() + "_0_1.lumobin"));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "cache")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);  // the first chunk only: no temporary file left
}

TEST_F(SerialisedStreams, ByteLayouts) {
    struct Case {
        const char* what;
        void (*write)(OutputSerialisedStream&);
        std::string bytes;
    };
    // Literals are split, as in "\x00" "abc", because a hex escape takes in every hex digit that
    // follows it, and a, b and c are such digits. In the last case 65537 is 0x10001, whose low 16
    // bits are 1, so the file holds 01 00 and a single z.
    const Case cases[] = {
        {"strings abc and empty", [](OutputSerialisedStream& s) { s.writeString("abc"), s.writeString(""); },
         std::string("\x03\x00" "abc" "\x00\x00", 7)},
        {"ints 1 and -1", [](OutputSerialisedStream& s) { writeVectorInt32(s, {1, -1}); },
         std::string("\x02\x00\x00\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF", 12)},
        {"double 1.0", [](OutputSerialisedStream& s) { writeDouble(s, 1.0); },
         std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8)},
        {"doubles", [](OutputSerialisedStream& s) { writeVectorDouble(s, {-2.0}); },
         std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xC0", 12)},
        {"flags", [](OutputSerialisedStream& s) { writeFlag(s, true), writeFlag(s, false); },
         std::string("\x01\x00", 2)},
        {"bytes", [](OutputSerialisedStream& s) { writeVectorChar(s, std::vector<char>{'a', 0}); },
         std::string("\x02\x00\x00\x00" "a\x00", 6)},
        {"texts", [](OutputSerialisedStream& s) { writeVectorString(s, {"ab", ""}); },
         std::string("\x02\x00\x00\x00\x02\x00" "ab" "\x00\x00", 10)},
        {"map entries in key order",
         [](OutputSerialisedStream& s) {
             // Listed with b first to show that the file follows the map's key order, not the
             // order of insertion. The count is written separately because
             // serialiseStringIntMapEntries leaves it to its caller.
             const std::map<std::string, int> m{{"b", 2}, {"a", -1}};
             writeUInt32(s, 2);
             serialiseStringIntMapEntries(s, m);
         },
         std::string("\x02\x00\x00\x00\x01\x00" "a" "\xFF\xFF\xFF\xFF\x01\x00" "b" "\x02\x00\x00\x00", 18)},
        {"long text keeps its low 16 bits",
         [](OutputSerialisedStream& s) { s.writeString(std::string(65537, 'z')); },
         std::string("\x01\x00" "z", 3)},
    };
    // Runs on through both loops, so each case gets a chunk number of its own; the second loop
    // also uses file index 1.
    int chunk = 0;
    for (const auto& c : cases) {
        OutputSerialisedStream out(50, Base());
        const std::string name = out.getFileName(0, chunk++);
        c.write(out);
        out.close();
        EXPECT_EQ(Bytes(name), c.bytes) << c.what;
    }
    // The same bytes through a run's files, once they are committed.
    lumo::files::RunFiles files;
    std::vector<std::string> names;
    for (const auto& c : cases) {
        // The return type is spelled out because a lambda would otherwise deduce a value rather
        // than a reference. The file belongs to `files`, which is declared outside the loop and so
        // outlives the stream writing to it.
        OutputSerialisedStream out(50, Base(), [&](const std::string& path) -> lumo::files::OutputFile& {
            return files.Open(path);
        });
        names.push_back(out.getFileName(1, chunk++));
        c.write(out);
        out.close();
        EXPECT_FALSE(fs::exists(names.back())) << c.what;
    }
    files.Commit();
    // Names were pushed in the order of the cases, so the same index pairs a file with its
    // expected bytes.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Bytes(names[i]), cases[i].bytes) << cases[i].what;
}

// Through a run's files a chunk is one of the run's outputs: written whole it
// waits for the commit, and when the run fails the run keeps it as
// "<chunk>.incomplete".
TEST_F(SerialisedStreams, ThroughARunsFilesAChunkTakesItsNameWithTheCommit) {
    const std::string bulk(3 << 20, 'x');  // past the write buffer
    // Builds an opener bound to one RunFiles. The inner lambda refers to the caller's object, not
    // to the parameter, so it stays valid after this returns, as long as that object lives; below,
    // the RunFiles is therefore declared before the stream.
    const auto opener = [](lumo::files::RunFiles& files) {
        return [&files](const std::string& path) -> lumo::files::OutputFile& { return files.Open(path); };
    };
    {
        lumo::files::RunFiles files;
        OutputSerialisedStream out(50, Base(), opener(files));
        EXPECT_TRUE(fs::is_directory(dir_ / "cache"));
        const std::string chunk = out.getFileName(0, 0);
        writeInt32(out, 7);
        out.write(bulk.data(), bulk.size());
        out.writeString("ab");
        out.close();
        EXPECT_FALSE(fs::exists(chunk));
        files.Commit();
        // A small write, a bulk one and another small one must land in call order, even though
        // they may take different ways through the buffer.
        EXPECT_EQ(Bytes(chunk), std::string("\x07\x00\x00\x00", 4) + bulk + std::string("\x02\x00" "ab", 4));
    }
    lumo::files::RunFiles files;
    const std::string chunk = Base() + "_0_1.lumobin";
    EXPECT_THROW(
        {
            OutputSerialisedStream out(50, Base(), opener(files));
            out.getFileName(0, 1);
            out.write(bulk.data(), bulk.size());
            throw std::runtime_error("a later loan failed");
        },
        std::runtime_error);
    // The stream was destroyed by the exception without a call to close() here, yet the run still
    // knows the chunk and can keep it. The kept file holds the whole bulk, with no length in
    // front, since write() stores raw bytes.
    EXPECT_EQ(files.KeepIncomplete(), std::vector<std::string>{chunk + ".incomplete"});
    EXPECT_FALSE(fs::exists(chunk));
    EXPECT_EQ(Bytes(chunk + ".incomplete"), bulk);
}

// The digest is that of the chunk's bytes written so far, whether they wait
// in the write buffer, went past it or filled it many times over; each chunk
// starts a digest of its own.
TEST_F(SerialisedStreams, TheDigestIsXxh3OfTheChunksBytesSoFar) {
    const std::string bulk(3 << 20, 'x');  // past the write buffer
    std::string small;
    for (int i = 0; i < 300000; ++i) small += static_cast<char>('a' + i % 26);  // a few bytes at a time
    lumo::files::RunFiles files;
    OutputSerialisedStream through(50, Base(), [&](const std::string& path) -> lumo::files::OutputFile& {
        return files.Open(path);
    });
    OutputSerialisedStream alone(50, Base());
    // Both writers get the same calls. They use file indexes 0 and 1 so that their chunks do not
    // collide in the shared folder.
    for (OutputSerialisedStream* out : {&through, &alone}) {
        SCOPED_TRACE(out == &through ? "through a run's files" : "alone");
        out->getFileName(out == &through ? 0 : 1, 0);
        // Nothing written: the digest of no bytes (xxhsum -H3 of an empty file).
        EXPECT_EQ(out->digest(), 0x2d06800538d394c2u);
        std::string written;
        // 300000 characters in pieces of 3 make 100000 small writes. `written` collects the
        // expected bytes alongside, so the digest can be checked against a one-shot hash of the
        // same data.
        for (std::size_t at = 0; at < small.size(); at += 3) {
            const std::string piece = small.substr(at, 3);
            out->write(piece.data(), piece.size());
            written += piece;
        }
        EXPECT_EQ(out->digest(), XXH3_64bits(written.data(), written.size()));
        out->write(bulk.data(), bulk.size());
        out->writeString("ab");
        written += bulk + std::string("\x02\x00" "ab", 4);
        // Asking for the digest earlier must not have ended or reset it: this one covers the small
        // pieces, the bulk and the string, including the two length bytes that writeString adds.
        EXPECT_EQ(out->digest(), XXH3_64bits(written.data(), written.size()));
        out->close();
        // The next chunk's digest starts afresh.
        out->getFileName(out == &through ? 0 : 1, 1);
        writeInt32(*out, 7);
        EXPECT_EQ(out->digest(), XXH3_64bits("\x07\x00\x00\x00", 4));
        out->close();
    }
    // Needed before the comparison, because until the commit the chunk written through the run is
    // not at its final name.
    files.Commit();
    EXPECT_EQ(Bytes(Base() + "_0_0.lumobin"), Bytes(Base() + "_1_0.lumobin"));
}

// A reader can see every byte of the file and stop its reads before the
// bytes that are the caller's own.
TEST_F(SerialisedStreams, TheReaderShowsTheFilesBytesAndEndsWhereItIsTold) {
    {
        OutputSerialisedStream out(50, Base());
        out.getFileName(0, 0);
        writeInt32(out, 42);
        out.write("tail", 4);
    }
    // A new reader stands at indexes 0 and 0, the chunk just written, so no getFileName is needed.
    InputSerialisedStream in(Base());
    ASSERT_TRUE(in.open());
    EXPECT_EQ(in.bytes(), std::string_view("\x2a\x00\x00\x00" "tail", 8));
    in.endAt(4);
    EXPECT_EQ(in.size(), 4u);
    EXPECT_EQ(in.bytes(), std::string_view("\x2a\x00\x00\x00", 4));
    int value = 0;
    readInt32(in, value);
    EXPECT_EQ(value, 42);
    bool flag = false;
    EXPECT_THROW(readFlag(in, flag), std::runtime_error);
    // Refused against the shortened end of 4, although the file itself has 8 bytes: the end can be
    // moved back but not out again.
    EXPECT_THROW(in.endAt(5), std::logic_error);
    EXPECT_THROW(in.endAt(3), std::logic_error);  // before what was read
}

TEST_F(SerialisedStreams, ThroughARunsFilesAWriteThatFailsThrowsNamingTheFile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    lumo::files::RunFiles files;
    // Ignores the chunk's name and opens the Linux device that fails writes as if the disk were
    // full, so the error names the device and not the chunk.
    OutputSerialisedStream out(50, Base(), [&](const std::string&) -> lumo::files::OutputFile& {
        return files.Open("/dev/full");
    });
    const std::string bulk(2 << 20, 'x');
    try {
        out.write(bulk.data(), bulk.size());
        // The failure may surface in write() or only when close() hands over what is buffered, so
        // both calls stand inside the try.
        out.close();
        ADD_FAILURE() << "no failure";
    } catch (const lumo::files::FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot write file /dev/full: No space left on device");
    }
}

TEST_F(SerialisedStreams, ReadBackRulesForEmptyStoredValues) {
    {
        OutputSerialisedStream out(50, Base());
        out.getFileName(0, 0);
        out.writeString("");
        writeVectorInt32(out, {});
        writeVectorDouble(out, {});
        writeVectorString(out, {});
        writeVectorChar(out, std::vector<char>{});
        out.writeString("hi");
        writeVectorInt32(out, {4, 5});
        std::map<std::string, int, std::less<>> m{{"k", 1}, {"n", 3}};
        writeUInt32(out, 2);
        serialiseStringIntMapEntries(out, m);
    }
    InputSerialisedStream in(Base());
    in.getFileName(0, 0);
    ASSERT_TRUE(in.open());
    // The targets start with contents of their own, because the rules differ for an empty stored
    // value: strings, ints and doubles keep what they had, while vectors of texts and of chars are
    // emptied.
    std::string text = "xyz";
    in.readString(text);
    EXPECT_EQ(text, "xyz");  // length 0 leaves the text
    std::vector<int> ints{9};
    readVectorInt32(in, ints);
    EXPECT_EQ(ints, std::vector<int>{9});  // count 0 leaves the vector
    std::vector<double> doubles{1.5};
    readVectorDouble(in, doubles);
    EXPECT_EQ(doubles, std::vector<double>{1.5});
    std::vector<std::string> texts{"a", "b"};
    readVectorString(in, texts);
    EXPECT_TRUE(texts.empty());  // count 0 empties a vector of texts
    std::vector<char> bytes{'q'};
    readVectorChar(in, bytes);
    EXPECT_TRUE(bytes.empty());
    in.readString(text);
    EXPECT_EQ(text, "hi");
    readVectorInt32(in, ints);
    EXPECT_EQ(ints, (std::vector<int>{4, 5}));
    // The file holds k = 1 and n = 3. Since k is already here with 7, its stored value is read but
    // dropped, and n is added.
    std::map<std::string, int> m{{"k", 7}};
    deserialiseStringIntMap(in, m);
    EXPECT_EQ(m, (std::map<std::string, int>{{"k", 7}, {"n", 3}}));  // a present key keeps its value
    // Shows that the reads took up exactly what was written: an empty value still uses its length
    // or count bytes, and a dropped map value is still passed over.
    EXPECT_EQ(in.position(), in.size());
    EXPECT_FALSE(in.open());  // an open stream does not open again
    in.close();
}

TEST_F(SerialisedStreams, OpenReportsAMissingChunkAndChangesNothing) {
    {
        OutputSerialisedStream out(50, Base());
        out.getFileName(0, 0);
        writeInt32(out, 42);
    }
    InputSerialisedStream in(Base());
    ASSERT_TRUE(in.open());
    // Closing first makes the failed open below come from the missing chunk, since open() also
    // returns false on a stream that is still open.
    in.close();
    in.getFileName(0, 1);
    EXPECT_FALSE(in.open());
    int value = 0;
    readInt32(in, value);  // still reads the chunk mapped before
    EXPECT_EQ(value, 42);
}

TEST_F(SerialisedStreams, TruncatedOrForeignFilesThrowNamingTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
        void (*read)(InputSerialisedStream&);
    };
    // Each file promises more than it holds: the string claims 16 bytes and has 2, the doubles
    // claim 2147483647 entries and have one byte. The huge counts must end in a
    // std::runtime_error; std::bad_alloc is not one and would not be caught below.
    const Case cases[] = {
        {"int of 3 bytes", std::string("\x01\x02\x03", 3), [](InputSerialisedStream& s) { int v; readInt32(s, v); }},
        {"string longer than the file", std::string("\x10\x00" "ab", 4),
         [](InputSerialisedStream& s) { std::string t; s.readString(t); }},
        {"huge vector count", std::string("\xFF\xFF\xFF\x7F\x01", 5),
         [](InputSerialisedStream& s) { std::vector<double> v; readVectorDouble(s, v); }},
        {"huge text count", std::string("\xFF\xFF\xFF\xFF", 4),
         [](InputSerialisedStream& s) { std::vector<std::string> v; readVectorString(s, v); }},
        {"empty file", std::string(), [](InputSerialisedStream& s) { double d; readDouble(s, d); }},
        {"map cut short", std::string("\x02\x00\x00\x00\x01\x00" "a", 7),
         [](InputSerialisedStream& s) { std::map<std::string, int> m; deserialiseStringIntMap(s, m); }},
    };
    int chunk = 0;
    for (const auto& c : cases) {
        // No writer is built in this test, so nothing else would create the folder.
        fs::create_directories(dir_ / "cache");
        InputSerialisedStream in(Base());
        const std::string name = in.getFileName(3, chunk++);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened for reading.
        std::ofstream(name, std::ios::binary) << c.bytes;
        // Opening succeeds even for the empty file; the error is due at the first read.
        ASSERT_TRUE(in.open()) << c.what;
        try {
            c.read(in);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << c.what << ": " << e.what();
        }
        in.close();
    }
}

TEST_F(SerialisedStreams, RoundTripGivesIdenticalBytes) {
    const auto writeAll = [](OutputSerialisedStream& out, const std::vector<int>& ints, const std::vector<double>& ds,
                             const std::vector<std::string>& texts, const std::vector<std::uint8_t>& bytes) {
        writeVectorInt32(out, ints);
        writeVectorDouble(out, ds);
        writeVectorString(out, texts);
        writeVectorChar(out, bytes);
    };
    const std::vector<int> ints{0, -5, 1 << 30};
    const std::vector<double> ds{0.1, -1e300, 3.0};
    // The accented word is five bytes, as lengths count bytes and not characters. The 300-byte
    // text needs both length bytes: 300 is 0x012C, stored as 2C 01.
    const std::vector<std::string> texts{"", "caf\xc3\xa9", std::string(300, 'q')};
    const std::vector<std::uint8_t> bytes{0, 1, 255};
    std::string first;
    {
        OutputSerialisedStream out(50, Base());
        first = out.getFileName(0, 0);
        writeAll(out, ints, ds, texts, bytes);
    }
    InputSerialisedStream in(Base());
    ASSERT_TRUE(in.open());
    std::vector<int> i2;
    std::vector<double> d2;
    std::vector<std::string> t2;
    std::vector<std::uint8_t> b2;
    readVectorInt32(in, i2);
    readVectorDouble(in, d2);
    readVectorString(in, t2);
    readVectorChar(in, b2);
    in.close();
    EXPECT_EQ(i2, ints);
    EXPECT_EQ(d2, ds);
    EXPECT_EQ(t2, texts);
    EXPECT_EQ(b2, bytes);
    std::string second;
    {
        OutputSerialisedStream out(50, Base());
        // Goes to chunk 1 so that the first file is still there to compare with. Comparing whole
        // files also covers what value comparison cannot see, such as the stored counts and
        // lengths.
        second = out.getFileName(0, 1);
        writeAll(out, i2, d2, t2, b2);
    }
    EXPECT_EQ(Bytes(first), Bytes(second));
}

}  // namespace
