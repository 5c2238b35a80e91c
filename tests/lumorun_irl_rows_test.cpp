// Irish pools through lumorun end to end: every cell of every result row of
// a small hand-built deal (tests/fixtures/irl), worked out by hand, the pool
// figures of the deal result XML, the EURIBOR floor, and identical files on
// one and many threads.
//
// The deal (config.xml): run date 2021-06-30; scenarios BBB (value 1) and AAA
// (value 2). Every loan was originated 2016-06-30 for 300 months, 1826 days
// before the run: remaining term nearest(300 - 1826 / 30.42) = 240, seasoning
// 1826 / 30.4375 = 59.99 months (good-performance band 2: 0.9).
// House prices: region 1 is 100 in the first three quarters of 2020 and 110 in
// the last; region 2 is 100, 100, 80, 80. Rises count half (credit 0.5), falls
// in full. Index end date 2020-12-31: the run date reads the last quarter.
// Foreclosure, with v the surrender share:
//   BBB: v 0.25, fixed 0.75*4000 + 0.25*2000 = 3500, variable 0.75*0.1 + 0.25*0.06 = 0.09,
//        carry 0.75*24/12 + 0.25*12/12 = 1.75 years;
//   AAA: v 0.5,  fixed 0.5*6000 + 0.5*2000 = 4000,   variable 0.5*0.1 + 0.5*0.06 = 0.08,
//        carry 0.5*36/12 + 0.5*12/12 = 2 years.
// Market value decline by region: 1: 0.3 / 0.4, 2: 0.2 / 0.3; jumbo from an
// unstressed value of 300000: 0.9 / 0.85.
// Taxes: levy 1 % below 20000, above it 2 % of (income - 10000); income tax
// 20 % / 40 % from 40000 (cumulative 8000, self-employed 6000); insurance 4 %
// above 20000 (employees), 3 % above 5000 plus 100 (self-employed); joint
// assessment with the standard band 32800 + (32800 - lower income), at most
// 41800, after an allowance of 16500 (self-employed 8250).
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

const std::string kIrlFixtures = std::string(FIXTURES_DIR) + "/irl/";

// The output columns of the fixture, in result-file order after the row number.
const std::vector<std::string> kIrlColumns = {
    "rowNumber", "cEURIBOR", "cEffectiveLoanIR", "cWAIR", "cRTM", "cOTMAdj", "cMDI", "cTotalMDIBorr",
    "cBorrPrimaryGrossIncomeAdj", "cBorrSecondaryGrossIncomeAdj", "cPriBorrTax", "cSecBorrTax", "cNetPriBorrIncome",
    "cNetSecBorrIncome", "cDTIBorr", "cDTIClass", "cPropValueLatestOLTVAdj", "cPropValueLatestAdj", "cIndexOrig",
    "cIndexClose", "cIndexation", "cIndexedPropValue", "cOLTV", "cOLTVBand", "cCLTVIndexed", "cCLTVRpt",
    // per scenario
    "cBaseFoF", "cArrMonths", "cBaseFoFWithArrears",
    // hits
    "cPropRestructuredLoanRpt", "cRestructureHit", "cBankrupcyOrderHit", "cLegalCaseHit", "cCCJTimingHit",
    "cPriorMortgArrHit", "cAdverseCredit", "cBalloonHit", "cEmploymentHit", "cCertificationHit",
    "cConstructionLoanHit", "cLoanTypeHit", "cLoanPurposeHit", "cArrearHit", "cFTBHit", "cOther1Hit",
    "cPayHolidayHit", "cGoodPerformanceAdj", "cFoFHitTotal",
    // per scenario
    "cFoFAdjperLoan", "cBaseMVD", "cJumboAdj", "cMVDAdj", "cIndexedPropValuePostMVDAdj", "cForeclosureCostFixed",
    "cForeclosureCostVariable", "cCarryTimeHorizon", "cCarryCostRate", "cLoanCarryCost", "cLoanForeclosureCost",
    "cLoanLossExposure", "cLoanRR", "cLoanLS", "cLoanLoss",
    // the balances of the recovery step
    "cLoanBalCurrExclPrior", "cLoanBalCurrPlusPriorFAdv", "cLoanFAdvMax", "cCLTVIndexedMaxDraw"};

