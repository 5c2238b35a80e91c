// The French model end to end: the two-loan fixture of tests/fixtures/fra
// through lumorun, every cell of its result rows and its pool figures against
// the figures worked out by hand below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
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

const std::string kFraFixtures = std::string(FIXTURES_DIR) + "/fra/";

// The output columns of the fixture, in result-file order.
const std::vector<std::string> kFraColumns = {
    "rowNumber",
    "cIsIncluded", "cBorrUnderwritingAndServicingQualityHit", "cBorrEmployeeHit", "cBorrSelfEmployedHit",
    "cBorrCivilServantHit", "cBorrNonResidentsHit", "cBorrUnemployedHit", "cLoanNonCappedFloatersHit",
    "cLoanInterestOnlyHit", "cLoanFreeInterestRatesLoansHit", "cSpecificFFIncreaseHit", "cLoanFirstLienMortgageHit",
    "cLoanSecondLienMortgageHit", "cLoanMutualInsuranceGuaranteeHit", "cPropFirstHomeHit", "cPropSecondHomeHit",
    "cPropInvestmentPropertiesHit", "cLoanDebtToIncome", "cPropPropertyValue", "cLoanOriginalBalance", "cOLTV",
    "cLoanCurrentBalance", "cCLTV", "cCLTVIndexed", "cBaseFoF", "cLoanArrearsStatus", "cLoanArrearsSpecificFoF",
    "cLoanOLTVless", "cloanValuationDate", "cloanValuationDatePlus90", "cLoanValuationDateT",
    "cLoanValuationDateTT", "cPropRegionIndexKey", "cPropRegion", "cPropRegionIndex", "cPropCurrentIndex",
    "cPropIndexAtValuation", "cLoanRevaluationfactor", "cPropRevaluatedPropValue", "cLoanBaseMVD",
    "cLoanJumboMiniHit", "cPropAdjpropValue", "cPropPropValueAfterIndexationMVD", "cBorrRecoveriesPerBorrower",
    "cBorrRecoveriesPerBorrowerWeighted", "cBorrTotalForRecDenominator", "cLoanAdjustedFoF",
    "cRTM", "cOTM", "cMDI", "cTotalBalCurrBorr", "cOLTVBand", "cUnderwriterHit", "cPayFreqHit", "cFoFHitTotal",
    "cBaseMVD", "cWAJumboAdj", "cLoanRR"};

// A cell: a number (within the 14 significant digits of the files) or a text
// that must match exactly.
using FraCell = std::variant<double, std::string>;
using Row = std::map<std::string, FraCell>;

// The hit products (left to right, every other hit 1.0):
//   loan 1: servicing quality 1.05 x employee 0.95 x non-capped floater 1.1
//           x interest only 1.1 x specific increase 1.02 x first lien 0.98 x
//           first home 0.9 = 1.085842989;
//   loan 2: 1.05 x cautions 1.2 = 1.26 for the servicing quality, mutual
//           guarantee 0.9 in place of the first lien: 1.196643294.
constexpr double kHits1 = 1.05 * 0.95 * 1.1 * 1.1 * 1.02 * 0.98 * 0.9;
constexpr double kHits2 = 1.05 * 1.2 * 0.95 * 1.1 * 1.1 * 1.02 * 0.9 * 0.9;
// Revaluation: loan 1 (column 2 of the French table) 1.18 / 1.05, loan 2
// (Paris table) 1.3 / 1.1; rises count half.
constexpr double kFactor1 = (1.18 / 1.05 - 1) * 0.5 + 1;  // 223 / 210
constexpr double kFactor2 = (1.3 / 1.1 - 1) * 0.5 + 1;    // 12 / 11

