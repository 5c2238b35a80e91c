// Italian pools through lumorun end to end: every cell of both scenario rows
// of a one-loan deal (tests/fixtures/ita, written by make_fixtures.py),
// worked out by hand, the pool figures of the deal result XML, the tape's
// latest value in the report of every scenario, the multi-property decline,
// the failures of a deal without a commercial table or a column the model
// reads, and identical files on one and many threads and from the loan cache.
//
// The deal: run 2020-01-01; scenarios BBB (value 1) and AAA (value 2). The
// loan lent 150000 and owes 140000 (no adjusted balances on the tape: the
// preparation takes these). Its property, residential in region and province
// 1, was valued 200000 on 2017-03-01 (a full valuation), 210000 lately and
// 190000 by appraisal; the preparation reports 210000 and writes 200000 over
// the latest value, so every later step works on 200000.
//
// Index of region 1 by year: 2016 100, 2017 105, 2018 110, 2019 115. The
// valuation year 2017 is column 2, the last year 2019 column 4: 115 / 105.
// Rises count half for the value (1 + 0.5 x 10/105 = 1.047619047619) and in
// full for the jumbo test (1 + 10/105 = 1.0952380952381).
//   indexed value 200000 x 1.047619 = 209523.80952381;
//   for the jumbo test 190000 x 1.0952381 = 208095.23809524.
// Original loan-to-value 150000 / 200000 = 0.75 (band 1); DTI class of
// borrower region 1: 2. Base frequency 0.1 x 1.5 = 0.15 (BBB), x 2 = 0.2 (AAA).
// Hits: every common hit 1.0; Italian amortisation 1.1 / 1.2, region 1.05 /
// 1.1, an original term of 30 years above 25: 1.1 / 1.2.
//   BBB: 1.1 x 1.05 x 1.1 = 1.2705, frequency 0.15 x 1.2705 = 0.190575;
//   AAA: 1.2 x 1.1 x 1.2 = 1.584, frequency 0.2 x 1.584 = 0.3168.
// Servicer 1 rated R1: credit 0.95 / 0.9, counted at the power 0.5.
// Decline of region 1: 0.3 / 0.4; region hit 1.1 under the cap of 1.5:
// 0.33 / 0.44. Valuer hit 0.95 (P); jumbo class 1 (1.0).
//   after the decline: 209523.81 x 0.95 x 0.67 = 133361.9047619 (BBB),
//                      x 0.95 x 0.56 = 111466.66666667 (AAA);
//   the latest value after it: 200000 x 0.67 x 0.95 = 127300 / x 0.56 x 0.95 = 106400;
//   current loan-to-value 140000 / (200000 x 0.95) = 0.73684210526316.
// Recovery: court 4 periods, DPO 2, legal rate 0.05, penalty min(0.01,
// 0.02) = 0.01; standard rate max(0.01 + 0.018, 0.025) = 0.028; foreclosure
// cost 0.08 / 0.1; cap 0.9 / 0.85; mortgage amount 300000.
//   carry: court 140000 x (4 x 0.05 + 0.01) = 29400, DPO 140000 x 0.06 = 8400;
//   standard carry 0.028 x 140000 x 4 = 15680 and x 2 = 7840;
//   foreclosure cost BBB 11200 and 11200 x 2 / 5 = 4480; AAA 14000 and 5600.
//   BBB: N = 133361.90; court min(1.21, (N - 11200 = 122161.90) / 140000, 0.9)
//        = 0.87258503401361 with and without costs; DPO (N - 4480) / 140000
//        = 0.9206 is above the cap: 0.9 both; loss 169400 - 122161.90 =
//        47238.10 / 140000 = 0.33741496598639, x sqrt(0.95) = 0.32887142823301.
//   AAA: N = 111466.67; court (N - 14000) / 140000 = 0.69619047619048; DPO
//        (N - 5600) / 140000 = 0.75619047619048; loss 169400 - 97466.67 =
//        71933.33 / 140000 = 0.51380952380952, x sqrt(0.9).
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

const std::string kItaFixtures = std::string(FIXTURES_DIR) + "/ita/";

const double kItaIndexation = 1 + 0.5 * 10.0 / 105;
const double kIndexationForJH = 1 + 10.0 / 105;
const double kItaIndexed = 200000 * kItaIndexation;

struct ItaColumn {
    const char* name;
    double bbb, aaa;
};

