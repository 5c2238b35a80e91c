// Partell's command line, messages, exit codes and part file names, seen from
// outside.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/partell_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;
using partell_e2e::kExe;
using partell_e2e::Listing;

class PartellCli : public ::testing::Test {
protected:
    e2e::RunResult Partell(const std::vector<std::string>& args) { return e2e::Run(kExe, args, dir.path()); }
    ScratchDir dir;
};

TEST_F(PartellCli, NotExactlyOneArgumentIsRefusedOnStandardErrorWithTheUsage) {
    WriteFile(dir / "a.csv", "h\nl\n");
    WriteFile(dir / "b.csv", "h\nl\n");
    const std::vector<std::vector<std::string>> argLists = {
        {}, {"a.csv", "b.csv"}, {"a.csv", "a.csv"}, {"", ""}, {"a.csv", "b.csv", "c.csv"}};
    for (const auto& args : argLists) {
        const auto r = Partell(args);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.err,
                  "expecting filename\n"
                  "usage: partell <file.csv>\n"
                  "splits the file beside it into <file>_1.csv, <file>_2.csv ... of at most 65000 lines\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.csv", "b.csv"}));
    }
}

TEST_F(PartellCli, MissingInputIsNamedOnStandardOutput) {
    WriteFile(dir / "file.csv", "h\nl\n");
    // A path below a plain file does not exist either.
    for (const std::string path : {"missing.csv", "no/such/folder/tape.csv", "file.csv/tape.csv", ""}) {
        const auto r = Partell({path});
        EXPECT_EQ(r.exitCode, 255) << path;
        EXPECT_EQ(r.out, "File " + path + " not found.\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"file.csv"});
    }
}

TEST_F(PartellCli, InputThatIsNoFileIsRefusedOnStandardError) {
    fs::create_directory(dir / "folder.csv");
    for (const std::string path : {"folder.csv", "/dev/null"}) {
        const auto r = Partell({path});
        EXPECT_EQ(r.exitCode, 255) << path;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "'" + path + "' is not a file: partell splits a file\n");
    }
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"folder.csv"}));
}

TEST_F(PartellCli, HeaderOnlyGivesOneEmptyPart) {
    for (const std::string text : {"h1,h2", "h1,h2\n", "h1,h2\r\n", "\n"}) {
        WriteFile(dir / "tape.csv", text);
        const auto r = Partell({"tape.csv"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"tape.csv", "tape_1.csv"}));
        EXPECT_EQ(ReadFile(dir / "tape_1.csv"), "");
        fs::remove(dir / "tape_1.csv");
    }
}

TEST_F(PartellCli, LastLineWithoutLineEndIsStillALine) {
    WriteFile(dir / "tape.csv", "h1,h2\na,b");
    const auto r = Partell({"tape.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "tape_1.csv"), "1,a,b\n");
}

TEST_F(PartellCli, PartsAreNamedAfterTheInputPath) {
    struct Case {
        std::string input;
        std::string part1;
    };
    const Case cases[] = {
        {"tape.csv", "tape_1.csv"},
        {"tape.txt", "tape.txt_1.csv"},
        {"tape", "tape_1.csv"},
        {"tape.CSV", "tape.CSV_1.csv"},
        {"a.csv.old", "a_1.csv"},
        {"a.csv.b.csv", "a.csv.b_1.csv"},
        {"sub/tape.csv", "sub/tape_1.csv"},
        // A ".csv" in a folder name keeps the parts in that folder.
        {"d.csv/tape", "d.csv/tape_1.csv"},
    };
    for (const auto& c : cases) {
        ScratchDir here;
        fs::create_directories((here / c.input).parent_path());
        WriteFile(here / c.input, "h\nl1\n");
        const auto r = e2e::Run(kExe, {c.input}, here.path());
        EXPECT_EQ(r.exitCode, 0) << c.input;
        EXPECT_EQ(ReadFile(here / c.part1), "1,l1\n") << c.input;
        // Nothing else was made, in the input's folder or above it.
        std::size_t files = 0;
        for (const auto& e : fs::recursive_directory_iterator(here.path())) files += e.is_regular_file();
        EXPECT_EQ(files, 2U) << c.input;
    }

    // An absolute path gives parts beside the input, wherever the program runs.
    WriteFile(dir / "abs.csv", "h\nl1\n");
    ScratchDir elsewhere;
    const auto r = e2e::Run(kExe, {(dir / "abs.csv").string()}, elsewhere.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "abs_1.csv"), "1,l1\n");
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(PartellCli, PartFilesReplaceEarlierOnes) {
    WriteFile(dir / "tape.csv", "h\nnew\n");
    WriteFile(dir / "tape_1.csv", "1,an older and longer part\n2,x\n");
    WriteFile(dir / "tape_2.csv", "1,from an older split\n");
    const auto r = Partell({"tape.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "tape_1.csv"), "1,new\n");
    // Only the parts of this split are written.
    EXPECT_EQ(ReadFile(dir / "tape_2.csv"), "1,from an older split\n");
}

}  // namespace