// What both loans share in both scenarios.
Row Common() {
    return {
        {"cIsIncluded", 1.0}, {"cBorrEmployeeHit", 0.95},
        {"cBorrSelfEmployedHit", 1.0}, {"cBorrCivilServantHit", 1.0}, {"cBorrNonResidentsHit", 1.0},
        {"cBorrUnemployedHit", 1.0}, {"cLoanNonCappedFloatersHit", 1.1}, {"cLoanInterestOnlyHit", 1.1},
        {"cLoanFreeInterestRatesLoansHit", 1.0}, {"cSpecificFFIncreaseHit", 1.02},
        {"cLoanSecondLienMortgageHit", 1.0}, {"cPropFirstHomeHit", 0.9}, {"cPropSecondHomeHit", 1.0},
        {"cPropInvestmentPropertiesHit", 1.0}, {"cLoanDebtToIncome", 0.35}, {"cPropPropertyValue", 250000.0},
        {"cLoanOriginalBalance", 200000.0}, {"cOLTV", 0.8}, {"cLoanCurrentBalance", 180000.0}, {"cCLTV", 0.72},
        // Interest only: 0.8 - 0.1.
        {"cLoanOLTVless", 0.7},
        // 2018-03-15 and 90 days later, 2018-06-13.
        {"cloanValuationDate", 2458193.0}, {"cloanValuationDatePlus90", 2458283.0},
        // Texts print in quotes.
        {"cLoanValuationDateT", std::string("\"2018-3-15\"")},
        {"cLoanValuationDateTT", std::string("\"20180613\"")},
        // Default steps on the base columns: cRTM = (2466155 - 2458850) /
        // 30.4375 = 240; without a tape term cOTM = RoundToInt((2466155 -
        // 2457024) / 30.4375) = 300; the instalment of the tape over the
        // monthly frequency 1; the base OLTV (never set) is in band 1; the
        // underwriter's hit 1.3 stays out of the French product and the
        // payment frequency's 1.7 is replaced by the French 1.0; the base
        // decline of region 0 is 0 and the jumbo adjustment 1.0; the base
        // recovery is not computed.
        {"cRTM", 240.0}, {"cOTM", 300.0}, {"cMDI", 1100.0}, {"cTotalBalCurrBorr", 180000.0}, {"cOLTVBand", 1.0},
        {"cUnderwriterHit", 1.3}, {"cPayFreqHit", 1.0}, {"cBaseMVD", 0.0}, {"cWAJumboAdj", 1.0}, {"cLoanRR", 0.0},
    };
}

// Loan 1, Lyon 69003: key 69000, region "Rhone" (code 2); jumbo column 2
// (offset 3 of post-code band 2); the jumbo value 250000 x 1.18 / 1.05 =
// 280952.38 is band 9 of column 2, the third percentile: 1.1 (AAA), 1.05 (AA).
// Recovery of a mortgage at its fixed 1 %: cap 1 + 0.01 x 18 / 12 = 1.015.
Row LoanOne(int scenario) {
    Row row = Common();
    const double decline = scenario == 1 ? 0.35 : 0.25;
    const double jumbo = scenario == 1 ? 1.1 : 1.05;
    const double baseFoF = scenario == 1 ? 0.04 * 2.5 : 0.04 * 2.0;
    const double value = 250000 * kFactor1 * jumbo * (1 - decline);
    // AAA: (189815.47619 - 5000 - 9490.77381 - 10000) / 180000 = 0.918470569;
    // AA: (209062.5 - 5000 - 10453.125 - 10000) / 180000 = 1.020052 > 1.015.
    const double recovery = 0.95 * std::min((value - 5000 - 0.05 * value - 10000) / 180000, 1.015);
    const double fof = kHits1 * baseFoF;
    const Row own = {
        {"rowNumber", 1.0}, {"cBorrUnderwritingAndServicingQualityHit", 1.05}, {"cLoanFirstLienMortgageHit", 0.98},
        {"cLoanMutualInsuranceGuaranteeHit", 1.0}, {"cCLTVIndexed", 0.72 / kFactor1}, {"cBaseFoF", baseFoF},
        {"cLoanArrearsStatus", 0.0}, {"cLoanArrearsSpecificFoF", 0.0}, {"cPropRegionIndexKey", 69000.0},
        {"cPropRegion", std::string("\"Rhone\"")}, {"cPropRegionIndex", 2.0}, {"cPropCurrentIndex", 1.18},
        {"cPropIndexAtValuation", 1.05}, {"cLoanRevaluationfactor", kFactor1},
        {"cPropRevaluatedPropValue", 250000 * kFactor1}, {"cLoanBaseMVD", decline}, {"cLoanJumboMiniHit", jumbo},
        {"cPropAdjpropValue", 250000 * kFactor1 * jumbo}, {"cPropPropValueAfterIndexationMVD", value},
        {"cBorrRecoveriesPerBorrower", recovery}, {"cBorrRecoveriesPerBorrowerWeighted", 180000 * recovery * fof},
        {"cBorrTotalForRecDenominator", 180000 * fof}, {"cLoanAdjustedFoF", fof}, {"cFoFHitTotal", kHits1},
    };
    for (const auto& [name, cell] : own) row[name] = cell;
    return row;
}