// Every output column after the row number, BBB and AAA.
const std::vector<ItaColumn>& ItaExpected() {
    static const std::vector<ItaColumn> columns = {
        // The issue's five figures lead the row.
        {"cFoFAdjperLoan", 0.190575, 0.3168},
        {"cMVDAdj", 0.33, 0.44},
        {"cLoanRRFullIncLC", 0.87258503401361, 97466.666666666667 / 140000},
        {"cLoanRRDPOIncLC", 0.9, 105866.66666666667 / 140000},
        {"cLoanLS", 0.33741496598639, 71933.333333333333 / 140000},
        // Preparation.
        {"cEURIBOR", 0.01, 0.01},
        {"cEffectiveLoanIR", 0.025, 0.025},
        {"cRegionMVD", 1, 1},
        {"cRegionIndex", 1, 1},
        {"cRegionJumbo", 1, 1},
        {"cRptRegionMacroBorr", 1, 1},
        {"cRptPropValueLatest", 210000, 210000},
        // 366 days to the switch; valued 790 days after origination.
        {"cRptOptionSwitch", 366 / 30.4375, 366 / 30.4375},
        {"cRptPropMthValuationAndOrig", 790 / 30.4375, 790 / 30.4375},
        {"cOTM", 360, 360},
        {"cMDI", 1000, 1000},
        {"cIndexOrig", 105, 105},
        {"cIndexClose", 115, 115},
        {"cIndexation", kItaIndexation, kItaIndexation},
        {"cIndexationForJH", kIndexationForJH, kIndexationForJH},
        {"cIndexedPropValue", kItaIndexed, kItaIndexed},
        {"cIndexedPropValueForJH", 190000 * kIndexationForJH, 190000 * kIndexationForJH},
        {"cOLTV", 0.75, 0.75},
        {"cOLTVBand", 1, 1},
        {"cDTIClass", 2, 2},
        // Frequency.
        {"cBaseFoF", 0.15, 0.2},
        {"cForeignBorrowerHit", 1, 1},  // an Italian borrower
        {"cFractionalLoanHit", 1, 1},   // not fractionated
        {"cPaymethodHit", 1, 1},
        {"cAggressiveLendingHit", 1, 1},
        {"cSeasoningHit", 1, 1},
        // Five years of table, four full years since 2015: row 1, DTI class 2:
        // 0.82. Not part of the product.
        {"cGoodPerformanceAdj", 0.82, 0.82},
        {"cAmortisationMethodHit", 1.1, 1.2},
        {"cProductTypeHit", 1, 1},
        {"cRegionConcentrationPDHit", 1.05, 1.1},
        {"cProvinceConcentrationPDHit", 1, 1},
        {"cOTMHit", 1.1, 1.2},
        {"cFoFHitTotal", 1.2705, 1.584},
        {"cServicerCredit", 0.95, 0.9},
        {"cServicerCreditLS", std::sqrt(0.95), std::sqrt(0.9)},
        {"cFoFAdjperLoanWithServCredit", 0.190575 * std::sqrt(0.95), 0.3168 * std::sqrt(0.9)},
        // Decline.
        {"cBaseMVD", 0.3, 0.4},
        {"cMVDRegionHit", 1.1, 1.1},
        {"cMVDProvinceHit", 1, 1},
        {"cMVDPropValuerHit", 0.95, 0.95},
        {"cIndexedPropValueAdj", 190000 * kIndexationForJH, 190000 * kIndexationForJH},
        {"cJumboAdjClass", 1, 1},
        {"cJumboAdj", 1, 1},
        {"cWAJumboAdj", 1, 1},
        {"cSmallPropertyMVDHit", 1, 1},  // appraised 190000, not below 100000
        {"cMVDHitTotal", 1.1, 1.1},
        {"cPropertyValueAdjTotal", 0.95, 0.95},
        {"cIndexedPropValuePostMVDAdj", 133361.9047619, kItaIndexed * 0.95 * 0.56},
        {"cIndexedPropValueMVDAdj", kItaIndexed * 0.33 * 0.95, kItaIndexed * 0.44 * 0.95},
        {"cPropValueLatestPostMVDAdj", 127300, 106400},
        {"cCLTV", 0.73684210526316, 140000.0 / 190000},
        {"cCLTVIndexed", 140000.0 / 190000 / kItaIndexation, 140000.0 / 190000 / kItaIndexation},
        // Recovery.
        {"cTribunalTiming", 4, 4},
        {"cForeclosureCostVariable", 0.08, 0.1},
        {"cCarryTimeHorizonLegal", 4, 4},
        {"cCarryTimeHorizonDPO", 2, 2},
        {"cCarryCostRate", 0.05, 0.05},
        {"cCarryCostRateStandard", 0.028, 0.028},
        {"cLoanCarryCostLegal", 29400, 29400},
        {"cLoanCarryCostDPO", 8400, 8400},
        {"cStandardCarryCostLegal", 15680, 15680},
        {"cStandardCarryCostDPO", 7840, 7840},
        {"cLoanForeclosureCostLegal", 11200, 14000},
        {"cLoanForeclosureCostDPO", 4480, 5600},
        {"cAdjPropValueforRR", 133361.9047619, kItaIndexed * 0.95 * 0.56},
        {"cLoanRRFullExcLC", 0.87258503401361, 97466.666666666667 / 140000},
        {"cLoanRRDPOExcLC", 0.9, 105866.66666666667 / 140000},
        {"cLoanLSWithServCredit", 0.32887142823301, 71933.333333333333 / 140000 * std::sqrt(0.9)},
        {"cJumboBand", 0, 0},
        {"cCreditScoreFromLenderHit", 1, 1},
    };
    return columns;
}