// One loan's expected row in both scenarios: the scenario-free preparation,
// income and value columns, the base frequency with arrears per scenario, the
// hits, and the frequency, decline, recovery and loss per scenario.
struct LoanRows {
    std::vector<double> loan;      // rowNumber .. cCLTVRpt (26)
    std::vector<double> fof[2];    // cBaseFoF, cArrMonths, cBaseFoFWithArrears (BBB, AAA)
    std::vector<double> hits;      // cPropRestructuredLoanRpt .. cFoFHitTotal (19)
    std::vector<double> loss[2];   // cFoFAdjperLoan .. cLoanLoss (15, BBB, AAA)
    std::vector<double> draw;      // cLoanBalCurrExclPrior .. cCLTVIndexedMaxDraw (4)

    std::vector<double> Row(int scenario) const {
        std::vector<double> row = loan;
        row.insert(row.end(), fof[scenario].begin(), fof[scenario].end());
        row.insert(row.end(), hits.begin(), hits.end());
        row.insert(row.end(), loss[scenario].begin(), loss[scenario].end());
        row.insert(row.end(), draw.begin(), draw.end());
        return row;
    }
};

// Hits of a loan that meets none of the Irish hit conditions, with the
// good-performance adjustment g: restructuring code 13 (none) and hit 1,
// bankruptcy 1, judgement amount 0 (class 1: 1.0), no judgement years (1.0),
// no prior arrears (class 1 both, tie takes 7 to 12 months: 1.0), adverse 1,
// repayment loan (balloon class 1: 1.0), employment and certification 1,
// construction 1, type 1, purpose 1, arrears hit 1, FTB 1, other 1, holiday 1.
std::vector<double> PlainHits(double g) {
    return {13, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, g, g};
}

// Not drawn to the maximum: the balance, the exposure with the prior charge,
// no further advance, and the current loan-to-value again.
std::vector<double> Undrawn(double balance, double priorCharge, double cltvIndexed) {
    return {balance, balance + priorCharge, 0, cltvIndexed};
}