// Loan 2, Corse-du-Sud 2A004: key 0, region "Paris" (code 1), the Paris
// table; jumbo column 1 (offset 2 of post-code band 1); the jumbo value
// 250000 x 1.3 / 1.1 = 295454.55 is band 12 of column 1, the third
// percentile. 500 in arrears: status 1, whose frequency 0.2 (AAA) or 0.1
// (AA) is above 0.1196643294 and 0.0957314635. Guaranteed by "CL" (credit
// 0.35 AAA, 0.5 AA), 40 % unsecured recovering 60 %, the rest from the
// property less 10 % of the balance, capped at 1 + (0.005 + 0.003) x (12 +
// 18) / 12 = 1.02:
//   AAA: w = (210000 - 5000 - 10500 - 18000 - 10000) / 180000 = 0.925,
//        0.35 + 0.65 x (0.24 + 0.6 x 0.925) = 0.86675, after the haircut
//        0.8234125;
//   AA:  w = (229090.91 - 5000 - 11454.55 - 18000 - 10000) / 180000 = 1.0258
//        capped at 1.02, 0.5 + 0.5 x (0.24 + 0.6 x 1.02) = 0.926, 0.8797.
Row LoanTwo(int scenario) {
    Row row = Common();
    const double decline = scenario == 1 ? 0.3 : 0.2;
    const double jumbo = scenario == 1 ? 1.1 : 1.05;
    const double baseFoF = scenario == 1 ? 0.04 * 2.5 : 0.04 * 2.0;
    const double arrearsFoF = scenario == 1 ? 0.2 : 0.1;
    const double value = 250000 * kFactor2 * jumbo * (1 - decline);
    const double credit = scenario == 1 ? 0.35 : 0.5;
    const double secured = std::min((value - 5000 - 0.05 * value - 18000 - 10000) / 180000, 1.02);
    const double recovery = 0.95 * (credit + (1 - credit) * (0.4 * 0.6 + 0.6 * secured));
    const Row own = {
        {"rowNumber", 2.0}, {"cBorrUnderwritingAndServicingQualityHit", 1.05 * 1.2},
        {"cLoanFirstLienMortgageHit", 1.0}, {"cLoanMutualInsuranceGuaranteeHit", 0.9},
        {"cCLTVIndexed", 0.72 / kFactor2}, {"cBaseFoF", baseFoF}, {"cLoanArrearsStatus", 1.0},
        {"cLoanArrearsSpecificFoF", arrearsFoF}, {"cPropRegionIndexKey", 0.0},
        {"cPropRegion", std::string("\"Paris\"")},
        {"cPropRegionIndex", 1.0}, {"cPropCurrentIndex", 1.3}, {"cPropIndexAtValuation", 1.1},
        {"cLoanRevaluationfactor", kFactor2}, {"cPropRevaluatedPropValue", 250000 * kFactor2},
        {"cLoanBaseMVD", decline}, {"cLoanJumboMiniHit", jumbo}, {"cPropAdjpropValue", 250000 * kFactor2 * jumbo},
        {"cPropPropValueAfterIndexationMVD", value}, {"cBorrRecoveriesPerBorrower", recovery},
        {"cBorrRecoveriesPerBorrowerWeighted", 180000 * recovery * arrearsFoF},
        {"cBorrTotalForRecDenominator", 180000 * arrearsFoF}, {"cLoanAdjustedFoF", arrearsFoF},
        {"cFoFHitTotal", kHits2},
    };
    for (const auto& [name, cell] : own) row[name] = cell;
    return row;
}

