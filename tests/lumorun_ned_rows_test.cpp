// The Dutch model through lumorun on one hand-worked loan
// (tests/fixtures/ned/tape.csv): every cell of its result row, the two
// guarantee files and the guarantee figures of the deal result XML.
//
// The loan: an annuity of 200000 originated 2015-01-01 for 360 months,
// maturing 2045-01-01, 170000 outstanding at the run of 2020-01-01 (1826 days,
// 59.99 months of seasoning; 9132 days, 300 months, 25 years remaining); fixed
// at 3 % until 2020-01-01 (1826 days: a short fix, so the interest table
// counts); valued 240000 on 2018-06-15 (index 110, run date indexed at
// December 2018: 99), foreclosure value 200000; income 60000; the borrower's
// only loan, with the guarantee. Scenario AAA (value 1).
//
// Instalment rate: month 13 of a table from 2014-01 is clamped to its last
// entry 3.5 %, above the 3 % of the loan: r = 0.035 / 12, R = 0.035 a year.
// Foreclosure frequency: OLTV 200000 / 240000 (band 2), DTI 898.09 / 5000
// (class 1): table 0.04 x guarantee 0.8 x stress 5 = 0.16; hits 1.1
// (originator) x 1.2 (annuity) x 1.05 (credit bureau) = 1.386: 0.22176.
// Servicers missing: (1.0 + 0.95) / 2 = 0.975, half of it counts.
// Recovery: 216000 indexed less 30 % = 151200; costs 151200 x 0.05 + 2000 =
// 9560; net 141640; carry 18 / 12 x 170000 x 0.035 = 8925.
#include "tests/lumorun_ned_support.h"

#include <cmath>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using nede2e::NedRun;

const double kF = static_cast<double>(0.9f);  // the reduced payout factor
const double kR = 0.035;
// Principal repaid after k years of a 25-year annuity of 170000 at 3.5 %.
double Repaid(int k) { return 170000 * (std::pow(1 + kR, k) - 1) / (std::pow(1 + kR, 25) - 1); }
// The balance of a 30-year annuity of 200000 at 3.5 % after n years.
double Guaranteed(int n) { return 200000 * (std::pow(1 + kR, 30) - std::pow(1 + kR, n)) / (std::pow(1 + kR, 30) - 1); }
// Year k of the guarantee: outstanding O, payout (O x 0.95 - 141640) x 0.9f
// when positive, recovery 141640 x 0.8 = 113312, carry O x 8925 / 170000.
double Outstanding(int k) { return 170000 - Repaid(k); }
double Payout(int k) { return std::max((Outstanding(k) * 0.95 - 141640) * kF, 0.0); }
double YearRR(int k) { return std::min((Payout(k) + 113312) / Outstanding(k), 1.0); }
double YearLS(int k) { return std::max((Outstanding(k) * 1.0525 - Payout(k) - 113312) / Outstanding(k), 0.0); }

struct NedCell {
    const char* column;
    double value;
};

