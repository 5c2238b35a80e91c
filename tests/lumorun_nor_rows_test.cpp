// Norwegian pools through lumorun end to end: every cell of the result rows
// of a one-loan deal (tests/fixtures/nor, written by its make_fixtures.py),
// worked out by hand, the pool figures of the deal result XML, the region
// from the postcode, a right-to-buy discount from an override file, the
// failures a configuration can cause, and identical files on one and many
// threads and from the binary loan cache.
//
// The deal: run date 2020-01-01; scenarios BBB (value 1) and AAA (value 2).
// The loan: 2000000 lent on 2016-06-01 for 300 months (1800000 left) behind a
// prior charge of 200000; margin 0.015 over a reference rate of 0.02, prior
// charge margin 0.01, coupon 0.035; valued 3000000 ("FULL") on 2016-05-15;
// postcode "0150 OSLO" and no region on the tape; incomes 800000 and 0.
//
// Preparation: the postcode up to its blank, "0150", is region 2; jumbo
//   region 1. Rate 0.035, prior charge rate 0.03; cWAIR (0.035 x 2000000 +
//   0.03 x 200000) / 2200000 = 0.034545454545455; 300 months behind a prior
//   charge run 360; cMDI = r / (1 - (1 + r)^-360) x 2200000 with r = cWAIR /
//   12 = 9823.2468013139.
// Income: tax 0.1 x 200000 + 0.22 x 400000 + 0.35 x 150000 = 160500; national
//   insurance 0.08 x 520000 + 0.02 x 176000 = 45120; net 594380; DTI
//   9823.2468013139 / (594380 / 12) = 0.19832255731311, class 2.
// Values: the "FULL" valuation is before origination, so no half credit:
//   3000000 x 0.95 = 2850000 now, x 0.97 = 2910000 at origination. The
//   origination row 4 x 1 + 2 - 3 = 3 gives 106; the valuation's index row
//   4 x 1 - 1 + 2 + 1 = 6 gives 112; the run's row 21 is held at 20: 140.
//   Indexation 0.5 x (140 / 112 - 1) + 1 = 1.125; indexed 3206250; OLTV
//   2200000 / 2910000 = 0.75601374570447 (band 3); CLTV 2000000 / 3206250 =
//   0.62378167641326.
// Frequency: 0.03 x 3 (BBB) or x 4 (AAA); hits 1.1 (underwriter) x max(1.0,
//   0.95) (certification, employment) x 1.04 (rate type) x 1.05 (purchase)
//   = 1.2012; 0.108108 / 0.144144.
// Decline: 0.4 / 0.5 in region 2, jumbo 0.95 / 0.9: 3206250 x 0.6 x 0.95 =
//   1827562.5 / 3206250 x 0.5 x 0.9 = 1442812.5.
// Recovery (BBB / AAA): carry 18 / 24 months: (1800000 x 0.02 + 0.03 x
//   200000) x 1.5 = 63000 / x 2 = 84000; foreclosure 1827562.5 x 0.02 + 20000
//   = 56551.25 / 1442812.5 x 0.03 + 30000 = 73284.375; value for recovery
//   1827562.5 - 200000 x 1.045 = 1618562.5 / 1442812.5 - 212000; net of
//   foreclosure v = 1562011.25 / 1157528.125; recovery rate v / 1800000 =
//   0.86778402777778 / 0.64307118055556; loss 0.108108 x (2000000 + 63000 -
//   209000 - v) = 31566.319785; with servicer credit (0 ^ 0 = 1) and the prior
//   charge at the carry rate, 0.108108 x (2063000 - 206000 - v) =
//   31890.643785.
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

const std::string kNorFixtures = std::string(FIXTURES_DIR) + "/nor/";
const std::string kNorPostcodes =
    "<List><Code>lstPostcode</Code><Items><Item><Name>0150</Name><ID>2</ID></Item>"
    "<Item><Name>5003</Name><ID>3</ID></Item></Items></List>";
