#include "partell/part_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "partell/test_folder.h"

namespace {

using partell_test::ReadBytes;
using partell_test::TestFolder;

TEST(PartFile, WritesNumberCommaLineAndLineFeed) {
    TestFolder folder;
    const std::string path = folder / "p_1.csv";
    partell_test::WriteBytes(path, "left from an earlier split\n");
    const std::string longLine(5000, 'y');
    {
        // A small buffer so that lines cross flushes and one bypasses the buffer.
        PartFile part(path, 16);
        part.WriteNumberedLine(1, "a,b");
        part.WriteNumberedLine(2, "");
        part.WriteNumberedLine(65000, longLine);
        part.WriteNumberedLine(4294967295U, "\"q,r\"");
        part.Close();
    }
    EXPECT_EQ(ReadBytes(path), "1,a,b\n2,\n65000," + longLine + "\n4294967295,\"q,r\"\n");
}

TEST(PartFile, CreateFailureNamesTheFile) {
    TestFolder folder;
    const std::string path = folder / "p_1.csv";
    std::filesystem::create_directory(path);
    try {
        PartFile part(path);
        FAIL() << "created a part file over a folder";
    } catch (const PartFileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot create part file '" + path + "': Is a directory");
    }
}

TEST(PartFile, WriteFailureNamesTheFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Buffered lines reach the device when the buffer fills or at the close.
    for (const std::size_t bufferSize : {std::size_t{16}, std::size_t{1} << 20}) {
        PartFile part("/dev/full", bufferSize);
        try {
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
