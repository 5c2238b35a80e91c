// Belgian pools through lumorun end to end (tests/fixtures/bel, written by
// make_fixtures.py): every cell of the result rows of a one-loan deal in both
// scenarios and its pool figures, worked out by hand; the same deal without
// the calculated columns a Belgian deal supplies; a pool of six borrowers
// whose files do not depend on threads, chunks or the binary loan cache; and
// the monthly index failure.
//
// The loan (run 2020-01-01): 200000 from 2015-01-01 to 2045-01-01 (9132 days
// to run: 300 months), 180000 outstanding behind a prior charge of 10000, 900
// a month, gross income 50000, valued 240000 on 2018-06-15, foreclosure value
// 200000, with the guarantee. Supplied: adjusted value 240000, OLTV 0.75,
// rate 3 %, guaranteed exposure 180000.
// - DTI 900 / (50000 / 12) = 0.216 (class 1; 50000 is above the floor 10000).
// - Index: June 2018 110, the run date indexed at December 2018, 99:
//   indexation 99 / 110 = 0.9, indexed value 216000.
// - Frequency: base 0.1 (OLTV band 1, DTI class 1) x 1 (AAA) or 1.5 (AA);
//   hits 1.1 (originator) x 1.2 (prior charges: security hit) in the default
//   product and 1.2 again in the Belgian one: 1.584; 0.1584 and 0.2376.
//   Servicers missing: (1.0 + 0.95) / 2 = 0.975, half of it counts.
// - AAA: value 216000 less 30 % = 151200; costs 151200 x 0.05 + 2000 = 9560,
//   net N = 141640; carry 0.03 x 180000 x 18 / 12 = 8100; prior-charge cost
//   1.5 x 10000 = 15000; exposure 188100. Cover 0.9 x (180000 - 141640) =
//   34524; before the guarantee (141640 - 15000) / 180000 = 0.70355555555556;
//   with it + 34524 / 180000 = 0.89535555555556; loss min(188100 - 141640 +
//   15000 - 34524, 188100 - 34524) / 180000 = 26936 / 180000.
// - AA: value 216000 less 25 % = 162000; costs 162000 x 0.06 + 2500 =
//   12220, N = 149780; carry 0.03 x 180000 x 2 = 10800; prior-charge cost
//   20000; exposure 190800. Cover 0.8 x (180000 - 149780) = 24176; before
//   the guarantee 129780 / 180000 = 0.721; with it 0.721 + 24176 / 180000;
//   loss min(190800 - 149780 + 20000 - 24176, 190800 - 24176) / 180000 =
//   36844 / 180000.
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

const std::string kBelFixtures = std::string(FIXTURES_DIR) + "/bel/";
const std::string kOverride = "<FileNameCalculatedOverride>override.csv</FileNameCalculatedOverride>";
const double kCreditFactor = std::pow(0.975, 0.5);  // the servicer credit's share that counts

struct BelCell {
    const char* column;
    double aaa, aa;
};

