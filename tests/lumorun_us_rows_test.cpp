// The US model end to end: the fixture of tests/fixtures/us through lumorun,
// every cell of its result rows against the figures worked out by hand below,
// the diagnostic row of an excluded loan, and the same files at one and eight
// threads and with the binary caches.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/lumorun_us_support.h"

namespace {

using ustest::LumorunUS;

const std::vector<std::string> kMain = {"cFoF", "cMVD", "cLS", "cBaseFoF", "cBaseLS", "cOrigination"};

// Loan L1 (run date 2020-01-15, variant "_P", AAA = scenario 1, B = 6):
//   score cBaseZ = 720 x -0.01 + 2.40343 + 0.1 - 0.05 + 0.2 x 0.25 + 35 x 0.02
//     - 0.2446 / 6 (reserves credit) + round5(ln 1.05) = -3.9885466666667;
//   base case (column 7): decline 0.05, CLTV 57.6 / 0.95, index 1.05 x
//     factor 1.1 = 1.155: logistic 0.0054995193728366, x (1 - 0.05) for CRA
//     band 1 = 0.0052245434041948;
//   AAA: decline 1 - 0.95 x 0.65 = 0.3825, CLTV 57.6 / 0.6175, composite
//     1.05 x 1.5 = 1.575, CRA band 2: 0.014975567577237;
//   B: decline 1 - 0.95 x 0.9 = 0.145, CLTV 57.6 / 0.855 in CRA band 1,
//     composite 1.05 x max(1.05, 1.1): 0.95 x logistic = 0.0059319343241817;
//   severities: value 312500 after the index, sale discount 0.17853919,
//     30 months to liquidation, costs 2 % of the value, 6 % commission, 5000
//     legal, taxes 5000 a year and 1 % carry, 12 months of amortisation
//     credit, advanced interest at 4 %: AAA 0.39164412069248; B (decline
//     0.145) 0.091811437016654 above its floor 0.055; base case (decline
//     0.05 - 0.1) -0.154, floored at 0.05;
//   origination: no aggregator on the tape nor in the deal.
TEST_F(LumorunUS, EveryCellOfL1) {
    settings["@OUTPUTS@"] = e2e::VisibleFields(kMain);
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_AAA.csv"),
              "1,0.014975567577237,0.3825,0.39164412069248,0.0052245434041948,0.05,\"AGGREGATOR - BELOW AVERAGE\"\n");
    EXPECT_EQ(Read("result_B.csv"),
              "1,0.0059319343241817,0.145,0.091811437016654,0.0052245434041948,0.05,\"AGGREGATOR - BELOW "
              "AVERAGE\"\n");
}

// The derived columns of L1: 1831 days from 2015-01-10 to 2020-01-15 are
// 60.156057494867 months, 299.84394250513 of 360 remain; value 250000 at an
// original LTV of 0.8; the California house-price index rose from 200 to 250
// and its RTT index is 0.95; current CLTV 180000 / (250000 x 1.25) = 57.6 %
// (the severity step leaves both ratios as fractions: 0.8 and 0.576); bureau
// scores 720 / 740 / 700 give their median; twelve clean months; the score
// age counts from the origination; no warning.
TEST_F(LumorunUS, DerivedColumnsOfL1) {
    settings["@OUTPUTS@"] = e2e::VisibleFields({"cLoanOLTV", "cPropValueOrig", "cSeasoning", "cRTM", "cCswRawAdj",
                                                "cRTTAdjustment", "cLoanOCLTV", "cBorrPrimMostRecentFICO_F0",
                                                "cMonthsClean", "cFico_age", "cValidationMessage"});
    ExpectOk(Lumorun());
    const std::string row = "1,0.8,250000,60.156057494867,299.84394250513,1.25,0.95,0.576,720,12,1831,\"\"\n";
    EXPECT_EQ(Read("result_AAA.csv"), row);
    EXPECT_EQ(Read("result_B.csv"), row);
}

// Seasoning 59 months, 301 to maturity; timelines of 24 months (California,
// clean) and 24 + 6 to liquidation; property ratio 0.25; reserves credit
// 0.2446 / 6; one month of interest 180000 x 0.04 / 12.
TEST_F(LumorunUS, ScoreAndTimelineColumnsOfL1) {
    settings["@OUTPUTS@"] = e2e::VisibleFields({"cRptSeasoning", "cRemainingTermToMaturity", "cRemainingTimeline",
                                                "cForeclosureTimelineBase", "cPropRatio", "cReserves_credit", "cBaseZ",
                                                "cFof_base_case_wo_dq", "cDSA", "cOneMonthInterest", "cFof_aaa",
                                                "cLs_aaa", "cFof_b", "cLs_b"});
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_AAA.csv"),
              "1,59,301,24,30,0.25,0.040766666666667,-3.9885466666667,0.0054995193728366,0.17853919015778,600,"
              "0.014975567577237,0.39164412069248,0,0\n");
    // The scenario copies of AAA stay through B; B's are written in B.
    EXPECT_EQ(Read("result_B.csv"),
              "1,59,301,24,30,0.25,0.040766666666667,-3.9885466666667,0.0054995193728366,0.17853919015778,600,"
              "0.014975567577237,0.39164412069248,0.0059319343241817,0.091811437016654\n");
}