std::size_t FraColumn(const std::string& name) { return e2e::ColumnOf(kFraColumns, name); }

void ExpectRow(const Row& expected, const std::vector<std::string>& actual, const std::string& where) {
    ASSERT_EQ(expected.size(), kFraColumns.size()) << where;
    ASSERT_EQ(actual.size(), kFraColumns.size()) << where;
    for (std::size_t c = 0; c < kFraColumns.size(); ++c) {
        const auto found = expected.find(kFraColumns[c]);
        ASSERT_NE(found, expected.end()) << kFraColumns[c];
        if (const auto* text = std::get_if<std::string>(&found->second)) {
            EXPECT_EQ(actual[c], *text) << where << " " << kFraColumns[c];
        } else {
            const double value = std::get<double>(found->second);
            EXPECT_NEAR(Number(actual[c]), value, 1e-12 * std::max(1.0, std::fabs(value)))
                << where << " " << kFraColumns[c];
        }
    }
}

class LumorunFrance : public e2e::ModelFixture {
protected:
    LumorunFrance()
        : ModelFixture("fra", {"tape.csv"}, {{"@REGIONLIST@", ReadFile(kFraFixtures + "region_list.xml")}}) {}
};

const char* const kFraFiles[2] = {"result_AAA.csv", "result_AA.csv"};

TEST_F(LumorunFrance, EveryCellOfBothLoansIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    for (int s = 1; s <= 2; ++s) {
        const auto rows = Rows(kFraFiles[s - 1]);
        ASSERT_EQ(rows.size(), 2u) << kFraFiles[s - 1];
        ExpectRow(LoanOne(s), rows[0], std::string(kFraFiles[s - 1]) + " loan 1");
        ExpectRow(LoanTwo(s), rows[1], std::string(kFraFiles[s - 1]) + " loan 2");
    }
    // The figures of the task, as the 14 significant digits print them.
    const auto aaa = Rows(kFraFiles[0]);
    const std::pair<const char*, const char*> loan1[] = {
        {"cLoanValuationDateTT", "\"20180613\""}, {"cLoanValuationDateT", "\"2018-3-15\""},
        {"cPropRegionIndex", "2"},
        {"cLoanRevaluationfactor", "1.0619047619048"}, {"cCLTVIndexed", "0.6780269058296"},
        {"cLoanBaseMVD", "0.35"}, {"cLoanJumboMiniHit", "1.1"},
        {"cPropPropValueAfterIndexationMVD", "189815.47619048"}, {"cFoFHitTotal", "1.085842989"},
        {"cLoanAdjustedFoF", "0.1085842989"}, {"cBorrRecoveriesPerBorrower", "0.87254704034392"},
    };
    for (const auto& [name, text] : loan1) EXPECT_EQ(aaa[0][FraColumn(name)], text) << "loan 1 " << name;
    const std::pair<const char*, const char*> loan2[] = {
        {"cPropRegion", "\"Paris\""}, {"cPropRegionIndex", "1"}, {"cLoanRevaluationfactor", "1.0909090909091"},
        {"cLoanBaseMVD", "0.3"}, {"cPropPropValueAfterIndexationMVD", "210000"}, {"cFoFHitTotal", "1.196643294"},
        {"cLoanAdjustedFoF", "0.2"}, {"cBorrRecoveriesPerBorrower", "0.8234125"},
    };
    for (const auto& [name, text] : loan2) EXPECT_EQ(aaa[1][FraColumn(name)], text) << "loan 2 " << name;
}