const std::string kCCJClasses =
    "<Spectrum><Code>lstCCJTotalNumClass</Code><Items>"
    "<Item><Name>n1</Name><ID>1</ID><MinInclusive>0</MinInclusive></Item>"
    "<Item><Name>n2</Name><ID>2</ID><MinInclusive>1</MinInclusive></Item>"
    "<Item><Name>n3</Name><ID>3</ID><MinInclusive>3</MinInclusive></Item></Items></Spectrum>";
std::string BOTimingNOR(int entries) {
    std::string cells;
    for (int k = 1; k <= entries; ++k) cells += "<Cell><IDX1>" + std::to_string(k) + "</IDX1><Value>1.5</Value></Cell>";
    return "<Assumption><Code>aBOTimingHitNOR</Code><Datatype>MATRIX1D</Datatype><Matrix1D>" + cells +
           "</Matrix1D></Assumption>";
}

// The output columns of the fixture, in result-file order after the row number.
const std::vector<std::string> kNorColumns = {
    "rowNumber", "cFoFAdjperLoan", "cMVDAdj", "cLoanRR", "cLoanLoss", "cLoanLS",
    "cRegionMVD", "cRegionIndex", "cRegionJumbo", "cEffectiveLoanIR", "cPriorChargeIR",
    "cTotalBalOrigLoan", "cTotalBalCurrLoan", "cOTM", "cWAIR", "cOTMAdj", "cMDI", "cTotalMDIBorr",
    "cPriBorrTax", "cSecBorrTax", "cNetPriBorrIncome", "cNetSecBorrIncome", "cDTIBorr", "cDTIClass",
    "cPropValueDateAdj", "cFAdvValuationIndex", "cPropValueLatestAdj", "cPropValueLatestOLTVAdj",
    "cIndexOrig", "cIndexClose", "cPropIndexCredit", "cIndexation", "cIndexedPropValue", "cOLTV", "cOLTVBand",
    "cLoanBalCurrExclPrior", "cLoanBalCurrPlusPrior", "cCLTV", "cCLTVIndexed", "cCLTVRpt",
    "cBaseFoF", "cUnderwriterHit", "cBankrupcyOrderHit", "cBorrCCJNo_total", "cLegalCaseHit", "cRTM",
    "cIOHitClass", "cBalloonHit", "cEmploymentHit", "cCertificationHit", "ctmp_PurRemHit", "ctmp_PurposeHit",
    "cLoanPurposeHit", "cMortgageTypeHit", "cIRHit", "cPriorMortgArrHit", "cFoFHitTotal", "cServicerCreditLS",
    "cFoFAmtperLoan", "cBaseMVD", "cJumboAdj", "cWAJumboAdj", "cIndexedPropValuePostMVDAdj",
    "cLoanBalCurrPlusPriorFAdv", "cLoanRTBDiscountSeasoning", "cLoanRTBDiscountLoss",
    "cIndexedPropValuePostMVDAdjRTB", "cCarryTimeHorizon", "cCarryCostRate",
    "cLoanCarryCost", "cLoanForeclosureCost", "cLoanFAdvMax", "cLoanLossExposurePostRTB",
    "cLoanMILoanMaxCoverAmtAdj", "cAdjPropValueforRR", "cLoanLossWithServCredit"};

// 2016-05-15 as a day number; the days from origination to the run.
constexpr double kValuationDay = 2457524;
constexpr double kDaysGone = 1309;
const double kWAIR = (0.035 * 2000000 + 0.03 * 200000) / 2200000;
const double kNorMDI = kWAIR / 12 / (1 - std::pow(1 + kWAIR / 12, -360)) * 2200000;
const double kNetIncome = 800000 - 205620;
const double kNorIndexed = 2850000 * 1.125;

