#include "core/commit/shared_folder_links.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

// shared/ (mode 1777, root's) holds links of user 65534 and of root;
// plain/ (mode 0777, without the sticky bit) one of user 65534; theirs/
// (user 65534's, mode 1777) one of its owner. Each leads to real/.
class SharedFolderLinks : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links of another user";
        dir_ = fs::temp_directory_path() / ("shared_folder_links_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        for (const char* folder : {"real/in", "shared", "plain", "theirs", "mine"}) fs::create_directories(dir_ / folder);
        ASSERT_EQ(::chmod((dir_ / "shared").c_str(), 01777), 0);
        ASSERT_EQ(::chmod((dir_ / "plain").c_str(), 0777), 0);
        ASSERT_EQ(::chmod((dir_ / "theirs").c_str(), 01777), 0);
        ASSERT_EQ(::chown((dir_ / "theirs").c_str(), kOtherUser, kOtherUser), 0);
        Link("../real", "shared/other", kOtherUser);
        Link("../real", "shared/own", 0);
        Link("../real", "plain/other", kOtherUser);
        Link("../real", "theirs/owners", kOtherUser);
        Link((dir_ / "real/in").string(), "shared/absolute", kOtherUser);
        // Links of this user that lead through the others.
        Link("../shared/other", "mine/through", 0);
        Link("../shared", "mine/shared", 0);
        Link("loop", "mine/loop", 0);
        ::close(::open((dir_ / "real/in/file.csv").c_str(), O_CREAT | O_WRONLY, 0644));
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void Link(const std::string& target, const std::string& at, uid_t owner) {
        fs::create_symlink(target, dir_ / at);
        ASSERT_EQ(::lchown((dir_ / at).c_str(), owner, owner), 0);
    }
    fs::path dir_;
};

TEST_F(SharedFolderLinks, AnotherUsersLinkInASharedFolderWithTheStickyBitIsFoundAndNamedAsGiven) {
    const std::string d = dir_.string();
    const struct {
        std::string path;
        bool withLast;
        std::string link;  // empty: none found
        std::string folder;
    } cases[] = {
        {d + "/shared/other/in/file.csv", false, d + "/shared/other", d + "/shared"},
        {d + "/shared/other", true, d + "/shared/other", d + "/shared"},
        // Its own name left to the caller's rule.
        {d + "/shared/other", false, "", ""},
        {d + "/shared/absolute/file.csv", false, d + "/shared/absolute", d + "/shared"},
        // Reached through this user's links: named where it lies.
        {d + "/mine/through/in/file.csv", false, d + "/shared/other", d + "/shared"},
        {d + "/mine/shared/other/in/file.csv", false, d + "/mine/shared/other", d + "/mine/shared"},
        // Followed: this user's, the folder owner's, or in a folder
        // without the sticky bit; a loop, or a name that is not there.
        {d + "/shared/own/in/file.csv", true, "", ""},
        {d + "/theirs/owners/in/file.csv", true, "", ""},
        {d + "/plain/other/in/file.csv", true, "", ""},
        {d + "/mine/loop/file.csv", true, "", ""},
        {d + "/nothing/there/file.csv", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto found = lumo::files::SharedFolderLinkOn(c.path, c.withLast);
        ASSERT_EQ(found.has_value(), !c.link.empty());
        if (!found) continue;
        // The walk through mine/through names the link where it lies, as
        // the system resolves the folder.
        const std::string expected = c.path.find("/mine/through/") != std::string::npos
                                         ? fs::canonical(dir_ / "shared").string() + "/other"
                                         : c.link;
        EXPECT_EQ(found->link, expected);
        EXPECT_EQ(found->owner, kOtherUser);
        EXPECT_EQ(found->folderOwner, 0u);
        EXPECT_EQ(found->folderMode & 07777, 01777u);
    }
}

// A path relative to the working folder is named as given.
TEST_F(SharedFolderLinks, ARelativePathIsNamedAsGiven) {
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    const auto found = lumo::files::SharedFolderLinkOn("shared/other/in/file.csv", true);
    fs::current_path(here);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->link, "shared/other");
    EXPECT_EQ(found->folder, "shared");
    EXPECT_EQ(lumo::files::Describe(*found).rfind("the link shared/other of ", 0), 0u) << lumo::files::Describe(*found);
}

}  // namespace
