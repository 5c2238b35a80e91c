// The Australian model end to end: the one-loan fixture through lumorun,
// every cell of its result row and the pool figures of the deal result XML
// against the figures worked out by hand (models/aus/*_test.cpp hold the
// working step by step); the pool tape at one and eight threads and through
// the binary loan cache.

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "tests/lumorun_aus_support.h"

namespace {

using ause2e::AusRun;
using e2e::Number;
namespace fs = std::filesystem;

using AusCell = std::variant<double, std::string>;

// The fixture loan in scenario AAA (Perth 6000, a house of 500000 at CLTV 0.7,
// 400000 lent on 2015-06-30 until 2045-06-30, 350000 owed at 5 %, salary
// 120000, first-home buyer, Genworth through issuer 1, "loanOther1").
const std::map<std::string, AusCell>& AusExpected() {
    static const std::map<std::string, AusCell> cells = {
        // Postcode classes through the translation lists; the value
        // 350000 / 0.7; the rate max(0.05, 0.05 - 0.01 + 0.04); the
        // instalment over 300 months at 0.08 / 12 on 400000.
        {"cStateClass", 2.0}, {"cRegionClass", 2.0}, {"cCapitalCityClass", 2.0}, {"cHighRiskZoneClass", 1.0},
        {"cMVDAreaClass", 2.0}, {"cIlliqAreaClass", 2.0}, {"cCriteriaRegionIndex", 1.0},
        {"cPropValueLatestAdj", 500000.0}, {"cLoanIREffective", 0.08}, {"cQuarnRepayment", 3087.264877492},
        {"cLoanTextOther2", std::string("\"PoolA\"")},
        // 1827 days of seasoning, 9131 to maturity, at 30.4375 a month.
        {"cRptSeasoning", 1827 / 30.4375}, {"cRptSeasoningYear", 1827 / 30.4375 / 12},
        {"cRptRemainingLife", 9131 / 30.4375}, {"cTotalBalCurrLoan", 400000.0},
        {"cValidationMessage", std::string("\"\"")}, {"cValidationCount", 0.0},
        // The group of one loan; 2015-06-30 is day 2457204.
        {"cTotalBalCurrBorr", 350000.0}, {"cTotalBalOrigBorr", 400000.0}, {"cTotalMaxBal", 400000.0},
        {"cLoanDateOrigBorr", 2457204.0}, {"cBorrSalary_B", 120000.0}, {"cQuarnRepayment_B", 3087.264877492},
        {"cTotalBalCurrLoan_B", 350000.0}, {"cTotalBalOrigLoan_B", 400000.0},
        // Concentration: 1 + 0.5 x 0.2, 1 + 0.4 x 0.5, 1 + 0.3 x 1.
        {"cGeographicConcentrationHit", 1.1}, {"cRegionConcentrationHit", 1.2}, {"cPostcodeConcentrationHit", 1.3},
        // Index 100 -> 110 with the credit 0.5.
        {"cIndexOrig", 100.0}, {"cIndexClose", 110.0}, {"cPropIndexCredit", 0.5}, {"cIndexation", 1.05},
        {"cIndexedPropValue", 525000.0}, {"cCLTV", 0.7}, {"cIssuerLmiQa", 0.9}, {"cCLTVBand", 2.0},
        {"cCLTVIndexed", 0.7 / 1.05}, {"cOLTV", 0.8}, {"cOLTVIndexed", 0.8 / 1.05},
        // Frequency: 3087.264877492 x 12 / 120000; the hits 1.05 x 0.99 x
        // 1.1 x 1.716 x 1.05 = 2.06026821 on the base 0.04.
        {"cDTIBorr", 0.3087264877492}, {"cDTIClass", 2.0}, {"cBaseFoF", 0.04}, {"cFofDtiHit", 1.0},
        {"cFTBHit", 1.05}, {"cSeasoningHit", 0.99}, {"cOther1Hit", 1.1}, {"cUnderwriterHit", 1.0},
        {"cTotalDefaultGlobalMultiplier", 1.05}, {"cFoFHitTotal", 2.06026821},
        {"cMthsAhead", 50000 / 3087.264877492}, {"cStaffLoanHit", 0.0}, {"cOther1HitOperator", 1.0},
        {"cOther2HitOperator", 2.0}, {"cFoFAdjperLoan", 0.0824107284},
        // Decline 0.30 x 1.1 x 1.155 = 0.38115; jumbo 0.98 at the ratio 0.05.
        {"cBaseMVD", 0.3}, {"cBaseMVDAdj", 0.33}, {"cMaxBaseMVD", 0.5}, {"cMVDPropTypeHit", 1.05},
        {"cMVDHighRiskPostcodeHit", 1.1}, {"cMVDHitTotal", 1.155}, {"cMVDAdj", 0.38115}, {"cPropRatio", 0.05},
        {"cJumboAdjClass", 2.0}, {"cWAJumboAdj", 0.98}, {"cPropValueLatestPostMVDAdj", 318398.325},
        // The B scenario's value 0.98 x 525000 x (1 - 1.155 x 0.15).
        {"cBScenarioBaseMVD", 0.15}, {"cBScenarioMaxBaseMVD", 0.25}, {"cBScenPropValLatPostMVDAdj", 425362.875},
        {"cForeclosureCost", 21268.14375}, {"cCarryTimeHorizon", 1.5}, {"cLoanCarryCost", 36000.0},
        {"cCarryTimeHorizonRR", 1.0}, {"cLoanCarryCostRR", 20000.0},
        // Recovery and loss on B = 400000 with m = 0.1.
        {"cLoanRR", 0.742825453125}, {"cLoanRRWithoutCC", 0.742825453125}, {"cLoanLS", 0.347174546875},
        {"cLoanLSWithoutCC", 0.257174546875}, {"cTotalLoanLossBorr", 138869.81875},
        {"cTotalLoanLossBorr_ECC", 102869.81875}, {"cLoanGrossLossPercent", 0.347174546875 * 0.0824107284},
        {"cLoanLSNum", 138869.81875}, {"cLoanGrossLoss", 11444.362915963},
        {"cLoanGrossLossWithoutCC", 400000 * 0.0824107284 * 0.257174546875},
        // Genworth rated "AA" (3): 0.9 x 0.9.
        {"cMortgageInsurerRating", 3.0}, {"cLoanLmiRecovery", 0.81}, {"cLoanLSExclCarryCost", 0.19 * 0.257174546875},
        {"cLoanRRPostLMI", 1 - 0.19 * 0.257174546875}, {"cRemainingTermAfterIOExpired", -1.0},
        {"cLoanLmiRecoveryNotch1", 0.0},
    };
    return cells;
}

TEST_F(AusRun, EveryCellOfTheLoansRowIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    const std::string text = Read("result_AAA.csv");
    // The figures of the task, as the 14 significant digits print them.
    EXPECT_EQ(text.rfind("1,0.0824107284,0.38115,0.742825453125,0.347174546875,11444.362915963,", 0), 0u) << text;
    const auto rows = Rows("result_AAA.csv");
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    ASSERT_EQ(row.size(), ause2e::kColumns.size() + 1);
    EXPECT_EQ(row[0], "1");
    ASSERT_EQ(AusExpected().size(), ause2e::kColumns.size());
    for (const std::string& column : ause2e::kColumns) {
        const AusCell& cell = AusExpected().at(column);
        if (const auto* expected = std::get_if<std::string>(&cell)) {
            EXPECT_EQ(At(row, column), *expected) << column;
        } else {
            ExpectCell(std::get<double>(cell), At(row, column), column);
        }
    }
    for (const auto& [column, printed] : std::map<std::string, std::string>{
             {"cDTIBorr", "0.3087264877492"}, {"cIndexation", "1.05"}, {"cFoFHitTotal", "2.06026821"},
             {"cForeclosureCost", "21268.14375"}, {"cLoanLmiRecovery", "0.81"}, {"cBaseFoF", "0.04"}})
        EXPECT_EQ(At(row, column), printed) << column;
}

// The loan's loss: B x LS x FoF.
constexpr double kLoss = 400000 * 0.347174546875 * 0.0824107284;

TEST_F(AusRun, TheDealResultXmlCarriesThePoolFigures) {
    ExpectOk(Lumorun());
    // Slot 1 (AAA) is the first cell of each per-scenario report; the other
    // slots did not run and read 0. Worked out in
    // models/aus/algo_aus_pool_results_test.cpp.
    const std::pair<const char*, double> first[] = {
        {"rWACE", 0.033}, {"rWAFF", 0.0824107284}, {"rWAMVD", 0.4356}, {"rWALS", 0.4004333008662},
        {"rWARR", 0.6895666991338}, {"rWACE_NCC", 0.025}, {"rWACE_LMI", 0.007}, {"rWACE_LMI_5", 0.033},
        {"rWACE_NCC_LMI", -0.0022638779096198}, {"rWACE_LMI_ECC", 0.005}, {"rLMIRecovery", kLoss * 0.81},
        {"rGrossLoss", kLoss}, {"rConcGroupLoanLS", 0.033 / 0.0824107284 * 400000},
        {"rConcMaxConcentration", 0.033 / 0.0824107284 * 400000}, {"rWACE_LMI_AAA_0", 0.098},
        {"rConcMinFloor", 2625}, {"rConcMinFloorPerc", 0.008}, {"rWAFF_AAA", 0.0824107284},
    };
    for (const auto& [code, value] : first) {
        const auto values = DealValues(code);
        ASSERT_FALSE(values.empty()) << code;
        // The deal result XML prints ten decimals.
        EXPECT_NEAR(Number(values[0]), value, 6e-11 + 1e-14 * std::fabs(value)) << code;
        for (std::size_t i = 1; i < values.size(); ++i) EXPECT_EQ(Number(values[i]), 0.0) << code << " " << i;
    }
    EXPECT_EQ(DealValues("rWACE")[0], "0.0330000000");
    EXPECT_EQ(DealValues("rWACE_NCC_LMI")[0], "-0.0022638779");
    // The complete scale: position 2 halves AAA and AA (0).
    const auto complete = DealValues("rWACE_Complete");
    ASSERT_EQ(complete.size(), 15u);
    EXPECT_EQ(complete[0], "0.0330000000");
    EXPECT_EQ(complete[1], "0.0165000000");
    EXPECT_EQ(DealValues("rStaffScenarios"), (std::vector<std::string>{"AAA"}));
    // The amortisation share at months 0, 1, 60, 300 and 301.
    const auto amortisation = DealValues("rAmortisation");
    ASSERT_EQ(amortisation.size(), 5u);
    EXPECT_EQ(amortisation[0], "1.0000000000");
    EXPECT_EQ(amortisation[3], "0.0000000000");
    EXPECT_EQ(amortisation[4], "0.0000000000");
    // The concentration lists and run values read as assumptions.
    EXPECT_EQ(DealValues("rGeographicHit"), (std::vector<std::string>{"0.0000000000", "1.0000000000", "1.1000000000"}));
    EXPECT_EQ(DealValues("rTopPostcodes"), (std::vector<std::string>{"", "PER (6000)"}));
    EXPECT_EQ(DealValues("rCustomText2"), (std::vector<std::string>{"Pool A"}));
    EXPECT_EQ(DealValues("rWorstInsurer"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(DealValues("rGlobalMultiplier"), (std::vector<std::string>{"1.0500000000"}));
    EXPECT_EQ(DealValues("rPoolBalance"), (std::vector<std::string>{"350000.0000000000"}));
}

// The pool tape copied under new keys (the last two lines stay one loan in
// two parts).
std::string CopiedPool(const std::string& tape, int copies) {
    std::string text;
    int row = 0;
    for (int copy = 0; copy < copies; ++copy)
        for (const std::string& line : e2e::SplitLines(tape)) {
            auto cells = e2e::SplitCells(line);
            cells[0] = std::to_string(++row);
            for (std::size_t k : {1, 2, 3}) cells[k] += "_" + std::to_string(copy);
            text += e2e::JoinCells(cells) + "\n";
        }
    return text;
}

// The files of a run of the pool tape: the rows of every scenario and the
// deal result XML.
const std::vector<std::string> kPoolFiles = {"result_AAA.csv", "result_AA.csv", "result_A.csv", "result_BBB.csv",
                                             "result_BB.csv",  "result_B.csv",  "deal.xml"};

TEST_F(AusRun, OneAndEightThreadsWriteIdenticalFiles) {
    e2e::WriteFile(dir / "tape_pool.csv", CopiedPool(Read("tape_pool.csv"), 30));
    settings["@TAPE@"] = "tape_pool.csv";
    settings["@MORE@"] = "TRUE";
    settings["@FILTERRUN@"] = "FALSE";  // the second pre-loan pass as well
    const auto files = SameFilesAtOneAndEightThreads(kPoolFiles);
    EXPECT_EQ(e2e::SplitLines(files[0]).size(), 240u);
    EXPECT_EQ(files[0].find("nan"), std::string::npos);
    // Every scenario ran and named the staff scenario.
    EXPECT_EQ(DealValues("rStaffScenarios"), (std::vector<std::string>{"AAA"}));
    for (const std::string& value : DealValues("rWACE")) EXPECT_GT(Number(value), 0.0);
}

TEST_F(AusRun, TheBinaryLoanCacheGivesTheSameFiles) {
    settings["@TAPE@"] = "tape_pool.csv";
    settings["@MORE@"] = "TRUE";
    const auto written = RunWritingCache(kPoolFiles);
    EXPECT_TRUE(fs::exists(dir / "lumobin"));
    // The tape keeps only its keys: every other figure comes from the cache.
    ExpectSameFilesFromCache(kPoolFiles, written);
}

}  // namespace
