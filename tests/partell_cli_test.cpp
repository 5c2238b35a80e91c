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

// Runs the partell program as a separate process on small inputs and checks four things from
// outside: exit code, standard output, standard error and the files left behind. GoogleTest builds
// a new fixture for each test, so `dir` starts fresh and the folder listings can be compared
// exactly. Tests whose cases would disturb each other's files make a further scratch folder per
// case and call the runner directly. Refusals are expected to exit with 255 and to leave the
// folder as it was; splits that succeed exit with 0, even when they report older parts on standard
// error.
class PartellCli : public ::testing::Test {
protected:
    // The program runs inside the scratch folder, so tests pass relative paths and the expected
    // messages can quote them exactly as given.
    e2e::RunResult Partell(const std::vector<std::string>& args) { return e2e::Run(kExe, args, dir.path()); }
    ScratchDir dir;
};

TEST_F(PartellCli, NotExactlyOneArgumentIsRefusedOnStandardErrorWithTheUsage) {
    WriteFile(dir / "a.csv", "h\nl\n");
    WriteFile(dir / "b.csv", "h\nl\n");
    // The count alone decides: the same file twice and two empty strings are still two arguments.
    // One empty string passes this check and is covered below as a missing file.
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
        // Both inputs could be split, so a part made from either of them would show up here.
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.csv", "b.csv"}));
    }
}

TEST_F(PartellCli, MissingInputIsNamedOnStandardOutput) {
    WriteFile(dir / "file.csv", "h\nl\n");
    // A path below a plain file does not exist either.
    for (const std::string path : {"missing.csv", "no/such/folder/tape.csv", "file.csv/tape.csv", ""}) {
        const auto r = Partell({path});
        EXPECT_EQ(r.exitCode, 255) << path;
        // Unlike the other refusals, this message goes to standard output. The path is repeated
        // unchanged, so the empty one gives "File  not found." with two spaces.
        EXPECT_EQ(r.out, "File " + path + " not found.\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"file.csv"});
    }
}

TEST_F(PartellCli, InputThatIsNoFileIsRefusedOnStandardError) {
    fs::create_directory(dir / "folder.csv");
    // Both paths exist, so the answer must differ from "not found": one is a folder, the other a
    // device outside the scratch folder.
    for (const std::string path : {"folder.csv", "/dev/null"}) {
        const auto r = Partell({path});
        EXPECT_EQ(r.exitCode, 255) << path;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "'" + path + "' is not a file: partell splits a file\n");
    }
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"folder.csv"}));
}

TEST_F(PartellCli, HeaderOnlyGivesOneEmptyPart) {
    // The first line is dropped as the header whether it ends in LF, CRLF or nothing, and even
    // when it is blank. A file of zero bytes is a different case and is refused.
    for (const std::string text : {"h1,h2", "h1,h2\n", "h1,h2\r\n", "\n"}) {
        WriteFile(dir / "tape.csv", text);
        const auto r = Partell({"tape.csv"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"tape.csv", "tape_1.csv"}));
        EXPECT_EQ(ReadFile(dir / "tape_1.csv"), "");
        // Without this, the next round's listing would find the old part and pass even if that run
        // made none.
        fs::remove(dir / "tape_1.csv");
    }
}

TEST_F(PartellCli, LastLineWithoutLineEndIsStillALine) {
    WriteFile(dir / "tape.csv", "h1,h2\na,b");
    const auto r = Partell({"tape.csv"});
    EXPECT_EQ(r.exitCode, 0);
    // The part's line ends in a line feed although the input's last line has none.
    EXPECT_EQ(ReadFile(dir / "tape_1.csv"), "1,a,b\n");
}