TEST_F(LumorunFrance, TheDealResultXmlCarriesThePoolFiguresPerScenario) {
    ExpectOk(Lumorun());
    ExpectTotalBalance("360000.0000000000");
    // The maturity date the preparation stores: trunc(240 x 30.4375 +
    // 2458850) = 2466155 (2020-01-01 plus 7305 days) for each loan.
    const auto maturity = DealValues("rMaturitySum");
    ASSERT_EQ(maturity.size(), 1u);
    EXPECT_EQ(maturity[0], "4932310.0000000000");
    // A report reads the French scalar by its name.
    const auto io = DealValues("rIOHit");
    ASSERT_EQ(io.size(), 1u);
    EXPECT_NEAR(Number(io[0]), 1.1, 1e-12);
    for (int s = 1; s <= 2; ++s) {
        const Row one = LoanOne(s), two = LoanTwo(s);
        const double fof1 = std::get<double>(one.at("cLoanAdjustedFoF"));
        const double fof2 = std::get<double>(two.at("cLoanAdjustedFoF"));
        const double rr1 = std::get<double>(one.at("cBorrRecoveriesPerBorrower"));
        const double rr2 = std::get<double>(two.at("cBorrRecoveriesPerBorrower"));
        // Balance-weighted frequency; frequency-weighted recovery (the equal
        // balances cancel).
        const double waff = (fof1 * 180000 + fof2 * 180000) / 360000;
        const double warr = (rr1 * fof1 + rr2 * fof2) / (fof1 + fof2);
        const auto wa = DealValues("rWAFF"), rr = DealValues("rWARR");
        ASSERT_EQ(wa.size(), 2u);
        ASSERT_EQ(rr.size(), 2u);
        EXPECT_NEAR(Number(wa[s - 1]), waff, 1e-10) << s;
        EXPECT_NEAR(Number(rr[s - 1]), warr, 1e-10) << s;
    }
    // AAA: (0.1085842989 + 0.2) / 2.
    EXPECT_NEAR(Number(DealValues("rWAFF")[0]), 0.15429214945, 1e-10);
}

TEST_F(LumorunFrance, AMissingOrEmptyRegionListEndsTheRunAtTheFirstLoan) {
    for (const char* list : {"", "<List><Code>lstRegionIndex</Code><Items></Items></List>"}) {
        settings["@REGIONLIST@"] = list;
        ExpectOnlyError(Lumorun(), "ASSUMPTION,lstRegionIndex,Loan: 0,tape row 1");
    }
}

TEST_F(LumorunFrance, ATapeWithoutAColumnTheRecoveryReadsNamesIt) {
    // The prior liens are the tape's last-but-three column: without its
    // definition the cells shift into the columns after it.
    config = FixtureConfig();
    const std::string field = "<Field><Code>lienPriorAmounts</Code><Datatype>DECIMAL</Datatype></Field>";
    ASSERT_NE(config.find(field), std::string::npos);
    config.erase(config.find(field), field.size());
    ExpectOnlyError(Lumorun(), "TAPE COLUMN,lienPriorAmounts,Loan: 0,tape row 1: the model reads this tape column, and the "
                               "field definitions leave it out: add its Field to RezaDedi/FieldsAndBaseValidation "
                               "(the model's page gives its Datatype) and its cells to the tape");
}

TEST_F(LumorunFrance, OneThreadAndManyThreadsWriteIdenticalFilesChunkByChunk) {
    WriteFile(dir / "tape.csv", e2e::CopiedTape(ReadFile(kFraFixtures + "tape.csv"), 75));
    settings["@CHUNK@"] = "40";

    const auto files = SameFilesAtOneAndEightThreads({kFraFiles[0], kFraFiles[1], "deal.xml"});

    // Every copy gives the original two rows, whatever its chunk.
    for (int s = 0; s < 2; ++s)
        ExpectCopiedRows(files[s], 150, 2, [&](const std::vector<std::string>& cells, std::size_t loan,
                                                const std::string& where) {
            ExpectRow(loan == 0 ? LoanOne(s + 1) : LoanTwo(s + 1), cells, std::string(kFraFiles[s]) + " " + where);
        });
    ExpectTotalBalance("27000000.0000000000");  // 75 x 360000
}

TEST_F(LumorunFrance, TheBinaryLoanCacheCarriesTheFrenchColumns) {
    settings["@CHUNK@"] = "1";
    const std::vector<std::string> names = {kFraFiles[0], kFraFiles[1], "deal.xml"};
    const auto files = RunWritingCache(names);
    EXPECT_TRUE(fs::exists(dir / "lumobin"));

    // The tape keeps only its keys: every other figure, the French columns
    // (remaining terms, guarantors, profiles, prior liens) included, comes
    // from the cache.
    ExpectSameFilesFromCache(names, files);
}

}  // namespace
