// Portuguese pools through lumorun end to end: every cell of the result rows
// of a one-loan deal (tests/fixtures/por, written by make_fixtures.py) and its
// pool figures, worked out by hand; a tape with a borrower on two properties
// and a property with two loans; identical files on one and many threads and
// from the binary loan cache; a guarantor hit of 0 ending the run.
//
// The loan "B1.P1" (run date 2020-01-01, scenarios BBB = 1 and AAA = 2):
// - 150000 over 360 months from 2016-01-01, floating at EURIBOR 0.5 % + 1.5 %:
//   monthly rate 0.02 / 12, instalment 150000 r / (1 - (1 + r)^-360) =
//   554.42920903322 (the tape's 600 is replaced); 140000 outstanding.
// - Born 1980-01-01: 14610 / 365.25 = 40 years now, 24107 / 365.25 at
//   maturity 2046-01-01; built 2014, two years before origination (threshold
//   3): a new property. Seasoning 1461 / 30.4375 = 48 months, 9497 / 30.4375
//   = 312.02 months to run.
// - Tax on 40000: band 2 of {0, 20000.7}, lower bound cut to 20000:
//   40000 x 0.11 + 2000 + 20000 x 0.25 = 11400, net 28600; the guarantor's
//   10000: 1100 + 0 + 1500 = 2600. DTI 554.42920903322 / (28600 / 12) =
//   0.2326276401538, class 1.
// - Index: valued 2018-06-15 (quarter row 2: 104), run date row 9 cut to the
//   end date's row 4 (106); half the rise: 1.0096153846154. OLTV 150000 /
//   200000 = 0.75 (band 1), CLTV 140000 / 200000 = 0.7, indexed 0.7 /
//   1.0096153846154.
// - Frequency: base 0.1 x 1 (BBB) or 1.5 (AAA); hits 1.1 (underwriter) x 1.3
//   (foreign, through the base column of the name) x 1.1 (guarantor) = 1.573;
//   0.1573 and 0.23595. Without the foreign hit in the product it would be
//   0.121. Good performance 0.9 (48 months, band 2) is reported, not used.
// - Value 200000 x 1.0096153846154 = 201923.07692308, less 30 % (BBB) or
//   40 % (AAA): 141346.15384615 and 121153.84615385, both below 150000:
//   costs 6 %: 8480.7692307692 and 7269.2307692308. Carry at max(2.2 %,
//   2 %) on 140000 for 1.5 or 2 years: 4620 and 6160.
// - BBB: exposure 144620, proceeds 132865.38461538: RR 0.94903846153846,
//   loss 0.1573 x 11754.615384615 = 1849.001. AAA: exposure 146160, proceeds
//   113884.61538462: RR 0.81346153846154, loss 0.23595 x 32275.384615385 =
//   7615.377. The servicer credit stays 0: every "WithServCredit" figure is 0.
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

const std::string kPorFixtures = std::string(FIXTURES_DIR) + "/por/";