TEST_F(PartellCli, PartsAreNamedAfterTheInputPath) {
    struct Case {
        std::string input;
        std::string part1;
    };
    // The last ".csv" in the file name is cut, with whatever follows it, and "_1.csv" is added:
    // "a.csv.old" gives "a_1.csv", "a.csv.b.csv" gives "a.csv.b_1.csv". The match is
    // case-sensitive, so "tape.CSV" keeps its whole name, as "tape.txt" does.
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
        // A fresh folder per case keeps the file count below at exactly two: the input and its one
        // part.
        ScratchDir here;
        fs::create_directories((here / c.input).parent_path());
        WriteFile(here / c.input, "h\nl1\n");
        const auto r = e2e::Run(kExe, {c.input}, here.path());
        EXPECT_EQ(r.exitCode, 0) << c.input;
        EXPECT_EQ(ReadFile(here / c.part1), "1,l1\n") << c.input;
        // Nothing else was made, in the input's folder or above it.
        std::size_t files = 0;
        // The bool adds 0 or 1, so folders such as "sub" are walked but not counted.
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
    // The old part is longer than the new text, so overwriting it in place without truncating
    // would leave a visible tail.
    WriteFile(dir / "tape_1.csv", "1,an older and longer part\n2,x\n");
    WriteFile(dir / "tape_2.csv", "1,from an older split\n");
    const auto r = Partell({"tape.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "tape_1.csv"), "1,new\n");
    // Only the parts of this split are written; the earlier part stays, named.
    EXPECT_EQ(ReadFile(dir / "tape_2.csv"), "1,from an older split\n");
    EXPECT_EQ(r.err, "this split wrote 1 part; a part of an earlier split stays beside it: tape_2.csv (1 line)\n");
}

TEST_F(PartellCli, EarlierPartsThatASplitLeavesAreNamedWithTheirLines) {
    struct Case {
        std::string name;
        std::string input;                                 // the path given
        std::vector<std::pair<std::string, std::string>> files;  // beside the input before the split
        std::string err;
    };
    const std::string part3 = "1,a\n2,b\n3,c\n";
    // The first case stays silent because tape_1.csv is replaced, not left over. In the second,
    // order is numeric: as text, tape_12.csv would come before tape_2.csv. The last number has
    // more digits than a 64-bit integer can hold, so it must still be recognised and printed
    // unchanged.
    const Case cases[] = {
        {"none", "tape.csv", {{"tape_1.csv", part3}}, ""},
        {"after a gap, in the order of their numbers, a last line without line feed counted",
         "tape.csv",
         {{"tape_12.csv", "1,x"}, {"tape_3.csv", part3}, {"tape_2.csv", ""}},
         "this split wrote 1 part; parts of an earlier split stay beside it: tape_2.csv (0 lines), tape_3.csv "
         "(3 lines), tape_12.csv (1 line)\n"},
        // What no split of this input writes is no part of it: another
        // stem, a number partell does not write, another name at the end, a
        // folder.
        {"names that are no parts of the input",
         "tape.csv",
         {{"tape_02.csv", part3},
          {"tape_x.csv", part3},
          {"tapes_2.csv", part3},
          {"tape_2.csv.old", part3},
          {"tape_2.csv.incomplete", part3},
          {"tape_2.CSV", part3},
          {"tape_.csv", part3}},
         ""},
        {"beside an input in a folder, named as its parts are",
         "sub/tape.csv",
         {{"sub/tape_4.csv", part3}, {"tape_5.csv", part3}},
         "this split wrote 1 part; a part of an earlier split stays beside it: sub/tape_4.csv (3 lines)\n"},
        {"a number beyond every counter", "tape.csv", {{"tape_99999999999999999999999.csv", "1,x\n"}},
         "this split wrote 1 part; a part of an earlier split stays beside it: tape_99999999999999999999999.csv "
         "(1 line)\n"},
    };
    for (const Case& c : cases) {
        ScratchDir here;
        fs::create_directories((here / c.input).parent_path());
        WriteFile(here / c.input, "h\nnew\n");
        for (const auto& [name, text] : c.files) WriteFile(here / name, text);
        // A folder with a part's name must not be reported. It sits beside the input in every case
        // but the one under "sub".
        fs::create_directory(here / "tape_7.csv");
        const auto r = e2e::Run(kExe, {c.input}, here.path());
        EXPECT_EQ(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        const fs::path part1 = (here / c.input).parent_path() / "tape_1.csv";
        EXPECT_EQ(ReadFile(part1), "1,new\n") << c.name;
        // Named, not touched.
        for (const auto& [name, text] : c.files) {
            // Part 1 is the one listed file that the split rewrites, and its new text was checked
            // above.
            if (here / name == part1) continue;
            EXPECT_EQ(ReadFile(here / name), text) << c.name << " " << name;
        }
    }
}

TEST_F(PartellCli, APathThatCannotBeLookedAtIsNamedWithTheReason) {
    // Each link points to the other, so resolving either name never reaches a file and fails with
    // the symbolic link error, not with "not found".
    fs::create_symlink("b.csv", dir / "a.csv");
    fs::create_symlink("a.csv", dir / "b.csv");
    // 296 characters and ".csv" make 300, above the 255 bytes that Linux file systems commonly
    // allow for one name.
    const std::string longName = std::string(296, 'x') + ".csv";
    struct Case {
        std::string path;
        std::string err;
    };
    // The third path fails on its folder part, before tape.csv is looked up. These reasons go to
    // standard error, while a path that is simply missing is reported on standard output.
    const Case cases[] = {
        {"a.csv", "cannot open 'a.csv': Too many levels of symbolic links\n"},
        {longName, "cannot open '" + longName + "': File name too long\n"},
        {"a.csv/tape.csv", "cannot open 'a.csv/tape.csv': Too many levels of symbolic links\n"},
    };
    for (const Case& c : cases) {
        const auto r = Partell({c.path});
        EXPECT_EQ(r.exitCode, 255) << c.path;
        EXPECT_EQ(r.out, "") << c.path;
        EXPECT_EQ(r.err, c.err) << c.path;
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.csv", "b.csv"}));
    }
}

}  // namespace