const std::vector<LoanRows>& IrlExpected() {
    static const std::vector<LoanRows> rows = {
        // Loan 1: joint employees 60000 / 30000, EURIBOR -0.5 % floored to 0,
        // margin 2 %, instalment 1000, full valuation 250000 (2019, region 1).
        {{1, 0, 0.02, 0.02, 240, 300, 1000, 1000, 60000, 30000,
          // higher: levy (60000-10000)*0.02 = 1000; band 32800 + 2800 = 35600;
          // tax 0.2*19100 + 0.4*24400 = 13580; insurance 40000*0.04 = 1600
          16180,
          // lower: levy 400, tax 0.2*13500 = 2700, insurance 400
          3500, 43820, 26500, 1000.0 / (70320.0 / 12), 1,
          // valuation type 1 (no haircut); index 110/100, half the rise: 1.05
          250000, 250000, 100, 110, 1.05, 262500, 180000.0 / 250000, 1, 150000.0 / 262500, 0.6},
         // OLTV band 1, DTI class 1: 0.02 * 1 / 2
         {{0.02, 0, 0}, {0.04, 0, 0}},
         // construction value 2500 is not above 2500: no hit
         PlainHits(0.9),
         // BBB: value 262500*0.7 = 183750; carry 0.025*150000*1.75 = 6562.5;
         // costs 3500 + 183750*0.09 = 20037.5; proceeds 163712.5 cover
         // carry + balance 156562.5: RR 156562.5/150000, no loss.
         {{0.018, 0.3, 1, 0.3, 183750, 3500, 0.09, 1.75, 0.025, 6562.5, 20037.5, 0, 1.04375, 0, 0},
          // AAA: 262500*0.6 = 157500; carry 7500; costs 4000 + 12600 = 16600;
          // proceeds 140900; shortfall 157500 - 140900 = 16600; loss 0.036*16600
          {0.036, 0.4, 1, 0.4, 157500, 4000, 0.08, 2, 0.025, 7500, 16600, 16600, 140900.0 / 150000, 0, 597.6}},
         Undrawn(150000, 0, 150000.0 / 262500)},

        // Loan 2: self-employed, single 50000; interest-only, first-time buyer,
        // margin 0 so the rate is 0 and the instalment 150000/300 = 500;
        // desktop valuation 200000 (haircuts 10 % / 5 %) in falling region 2.
        {{2, 0, 0, 0, 240, 300, 500, 500, 50000, 0,
          // levy 4 % = 2000; tax (50000-40000)*0.4 + 6000 = 10000;
          // insurance (50000-5000)*0.03 + 100 = 1450
          13450, 0, 36550, 0, 500 / (36550.0 / 12), 1,
          180000, 190000, 100, 80, 0.8, 152000, 150000.0 / 180000, 2, 150000.0 / 152000, 150000.0 / 190000},
         // OLTV band 2, DTI class 1: 0.04
         {{0.04, 0, 0}, {0.08, 0, 0}},
         // balloon: 240/12 = 20 years, class 3: 1.5; employment 1.2 against
         // certification 1 / self-employed 1.6: 1.6; construction 2501: 1.2;
         // FTB 1.05; interest-only: no good-performance adjustment.
         // 1.2 * 1.5 * 1.05 * 1.6 = 3.024
         {13, 1, 1, 1, 1, 1, 1, 1.5, 1.2, 1.6, 1.2, 1, 1, 1, 1.05, 1, 1, 1, 3.024},
         // BBB: 152000*0.8 = 121600; carry 0.03*150000*1.75 = 7875; costs
         // 3500 + 10944 = 14444; proceeds 107156; shortfall 157875 - 107156
         {{0.12096, 0.2, 1, 0.2, 121600, 3500, 0.09, 1.75, 0.03, 7875, 14444, 50719, 107156.0 / 150000, 0,
           0.12096 * 50719},
          // AAA: 106400; carry 9000; costs 4000 + 8512 = 12512; proceeds 93888
          {0.24192, 0.3, 1, 0.3, 106400, 4000, 0.08, 2, 0.03, 9000, 12512, 65112, 93888.0 / 150000, 0,
           0.24192 * 65112}},
         Undrawn(150000, 0, 150000.0 / 152000)},

        // Loan 3: employee, single 18000 (all in the lowest bands); no margin
        // (default 2 %); restructured (code 5) a year ago with 5 months' worst
        // arrears since against 2 now; judgements 2000 + 1000, 3 and 1 years
        // ago; 2 months' prior arrears; debt consolidation; equity release.
        {{3, 0, 0.02, 0.02, 240, 300, 600, 600, 18000, 0,
          // levy 180, tax 3600, no insurance
          3780, 0, 14220, 0, 600 / (14220.0 / 12), 2,
          // valued after the index end date: the last quarter, no change
          150000, 150000, 110, 110, 1, 150000, 100000.0 / 150000, 1, 0.6, 0.6},
         // OLTV band 1, DTI class 2: 0.03; 5 months: arrears class 2
         {{0.03, 5, 0.6}, {0.06, 5, 0.9}},
         // restructuring 1.4; judgement amount 3000 class 2: 1.3; timing
         // max(1.4, 1.8); prior arrears 1.2 > 1.0; adverse max = 1.8;
         // certification 2 / employee 1.1; debt consolidation 1.25; purpose 1.1;
         // worst arrears 500: no good-performance adjustment.
         // 1.4 * 1.8 * 1.1 * 1.1 * 1.25 = 3.8115
         {5, 1.4, 1, 1.3, 1.8, 1.2, 1.8, 1, 1, 1.1, 1, 1.25, 1.1, 1, 1, 1, 1, 1, 3.8115},
         // BBB: max(0.03*3.8115, 0.6); 105000; carry 0.015*90000*1.75 = 2362.5;
         // costs 3500 + 9450; proceeds 92050 < 92362.5
         {{0.6, 0.3, 1, 0.3, 105000, 3500, 0.09, 1.75, 0.015, 2362.5, 12950, 312.5, 92050.0 / 90000, 0, 0.6 * 312.5},
          // AAA: max(0.06*3.8115, 0.9); 90000; carry 2700; costs 4000 + 7200
          {0.9, 0.4, 1, 0.4, 90000, 4000, 0.08, 2, 0.015, 2700, 11200, 13900, 78800.0 / 90000, 0, 0.9 * 13900}},
         Undrawn(90000, 0, 0.6)},

        // Loan 4: buy-to-let interest-only with a 1.6 interest cover, prior
        // charge 50000 (prior rate 0 + 3 %), restructured three years ago,
        // bankruptcy discharged 4 years ago, payment holiday, other flag 1,
        // 800000 property (jumbo).
        {{4, 0, 0.01, (50000 * 0.03 + 0.01 * 400000) / 450000.0, 240, 360, 2000, 2000, 100000, 0,
          // levy 1800, tax 60000*0.4 + 8000 = 32000, insurance 3200
          37000, 0, 63000, 0, 2000 / 5250.0, 3,
          800000, 800000, 100, 110, 1.05, 840000, 450000.0 / 800000, 1, 430000.0 / 840000, 430000.0 / 800000},
         // DTI class from the cover ratio (3); OLTV band 1: 0.05
         {{0.05, 0, 0}, {0.1, 0, 0}},
         // "greater then 2 years" code 14: 1.2; bankruptcy class 2: 1.8;
         // not interest-only for the balloon (buy-to-let); type 1.3;
         // other 1.15; holiday 1.1. 1.2 * 1.8 * 1.3 * 1.15 * 1.1 = 3.55212
         {14, 1.2, 1.8, 1, 1, 1, 1.8, 1, 1, 1, 1, 1.3, 1, 1, 1, 1.15, 1.1, 1, 3.55212},
         // BBB: 840000*0.7*0.9 = 529200; exposure 380000 + 50000; carry
         // 0.02*430000*1.75 = 15050; costs 3500 + 47628; proceeds after the
         // prior charge 428072 cover 395050
         {{0.05 * 3.55212, 0.3, 0.9, 0.3, 529200, 3500, 0.09, 1.75, 0.02, 15050, 51128, 0, 395050.0 / 380000, 0, 0},
          // AAA: 840000*0.6*0.85 = 428400; carry 17200; costs 4000 + 34272;
          // proceeds 340128
          {0.1 * 3.55212, 0.4, 0.85, 0.4, 428400, 4000, 0.08, 2, 0.02, 17200, 38272, 57072, 340128.0 / 380000, 0,
           0.355212 * 57072}},
         Undrawn(380000, 50000, 430000.0 / 840000)},

        // Loans 5 and 6: one borrower, a joint couple of 40000 each with no
        // employment type (the higher earner's insurance counts twice),
        // instalments 1200 + 500; purpose 3 (a zero cell, read as 1.0).
        // Band 32800 + 0; tax 0.2*16300 + 0.4*7200 = 6140; levy 600; insurance 800.
        {{5, 0, 0.015, 0.015, 240, 300, 1200, 1700, 40000, 40000, 7540, 7540, 32460, 32460, 1700 / (64920.0 / 12), 2,
          // valued in the third quarter of 2020 (80), closing 80
          160000, 160000, 80, 80, 1, 160000, 0.75, 1, 0.625, 0.625},
         {{0.03, 0, 0}, {0.06, 0, 0}},
         PlainHits(0.9),
         // carry at the coupon (2 % > 1.5 % + 0)
         {{0.027, 0.2, 1, 0.2, 128000, 3500, 0.09, 1.75, 0.02, 3500, 15020, 0, 1.035, 0, 0},
          {0.054, 0.3, 1, 0.3, 112000, 4000, 0.08, 2, 0.02, 4000, 12960, 4960, 0.9904, 0, 0.054 * 4960}},
         Undrawn(100000, 0, 0.625)},
        {{6, 0, 0.015, 0.015, 240, 300, 500, 1700, 40000, 40000, 7540, 7540, 32460, 32460, 1700 / (64920.0 / 12), 2,
          100000, 100000, 100, 80, 0.8, 80000, 0.5, 1, 0.5, 0.4},
         {{0.03, 0, 0}, {0.06, 0, 0}},
         PlainHits(0.9),
         {{0.027, 0.2, 1, 0.2, 64000, 3500, 0.09, 1.75, 0.02, 1400, 9260, 0, 1.035, 0, 0},
          {0.054, 0.3, 1, 0.3, 56000, 4000, 0.08, 2, 0.02, 1600, 8480, 0, 1.04, 0, 0}},
         Undrawn(40000, 0, 0.5)},

        // Loan 7: no income at all (raised to the 6000 floor: levy 60, tax
        // 1200), current balance 0.
        {{7, 0, 0.01, 0.01, 240, 300, 500, 500, 6000, 0, 1260, 0, 4740, 0,
          // net income below the 6000 floor: DTI replaced by 0.5, class 2
          0.5, 2, 200000, 200000, 100, 80, 0.8, 160000, 0.5, 1, 0, 0},
         {{0.03, 0, 0}, {0.06, 0, 0}},
         PlainHits(1),
         // no balance: frequency 0, recovery rate 0
         {{0, 0.2, 1, 0.2, 128000, 3500, 0.09, 1.75, 0.02, 0, 15020, 0, 0, 0, 0},
          {0, 0.3, 1, 0.3, 112000, 4000, 0.08, 2, 0.02, 0, 12960, 0, 0, 0, 0}},
         Undrawn(0, 0, 0)},

        // Loan 8: contractor, single 30000; restructured exactly 730 days
        // before the run date with 4 months' worst arrears against 1 now.
        {{8, 0, 0.01, 0.01, 240, 300, 500, 500, 30000, 0,
          // levy 400, tax 6000, insurance 400
          6800, 0, 23200, 0, 500 / (23200.0 / 12), 1,
          130000, 130000, 100, 110, 1.05, 136500, 100000.0 / 130000, 1, 95000.0 / 136500, 95000.0 / 130000},
         // not recent for the arrears: today's 1 month, class 1
         {{0.02, 1, 0.03}, {0.04, 1, 0.05}},
         // recent for the restructuring hit (own code 5: 1.4); employment 1.25
         // against certification 2 / contractor 1.2. 1.4 * 1.25 = 1.75
         {5, 1.4, 1, 1, 1, 1, 1, 1, 1.25, 1.25, 1, 1, 1, 1, 1, 1, 1, 1, 1.75},
         // arrears never lower the frequency: max(0.02*1.75, 0.03)
         {{0.035, 0.3, 1, 0.3, 95550, 3500, 0.09, 1.75, 0.03, 4987.5, 12099.5, 16537, 83450.5 / 95000, 0,
           0.035 * 16537},
          {0.07, 0.4, 1, 0.4, 81900, 4000, 0.08, 2, 0.03, 5700, 10552, 29352, 71348.0 / 95000, 0, 0.07 * 29352}},
         Undrawn(95000, 0, 95000.0 / 136500)},
    };
    return rows;
}

