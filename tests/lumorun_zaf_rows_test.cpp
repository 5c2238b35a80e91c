// South African pools through lumorun end to end: the result row of a one-loan
// deal (tests/fixtures/zaf, written by its make_fixtures.py) with the five
// columns of the worked example and with every South African column, its pool
// figures in the deal result XML, the failure of a province the index lacks,
// and identical files on one and eight threads and from the binary loan cache.
//
// The deal: scenario AAA (value 1), run date 2020-06-30, index 2015 Q1 to
// 2020 Q2. The loan: advanced on 2015-06-30 until 2035-06-30, 1000000 lent and
// 900000 left of a drawable 1050000, coupon 0.09 (0.085 at advance), value
// 1300000, incomes 300000 + 60000, province GP (1), arrears 10000 of 10000,
// automated valuation by provider 1 (confidence 85.7), deed 1200000.
//
// Preparation: exposure max(1050000, min(1300000 x 1, 1050000 x 1.1)) =
//   1155000; n = m(2015-06-30, 2035-06-30) = 7305 / 30.5 + 0.5 -> 240; stress
//   rate max(0.09, 0.02 + 0.08) = 0.1; stressed instalment P(0.1 / 12, 240,
//   1155000) = 11146.0000006; adjusted income min(360000, max(378000,
//   10023.4 / 0.35 x 12)) = 360000; cStressDTI 11146.0000006 / 30000 =
//   0.37153333335349; cRTM m(2020-06-30, 2035-06-30) = 180; recovery exposure
//   1155000 x 0.75 + 1050000 x 0.25 = 1128750.
// Pool: one loan, all in GP above its 0.5 limit: factor 1.6 x 0.5 + 0.5 = 1.3.
// Index: valued in 2015 Q2 (90), run in 2020 Q2 (100): 1 + 0.5 x (100 / 90 -
//   1) = 1.0555555555556; indexed 1372222.2222222; OLTV 1155000 / 1300000 =
//   0.88846153846154 (class 3); DTI class 2: base 0.02.
// Hits: 1.1 x 1 x 1 x 1 x 1.06 x 1.06 x 1.02 x 1.05 (vintage) x 1 x 1.05 x 1
//   x 1 = 1.389898818; 0.02779797636 is band 2: 0.25; one month of arrears
//   rolls at 20 %: final 0.25.
// Recovery: AVM 1 - 0.97 x 0.95 x 0.98 = 0.09693; decline 1.3 x 0.25 = 0.325;
//   proceeds 0.97 x 1372222.2222 x 0.675 x 0.90307 x 0.92 - 5000 =
//   741464.567485; accrued 1128750 x 0.1 x 18 / 12 = 169312.5 (0.15); rate
//   741464.567485 / 1128750 = 0.656889982268 under the cap 0.9; principal
//   first: 0.656889982268 - 0.15 = 0.506889982268; LS 0.493110017732; loss
//   0.25 x LS = 0.123277504433.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace {

namespace fs = std::filesystem;
using e2e::Cells;
using e2e::JoinCells;
using e2e::Number;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;


std::string ZafVisible(const std::vector<std::string>& columns) { return e2e::VisibleFields(columns, "\n"); }

double P(double rate, int n, double amount) {
    return rate * amount * std::pow(1 + rate, n) / (std::pow(1 + rate, n) - 1);
}

const double kZafIndexation = 1 + (100.0 / 90 - 1) * 0.5;
const double kZafIndexed = 1300000 * kZafIndexation;
const double kAVM = 1 - (1 - 0.03) * (1 - 0.05) * (1 - 0.02);
const double kProceeds = 0.97 * kZafIndexed * (1 - 0.325) * (1 - kAVM) * (1 - 0.08) - 5000;
const double kRRBeforeCap = kProceeds / 1128750;