// Every visible column of the row, with its value worked out by hand.
const std::vector<NedCell>& NedExpected() {
    const double mdi = 200000 * (kR / 12) / (1 - std::pow(1 + kR / 12, -360));  // 898.08937561765
    static const std::vector<NedCell> cells = {
        // Preparation
        {"cRptPropMthValuationAndOrig", 1261 / 30.4375},
        {"cEffectiveLoanIR", 0.03},
        {"cRegionMVD", 1},
        {"cRegionIndex", 1},
        {"cRegionJumbo", 1},
        {"cRptLoanTerm", 10958 / 365.25},
        {"cBorrAgeAtMaturity", 35 + 10958 / 365.25},
        {"cRptEndPeriodIRReset", 0},
        {"cTenPercentReductionNeeded", 1},  // originated after 2014-01-01
        {"cOTM", 360},
        {"cOTMWithPerpetual", 360},
        {"cOTMNotCapped", 360},
        {"cRTM", 300},
        {"cRTMWithPerpetual", 300},
        {"cLoanRTMYear", 25},
        {"cIR_MDI", kR / 12},
        {"cWAIR", kR / 12},
        {"cMDI", mdi},
        {"cSeasoning", 1826 / 30.4375},
        {"cRptSeasoning", 1826 / 30.4375},
        {"cTotalBalOrigLoan", 200000},
        {"cTotalBalCurrLoan", 170000},
        {"cTotalBalOrigBorr", 200000},
        {"cTotalMDIBorr", mdi},
        {"cNetPriBorrIncome", 60000},
        {"cDTIBorr", mdi / 5000},
        {"cDTIClass", 1},
        {"cIsNHGTotal", 1},
        {"cIsNHGTotalWARR", 1},
        {"cNHGCapAccum_isNHGMarker", 1},
        {"cNHGCapAccum_isApplied", 1},
        {"cTotalConstructionDepositBorr", 0},
        {"cMaxArrsMonthsBorr", 0},
        {"cIOloanBalCurrBorr", 0},
        {"cNHGCapitalAccumulation1", Repaid(1)},  // 4364.5860198775
        {"cNHGCapitalAccumulation2", Repaid(2)},  // 8881.9325504506
        {"cNHGCapitalAccumulation3", Repaid(3)},  // 13557.386209594
        {"cNHGCapitalAccumulation25", 170000},
        {"cNHGCapitalAccumulation26", 0},
        {"cNHGOutstandingBalance0", 170000},
        {"cNHGOutstandingBalanceTotal3", 170000 - Repaid(3)},
        {"cNHGOutstandingBalanceTotal26", 0},
        // Value and loan-to-value
        {"cPropValueDateAdj", 2458285},  // 2018-06-15
        {"cPropValueDateAdjBorr", 2458285},
        {"cPropValueLatestAdj", 240000},
        {"cIndexOrig", 110},
        {"cIndexClose", 99},
        {"cIndexation", 0.9},
        {"cIndexedPropValue", 216000},
        {"cIndexedPropValueFV", 180000},
        {"cRptIndexedPropValueBorr", 216000},
        {"cOLTV", 200000.0 / 240000},
        {"cOLTVBand", 2},
        {"cCLTV", 170000.0 / 240000},
        {"cCLTVIndexed", 170000.0 / 240000 / 0.9},
        {"cOLTFV", 1},
        {"cCLTFV", 0.85},
        {"cCLTFVIndexed", 0.85 / 0.9},
        // Foreclosure frequency
        {"cBaseFoFPriorSS", 0.032},
        {"cBaseFoF", 0.16},
        {"cUnderwriterHit", 1.1},
        {"cMortgageTypeHit", 1.2},
        {"cBorrBKRHit", 1.05},
        {"cSustitutionHit", 1},
        {"cConstructionDepositHit", 1},
        {"cFoFHitTotal", 1.386},
        {"cFoFAdjperLoanPreYr2010", 0.22176},
        {"cFoFAdjperLoan", 0.22176},
        {"cServicerCredit", 0.975},
        {"cServicerCreditFoF", std::sqrt(0.975)},
        {"cFoFAdjperLoanWithServCredit", 0.22176 * std::sqrt(0.975)},  // 0.21897045499336
        {"cFoFAmtperLoan", 0.22176 * 170000},
        // Market value decline
        {"cBaseMVD", 0.3},
        {"cMVDHaircutNewBuild", 1},  // not a new build
        {"cMVDHitTotal", 1},
        {"cMVDAdj", 0.3},
        {"cWAJumboAdj", 1},
        {"cIndexedPropValuePostMVDAdj", 151200},
        // Loan recovery
        {"cCarryTimeHorizon", 1.5},
        {"cLoanBalCurrForEAD", 170000},
        {"cCarryCostRate", 0.035},
        {"cLoanCarryCost", 8925},
        {"cForeclosureCost", 9560},
        {"cLoanForeclosureCost", 0},  // read by the loan RR, written by no Dutch step
        {"cAdjPropValueforRR", 151200},
        {"cLoanEAD", 178925},
        {"cLoanEADOnNHG", 178925},
        {"cPayoutRatio", 0.9},
        {"cLoanSeasoning", 1826 / 30.4375},
        {"cLoanSeasoningYear", 5},
        // Borrower sums and the borrower's recovery
        {"cEADperBorrower", 178925},
        {"cBalRRperBorrower", 170000},
        {"cCarryCostperBorrower", 8925},
        {"cFoFAmtperBorrower", 0.22176 * 170000},
        {"cRptNetPriBorrPartIncome", 60000},
        {"cRptLoanIREffective", 0.03},
        {"cBorrowerNHGCover", 0.9 * (178925 - 141640)},          // 33556.5
        {"cBorrowerRRBeforeNHG", 141640.0 / 170000},              // 0.83317647058824
        {"cMortgageDebtRatioPostNHG", 1 / 1.2},                   // no other claims
        {"cMortgageOCRatioPostNHG", 0.2},
        {"cBorrowerRRBeforeNHGPostOC", 141640.0 / 1.2 / 170000},
        {"cBorrowerRR", 113312.0 / 170000},                        // 0.66654117647059
        {"cBorrowerLS", (8925 + 170000 - 113312.0) / 170000},      // 0.38595882352941
        {"cBorrowerLSWithServCredit", (8925 + 170000 - 113312.0) / 170000 * std::sqrt(0.975)},  // 0.38110380229499
        {"cFoFAdjperBorrower", 0.22176},
        {"cLoanRR", 151200.0 / 170000},                            // 0.88941176470588
        {"cLoanLS", (178925 - 151200.0) / 170000},                 // 0.16308823529412
        // The guarantee by year
        {"cNHGGuaranteedBalanceSce0", Guaranteed(5)},
        {"cNHGGuaranteedBalanceSce10", Guaranteed(15)},
        {"cNHGGuaranteedBalanceSce26", 0},
        {"cNHGGuaranteedBalanceSceTotal0", Guaranteed(5)},
        // The guaranteed balance stays above the outstanding one.
        {"cNHGAmortisationMismatchSceTotal0", 0},
        {"cNHGPayoutSceTotal0", 19860 * kF},
        {"cNHGPayoutSceTotal11", 0},
        {"cNHGWeightSceTotal0", 170000 * 0.22176},
        {"cNHGRRVectorTotal0", YearRR(0)},  // 0.77168235015589
        {"cNHGRRVectorTotal1", YearRR(1)},  // 0.76948688396829
        {"cNHGRRVectorTotal11", 1},         // capped
        {"cNHGRRVectorTotal25", 0},         // repaid
        {"cNHGLSVectorTotal0", YearLS(0)},
        {"cNHGLSVectorTotal11", YearLS(11)},  // 0.0465398582765
        {"cNHGLSVectorTotal25", 0},
    };
    return cells;
}