class LumorunIrish : public e2e::ModelFixture {
protected:
    LumorunIrish()
        : ModelFixture("irl", {"tape.csv"},
                       {{"@EURIBOR@", "-0.005"}, {"@DRAWN@", "FALSE"}, {"@FADVMAX@", "0"}, {"@REGION2@", "2"}}) {
        cellTolerance = 1e-11;
    }

    // Every cell of the two scenario files against the hand-worked rows.
    void ExpectLoanRows(const std::vector<LoanRows>& expectedRows) {
        ExpectRows({"result_BBB.csv", "result_AAA.csv"}, kIrlColumns, [&](int s) {
            Figures rows;
            for (const LoanRows& loan : expectedRows) rows.push_back(loan.Row(s));
            return rows;
        });
    }
};

TEST_F(LumorunIrish, EveryCellOfEveryResultRowIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    ExpectLoanRows(IrlExpected());
}

// The annuity of a principal over n months at the monthly rate i.
double Annuity(double principal, double i, int n) { return principal * i / (1 - std::pow(1 + i, -n)); }

TEST_F(LumorunIrish, TermsDefaultsAndBalancesDrawnToTheMaximum) {
    // Three employees, single, 30000 a year (levy 400, tax 6000, insurance
    // 400: net 23200), margin 1 % over the floored reference rate, coupon 2 %,
    // full valuations of 2019 in region 1 (indexation 1.05), no hits.
    // Balances are drawn to the maximum and a further advance may reach 90 %
    // of the indexed value.
    fs::copy_file(kIrlFixtures + "tape_terms.csv", dir / "tape_terms.csv");
    settings["@TAPE@"] = "tape_terms.csv";
    settings["@DRAWN@"] = "TRUE";
    settings["@FADVMAX@"] = "0.9";
    ExpectOk(Lumorun());
    // Loan 1 has no term: 7305 days to maturity make 240 months at
    // origination, and the remaining term starts from the default 300. No
    // instalment: the annuity of 100000 over 240 months at 1 % / 12.
    const double mdi = Annuity(100000, 0.01 / 12, 240);
    const std::vector<LoanRows> rows = {
        {{1, 0, 0.01, 0.01, 240, 240, mdi, mdi, 30000, 0, 6800, 0, 23200, 0, mdi / (23200.0 / 12), 1,
          200000, 200000, 100, 110, 1.05, 210000, 0.5, 1, 100000.0 / 210000, 0.5},
         {{0.02, 0, 0}, {0.04, 0, 0}},
         PlainHits(1),
         // BBB: 147000; carry 0.02*100000*1.75; costs 3500 + 13230; covered
         {{0.02, 0.3, 1, 0.3, 147000, 3500, 0.09, 1.75, 0.02, 3500, 16730, 0, 1.035, 0, 0},
          // AAA: 126000; carry 4000; costs 4000 + 10080; covered
          {0.04, 0.4, 1, 0.4, 126000, 4000, 0.08, 2, 0.02, 4000, 14080, 0, 1.04, 0, 0}},
         // further advance min(210000*0.9 - 100000, 189000)
         {100000, 100000, 89000, 100000.0 / 210000}},
        // Loan 2: a term of 0 and a prior charge of 20000: the default 240
        // months without the five years a prior charge adds; the remaining
        // term from 300; rate (20000 * 3 % + 1 % * 100000) / 120000.
        {{2, 0, 0.01, 1600.0 / 120000, 240, 240, 800, 800, 30000, 0, 6800, 0, 23200, 0, 800 / (23200.0 / 12), 2,
          160000, 160000, 100, 110, 1.05, 168000, 120000.0 / 160000, 1, 110000.0 / 168000, 110000.0 / 160000},
         {{0.03, 0, 0}, {0.06, 0, 0}},
         PlainHits(1),
         // BBB: 117600; exposure 110000, carry 3850; costs 3500 + 10584;
         // proceeds after the prior charge 83516 against 93850
         {{0.03, 0.3, 1, 0.3, 117600, 3500, 0.09, 1.75, 0.02, 3850, 14084, 10334, 83516.0 / 90000, 0, 0.03 * 10334},
          // AAA: 100800; carry 4400; costs 4000 + 8064; proceeds 68736
          {0.06, 0.4, 1, 0.4, 100800, 4000, 0.08, 2, 0.02, 4400, 12064, 25664, 68736.0 / 90000, 0, 0.06 * 25664}},
         // further advance 168000*0.9 - 90000 - 20000
         {90000, 110000, 41200, 110000.0 / 168000}},
        // Loan 3: flexible, 80000 drawn of 100000: the recovery counts the
        // whole 100000.
        {{3, 0, 0.01, 0.01, 240, 300, 600, 600, 30000, 0, 6800, 0, 23200, 0, 600 / (23200.0 / 12), 2,
          120000, 120000, 100, 110, 1.05, 126000, 100000.0 / 120000, 2, 80000.0 / 126000, 80000.0 / 120000},
         // OLTV band 2, DTI class 2: 0.06
         {{0.06, 0, 0}, {0.12, 0, 0}},
         PlainHits(1),
         // BBB: 88200; carry 0.02*100000*1.75; costs 3500 + 7938; proceeds 76762
         {{0.06, 0.3, 1, 0.3, 88200, 3500, 0.09, 1.75, 0.02, 3500, 11438, 26738, 0.76762, 0, 0.06 * 26738},
          // AAA: 75600; carry 4000; costs 4000 + 6048; proceeds 65552
          {0.12, 0.4, 1, 0.4, 75600, 4000, 0.08, 2, 0.02, 4000, 10048, 38448, 0.65552, 0, 0.12 * 38448}},
         // further advance 126000*0.9 - 80000
         {100000, 100000, 33400, 100000.0 / 126000}},
    };
    ExpectLoanRows(rows);
}