// The output columns of the fixture, in result-file order.
const std::vector<std::string> kPorColumns = {
    "rowNumber", "cEffectiveLoanIR", "cRegionJumbo", "cRegionIndex", "cRegionMVD", "cBorrAgeCurrent",
    "cBorrAgeAtMaturity", "cFlagNewProperty", "cRptSeasoning", "cEURIBOR", "cIR_MDI", "cWAIR", "cOTM",
    "cOTMNotCapped", "cRTM", "cMDI", "cTotalBalOrigLoan", "cTotalBalCurrLoan", "cTotalBalOrigBorr",
    "cTotalBalCurrBorr", "cTotalConstructionDepositBorr", "cTotalMDIBorr", "cOneRecordBorr", "cPriBorrTax",
    "cGuarTax", "cNetPriBorrIncome", "cNetGuarIncome", "cDTIBorr", "cRptDTIBorrOnly", "cDTIClass", "cIndexOrig",
    "cIndexClose", "cIndexation", "cIndexedPropValue", "cOLTV", "cOLTVBand", "cCLTV", "cCLTVIndexed",
    // per scenario from here
    "cBaseFoF", "cUnderwriterHit", "cArrearHit", "cForeignBorrowerHit", "cGuarantorHit", "cResidualValueOptionHit",
    "cSustitutionHit", "cPayHolidayHit", "cGoodPerformanceAdj", "cFoFHitTotal", "cFoFAdjperLoanPreYr2010",
    "cFoFAdjperLoan", "cFoFAmtperLoan", "cFoFAdjperLoanWithServCredit", "cBaseMVD", "cMVDHitTotal", "cMVDAdj",
    "cIndexedPropValuePostMVDAdj", "cForeclosureCostVariable", "cForeclosureCost", "cCarryTimeHorizon",
    "cCarryCostRate", "cLoanCarryCost", "cLoanBalCurrForEAD", "cAdjPropValueforRR", "cFoFAmtperBorrower",
    "cBalEADperBorrower", "cBalRRperBorrower", "cCarryCostperBorrower", "cFoFAdjperBorrower", "cOneRecordBorrProp",
    "cBorrowerRR", "cBorrowerLoss", "cBorrowerLossWithServCredit", "cLoanRR"};

constexpr double kPorMDI = 554.42920903322;
constexpr double kPorIndexation = 1.0096153846153846;  // 0.5 x (106 / 104 - 1) + 1

// The columns that do not depend on the scenario, rowNumber .. cCLTVIndexed.
std::vector<double> PorLoanPart() {
    return {1, 0.022, 1, 1, 1, 40, 24107 / 365.25, 1, 48, 0.005, 0.02 / 12, 0.02 / 12, 360, 360, 312, kPorMDI,
            150000, 140000, 150000, 140000, 2500, kPorMDI, 1, 11400, 2600, 28600, 7400, kPorMDI / (28600.0 / 12),
            kPorMDI / (28600.0 / 12), 1, 104, 106, kPorIndexation, 200000 * kPorIndexation, 0.75, 1, 0.7,
            0.7 / kPorIndexation};
}

// The scenario's part: base frequency, market value decline and carry months.
std::vector<double> PorScenarioPart(double baseFoF, double decline, double carryMonths) {
    const double fof = baseFoF * 1.573;
    const double value = 200000 * kPorIndexation * (1 - decline);
    const double cost = value * 0.06;
    const double carry = 140000 * 0.022 * carryMonths / 12;
    const double exposure = 140000 + carry, proceeds = value - cost;
    return {baseFoF, 1.1, 1, 1.3, 1.1, 1, 1, 1, 0.9, 1.573, fof, fof, fof * 140000, 0, decline, 1, decline, value,
            0.06, cost, carryMonths / 12, 0.022, carry, 140000, value, fof * 140000, 140000, 140000, carry, fof, 1,
            std::min(proceeds, exposure) / 140000, fof * (exposure - proceeds), 0, 0};
}

std::vector<double> PorExpectedRow(int scenario) {
    std::vector<double> row = PorLoanPart();
    const std::vector<double> part = scenario == 0 ? PorScenarioPart(0.1, 0.3, 18) : PorScenarioPart(0.15, 0.4, 24);
    row.insert(row.end(), part.begin(), part.end());
    return row;
}

std::size_t PorColumn(const std::string& name) { return e2e::ColumnOf(kPorColumns, name); }

class LumorunPortugal : public e2e::ModelFixture {
protected:
    LumorunPortugal() : ModelFixture("por", {"tape.csv", "tape_groups.csv"}, {{"@GUARANTOR@", "1.1"}}) {}
};

const char* const kPorFiles[2] = {"result_BBB.csv", "result_AAA.csv"};

