/*
 * Writes numbered lines through a PartFile, then compares the finished file, the lines taken back
 * out of the part, or the text of the error thrown. Where a part is read back, it is opened,
 * written and closed and the RunFiles committed first, because a part gets its own name only at
 * the commit. The buffer sizes steer lines down chosen paths: the fast copy, the flush to the
 * writing thread, the growing buffer, the buffers set aside for held lines. A size below 17 is
 * raised to 17.
 */
#include "partell/part_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/commit/run_files.h"
#include "partell/testing/test_folder.h"

namespace {

using partell_test::ReadBytes;
using partell_test::TestFolder;

TEST(PartFile, WritesNumberCommaLineAndLineFeed) {
    lumo::files::RunFiles files;  // the split's files, committed after each part
    TestFolder folder;
    const std::string path = folder / "p_1.csv";
    // An older file already has the part's name, so the comparison below would also fail if its
    // text survived the commit.
    partell_test::WriteBytes(path, "left from an earlier split\n");
    const std::string longLine(5000, 'y');
    {
        // A small buffer so that lines cross flushes and one bypasses the buffer.
        PartFile part(16);
        part.Open(files, path);
        part.WriteNumberedLine(1, "a,b");
        part.WriteNumberedLine(2, "");
        // This line takes 6 + 5000 + 1 = 5007 bytes: the 9 bytes already buffered are handed over
        // first, then the buffer grows so that the line stays whole.
        part.WriteNumberedLine(65000, longLine);
        part.WriteNumberedLine(4294967295U, "\"q,r\"");
        part.Close();
        files.Commit();
    }
    EXPECT_EQ(ReadBytes(path), "1,a,b\n2,\n65000," + longLine + "\n4294967295,\"q,r\"\n");

    // Every length around the block sizes the copy works in.
    std::string expected;
    {
        // All 70 lines make 2686 bytes, so each one takes the fast path. In CopyLine a length of
        // 15 is one plain memcpy, 16 a single block, and 17 two blocks overlapping by 15 bytes.
        PartFile part(4096);
        part.Open(files, path);
        for (std::uint32_t n = 1; n <= 70; ++n) {
            std::string line;
            // 7 and 26 share no factor, so any 26 neighbouring letters differ and a block copied
            // to the wrong place shows.
            for (std::uint32_t k = 0; k < n - 1; ++k) line += static_cast<char>('a' + (k * 7 + n) % 26);
            part.WriteNumberedLine(n, line);
            expected += std::to_string(n) + "," + line + "\n";
        }
        part.Close();
        files.Commit();
    }
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(PartFile, CountsNumbersUpAcrossEveryDigitCarry) {
    lumo::files::RunFiles files;  // the split's files, committed after each part
    TestFolder folder;
    const std::string path = folder / "p_1.csv";
    std::string expected;
    {
        PartFile part(64);
        part.Open(files, path);
        // Only the first number is formatted; the others are counted up in place. 999 becomes 000,
        // then gets a 1 in front.
        for (std::uint32_t n = 1; n <= 10001; ++n) {
            part.WriteNumberedLine(n, "x");
            expected += std::to_string(n) + ",x\n";
        }
        // A number out of sequence is written as it is.
        part.WriteNumberedLine(7, "y");
        // Counted up from the text made for 7, so a length left over from 10001 would show here.
        part.WriteNumberedLine(8, "z");
        expected += "7,y\n8,z\n";
        part.Close();
        files.Commit();
    }
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(PartFile, WritesPartsOneAfterAnother) {
    lumo::files::RunFiles files;  // the split's files, committed after each part
    TestFolder folder;
    PartFile part(32);
    for (const std::string name : {"p_1.csv", "p_2.csv"}) {
        part.Open(files, folder / name);
        part.WriteNumberedLine(1, name);
        part.WriteNumberedLine(2, "same buffer, new file");
        // Waits until the writing thread is idle; the thread lives on into the next part, and Open
        // must not change the file under it.
        part.Close();
        files.Commit();
    }
    EXPECT_EQ(ReadBytes(folder / "p_1.csv"), "1,p_1.csv\n2,same buffer, new file\n");
    EXPECT_EQ(ReadBytes(folder / "p_2.csv"), "1,p_2.csv\n2,same buffer, new file\n");
}

TEST(PartFile, HeldLinesCanBeTakenBackUntilReleased) {
    lumo::files::RunFiles files;  // the split's files, committed after each part
    TestFolder folder;
    const std::string path = folder / "p_1.csv";
    std::vector<std::string> taken;
    {
        // A buffer of 32 bytes: held lines stay while earlier ones are written.
        PartFile part(32);
        part.Open(files, path);
        part.WriteNumberedLine(1, "kept");
        part.Hold();
        part.WriteNumberedLine(2, "released when the run ended");
        part.Release();
        part.Hold();
        part.WriteNumberedLine(3, "held,1");
        part.WriteNumberedLine(4, std::string(40, 'h'));
        // The views point into the temporary HeldLines, so each line is copied out.
        part.TakeHeld().ForEachLine([&](std::string_view line) { taken.emplace_back(line); });
        int more = 0;
        part.TakeHeld().ForEachLine([&](std::string_view) { ++more; });
        EXPECT_EQ(more, 0);  // nothing is held any more
        part.Close();
        files.Commit();
    }
    EXPECT_EQ(ReadBytes(path), "1,kept\n2,released when the run ended\n");
    EXPECT_EQ(taken, (std::vector<std::string>{"held,1", std::string(40, 'h')}));
}

TEST(PartFile, HeldLinesKeepTheLineFeedsOfTheirQuotedFields) {
    lumo::files::RunFiles files;
    TestFolder folder;
    // The first line's second half, "2,Leeds", looks like a numbered line; only the odd quote
    // count before its line feed tells otherwise.
    const std::vector<std::string> lines = {
        "a,\"1 High Street\n2,Leeds\",B1", "b,\"x\n\n\"\"y\",\"z\r\nw\",B1", "c,\"\",\"\"\"\n\",B1", "d"};
    std::vector<std::string> taken;
    {
        PartFile part(32);
        part.Open(files, folder / "p_1.csv");
        part.Hold();
        for (std::uint32_t k = 0; k < lines.size(); ++k) part.WriteNumberedLine(k + 1, lines[k]);
        // Must come after Hold, which clears the flag, and before TakeHeld, which passes it on.
        part.HeldLineHasLineFeeds();
        part.TakeHeld().ForEachLine([&](std::string_view line) { taken.emplace_back(line); });
        part.Close();
    }
    EXPECT_EQ(taken, lines);
}

TEST(PartFile, CreateFailureNamesTheFile) {
    lumo::files::RunFiles files;  // the split's files, committed after each part
    TestFolder folder;
    const std::string path = folder / "p_1.csv";
    std::filesystem::create_directory(path);
    try {
        PartFile part;
        part.Open(files, path);
        FAIL() << "created a part file over a folder";
    } catch (const PartFileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot create part file '" + path + "': Is a directory");
    }
}

TEST(PartFile, WriteFailureNamesTheFile) {
    lumo::files::RunFiles files;  // the split's files, committed after each part
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Buffered lines reach the device when the buffer fills or at the close.
    for (const std::size_t bufferSize : {std::size_t{16}, std::size_t{1} << 20}) {
        PartFile part(bufferSize);
        part.Open(files, "/dev/full");
        try {
            // With the small buffer the writing thread meets the error, and a later hand-over or
            // Close throws it. With the large one all 121 bytes wait for Close, which writes them
            // itself.
            for (std::uint32_t i = 1; i <= 10; ++i) part.WriteNumberedLine(i, "some line");
            part.Close();
            FAIL() << "wrote to a full device";
        } catch (const PartFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot write part file '/dev/full': No space left on device");
        }
    }
}

}  // namespace