TEST_F(LumorunIrish, TheBinaryLoanCacheCarriesTheIrishColumns) {
    settings["@CHUNK@"] = "3";
    const std::vector<std::string> names = {"result_BBB.csv", "result_AAA.csv", "deal.xml"};
    const auto files = RunWritingCache(names);
    EXPECT_TRUE(fs::exists(dir / "lumobin" / "rmbs_0_2.lumobin"));
    ExpectLoanRows(IrlExpected());

    // The tape keeps only its keys: every other figure, the Irish columns
    // (judgements, restructuring, construction) included, comes from the cache.
    ExpectSameFilesFromCache(names, files);
}

TEST_F(LumorunIrish, TheDealResultXmlCarriesThePoolFiguresPerScenario) {
    ExpectOk(Lumorun());
    // Balance 150000 + 150000 + 90000 + 380000 + 100000 + 40000 + 0 + 95000.
    const double balance = 1005000;
    // Frequency times balance, BBB: 2700 + 18144 + 54000 + 67490.28 + 2700 +
    // 1080 + 0 + 3325; AAA: 5400 + 36288 + 81000 + 134980.56 + 5400 + 2160 + 0 + 6650.
    const double defaulted[2] = {149439.28, 271878.56};
    // Recovery rate times the defaulting balance: the recovered amounts of
    // the rows above (recovery rate times balance) times each loan's
    // frequency, BBB 0.018, 0.12096, 0.6, 67490.28 / 380000 = 0.177606,
    // 0.027, 0.027, loan 7 owing nothing, 0.035; AAA 0.036, 0.24192, 0.9,
    // 0.355212, 0.054, 0.054, 0.07.
    const double recovered[2] = {156562.5 * 0.018 + 107156 * 0.12096 + 92050 * 0.6 + 395050 * 0.177606 +
                                     103500 * 0.027 + 41400 * 0.027 + 83450.5 * 0.035,
                                 140900 * 0.036 + 93888 * 0.24192 + 78800 * 0.9 + 340128 * 0.355212 +
                                     99040 * 0.054 + 41600 * 0.054 + 71348 * 0.07};
    const double loss[2] = {0.12096 * 50719 + 187.5 + 0.035 * 16537,
                            597.6 + 0.24192 * 65112 + 12510 + 0.355212 * 57072 + 0.054 * 4960 + 0.07 * 29352};

    ExpectTotalBalance("1005000.0000000000");
    // Ten fixed decimals.
    ExpectPoolFigures({{"rWAFF", {defaulted[0] / balance, defaulted[1] / balance}},
                       {"rWARR", {recovered[0] / defaulted[0], recovered[1] / defaulted[1]}},
                       {"rWALS", {loss[0] / defaulted[0], loss[1] / defaulted[1]}},
                       {"rLoss", {loss[0], loss[1]}}},
                      6e-11, Within::kAbsolute);
    // The lists of the country lead the written Reports element.
    const std::string deal = Read("deal.xml");
    EXPECT_LT(deal.find("<Lists>"), deal.find("<MainResults>"));
}