// Every visible column of the one-loan row, in result-file order, with its
// value in both scenarios.
const std::vector<BelCell>& BelExpected() {
    static const std::vector<BelCell> cells = {
        {"cRegionMVD", 1, 1},
        {"cRegionIndex", 1, 1},
        {"cRegionJumbo", 1, 1},
        {"cOTM", 360, 360},
        {"cRTM", 300, 300},
        {"cMDI", 900, 900},
        {"cTotalBalOrigLoan", 200000, 200000},
        {"cTotalBalCurrLoan", 180000, 180000},
        {"cTotalBalCurrBorr", 180000, 180000},
        {"cTotalPriorChargeAmtBorr", 10000, 10000},
        {"cTotalMDIBorr", 900, 900},
        {"cNetPriBorrIncome", 50000, 50000},
        {"cDTIBorr", 0.216, 0.216},
        {"cDTIClass", 1, 1},
        {"cIndexOrig", 110, 110},
        {"cIndexClose", 99, 99},
        {"cIndexation", 0.9, 0.9},
        {"cPropValueLatestAdj", 240000, 240000},
        {"cIndexedPropValue", 216000, 216000},
        {"cOLTV", 0.75, 0.75},
        {"cOLTVBand", 1, 1},
        {"cBaseFoF", 0.1, 0.15},
        {"cUnderwriterHit", 1.1, 1.1},
        {"cSecurityTypeHit", 1.2, 1.2},
        {"cConstructionDepositHit", 1, 1},
        {"cNonAmortHit", 1, 1},
        {"cFoFHitTotal", 1.584, 1.584},
        {"cFoFAdjperLoan", 0.1584, 0.2376},
        {"cServicerCredit", 0.975, 0.975},
        {"cFoFAdjperLoanWithServCredit", 0.1584 * kCreditFactor, 0.2376 * kCreditFactor},
        {"cFoFAmtperLoan", 0.1584 * 180000, 0.2376 * 180000},
        {"cBaseMVD", 0.3, 0.25},
        {"cJumboAdjClass", 1, 1},
        {"cMVDHaircutNewBuild", 1, 1},
        {"cMVDHitTotal", 1, 1},
        {"cMVDAdj", 0.3, 0.25},
        {"cIndexedPropValuePostMVDAdj", 151200, 162000},
        {"cCarryTimeHorizon", 1.5, 2},
        {"cEffectiveLoanIR", 0.03, 0.03},
        {"cCarryCostRate", 0.03, 0.03},
        {"cLoanCarryCost", 8100, 10800},
        {"cLoanPriorChargeCost", 15000, 20000},
        {"cForeclosureCost", 9560, 12220},
        {"cLoanForeclosureCost", 0, 0},
        {"cAdjPropValueforRR", 151200, 162000},
        {"cLoanBalCurrForEAD", 180000, 180000},
        {"cLoanEAD", 188100, 190800},
        {"cLoanEADOnNHG", 180000, 180000},
        {"cPayoutRatio", 0.9, 0.8},
        {"cLoanSeasoning", -300, -300},
        {"cIsNHGTotal", 1, 1},
        {"cPropForeclosureValueTotal", 200000, 200000},
        {"cFoFAmtperBorrower", 0.1584 * 180000, 0.2376 * 180000},
        {"cBalEADperBorrower", 180000, 180000},
        {"cBalRRperBorrower", 180000, 180000},
        {"cCarryCostperBorrower", 8100, 10800},
        {"cEADperBorrower", 188100, 190800},
        {"cEADOnNHGperBorrower", 180000, 180000},
        {"cPriorChargeCostperBorrower", 15000, 20000},
        {"cTotalDepositsBorr", 0, 0},
        {"cTotalOtherClaims", 0, 0},
        {"cFoFAdjperBorrower", 0.1584, 0.2376},
        {"cFoFAdjperBorrowerWithServCredit", 0.1584 * kCreditFactor, 0.2376 * kCreditFactor},
        {"cBorrowerNHGCover", 34524, 24176},
        {"cBorrowerRRBeforeNHG", 126640.0 / 180000, 129780.0 / 180000},
        {"cBorrowerRRBeforeNHGPostOC", 126640.0 / 180000, 129780.0 / 180000},
        {"cBorrowerRR", 126640.0 / 180000 + 34524.0 / 180000, 129780.0 / 180000 + 24176.0 / 180000},
        {"cBorrowerLS", 26936.0 / 180000, 36844.0 / 180000},
        {"cBorrowerLSWithServCredit", 26936.0 / 180000 * kCreditFactor, 36844.0 / 180000 * kCreditFactor},
        {"cLoanRR", 0, 0},
        {"cForeignBorrowerHit", 1, 1},
    };
    return cells;
}

std::vector<std::string> AllColumns() {
    std::vector<std::string> columns;
    for (const BelCell& cell : BelExpected()) columns.push_back(cell.column);
    return columns;
}

std::size_t BelColumn(const std::string& name) {
    const std::vector<std::string> columns = AllColumns();
    const auto at = std::find(columns.begin(), columns.end(), name);
    EXPECT_NE(at, columns.end()) << name;
    return static_cast<std::size_t>(at - columns.begin()) + 1;  // after rowNumber
}

class LumorunBelgium : public e2e::ModelFixture {
protected:
    LumorunBelgium()
        : ModelFixture("bel", {"tape.csv", "override.csv", "tape_pool.csv", "override_pool.csv"},
                       {{"@CHUNK@", "100"}, {"@OVERRIDE@", kOverride}, {"@FIELDS@", e2e::VisibleFields(AllColumns())}}) {}
};

const char* const kBelFiles[2] = {"res_AAA.csv", "res_AA.csv"};