// Every South African column, in creation order, and the base columns the
// model writes, with the hand-worked figure of the loan.
const std::vector<std::pair<std::string, double>> kZafEveryColumn = {
    {"cLoanMaxBalOrig", 1050000}, {"cLoanMaxBalCurr", 1050000}, {"cExposureForDefaultProb", 1155000},
    {"cExposureForRecoveryRate", 1128750}, {"cStressRateForDTI", 0.1},
    {"cCurrDebtInstalment", P(0.0075, 240, 1155000)}, {"cOrigDebtInstalment", P(0.085 / 12, 240, 1155000)},
    {"cStressDebtInstalment", P(0.1 / 12, 240, 1155000)}, {"cAdjustedIncome", 360000},
    {"cCurrDTI", P(0.0075, 240, 1155000) / 30000}, {"cOrigDTI", P(0.085 / 12, 240, 1155000) / 30000},
    {"cStressDTI", 0.37153333335349}, {"cPropertyPurposeHit", 1}, {"cSelfEmplFollowingRevolving", 1.06},
    {"cNonOwnerOccupiedFollowingRevolving", 1.06}, {"cRemortgageFollowingRevolving", 1.02},
    {"cCurrArrearsMonths", 1}, {"cLargestMonthsInArrsIn3Months", 0}, {"cLargestMonthsInArrsIn12Months", 0},
    {"cLargestMonthsInArrsIn24Months", 0}, {"cBSceDefaultProbabilityBeforeRollRate", 0.02779797636},
    {"cDefaultProbabilityBeforeRollRate", 0.25}, {"cRatingSceRollRate", 0.2}, {"cRatingSceFinalDefProb", 0.25},
    {"cAVMHaircut", 0.03}, {"cAVMReliabilityHaircut", 0.05}, {"cAVMLiquidityCategoryAdj", 0.02},
    {"cOverallAVMAdj", 0.09693}, {"cAccruedInterest", 169312.5}, {"cAccruedInterestPerc", 0.15},
    {"cForeClosureProceeds", kProceeds}, {"cLoanRRBeforeCap", kRRBeforeCap}, {"cLoanRRAfterCap", kRRBeforeCap},
    {"cInterestRecoveryRate", 0.15}, {"cLoanLossPerc", 0.123277504433}, {"cVintageHit", 1.05}, {"cMDIOrig", 0},
    {"cOLTVClass", 3}, {"cOLTVGT90PercHit", 1}, {"cMVD", 0.325}, {"cOTM", 240}, {"cRTM", 180}, {"cSeasoning", 60},
    {"cCurrRateDebtInstalment", P(0.0075, 240, 900000)}, {"cCurrRateDTI", P(0.0075, 240, 900000) / 30000},
    {"cReliabilityClass", 2}, {"cPDAdj1", 1.05}, {"cPDAdj2", 1}, {"cPDAdj3", 1},
    // base columns
    {"cRegionIndex", 1}, {"cIndexOrig", 90}, {"cIndexClose", 100}, {"cIndexation", kZafIndexation},
    {"cIndexedPropValue", kZafIndexed}, {"cOLTV", 1155000.0 / 1300000}, {"cOLTVBand", 3}, {"cMDI", 9000},
    {"cTotalMDIBorr", 9000}, {"cDTIBorr", 0.4}, {"cDTIClass", 2}, {"cBaseFoF", 0.02}, {"cUnderwriterHit", 1.1},
    {"cEmploymentHit", 1}, {"cLoanPurposeHit", 1}, {"cFoFHitTotal", 1.389898818}, {"cJumboAdjClass", 1},
    {"cJumboAdj", 0.97}, {"cCLTVIndexed", 1128750 / ((1 - kAVM) * kZafIndexed)}, {"cLoanRR", 0.506889982268},
    {"cLoanLS", 0.493110017732},
};

// Tape positions of the cells the tests vary.
constexpr int kZafBalCurr = 8, kPurpose = 19, kEmployment = 28, kOccupancy = 35, kZafArrears = 36, kLargest3 = 38,
              kDebtReview = 44, kProvince = 45, kProvider = 46;

class LumorunSouthAfrica : public e2e::ModelFixture {
protected:
    LumorunSouthAfrica()
        : ModelFixture("zaf", {"tape.csv"},
                       {{"@ALLOCATION@", "PrincipalFirst"},
                        {"@COLUMNS@",
                         ZafVisible({"cRatingSceFinalDefProb", "cMVD", "cLoanRR", "cLoanLS", "cLoanLossPerc"})}}) {}
};

TEST_F(LumorunSouthAfrica, TheWorkedExamplesRowIsItsFiveFigures) {
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_AAA.csv"), "1,0.25,0.325,0.506889982268,0.493110017732,0.123277504433\n");
}

TEST_F(LumorunSouthAfrica, EveryColumnOfTheRowIsTheHandWorkedFigure) {
    const auto cells = ExpectEveryColumn("@COLUMNS@", "result_AAA.csv", kZafEveryColumn, 1e-13);
    ASSERT_FALSE(cells.empty());
    std::vector<std::string> names;
    for (const auto& [name, value] : kZafEveryColumn) names.push_back(name);
    // The issue's figures as the file prints them.
    const std::pair<const char*, const char*> printed[] = {
        {"cExposureForDefaultProb", "1155000"}, {"cStressDTI", "0.37153333335349"},
        {"cIndexation", "1.0555555555556"},     {"cOLTV", "0.88846153846154"},
        {"cFoFHitTotal", "1.389898818"},        {"cOverallAVMAdj", "0.09693"},
        {"cRTM", "180"},                        {"cOTM", "240"}};
    for (const auto& [column, text] : printed) {
        const auto at = std::find(names.begin(), names.end(), column) - names.begin();
        EXPECT_EQ(cells[static_cast<std::size_t>(at) + 1], text) << column;
    }
}

TEST_F(LumorunSouthAfrica, InterestFirstPaysTheAccruedInterestOutOfTheProceeds) {
    settings["@ALLOCATION@"] = "InterestFirst";
    settings["@COLUMNS@"] = ZafVisible({"cInterestRecoveryRate", "cLoanRR", "cLoanLS"});
    ExpectOk(Lumorun());
    const auto cells = Cells(SplitLines(Read("result_AAA.csv"))[0]);
    ASSERT_EQ(cells.size(), 4u);
    // max(min(0.15, 0.656889982268 - 1), 0) = 0; the capped rate itself.
    EXPECT_EQ(cells[1], "0");
    EXPECT_NEAR(Number(cells[2]), kRRBeforeCap, 1e-13);
    EXPECT_NEAR(Number(cells[3]), 1 - kRRBeforeCap, 1e-13);
}