TEST_F(LumorunIrish, AReferenceRateAboveItsFloorCountsAsItStands) {
    settings["@EURIBOR@"] = "0.01";
    ExpectOk(Lumorun());
    const auto rows = Rows("result_BBB.csv");
    ASSERT_EQ(rows.size(), 8u);
    auto cell = [&](int loan, const std::string& column) {
        const auto at = std::find(kIrlColumns.begin(), kIrlColumns.end(), column) - kIrlColumns.begin();
        return rows[static_cast<std::size_t>(loan - 1)][static_cast<std::size_t>(at)];
    };
    for (int loan = 1; loan <= 8; ++loan) ExpectCell(0.01, cell(loan, "cEURIBOR"), "cEURIBOR");
    // Loan 2, margin 0 and no instalment: the annuity of 150000 over 300
    // months at 1 % / 12.
    const double i = 0.01 / 12;
    ExpectCell(0.01, cell(2, "cWAIR"), "cWAIR");
    ExpectCell(150000 * i / (1 - std::pow(1 + i, -300)), cell(2, "cMDI"), "cMDI");
    // Loan 3 has no margin: 1 % + the 2 % default; it carries at its coupon
    // 1.5 %, above 0 + 1 %.
    ExpectCell(0.03, cell(3, "cEffectiveLoanIR"), "cEffectiveLoanIR");
    ExpectCell(0.015, cell(3, "cCarryCostRate"), "cCarryCostRate");
    // Loan 4: (50000 * 4 % + 2 % * 400000) / 450000.
    ExpectCell(10000.0 / 450000, cell(4, "cWAIR"), "cWAIR");
    // Loan 5's coupon of 2 % is below 1.5 % + 1 %: carry at 2.5 %.
    ExpectCell(0.025, cell(5, "cCarryCostRate"), "cCarryCostRate");
    ExpectCell(0.025 * 100000 * 1.75, cell(5, "cLoanCarryCost"), "cLoanCarryCost");
}

