#include "core/commit/file_removal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Every name given goes, whether its blocks are given back here (small
// files) or by a process of their own (a file of 40 MB): when RemoveFiles
// returns, the folder holds none of them, and the count says how many went
// (a name that holds nothing does not count). A link goes, never the file
// it points to. A folder and a name beside them stay; this process keeps no
// descriptor of the files.
TEST(RemoveFiles, EveryNameGoesAndNoDescriptorStays) {
    const fs::path dir = fs::temp_directory_path() / ("file_removal_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    for (const std::size_t megabytes : {std::size_t{0}, std::size_t{40}}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const std::string chunk(1 << 20, 'x');
        {
            std::ofstream big(dir / "big.csv", std::ios::binary);
            for (std::size_t i = 0; i < megabytes; ++i) big << chunk;
        }
        std::ofstream(dir / "small.csv") << "a,b\n";
        std::ofstream(dir / "kept.csv") << "kept\n";
        fs::create_symlink(dir / "kept.csv", dir / "link.csv");
        const std::size_t before = OpenDescriptors();
        const std::size_t removed =
            lumo::files::RemoveFiles({(dir / "big.csv").string(), (dir / "small.csv").string(),
                                      (dir / "none.csv").string(), (dir / "folder").string(), (dir / "link.csv").string()});
        EXPECT_EQ(removed, 3u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link.csv")));
        EXPECT_FALSE(fs::exists(dir / "big.csv"));
        EXPECT_FALSE(fs::exists(dir / "small.csv"));
        EXPECT_TRUE(fs::is_directory(dir / "folder"));
        EXPECT_TRUE(fs::exists(dir / "kept.csv"));
        EXPECT_EQ(OpenDescriptors(), before);
    }
    fs::remove_all(dir);
}

}  // namespace