std::vector<std::string> Columns(const std::vector<NedCell>& cells) {
    std::vector<std::string> columns;
    for (const NedCell& cell : cells) columns.push_back(cell.column);
    return columns;
}

TEST_F(NedRun, EveryCellOfTheLoansRowAsWorkedOutByHand) {
    settings["@FIELDS@"] = nede2e::Fields(Columns(NedExpected()));
    ExpectOk(Lumorun());
    const auto rows = RowsByNumber("res_AAA.csv");
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string>& row = rows.at(1);
    ASSERT_EQ(row.size(), NedExpected().size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        const NedCell& cell = NedExpected()[i];
        const double actual = std::strtod(row[i].c_str(), nullptr);
        EXPECT_NEAR(actual, cell.value, 1e-12 * std::max(1.0, std::fabs(cell.value))) << cell.column << " " << row[i];
    }
    EXPECT_FALSE(fs::exists(dir / "res_AA.csv"));
}

TEST_F(NedRun, TheRowOfTheBorrowerAndLoanRecoveryColumns) {
    settings["@FIELDS@"] = nede2e::Fields(
        {"cFoFAdjperLoan", "cBorrowerRR", "cBorrowerLS", "cLoanRR", "cLoanLS", "cIsNHGTotal", "cAmortProfile"});
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("res_AAA.csv"),
              "1,0.22176,0.66654117647059,0.38595882352941,0.88941176470588,0.16308823529412,1,\"Rep\"\n");
}