std::size_t ItaColumnOf(const std::string& name) {
    const auto& columns = ItaExpected();
    const auto at = std::find_if(columns.begin(), columns.end(), [&](const ItaColumn& c) { return name == c.name; });
    EXPECT_NE(at, columns.end()) << name;
    return static_cast<std::size_t>(at - columns.begin()) + 1;
}

class LumorunItaly : public e2e::ModelFixture {
protected:
    LumorunItaly()
        : ModelFixture("ita", {"tape.csv"},
                       {{"@MULTIPROP@", "FALSE"}, {"@CMBSNEW@", "FALSE"}, {"@CMBSOLD@", "aCMBSRVDTableOld"}}) {
        cellTolerance = 1e-11;
    }

    // Every cell of a loan's row in both scenario files.
    void ExpectRow(const std::vector<std::string>& cells, int scenario, const std::string& where) {
        const auto& columns = ItaExpected();
        ASSERT_EQ(cells.size(), columns.size() + 1) << where;
        for (std::size_t c = 0; c < columns.size(); ++c)
            ExpectCell(scenario == 0 ? columns[c].bbb : columns[c].aaa, cells[c + 1], where + " " + columns[c].name);
    }
    // The place of a field among the tape's columns, as the configuration
    // defines them now.
    std::size_t FieldPosition(const std::string& name) { return e2e::TapeColumn(config, name); }
    // Leaves a field definition and its tape cell out.
    void DropField(const std::string& name) {
        const std::size_t position = FieldPosition(name);
        const std::regex line("\\s*<Field><Code>" + name + "</Code><Datatype>[^\n]*");
        config = std::regex_replace(config, line, "");
        auto cells = Cells(SplitLines(Read("tape.csv"))[0]);
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(position));
        std::string tape = JoinCells(cells);
        WriteFile(dir / "tape.csv", tape + "\n");
    }
};

TEST_F(LumorunItaly, EveryCellOfBothScenarioRowsIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    const auto bbb = Rows("result_BBB.csv"), aaa = Rows("result_AAA.csv");
    ASSERT_EQ(bbb.size(), 1u);
    ASSERT_EQ(aaa.size(), 1u);
    ExpectRow(bbb[0], 0, "BBB");
    ExpectRow(aaa[0], 1, "AAA");
    // The row as analysts quote it: frequency, decline, the court and DPO
    // recovery rates with costs and the loss severity.
    EXPECT_EQ(Read("result_BBB.csv").rfind("1,0.190575,0.33,0.87258503401361,0.9,0.33741496598639,", 0), 0u)
        << Read("result_BBB.csv");
}

TEST_F(LumorunItaly, TheReportShowsTheTapesLatestValueInEveryScenarioWhileTheStepsUseTheOriginal) {
    ExpectOk(Lumorun());
    const std::size_t reported = ItaColumnOf("cRptPropValueLatest"),
                      afterDecline = ItaColumnOf("cPropValueLatestPostMVDAdj");
    const auto bbb = Rows("result_BBB.csv"), aaa = Rows("result_AAA.csv");
    ASSERT_EQ(bbb.size(), 1u);
    ASSERT_EQ(aaa.size(), 1u);
    EXPECT_EQ(bbb[0][reported], "210000");
    EXPECT_EQ(aaa[0][reported], "210000");
    // From the original value: 200000 x (1 - 0.33) x 0.95 and
    // 200000 x (1 - 0.44) x 0.95.
    ExpectCell(127300, bbb[0][afterDecline], "BBB");
    ExpectCell(106400, aaa[0][afterDecline], "AAA");
}