TEST_F(LumorunIrish, AHousePriceRegionOutsideTheIndexTableEndsTheRunWithTheLoan) {
    // Tape region 2 mapped to house-price region 3, which the index table
    // lacks; the tape holds loans 1 and 2, and loan 2 (row 1) is in region 2.
    const auto lines = SplitLines(ReadFile(kIrlFixtures + "tape.csv"));
    WriteFile(dir / "tape.csv", lines[0] + "\n" + lines[1] + "\n");
    settings["@REGION2@"] = "3";
    ExpectOnlyError(Lumorun(), "ASSUMPTION,aIndexTable,Loan: 1,tape row 2: IDX2 3 of aIndexTable is past its last "
                               "slot, 2; the loan's IDX2 is its region (cRegionIndex): cRegionIndex 3");
}

TEST_F(LumorunIrish, OneThreadAndManyThreadsWriteIdenticalFilesChunkByChunk) {
    // Fifty copies of the eight loans under new borrowers, in chunks of about
    // 150 lines.
    WriteFile(dir / "tape.csv", e2e::CopiedTape(ReadFile(kIrlFixtures + "tape.csv"), 50));
    settings["@CHUNK@"] = "150";

    const auto files = SameFilesAtOneAndEightThreads({"result_BBB.csv", "result_AAA.csv", "deal.xml"});

    // Every copy gives the original loan's row, whatever its chunk.
    ExpectCopiedRows(files[0], 400, 8,
                     [&](const std::vector<std::string>& cells, std::size_t loan, const std::string& where) {
                         const auto expected = IrlExpected()[loan].Row(0);
                         ASSERT_EQ(cells.size(), expected.size()) << where;
                         for (std::size_t c = 1; c < cells.size(); ++c)
                             ExpectCell(expected[c], cells[c], where + " " + kIrlColumns[c]);
                     });
    ExpectTotalBalance("50250000.0000000000");
}

}  // namespace