TEST_F(LumorunPortugal, EveryCellOfTheOneLoanIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    ExpectRows({kPorFiles[0], kPorFiles[1]}, kPorColumns, [](int s) { return Figures{PorExpectedRow(s)}; });
    // The figures of the task, as the 14 significant digits print them.
    const auto bbb = Rows(kPorFiles[0])[0];
    EXPECT_EQ(bbb[PorColumn("cIR_MDI")], "0.0016666666666667");
    EXPECT_EQ(bbb[PorColumn("cMDI")], "554.42920903322");
    EXPECT_EQ(bbb[PorColumn("cDTIBorr")], "0.2326276401538");
    EXPECT_EQ(bbb[PorColumn("cIndexation")], "1.0096153846154");
    EXPECT_EQ(bbb[PorColumn("cIndexedPropValuePostMVDAdj")], "141346.15384615");
    EXPECT_EQ(bbb[PorColumn("cForeclosureCost")], "8480.7692307692");
    EXPECT_EQ(bbb[PorColumn("cBorrowerRR")], "0.94903846153846");
    EXPECT_NEAR(Number(bbb[PorColumn("cBorrowerLoss")]), 0.1573 * 11754.615384615, 1e-9 * 1849.001);
}

TEST_F(LumorunPortugal, TheDealResultXmlCarriesThePoolFiguresPerScenario) {
    ExpectOk(Lumorun());
    ExpectTotalBalance("140000.0000000000");
    ExpectPoolFigures({{"rWAFF", {0.1573, 0.23595}},
                       {"rLoss",
                        {0.1573 * (144620 - (141346.15384615384 - 8480.7692307692305)),
                         0.23595 * (146160 - (121153.84615384616 - 7269.2307692307695))}},
                       {"rLossWithServCredit", {0, 0}}},
                      2e-10, Within::kAbsolute, false);
    EXPECT_NEAR(Number(DealValues("rLoss")[0]), 1849.001, 1e-9 * 1849.001);
    EXPECT_NEAR(Number(DealValues("rLoss")[1]), 7615.377, 1e-9 * 7615.377);
}

TEST_F(LumorunPortugal, BorrowerAndPropertyGroupsOfTwoPropertiesAndOfTwoLoansOnOneProperty) {
    // Loan 1 as above; B2 (local, no guarantor) on P2 and P3; B3 with two
    // loans on P4. Frequencies: 0.1 x 1.1 = 0.11, and 0.2 x 1.1 = 0.22 for P4
    // (OLTV 200000 / 220000, band 2). Instalments 554.42920903322 (150000),
    // 369.61947268881 (100000) and 184.80973634441 (50000).
    settings["@TAPE@"] = "tape_groups.csv";
    ExpectOk(Lumorun());
    const auto rows = Rows(kPorFiles[0]);
    ASSERT_EQ(rows.size(), 5u);
    // The first loan's row does not change with the others around it.
    const std::vector<double> first = PorExpectedRow(0);
    for (std::size_t c = 0; c < kPorColumns.size(); ++c) ExpectCell(first[c], rows[0][c], "loan 1 " + kPorColumns[c]);

    const double mdi100 = 369.6194726888144, mdi50 = 184.8097363444072;
    const double totalB2 = kPorMDI + mdi100, totalB3 = kPorMDI + mdi50;
    const std::vector<std::string> columns = {
        "cTotalBalOrigBorr", "cTotalBalCurrBorr", "cTotalMDIBorr", "cOneRecordBorr", "cDTIBorr", "cDTIClass",
        "cOLTV", "cOLTVBand", "cForeignBorrowerHit", "cGuarantorHit", "cFoFHitTotal", "cFoFAdjperLoan",
        "cTotalConstructionDepositBorr", "cFoFAmtperBorrower", "cBalEADperBorrower", "cBalRRperBorrower",
        "cCarryCostperBorrower", "cFoFAdjperBorrower", "cOneRecordBorrProp", "cBorrowerRR", "cBorrowerLoss"};
    // P4's last loan: value 220000 x 1.0096153846154 x 0.7 = 155480.76923077
    // (band 2: 5 % costs); exposure 180000 + 4620 + 1320.
    const double valueP4 = 220000 * kPorIndexation * 0.7;
    const double proceedsP4 = valueP4 * 0.95, exposureP4 = 185940;
    // P2 is loan 1 without its two hits; P3: 150000 x 1.0096153846154 x 0.7
    // less 6 % is above 90000 + 2970: recovery capped at 1.
    const double proceedsP2 = 200000 * kPorIndexation * 0.7 * 0.94;
    const std::vector<std::vector<double>> expected = {
        // loan 2 (B2.P2)
        {150000, 140000, totalB2, 0, totalB2 / (28600.0 / 12), 1, 0.75, 1, 1, 1, 1.1, 0.11, 0, 0.11 * 140000,
         140000, 140000, 4620, 0.11, 1, (proceedsP2) / 140000, 0.11 * (144620 - proceedsP2)},
        // loan 3 (B2.P3): the borrower's last loan in the DTI group
        {100000, 90000, totalB2, 1, totalB2 / (28600.0 / 12), 1, 100000.0 / 150000, 1, 1, 1, 1.1, 0.11, 0,
         0.11 * 90000, 90000, 90000, 2970, 0.11, 1, 1, 0},
        // loan 4 (B3.P4): not the last of its group, its borrower figures are 0
        {200000, 0, totalB3, 0, totalB3 / (28600.0 / 12), 1, 200000.0 / 220000, 2, 1, 1, 1.1, 0.22, 0,
         0.22 * 180000, 180000, 0, 5940, 0, 0, 0, 0},
        // loan 5 (B3.P4)
        {200000, 180000, totalB3, 1, totalB3 / (28600.0 / 12), 1, 200000.0 / 220000, 2, 1, 1, 1.1, 0.22, 0,
         0.22 * 180000, 180000, 180000, 5940, 0.22, 1, proceedsP4 / 180000, 0.22 * (exposureP4 - proceedsP4)},
    };
    for (std::size_t loan = 0; loan < expected.size(); ++loan)
        for (std::size_t c = 0; c < columns.size(); ++c)
            ExpectCell(expected[loan][c], rows[loan + 1][PorColumn(columns[c])],
                       "loan " + std::to_string(loan + 2) + " " + columns[c]);
    EXPECT_NEAR(proceedsP4 / 180000, 0.82059294871795, 1e-13);
    EXPECT_NEAR(0.22 * (exposureP4 - proceedsP4), 8411.3192307692, 1e-9);
}