// The loan's row in scenario s (0 BBB, 1 AAA), with a right-to-buy discount
// loss share `prelim` from an override file.
std::vector<double> NorExpectedRow(int s, double prelim = 0) {
    const double scen[2] = {3, 4}, mvd[2] = {0.4, 0.5}, jumbo[2] = {0.95, 0.9}, months[2] = {18, 24},
                 variable[2] = {0.02, 0.03}, fixed[2] = {20000, 30000}, strength[2] = {0.9, 0.85};
    const double hits = 1.1 * 1.0 * 1.04 * 1.05;
    const double fof = 0.03 * scen[s] * hits;
    const double stressed = kNorIndexed * (1 - mvd[s]) * jumbo[s];
    const double discount = 2000000 * prelim * (1 - strength[s]);
    const double afterDiscount = stressed - discount;
    const double horizon = months[s] / 12;
    const double carry = (1800000 * 0.02 + 0.03 * 200000) * horizon;
    const double foreclosure = stressed * variable[s] + fixed[s];
    const double exposure = std::min(std::max(2000000 + carry + foreclosure - afterDiscount, 0.0), 1800000.0);
    const double forRecovery = afterDiscount - 200000 * (1 + horizon * 0.03);
    const double net = forRecovery - foreclosure;
    const double recovery = std::min(1800000 * (horizon * 0.02 + 1), net) / 1800000;
    const double loss = fof * std::min(std::max(2000000 + carry - 200000 * (horizon * 0.03 + 1) - net, 0.0), 1800000.0);
    const double lossWithCredit =
        fof * std::min(std::max(2000000 + carry - 200000 * (horizon * 0.02 + 1) - net, 0.0), 1800000.0);
    const double dti = kNorMDI / (kNetIncome / 12);
    return {1, fof, mvd[s], recovery, loss, 0,
            2, 2, 1, 0.035, 0.03,
            2000000, 1800000, 300, kWAIR, 360, kNorMDI, kNorMDI,
            205620, 0, kNetIncome, 0, dti, 2,
            kValuationDay, 106, 2850000, 2910000,
            112, 140, 0.5, 1.125, kNorIndexed, 2200000.0 / 2910000, 3,
            1800000, 2000000, 2000000 / kNorIndexed, 2000000 / kNorIndexed, 2000000.0 / 2850000,
            0.03 * scen[s], 1.1, 1, 0, 1, 300 - kDaysGone / 30.4375,
            1, 1, 0.95, 1, 1.05, 1,
            1.05, 1, 1.04, 1, hits, 1,
            fof * 1800000, mvd[s], jumbo[s], jumbo[s], stressed,
            2000000, 0, discount,
            afterDiscount, horizon, 0.02,
            carry, foreclosure, 0, exposure,
            0, forRecovery, lossWithCredit};
}

std::size_t NorColumn(const std::string& name) { return e2e::ColumnOf(kNorColumns, name); }

class LumorunNorway : public e2e::ModelFixture {
protected:
    LumorunNorway()
        : ModelFixture("nor", {"tape.csv"},
                       {{"@POSTCODES@", kNorPostcodes},
                        {"@OVERRIDES@", ""},
                        {"@OVERRIDDEN@", ""},
                        {"@CCJCLASSES@", kCCJClasses},
                        {"@BOTIMINGNOR@", BOTimingNOR(2)}}) {
        cellTolerance = 1e-11;
    }

    // A tape of copies of the fixture's loan, each under its own keys with
    // the given cells changed, up to its last column.
    void WriteLoans(const std::vector<std::map<std::string, std::string>>& loans) {
        WriteNamedLoans(loans, e2e::TapeColumn(FixtureConfig(), "borrSecondaryNetIncome") + 1);
    }
};