TEST_F(LumorunItaly, TheDealResultXmlCarriesThePoolFiguresPerScenario) {
    ExpectOk(Lumorun());
    ExpectTotalBalance("140000.0000000000");
    // One loan: every balance-weighted average is the loan's figure. The loss
    // severity is the loan's expected loss over its defaulting balance:
    //   BBB 0.190575 x 0.33741496598639 x 140000 = 9002.4 over
    //       0.190575 x 140000 = 26680.5, that is the loan's 47238.095238095 /
    //       140000 = 0.33741496598639 (the loss of the recovery above);
    //   AAA 0.3168 x 0.51380952380952 x 140000 = 22788.48 over 0.3168 x 140000
    //       = 44352: 71933.333333333 / 140000 = 0.51380952380952.
    ExpectPoolFigures({{"rWAFF", {0.190575, 0.3168}},
                       {"rWARRLegal", {0.87258503401361, 97466.666666666667 / 140000}},
                       {"rWARRDPO", {0.9, 105866.66666666667 / 140000}},
                       {"rWALS", {47238.095238095238 / 140000, 71933.333333333333 / 140000}}},
                      6e-11, Within::kAbsolute);
}

TEST_F(LumorunItaly, AMultiPropertyLoanTakesTheWorstDeclineOfItsScenarioOverAllRegions) {
    auto cells = Cells(SplitLines(Read("tape.csv"))[0]);
    const std::size_t flag = FieldPosition("loanFlagMultiProperty");
    ASSERT_EQ(cells[flag], "N");
    cells[flag] = "Y";
    std::string tape = JoinCells(cells);
    WriteFile(dir / "tape.csv", tape + "\n");
    settings["@MULTIPROP@"] = "TRUE";
    ExpectOk(Lumorun());
    // Regions 1 and 2: BBB max(0.3, 0.2), AAA max(0.4, 0.5).
    const auto bbb = Rows("result_BBB.csv"), aaa = Rows("result_AAA.csv");
    ExpectCell(0.3, bbb[0][ItaColumnOf("cBaseMVD")], "BBB");
    ExpectCell(0.5, aaa[0][ItaColumnOf("cBaseMVD")], "AAA");
    ExpectCell(0.55, aaa[0][ItaColumnOf("cMVDAdj")], "AAA");
}

TEST_F(LumorunItaly, ADealWithoutACommercialDeclineTableEndsWithTheSubscriptTextNamingIt) {
    // The commercial tables are read for the maxima even without a
    // commercial loan.
    settings["@CMBSOLD@"] = "aNotTheOldTable";
    ExpectOnlyError(Lumorun(), "invalid vector<T> subscript,assumption aCMBSRVDTableOld");
}

TEST_F(LumorunItaly, AColumnNoStepReadsMayBeLeftOutButOneTheRecoveryReadsEndsTheRunNamingIt) {
    ExpectOk(Lumorun());
    const std::string bbb = Read("result_BBB.csv"), aaa = Read("result_AAA.csv");
    DropField("loanClass");
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_BBB.csv"), bbb);
    EXPECT_EQ(Read("result_AAA.csv"), aaa);

    DropField("loanMortgageAmount");
    ExpectOnlyError(Lumorun(), "TAPE COLUMN,loanMortgageAmount,Loan: 0,tape row 1: the model reads this tape column, and the field "
        "definitions leave it out: add its Field to RezaDedi/FieldsAndBaseValidation (the model's "
        "page gives its Datatype) and its cells to the tape");
}

TEST_F(LumorunItaly, TheBinaryLoanCacheCarriesTheItalianColumnsAndTheTapesLatestValue) {
    const std::vector<std::string> names = {"result_BBB.csv", "result_AAA.csv", "deal.xml"};
    const auto files = RunWritingCache(names);
    EXPECT_TRUE(fs::exists(dir / "lumobin" / "rmbs_0_0.lumobin"));
    ExpectRow(Rows("result_BBB.csv")[0], 0, "BBB");

    // The tape keeps only its keys: every other figure comes from the cache,
    // the latest value of 210000 included.
    ExpectSameFilesFromCache(names, files);
}

TEST_F(LumorunItaly, OneThreadAndManyThreadsWriteIdenticalFilesChunkByChunk) {
    // A hundred and twenty copies of the loan under new borrowers and
    // properties, in chunks of 50 lines.
    WriteFile(dir / "tape.csv", e2e::CopiedTape(ReadFile(kItaFixtures + "tape.csv"), 120));
    settings["@CHUNK@"] = "50";

    const auto files = SameFilesAtOneAndEightThreads({"result_BBB.csv", "result_AAA.csv", "deal.xml"});

    // Every copy gives the loan's rows, whatever its chunk.
    const char* scenarios[2] = {"BBB", "AAA"};
    for (int s = 0; s < 2; ++s)
        ExpectCopiedRows(files[static_cast<std::size_t>(s)], 120, 1,
                         [&](const std::vector<std::string>& cells, std::size_t, const std::string& where) {
                             ExpectRow(cells, s, std::string(scenarios[s]) + " " + where);
                         });
    ExpectTotalBalance("16800000.0000000000");
}

}  // namespace