TEST_F(LumorunBelgium, EveryCellOfTheOneLoanIsTheHandWorkedFigureInBothScenarios) {
    ExpectOk(Lumorun());
    for (int s = 0; s < 2; ++s) {
        const auto rows = Rows(kBelFiles[s]);
        ASSERT_EQ(rows.size(), 1u) << kBelFiles[s];
        ASSERT_EQ(rows[0].size(), BelExpected().size() + 1) << kBelFiles[s];
        EXPECT_EQ(rows[0][0], "1");
        for (std::size_t c = 0; c < BelExpected().size(); ++c) {
            const BelCell& cell = BelExpected()[c];
            ExpectCell(s == 0 ? cell.aaa : cell.aa, rows[0][c + 1], std::string(kBelFiles[s]) + " " + cell.column);
        }
    }
    // The figures of the task, as the 14 significant digits print them.
    const auto aaa = Rows(kBelFiles[0])[0];
    EXPECT_EQ(aaa[BelColumn("cDTIBorr")], "0.216");
    EXPECT_EQ(aaa[BelColumn("cIndexation")], "0.9");
    EXPECT_EQ(aaa[BelColumn("cIndexedPropValue")], "216000");
    EXPECT_EQ(aaa[BelColumn("cFoFHitTotal")], "1.584");
    EXPECT_EQ(aaa[BelColumn("cIndexedPropValuePostMVDAdj")], "151200");
    EXPECT_EQ(aaa[BelColumn("cLoanEAD")], "188100");
    EXPECT_EQ(aaa[BelColumn("cLoanSeasoning")], "-300");
    EXPECT_EQ(aaa[BelColumn("cBorrowerRRBeforeNHG")], "0.70355555555556");
    EXPECT_EQ(aaa[BelColumn("cBorrowerRR")], "0.89535555555556");
    EXPECT_EQ(aaa[BelColumn("cBorrowerLS")], "0.14964444444444");
}

TEST_F(LumorunBelgium, TheFrequencyCoverRecoveryAndLossRowOfTheTask) {
    settings["@FIELDS@"] = e2e::VisibleFields({"cFoFAdjperLoan", "cBorrowerNHGCover", "cBorrowerRR", "cBorrowerLS"});
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("res_AAA.csv"), "1,0.1584,34524,0.89535555555556,0.14964444444444\n");
    EXPECT_EQ(Read("res_AA.csv"), "1,0.2376,24176,0.85531111111111,0.20468888888889\n");
}

TEST_F(LumorunBelgium, TheDealResultXmlCarriesThePoolFiguresPerScenario) {
    ExpectOk(Lumorun());
    ExpectTotalBalance("180000.0000000000");
    ExpectPoolFigures({{"rWAFF", {0.1584, 0.2376}},
                       // One borrower: its recovery rate, whatever the weight
                       // (its defaulting balance, frequency x balance).
                       {"rWARR", {161164.0 / 180000, 153956.0 / 180000}},
                       {"rNHGCover", {34524, 24176}}},
                      1e-9, Within::kAbsolute, false);
}

TEST_F(LumorunBelgium, WithoutTheSuppliedColumnsTheIndexedValueIsZeroAndTheRecoveryNonsense) {
    // No adjusted value: indexed 0, stressed 0, net proceeds -2000 (AAA) or
    // -2500 (AA); no rate: no carry; "cLoanEADOnNHG" keeps its default 1, so
    // G = 1. AAA: cover 0.9 x 2001 = 1800.9, RR 1800.9 / 180000 = 0.010005,
    // LS min(180000 + 2000 + 15000 - 1800.9, 180000 - 1800.9) / 180000 =
    // 0.989995. AA: cover 0.8 x 2501 = 2000.8, RR 2000.8 / 180000, LS
    // (180000 - 2000.8) / 180000.
    settings["@OVERRIDE@"] = "";
    ExpectOk(Lumorun());
    const double expected[2][7] = {{0, 0, 1, 1800.9, 0, 0.010005, 0.989995},
                                   {0, 0, 1, 2000.8, 0, 2000.8 / 180000, 177999.2 / 180000}};
    const char* columns[7] = {"cIndexedPropValue", "cLoanCarryCost", "cEADOnNHGperBorrower", "cBorrowerNHGCover",
                              "cBorrowerRRBeforeNHG", "cBorrowerRR", "cBorrowerLS"};
    for (int s = 0; s < 2; ++s) {
        const auto row = Rows(kBelFiles[s])[0];
        for (int c = 0; c < 7; ++c)
            ExpectCell(expected[s][c], row[BelColumn(columns[c])], std::string(kBelFiles[s]) + " " + columns[c]);
    }
    const auto aaa = Rows(kBelFiles[0])[0];
    EXPECT_EQ(aaa[BelColumn("cBorrowerNHGCover")], "1800.9");
    EXPECT_EQ(aaa[BelColumn("cBorrowerRR")], "0.010005");
    EXPECT_EQ(aaa[BelColumn("cBorrowerLS")], "0.989995");
}

