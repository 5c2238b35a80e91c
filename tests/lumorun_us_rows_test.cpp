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
    // The loss-severity columns keep their defaults. B: decline 1 - 0.95 x
    // 0.9 = 0.145, CLTV 57.6 / 0.855 in CRA band 1.
    EXPECT_EQ(Read("result_AAA.csv"),
              "1,0.014975567577237,0.3825,0,0.0052245434041948,0,\"AGGREGATOR - BELOW AVERAGE\"\n");
    EXPECT_EQ(Read("result_B.csv"),
              "1,0.0059319343241817,0.145,0,0.0052245434041948,0,\"AGGREGATOR - BELOW AVERAGE\"\n");
}

// The derived columns of L1: 1831 days from 2015-01-10 to 2020-01-15 are
// 60.156057494867 months, 299.84394250513 of 360 remain; value 250000 at an
// original LTV of 0.8; the California house-price index rose from 200 to 250
// and its RTT index is 0.95; current CLTV 180000 x 100 / (250000 x 1.25) =
// 57.6; bureau scores 720 / 740 / 700 give their median; twelve clean months;
// the score age counts from the origination.
TEST_F(LumorunUS, DerivedColumnsOfL1) {
    settings["@OUTPUTS@"] = ustest::Outputs({"cLoanOLTV", "cPropValueOrig", "cSeasoning", "cRTM", "cCswRawAdj",
                                             "cRTTAdjustment", "cLoanOCLTV", "cBorrPrimMostRecentFICO_F0",
                                             "cMonthsClean", "cFico_age", "cValidationMessage"});
    settings["@EXCLUSION@"] = "FALSE";
    ExpectOk(Lumorun());
    const std::string row = "1,80,250000,60.156057494867,299.84394250513,1.25,0.95,57.6,720,12,1831,\"\"\n";
    EXPECT_EQ(Read("result_AAA.csv"), row);
    EXPECT_EQ(Read("result_B.csv"), row);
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