TEST_F(LumorunPortugal, AGuarantorHitOfZeroEndsTheRunWithTheLoan) {
    settings["@GUARANTOR@"] = "0";
    // The record names the loan and the hit that broke the product.
    ExpectOnlyError(Lumorun(), "CALC,cFoFHitTotal<=0,Loan: 0,tape row 1,loan ID PT01: the hit product is 0, the "
                               "model's own hits of 0 or less or no number: cGuarantorHit 0");
}

TEST_F(LumorunPortugal, OneThreadAndManyThreadsWriteIdenticalFilesChunkByChunk) {
    WriteFile(dir / "tape_groups.csv", e2e::CopiedTape(ReadFile(kPorFixtures + "tape_groups.csv"), 60));
    settings["@TAPE@"] = "tape_groups.csv";
    settings["@CHUNK@"] = "140";

    const auto files = SameFilesAtOneAndEightThreads({"result_BBB.csv", "result_AAA.csv", "deal.xml"});

    // Every copy gives the original five rows, whatever its chunk.
    for (int s = 0; s < 2; ++s) ExpectCopiesRepeatTheirOriginals(files[s], 300, 5);
    ExpectTotalBalance("33000000.0000000000");  // 60 x 550000
}

TEST_F(LumorunPortugal, TheBinaryLoanCacheCarriesThePortugueseColumns) {
    settings["@TAPE@"] = "tape_groups.csv";
    settings["@CHUNK@"] = "3";
    const std::vector<std::string> names = {"result_BBB.csv", "result_AAA.csv", "deal.xml"};
    const auto files = RunWritingCache(names);
    EXPECT_TRUE(fs::exists(dir / "lumobin"));

    // The tape keeps only its keys: every other figure, the Portuguese columns
    // (guarantors, birth dates, foreign borrowers) included, comes from the cache.
    ExpectSameFilesFromCache(names, files);
}

}  // namespace