TEST_F(NedRun, GuaranteeFilesOfTheLoan) {
    ExpectOk(Lumorun());
    // Only scenario value 1 has borrowers. WA RR: the lower of year 0
    // (curve 1), year 1 (curve 2) and their mean (curve 3): year 1,
    // 0.769487; WA LS: the higher, year 1 again.
    const std::vector<std::string> rr = e2e::SplitLines(Read("Result_NHG_RR.csv"));
    const std::vector<std::string> ls = e2e::SplitLines(Read("Result_NHG_LS.csv"));
    ASSERT_EQ(rr.size(), 33u);
    ASSERT_EQ(ls.size(), 33u);
    EXPECT_EQ(rr[0], "WA RR (incl. NHG benefit),0.769487,0,0,0,0,0");
    EXPECT_EQ(ls[0], "WA LS (incl. NHG benefit),0.283013,0,0,0,0,0");
    EXPECT_EQ(rr[1], "");
    EXPECT_EQ(rr[2], "Year 0 ,0.771682,0,0,0,0,0");
    EXPECT_EQ(rr[3], "Year 1 ,0.769487,0,0,0,0,0");
    for (int k = 11; k <= 24; ++k) EXPECT_EQ(rr[static_cast<std::size_t>(k + 2)], "Year " + std::to_string(k) + " ,1,0,0,0,0,0");
    for (int k = 25; k <= 30; ++k) {
        EXPECT_EQ(rr[static_cast<std::size_t>(k + 2)], "Year " + std::to_string(k) + " ,0,0,0,0,0,0");
        EXPECT_EQ(ls[static_cast<std::size_t>(k + 2)], "Year " + std::to_string(k) + " ,0,0,0,0,0,0");
    }
    EXPECT_EQ(ls[13], "Year 11 ,0.0465399,0,0,0,0,0");
    // The same years worked out here, to six digits.
    char text[32];
    std::snprintf(text, sizeof text, "%g", YearRR(1));
    EXPECT_EQ(std::string(text), "0.769487");
    std::snprintf(text, sizeof text, "%g", YearLS(11));
    EXPECT_EQ(std::string(text), "0.0465399");
}

TEST_F(NedRun, GuaranteeGettersInTheDealResult) {
    ExpectOk(Lumorun());
    const auto deal = DealResults();
    // WA FoF 0.22176 (one borrower); credit enhancement 0.28301311603171 x
    // 0.22176.
    const double warr = YearRR(1), wals = YearLS(1);
    const auto ten = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10f", value);
        return std::string(text);
    };
    const std::map<std::string, std::vector<std::string>> expected = {
        {"rCompliance", {"0.9500000000", "0.9000000000"}},
        {"rNHGRR", {ten(warr), "0.0000000000"}},  // 0.7694868840
        {"rNHGLS", {ten(wals), "0.0000000000"}},  // 0.2830131160
        {"rNHGFF", {"0.2217600000", "0.0000000000"}},
        {"rNHGCE", {ten(wals * 0.22176), "0.0000000000"}},  // 0.0627609886
        {"rNHGFFReduction", {"1.0000000000"}},
        // Years 1, 11 and 25 of scenario value 1.
        {"rVectorAAA", {ten(warr), "1.0000000000", "0.0000000000"}},
        {"rVectorAA", {"0.0000000000"}},
        {"rVectorB", {"0.0000000000"}},
    };
    for (const auto& [code, values] : expected) {
        ASSERT_TRUE(deal.count(code)) << code;
        EXPECT_EQ(deal.at(code), values) << code;
    }
    EXPECT_EQ(ten(warr), "0.7694868840");
    EXPECT_EQ(ten(wals), "0.2830131160");
    EXPECT_EQ(ten(wals * 0.22176), "0.0627609886");
}

}  // namespace
