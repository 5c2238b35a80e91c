// Partell holds no descriptor per part until its commit: a split of
// thirteen parts under a limit of sixteen open descriptors (ulimit -n 16)
// ends with every part whole. (A split into 2,000 parts under 256 is
// partell/fileutil_test.cpp's.)
#include <gtest/gtest.h>

#include <string>

#include "tests/commit_recovery_support.h"

namespace partell_descriptors {
using namespace commit_recovery;
namespace {

TEST(PartellDescriptors, ASplitOfMorePartsThanDescriptorsEndsWhole) {
    e2e::ScratchDir dir;
    constexpr int kParts = 13;
    constexpr int kLines = 65000 * (kParts - 1) + 1;
    std::string input = "h\n";
    input.reserve(static_cast<std::size_t>(kLines) * 2 + 2);
    for (int i = 0; i < kLines; ++i) input += "x\n";
    WriteFile(dir / "big.csv", input);
    const Result r = RunProgram(kPartell, {"big.csv"}, dir.path(), {{}, 16});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string whole;
    for (int n = 1; n <= 65000; ++n) whole += std::to_string(n) + ",x\n";
    for (int part = 1; part < kParts; ++part)
        EXPECT_TRUE(ReadFile(dir / ("big_" + std::to_string(part) + ".csv")) == whole) << "part " << part;
    EXPECT_EQ(ReadFile(dir / ("big_" + std::to_string(kParts) + ".csv")), "1,x\n");
    EXPECT_FALSE(fs::exists(dir / ("big_" + std::to_string(kParts + 1) + ".csv")));
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace partell_descriptors