TEST_F(LumorunBelgium, APoolOfSixBorrowersGivesItsHandWorkedFigures) {
    settings["@TAPE@"] = "tape_pool.csv";
    fs::rename(dir / "override_pool.csv", dir / "override.csv");
    ExpectOk(Lumorun());
    const auto rows = Rows(kBelFiles[0]);
    ASSERT_EQ(rows.size(), 8u);
    // The first loan's row does not change with the others around it.
    for (std::size_t c = 0; c < BelExpected().size(); ++c)
        ExpectCell(BelExpected()[c].aaa, rows[0][c + 1], std::string("loan 1 ") + BelExpected()[c].column);

    // B2: an interest-only loan of 200000 (180000) without the guarantee and
    // a life loan of 50000 (45000) with it; supplied value 300000, OLTV 0.6,
    // rates 2.5 % and 3.5 %, guaranteed exposure 0 and 46000. DTI 1800 /
    // (50000 / 12) = 0.432 (class 2): frequency 0.15 x 1.1 = 0.165. Value
    // 300000 x 0.9 x 0.7 = 189000, costs 11450, N = 177550; carry 6750 and
    // 2362.5, exposure 234112.5, G = 46000, P = 0. Cover 0; a = 46000, b =
    // min(188112.5, 131550): RR 177550 / 225000; loss (234112.5 - 177550) /
    // 225000. Shares: interest-only 200000 / 250000 and 180000 / 225000.
    const struct {
        const char* column;
        double first, last;
    } b2[] = {
        {"cTotalBalCurrBorr", 0, 225000},
        {"cBalRRperBorrower", 0, 225000},
        {"cFoFAdjperBorrower", 0, 0.165},
        {"cFoFAdjperBorrowerWithServCredit", 0, 0.165 * kCreditFactor},
        {"cBorrowerRRBeforeNHG", 0, 177550.0 / 225000},
        {"cBorrowerRR", 0, 177550.0 / 225000},
        {"cBorrowerLS", 0, 56562.5 / 225000},
        {"cBorrowerLSWithServCredit", 0, 56562.5 / 225000 * kCreditFactor},
        {"cTotalPriorChargeAmtBorr", 0, 0},
        {"cPriorChargeCostperBorrower", 0, 0},
        {"cTotalDepositsBorr", 0, 0},
        {"cTotalOtherClaims", 0, 4000},
        {"cBorrowerNHGCover", 0, 0},
        {"cIsNHGTotal", 0, 0},
        {"cPropForeclosureValueTotal", 350000, 350000},
        {"cEADOnNHGperBorrower", 46000, 46000},
        {"cEADperBorrower", 234112.5, 234112.5},
        {"cFoFAdjperLoan", 0.165, 0.165},
        {"cDTIBorr", 0.432, 0.432},
    };
    for (const auto& cell : b2) {
        ExpectCell(cell.first, rows[1][BelColumn(cell.column)], std::string("B2 first ") + cell.column);
        ExpectCell(cell.last, rows[2][BelColumn(cell.column)], std::string("B2 last ") + cell.column);
    }
    EXPECT_EQ(rows[2][BelColumn("cBorrowerRR")], "0.78911111111111");
    EXPECT_EQ(rows[2][BelColumn("cBorrowerLS")], "0.25138888888889");

    // B3: new in region 2 (flat index: indexation 1), income below the floor
    // (DTI 0.25), OLTV 0.85 (band 2): 0.2 x 1.1 x 1.3 ("other 1") = 0.286;
    // not amortising with the switch off: the hit column shows 0, the
    // frequency ignores it; haircut 0.9 of the decline: 0.27.
    const struct {
        std::size_t row;
        const char* column;
        double value;
    } others[] = {
        {3, "cIndexation", 1},         {3, "cDTIBorr", 0.25},          {3, "cFoFAdjperLoan", 0.286},
        {3, "cNonAmortHit", 0},        {3, "cMVDHaircutNewBuild", 0.9}, {3, "cMVDAdj", 0.27},
        // B4: a construction deposit makes the property new, but the borrower's
        // deposit total is written by no step: no deposit hit. Four months in
        // arrears: the arrears table's 0.5.
        {4, "cMVDHaircutNewBuild", 0.9}, {4, "cConstructionDepositHit", 1}, {4, "cFoFAdjperLoan", 0.5},
        // B5: repaid and renovated, prior charges on both loans.
        {5, "cFoFAdjperLoan", 0},      {5, "cSecurityTypeHit", 1.2},    {6, "cMVDHaircutNewBuild", 0.9},
        {6, "cTotalPriorChargeAmtBorr", 20000},
        // B6: no valuation date, indexed from January (100): 0.99; no income.
        {7, "cIndexOrig", 100},        {7, "cIndexation", 0.99},        {7, "cDTIBorr", 0.25},
    };
    for (const auto& cell : others)
        ExpectCell(cell.value, rows[cell.row][BelColumn(cell.column)],
                   "row " + std::to_string(cell.row + 1) + " " + cell.column);
}