TEST_F(LumorunNorway, EveryCellOfTheLoansRowsIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    ExpectRows({"result_BBB.csv", "result_AAA.csv"}, kNorColumns, [](int s) { return Figures{NorExpectedRow(s)}; });
    // The figures worked out for the issue, as the BBB file prints them.
    const auto bbb = Rows("result_BBB.csv")[0];
    const std::pair<const char*, const char*> printed[] = {
        {"cWAIR", "0.034545454545455"}, {"cOTMAdj", "360"},
        {"cMDI", "9823.2468013139"},     {"cPriBorrTax", "205620"},
        {"cNetPriBorrIncome", "594380"}, {"cDTIBorr", "0.19832255731311"},
        {"cFAdvValuationIndex", "106"},  {"cPropValueLatestAdj", "2850000"},
        {"cIndexOrig", "112"},           {"cIndexClose", "140"},
        {"cIndexation", "1.125"},        {"cIndexedPropValue", "3206250"},
        {"cOLTV", "0.75601374570447"},   {"cCLTV", "0.62378167641326"},
        {"cBaseFoF", "0.09"},            {"cFoFHitTotal", "1.2012"},
        {"cFoFAdjperLoan", "0.108108"},  {"cMVDAdj", "0.4"},
        {"cIndexedPropValuePostMVDAdj", "1827562.5"}, {"cLoanCarryCost", "63000"},
        {"cLoanForeclosureCost", "56551.25"}, {"cLoanRR", "0.86778402777778"},
        {"cLoanLoss", "31566.319785"},   {"cLoanLossWithServCredit", "31890.643785"},
        {"cLoanLS", "0"},                {"cRegionIndex", "2"},
    };
    for (const auto& [column, text] : printed) EXPECT_EQ(bbb[NorColumn(column)], text) << column;
}

TEST_F(LumorunNorway, TheDealResultXmlCarriesThePoolFiguresAndTheNorwegianAssumption) {
    ExpectOk(Lumorun());
    ExpectTotalBalance("1800000.0000000000");
    // The region the postcode gave, written into the tape's own column.
    const auto region = DealValues("rRegion");
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0], "2.0000000000");
    // "aFTBHitNOR" read by name from the Norwegian set.
    const auto ftb = DealValues("rFTBHitNOR");
    ASSERT_EQ(ftb.size(), 1u);
    EXPECT_EQ(ftb[0], "1.1000000000");
    std::vector<PoolFigure> figures;
    for (const auto& [code, column] : {std::pair{"rWAFF", "cFoFAdjperLoan"}, {"rWARR", "cLoanRR"}, {"rLoss", "cLoanLoss"}})
        figures.push_back({code, {NorExpectedRow(0)[NorColumn(column)], NorExpectedRow(1)[NorColumn(column)]}});
    ExpectPoolFigures(figures, 1e-9, Within::kRelativeToPrinted);
}

TEST_F(LumorunNorway, TheRegionComesFromThePostcodeUpToItsFirstBlank) {
    // "5003 BERGEN" is region 3: 2016 Q2 is its row 6 (118), the end row 20
    // (160); a region on the tape wins over the postcode.
    WriteLoans({{{"propPostCode", "5003 BERGEN"}}, {{"propPostCode", "5003 BERGEN"}, {"propRegion2", "1"}}});
    ExpectOk(Lumorun());
    const auto rows = Rows("result_BBB.csv");
    ASSERT_EQ(rows.size(), 2u);
    const double regions[2] = {3, 1}, orig[2] = {118, 106}, close[2] = {160, 120};
    for (std::size_t loan = 0; loan < 2; ++loan) {
        ExpectCell(regions[loan], rows[loan][NorColumn("cRegionIndex")], "index region");
        ExpectCell(orig[loan], rows[loan][NorColumn("cIndexOrig")], "index at valuation");
        ExpectCell(close[loan], rows[loan][NorColumn("cIndexClose")], "index at the run");
    }
}

