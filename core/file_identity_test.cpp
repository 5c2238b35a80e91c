/*
 * Tries the path checks on a small folder built afresh for each test: one file, a symbolic link
 * and a hard link to it, and an empty subfolder. SameFile and IdentityKey run over the same pairs,
 * since they must agree. Names such as new.csv are never created and stand for outputs still to be
 * written.
 */
#include "core/file_identity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using lumo::files::IdentityKey;
using lumo::files::IsDeviceOrPipe;
using lumo::files::IsRegularFile;
using lumo::files::SameFile;

class FileIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("file_identity_test_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; create_symlink fails
        // when its name is taken.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sub");
        std::ofstream(dir_ / "tape.csv") << "1\n";
        fs::create_symlink(dir_ / "tape.csv", dir_ / "link.csv");
        fs::create_hard_link(dir_ / "tape.csv", dir_ / "hard.csv");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& rest) const { return dir_.string() + "/" + rest; }
    fs::path dir_;
};

TEST_F(FileIdentity, SameFileWhetherItExistsOrNot) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {P("tape.csv"), P("tape.csv"), true},
        {P("tape.csv"), P("sub/../tape.csv"), true},
        {P("tape.csv"), P("./tape.csv"), true},
        {P("tape.csv"), P("link.csv"), true},
        {P("tape.csv"), P("hard.csv"), true},
        {P("tape.csv"), P("sub/tape.csv"), false},
        {P("new.csv"), P("sub/../new.csv"), true},
        {P("new.csv"), P("./new.csv"), true},
        {P("new.csv"), P("new2.csv"), false},
        {P("new.csv"), P("tape.csv"), false},
        {"", "", false},
    };
    // Each pair is asked both ways round, as the answer must not depend on the order.
    for (const Case& c : cases) {
        EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.b << " " << c.a;
        // The keys tell the same, an empty path naming no file.
        EXPECT_EQ(!c.a.empty() && IdentityKey(c.a) == IdentityKey(c.b), c.same) << c.a << " " << c.b;
    }
}

TEST_F(FileIdentity, RelativeAndAbsoluteSpellingsMeet) {
    const fs::path here = fs::current_path();
    // The working folder belongs to the whole process, so it is put back before TearDown deletes
    // dir_.
    fs::current_path(dir_);
    EXPECT_TRUE(SameFile("tape.csv", P("tape.csv")));
    EXPECT_TRUE(SameFile("new.csv", P("new.csv")));
    EXPECT_TRUE(SameFile("sub/../new.csv", "new.csv"));
    fs::current_path(here);
}

TEST_F(FileIdentity, OnlyRegularFilesAreInputs) {
    EXPECT_TRUE(IsRegularFile(P("tape.csv")));
    EXPECT_TRUE(IsRegularFile(P("link.csv")));
    for (const std::string& path : {P("sub"), P("missing.csv"), std::string("/dev/null"), std::string("/dev/zero"),
                                    std::string("")})
        EXPECT_FALSE(IsRegularFile(path)) << path;
    EXPECT_TRUE(IsDeviceOrPipe("/dev/null"));
    EXPECT_FALSE(IsDeviceOrPipe(P("tape.csv")));
    EXPECT_FALSE(IsDeviceOrPipe(P("sub")));
    // A missing path is neither a regular file nor a device, so both checks answer false for it.
    EXPECT_FALSE(IsDeviceOrPipe(P("missing.csv")));
}

}  // namespace