// The pool's lines repeated under new borrowers and properties, with their
// override lines.
void CopyPool(const fs::path& dir, int copies) {
    const auto tape = SplitLines(ReadFile(dir / "tape_pool.csv"));
    const auto overrides = SplitLines(ReadFile(dir / "override_pool.csv"));
    std::string tapeText, overrideText;
    int row = 0;
    for (int copy = 0; copy < copies; ++copy)
        for (std::size_t line = 0; line < tape.size(); ++line) {
            auto cells = Cells(tape[line]);
            auto supplied = Cells(overrides[line]);
            cells[0] = supplied[0] = std::to_string(++row);
            cells[2] += "_" + std::to_string(copy);
            cells[3] += "_" + std::to_string(copy);
            tapeText += JoinCells(cells) + "\n";
            overrideText += JoinCells(supplied) + "\n";
        }
    WriteFile(dir / "tape_pool.csv", tapeText);
    WriteFile(dir / "override.csv", overrideText);
}

TEST_F(LumorunBelgium, OneThreadAndManyThreadsWriteIdenticalFilesChunkByChunk) {
    CopyPool(dir.path(), 40);
    settings["@TAPE@"] = "tape_pool.csv";
    settings["@CHUNK@"] = "70";

    const auto files = SameFilesAtOneAndEightThreads({"res_AAA.csv", "res_AA.csv", "deal.xml"});

    // Every copy gives the original eight rows, whatever its chunk.
    for (int s = 0; s < 2; ++s) ExpectCopiesRepeatTheirOriginals(files[s], 320, 8);
}

TEST_F(LumorunBelgium, TheBinaryLoanCacheCarriesTheBelgianColumns) {
    settings["@TAPE@"] = "tape_pool.csv";
    fs::rename(dir / "override_pool.csv", dir / "override.csv");
    settings["@CHUNK@"] = "3";
    const std::vector<std::string> names = {"res_AAA.csv", "res_AA.csv", "deal.xml"};
    const auto files = RunWritingCache(names);
    EXPECT_TRUE(fs::exists(dir / "lumobin"));

    // The tape keeps only its keys: every other figure, the Belgian columns
    // (postcodes, flags, deposits, other claims) included, comes from the
    // cache, and the supplied columns from the override file.
    ExpectSameFilesFromCache(names, files);
}

TEST_F(LumorunBelgium, ARegionOutsideTheMonthlyIndexEndsTheRunWithTheIndexTable) {
    // Postcode code 3 has a jumbo region and a decline but no index column.
    auto cells = Cells(SplitLines(ReadFile(kBelFixtures + "tape.csv"))[0]);
    cells[cells.size() - 7] = "3";  // propPostCodeL
    WriteFile(dir / "tape.csv", JoinCells(cells) + "\n");
    ExpectOnlyError(Lumorun(), "ASSUMPTION,aIndexTable,Loan: 0,tape row 1: IDX2 3 of aIndexTable is past its last "
                               "slot, 2; the loan's IDX2 is its region (propPostCodeL): propPostCodeL 3");
}

}  // namespace
