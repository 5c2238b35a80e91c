// The US model end to end: the fixture of tests/fixtures/us through lumorun,
// its result rows and their thread independence.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lumorun_us_support.h"

namespace {

using ustest::LumorunUS;

const std::vector<std::string> kMain = {"cFoF", "cMVD", "cLS", "cBaseFoF", "cBaseLS", "cOrigination"};

TEST_F(LumorunUS, ModelCodeThirteenWritesItsRows) {
    settings["@OUTPUTS@"] = ustest::Outputs(kMain);
    ExpectOk(Lumorun());
    // The calculation steps leave every column at its default; the second
    // scenario's reset empties the inclusion mark, and the excluded row gives
    // its diagnostic text.
    EXPECT_EQ(Read("result_AAA.csv"), "1,0,0,0,0,0,\"\"\n");
    EXPECT_EQ(Read("result_B.csv"), ",,L1\n");
}

TEST_F(LumorunUS, OneAndEightThreadsWriteTheSameFiles) {
    settings["@OUTPUTS@"] = ustest::Outputs(kMain);
    settings["@TAPE@"] = "tape_l2.csv";
    ExpectOk(Lumorun(1));
    const std::string aaa = Read("result_AAA.csv");
    const std::string b = Read("result_B.csv");
    ExpectOk(Lumorun(8));
    EXPECT_EQ(Read("result_AAA.csv"), aaa);
    EXPECT_EQ(Read("result_B.csv"), b);
}

TEST_F(LumorunUS, NoVisibleColumnNoResultFile) {
    ExpectOk(Lumorun());
    EXPECT_FALSE(std::filesystem::exists(dir / "result_AAA.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "result_B.csv"));
}

}  // namespace
