/*
 * Checks that new data stays under a temporary name until Commit puts it at the final one, and
 * that an object destroyed without Commit leaves the final name as it was. OutputFile is driven
 * through its own Write, PendingFile through a separate stream. The fixture gives each test a
 * fresh folder, and several tests end by listing it, so that a leftover temporary shows up as an
 * extra name.
 */
#include "core/commit/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumo::files::OutputFile;
using lumo::files::PendingFile;

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("output_file_test_" + std::to_string(::getpid()));
        // A process that died earlier may have left a folder with the same process number, and its
        // files would upset the exact listings.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    // A file that cannot be opened reads as empty text, so a missing file fails the comparison
    // instead of throwing.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        // directory_iterator promises no order, so unsorted lists could not be compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

TEST_F(OutputFileTest, FinalNameAppearsOnlyWhenCommitted) {
    const std::string final = PathOf("result.csv");
    std::ofstream(final, std::ios::binary) << "previous run\n";
    {
        OutputFile file(final);
        file.Write("1,2\n");
        // Read opens the file separately, so the row has to leave the writer's buffer before it
        // can be seen there.
        file.Flush();
        // Mid-write: the final name still holds the previous run's whole file,
        // the new rows sit under a name that says they are unfinished.
        EXPECT_EQ(Read(final), "previous run\n");
        EXPECT_NE(file.Path(), final);
        EXPECT_EQ(fs::path(file.Path()).parent_path(), dir_);
        // rfind with position 0 can match only at the start, so this tests a prefix and leaves
        // what follows the process number open.
        EXPECT_EQ(fs::path(file.Path()).filename().string().rfind("result.csv.partial-" + std::to_string(::getpid()) + "-", 0), 0u);
        EXPECT_EQ(Read(file.Path()), "1,2\n");
        file.Write("3,4\n");
        file.Commit();
        EXPECT_TRUE(file.Committed());
    }
    EXPECT_EQ(Read(final), "1,2\n3,4\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"result.csv"});
}

// Neither block calls Commit, so the destructors do the work: one over an existing file, one for a
// name that was never there.
TEST_F(OutputFileTest, DroppedUncommittedLeavesFinalNameAndNoTemporary) {
    const std::string kept = PathOf("kept.csv");
    std::ofstream(kept, std::ios::binary) << "previous\n";
    {
        OutputFile file(kept);
        file.Write("half");
    }
    {
        OutputFile file(PathOf("new.csv"));
        file.Write("half");
    }
    EXPECT_EQ(Read(kept), "previous\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.csv"});
}

// Both temporaries are open at once for one target. The second writer commits before the first, so
// the text that stays is that of the last Commit, with nothing mixed in from the other.
TEST_F(OutputFileTest, TwoWritersOfOneFileLeaveOneWholeFile) {
    const std::string final = PathOf("deal.xml");
    OutputFile first(final);
    OutputFile second(final);
    EXPECT_NE(first.Path(), second.Path());
    first.Write("first whole\n");
    second.Write("second ");
    second.Write("whole\n");
    second.Commit();
    first.Commit();
    EXPECT_EQ(Read(final), "first whole\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"deal.xml"});
}

TEST_F(OutputFileTest, DeviceIsWrittenInPlace) {
    OutputFile file("/dev/null");
    EXPECT_EQ(file.Path(), "/dev/null");
    file.Write("nothing\n");
    file.Commit();
    EXPECT_TRUE(fs::exists("/dev/null"));
    // A rename onto the device's name would have left a regular file there.
    EXPECT_FALSE(fs::is_regular_file("/dev/null"));
    EXPECT_TRUE(lumo::files::WritesInPlace("/dev/null"));
    EXPECT_FALSE(lumo::files::WritesInPlace(PathOf("missing.csv")));
    EXPECT_FALSE(lumo::files::WritesInPlace(dir_.string()));
}

// An output that cannot be made is one that cannot be written: "Cannot open
// file" names inputs.
TEST_F(OutputFileTest, FolderOrMissingFolderCannotBeWritten) {
    fs::create_directories(PathOf("sub"));
    const std::pair<std::string, std::string> cases[] = {
        {PathOf("sub"), "Is a directory"},
        {PathOf("no/such/folder.csv"), "No such file or directory"},
        {"", "No such file or directory"},
        {PathOf(".lumo-commit"), "Operation not permitted"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            OutputFile file(path);
            // FAIL returns from the test body, so a path that is accepted ends the loop and the
            // later cases do not run.
            FAIL() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write file " + path + ": " + reason);
        }
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
}

TEST_F(OutputFileTest, LinkIsFollowedAndKept) {
    const std::string target = PathOf("target.csv");
    const std::string link = PathOf("link.csv");
    std::ofstream(target, std::ios::binary) << "old\n";
    fs::create_symlink(target, link);
    OutputFile file(link);
    file.Write("new\n");
    file.Commit();
    // is_symlink looks at the link itself: a rename onto link.csv would have replaced it and left
    // the old text in target.csv.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new\n");
}

// A link that names no file yet (a dangling one, relative, through a second
// link) gets its file there and stays a link.
TEST_F(OutputFileTest, ADanglingLinkGetsItsFileAndStays) {
    fs::create_directories(PathOf("real"));
    // A relative link is resolved from the folder that holds it, not from the working directory:
    // link.csv leads to middle.csv, and that to real/target.csv, whose folder exists while the
    // file does not.
    fs::create_symlink("real/target.csv", PathOf("middle.csv"));
    fs::create_symlink("middle.csv", PathOf("link.csv"));
    OutputFile file(PathOf("link.csv"));
    file.Write("new\n");
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(PathOf("link.csv")));
    EXPECT_TRUE(fs::is_symlink(PathOf("middle.csv")));
    EXPECT_EQ(Read(PathOf("real/target.csv")), "new\n");
}

TEST_F(OutputFileTest, PendingFileServesOtherWriters) {
    const std::string final = PathOf("doc.xml");
    {
        PendingFile pending(final);
        // The unnamed stream is closed at the end of this statement, so the whole text is in the
        // file before Commit runs.
        std::ofstream(pending.Path(), std::ios::binary) << "<a/>";
        EXPECT_FALSE(fs::exists(final));
        pending.Commit();
    }
    EXPECT_EQ(Read(final), "<a/>");
    {
        PendingFile failed(final);
        std::ofstream(failed.Path(), std::ios::binary) << "<broken";
    }
    EXPECT_EQ(Read(final), "<a/>");
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.xml"});
}

TEST_F(OutputFileTest, TemporaryNamesAreUniqueAndSayWhatTheyAre) {
    const std::string a = lumo::files::TemporaryPathFor("x/out.csv");
    const std::string b = lumo::files::TemporaryPathFor("x/out.csv");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("x/out.csv.partial-" + std::to_string(::getpid()) + "-", 0), 0u);
}

}  // namespace