TEST_F(LumorunNorway, ARightToBuyDiscountComesFromTheCalculatedOverrideFile) {
    // No step writes the discount share; the override file gives 0.05, which
    // the insurer's strength (0.9 / 0.85) reduces without title insurance.
    WriteFile(dir / "calc_override.csv", "L1,0.05\n");
    settings["@OVERRIDES@"] = "<FileNameCalculatedOverride>calc_override.csv</FileNameCalculatedOverride>";
    settings["@OVERRIDDEN@"] = "<OverriddenFields><CalculatedFields><Field><Code>cLoanRTBDiscLossPrelim</Code>"
                               "</Field></CalculatedFields></OverriddenFields>";
    ExpectOk(Lumorun());
    ExpectRows({"result_BBB.csv", "result_AAA.csv"}, kNorColumns,
               [](int s) { return Figures{NorExpectedRow(s, 0.05)}; });
    // 2000000 x 0.05 x (1 - 0.9).
    EXPECT_EQ(Rows("result_BBB.csv")[0][NorColumn("cLoanRTBDiscountLoss")], "10000");
}

TEST_F(LumorunNorway, ConfigurationFaultsEndTheRunNamingWhatIsMissing) {
    {
        SCOPED_TRACE("no postcode list");
        settings["@POSTCODES@"] = "";
        ExpectLoggedError(Lumorun(), "ASSUMPTION,lstPostcode,Loan: 0,tape row 1");
        settings["@POSTCODES@"] = kNorPostcodes;
    }
    {
        SCOPED_TRACE("judgements without their bands");
        WriteLoans({{{"borrCCJNo_satisfied", "1"}}});
        settings["@CCJCLASSES@"] = "";
        ExpectLoggedError(Lumorun(), "ASSUMPTION,lstCCJTotalNumClass,Loan: 0,tape row 1");
        settings["@CCJCLASSES@"] = kCCJClasses;
        fs::copy_file(kNorFixtures + "tape.csv", dir / "tape.csv", fs::copy_options::overwrite_existing);
    }
    {
        SCOPED_TRACE("a class table shorter than its base table");
        settings["@BOTIMINGNOR@"] = BOTimingNOR(1);
        ExpectLoggedError(Lumorun(), "ASSUMPTION MatrixIndex,Assumption: aBOTimingHit [2][0]");
        settings["@BOTIMINGNOR@"] = BOTimingNOR(2);
    }
    {
        // The tape spells the column "borrPrimaryNetncome": a configuration
        // that spells it "borrPrimaryNetIncome" binds nothing, which ends the
        // run where a loan without gross income needs it.
        SCOPED_TRACE("the net income column spelt otherwise");
        config = FixtureConfig();
        const std::string field = "<Code>borrPrimaryNetncome</Code>";
        config.replace(config.find(field), field.size(), "<Code>borrPrimaryNetIncome</Code>");
        ExpectOk(Lumorun());
        WriteLoans({{{"borrPrimaryGrossIncome", "0"}, {"borrPrimaryNetncome", "500000"}}});
        ExpectLoggedError(Lumorun(), "TAPE COLUMN,borrPrimaryNetncome,Loan: 0,tape row 1: the model reads this tape column, and the field "
            "definitions leave it out: add its Field to RezaDedi/FieldsAndBaseValidation (the model's "
            "page gives its Datatype) and its cells to the tape");
    }
}

TEST_F(LumorunNorway, OneThreadManyThreadsAndTheLoanCacheWriteIdenticalFiles) {
    // Two hundred copies of the loan with varied balances, postcodes, judgements
    // and purposes, in chunks of 70.
    std::vector<std::map<std::string, std::string>> loans;
    for (int copy = 0; copy < 200; ++copy)
        loans.push_back({{"loanBalCurr", std::to_string(1500000 + 1000 * copy)},
                         {"propPostCode", copy % 3 ? "0150 OSLO" : "5003"},
                         {"borrCCJNo_unsatisfied", std::to_string(copy % 4)},
                         {"loanPurposeType", copy % 5 ? "PURCHASE" : "REMORTGAGE"},
                         {"loanArrsMonths", copy % 7 ? "0" : "2"}});
    WriteLoans(loans);
    settings["@CHUNK@"] = "70";

    const auto files =
        SameFilesAtThreadsAndFromCache({"result_BBB.csv", "result_AAA.csv", "deal.xml"}, "rmbs_0_2.lumobin");
    EXPECT_EQ(SplitLines(files[0]).size(), 200u);
}

}  // namespace