// L2 lacks its original CLTV and its term: excluded, with the numbered
// findings, the empty warnings and its loan identifier, unquoted.
TEST_F(LumorunUS, AnExcludedLoanGivesItsDiagnosticRow) {
    settings["@OUTPUTS@"] = e2e::VisibleFields(kMain);
    settings["@TAPE@"] = "tape_l2.csv";
    ExpectOk(Lumorun());
    const auto lines = e2e::SplitLines(Read("result_AAA.csv"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "1,0.014975567577237,0.3825,0.39164412069248,0.0052245434041948,0.05,\"AGGREGATOR - BELOW AVERAGE\"");
    const std::string diagnostic =
        "1. Original CLTV Missing  2. Original Term to Maturity Missing  3. Difference between cLoanOCLTV and "
        "loanOCLTV > 1%    ,,L2\n";
    EXPECT_NE(Read("result_AAA.csv").find("\n" + diagnostic), std::string::npos);
    // Still excluded in B, now with the warning of its zero balance.
    const auto b = e2e::SplitLines(Read("result_B.csv"));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1],
              "1. Original CLTV Missing  2. Original Term to Maturity Missing  3. Difference between cLoanOCLTV and "
              "loanOCLTV > 1%    ,1. Current Loan Amount Outside acceptable Range  ,L2");
}

// An actual-loss deal of 60 months to maturity: the credit-risk transfer
// counts 60 - 30 = 30 months, 2.5 years against the horizon of 10 years
// (row 11 of the FoF stresses, both scenarios), so L1's frequency is lowered
// by (10 - 2.5) x 0.04 = 0.3: AAA 0.7 x 0.014975567577237, B 0.7 x
// 0.0059319343241817. The same whether the event type comes after the term
// or before it, and with a deal override that repeats the event type.
TEST_F(LumorunUS, AnActualLossDealsTermIsShortenedOnce) {
    settings["@OUTPUTS@"] = e2e::VisibleFields({"cCRTMaturityAdjustment", "cFoF"});
    const std::string term =
        "<Assumption><Code>aCrtDealTermToMaturity</Code><Datatype>DECIMAL</Datatype><Value>360</Value></Assumption>";
    const std::string event =
        "<Assumption><Code>aCrtCreditEventType</Code><Datatype>LIST</Datatype><ListCode>lstCrtCreditEventType"
        "</ListCode><Value>Actual Loss</Value></Assumption>";
    const std::string term60 =
        "<Assumption><Code>aCrtDealTermToMaturity</Code><Datatype>DECIMAL</Datatype><Value>60</Value></Assumption>";
    const auto replaced = [](std::string text, const std::string& what, const std::string& with) {
        const auto at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        if (at != std::string::npos) text.replace(at, what.size(), with);
        return text;
    };
    const std::string termFirst = replaced(config, term, term60);
    const std::string eventFirst = replaced(replaced(config, term, ""), event, event + term60);
    const std::string repeated =
        replaced(termFirst, "</ModelAssumptions>",
                 "</ModelAssumptions><DealAssumptions><AllowedToOverrideAssumptions><Assumption><Code>"
                 "aCrtCreditEventType</Code><IsOverridden>TRUE</IsOverridden><Value>Actual Loss</Value></Assumption>"
                 "</AllowedToOverrideAssumptions></DealAssumptions>");
    for (const std::string* document : {&termFirst, &eventFirst, &repeated}) {
        config = *document;
        ExpectOk(Lumorun());
        for (const auto& [file, fof] : {std::pair<std::string, double>{"result_AAA.csv", 0.014975567577237},
                                        {"result_B.csv", 0.0059319343241817}}) {
            const std::vector<std::string> cells = e2e::Cells(e2e::SplitLines(Read(file)).at(0));
            ASSERT_EQ(cells.size(), 3u) << file;
            EXPECT_NEAR(e2e::Number(cells[1]), 0.3, 1e-14) << file;
            EXPECT_NEAR(e2e::Number(cells[2]), 0.7 * fof, 0.7 * fof * e2e::kFourteenDigits * 10) << file;
        }
    }
}

TEST_F(LumorunUS, OneAndEightThreadsWriteTheSameFiles) {
    settings["@OUTPUTS@"] = e2e::VisibleFields(kMain);
    settings["@TAPE@"] = "tape_l2.csv";
    settings["@REPORTS@"] = e2e::ReadFile(ustest::kUsFixtures + "reports.xml");
    SameFilesAtOneAndEightThreads({"result_AAA.csv", "result_B.csv", "deal.xml"});
}

TEST_F(LumorunUS, TheBinaryCachesGiveTheSameFiles) {
    settings["@OUTPUTS@"] = e2e::VisibleFields(kMain);
    settings["@TAPE@"] = "tape_l2.csv";
    settings["@REPORTS@"] = e2e::ReadFile(ustest::kUsFixtures + "reports.xml");
    settings["@SERLARGE@"] = "TRUE";
    const std::vector<std::string> files = {"result_AAA.csv", "deal.xml"};
    const auto written = RunWritingCache(files);
    ASSERT_TRUE(std::filesystem::exists(dir / "tables" / "aCswRawIndex.dat"));
    // The tape's chunks from the loan cache, the large tables from theirs
    // (their files gone).
    settings["@SERIALIZE@"] = "FALSE";
    settings["@SERLARGE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    settings["@USELARGE@"] = "TRUE";
    for (const char* table : {"aCswRawIndex.csv", "aRttIndex.csv", "aUfa_zip.csv", "aUfa_state.csv"})
        std::filesystem::remove(dir / "tables" / table);
    EXPECT_EQ(RunAndRead(0, files), written);
}

TEST_F(LumorunUS, NoVisibleColumnNoResultFile) {
    ExpectOk(Lumorun());
    EXPECT_FALSE(std::filesystem::exists(dir / "result_AAA.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "result_B.csv"));
}

}  // namespace