TEST_F(LumorunSouthAfrica, TheDealResultXmlCarriesThePoolFigures) {
    ExpectOk(Lumorun());
    EXPECT_EQ(DealValue("rTotalBalance"), "900000.0000000000");
    // Reports naming "cOTM" and "cRTM" read the South African columns (240
    // and 180 months at 30.5 days), not the base ones (300 from the tape's
    // term, 180 at 30.4375 days).
    EXPECT_EQ(DealValue("rOTM"), "240.0000000000");
    EXPECT_EQ(DealValue("rRTM"), "180.0000000000");
    EXPECT_EQ(DealValue("rWALoss"), "0.1232775044");
    // The South African decimal "aUnderwriterHit", the base vector "aFTBHit"
    // filled from "aFTBHitZAF" (1.15) and the South African vector
    // "aLoanPurposeHit", read by name.
    EXPECT_EQ(DealValue("rUnderwriterHit"), "1.1000000000");
    EXPECT_EQ(DealValue("rFTBHit"), "1.1500000000");
    EXPECT_EQ(DealValue("rLoanPurposeHit2"), "1.1000000000");
}

TEST_F(LumorunSouthAfrica, AProvinceTheIndexLacksEndsTheRunNamingTheIndex) {
    WriteLoans({{{kProvince, "WC"}}});
    ExpectLoggedError(Lumorun(), "ASSUMPTION,aIndexTable,Loan: 0,tape row 1: IDX1 2 of aIndexTable is past its "
                                 "last slot, 1; the loan's IDX1 is its value code of province: province ID 2 (WC)");
}

// Five copies of the loan, the first two self-employed, in one chunk and in
// chunks of three lines and two (PoolSizeThresholdGUI 2). The pool's
// self-employed share is 2 of 5 equal recovery exposures, 0.4, above the
// limit 0.2: no loan takes the composition hit, 1, in either run (the
// second chunk alone, without a self-employed loan, would give its loans
// 0.3 x 0.2 + 1 = 1.06). The province share is the pool's too, all GP.
TEST_F(LumorunSouthAfrica, APoolReadInChunksHasTheWholePoolsShares) {
    WriteLoans({{{kEmployment, "SELFEMPLOYED"}}, {{kEmployment, "SELFEMPLOYED"}}, {}, {}, {}});
    settings["@COLUMNS@"] = ZafVisible({"cSelfEmplFollowingRevolving", "cMVD", "cRatingSceFinalDefProb"});
    ExpectOk(Lumorun());
    const std::string oneChunk = Read("result_AAA.csv");
    settings["@CHUNK@"] = "2";
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_AAA.csv"), oneChunk);
    const std::vector<std::string> rows = SplitLines(oneChunk);
    ASSERT_EQ(rows.size(), 5u);
    for (const std::string& row : rows) {
        const std::vector<std::string> cells = Cells(row);
        ASSERT_EQ(cells.size(), 4u) << row;
        EXPECT_EQ(Number(cells[1]), 1) << row;
        EXPECT_EQ(Number(cells[2]), 0.325) << row;  // 1.3 x 0.25: all of the pool in GP
    }
}

TEST_F(LumorunSouthAfrica, OneThreadManyThreadsAndTheLoanCacheWriteIdenticalFiles) {
    // Two hundred copies of the loan with varied balances, borrowers,
    // properties, purposes, arrears, debt review and valuations, in chunks
    // of 70.
    std::vector<std::map<int, std::string>> loans;
    const char* employment[] = {"EMPLOYED", "PENSIONER", "OTHER", "SELFEMPLOYED"};
    for (int copy = 0; copy < 200; ++copy)
        loans.push_back({{kZafBalCurr, std::to_string(500000 + 2000 * copy)},
                         {kEmployment, employment[copy % 4]},
                         {kOccupancy, copy % 3 ? "OWNER" : "INVESTOR"},
                         {kPurpose, copy % 5 ? "PURCHASE" : "REMORTGAGE"},
                         {kZafArrears, std::to_string(2500 * (copy % 7))},
                         {kLargest3, std::to_string(6000 * (copy % 9))},
                         {kDebtReview, copy % 6 ? "N" : "Y"},
                         {kProvider, std::to_string(copy % 3)}});
    WriteLoans(loans);
    settings["@CHUNK@"] = "70";
    settings["@COLUMNS@"] = ZafVisible({"cRatingSceFinalDefProb", "cMVD", "cLoanRR", "cLoanLS", "cLoanLossPerc",
                                        "cFoFHitTotal", "cSelfEmplFollowingRevolving", "cRemortgageFollowingRevolving",
                                        "cOverallAVMAdj", "cVintageHit", "cOTM"});

    const auto files = SameFilesAtThreadsAndFromCache({"result_AAA.csv", "deal.xml"}, "rmbs_0_2.lumobin");
    EXPECT_EQ(SplitLines(files[0]).size(), 200u);
}

}  // namespace
