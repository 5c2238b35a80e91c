// UK loan figures through the whole lumorun run, checked against values
// worked out by hand from the UK rules on the seven-loan fixture
// (tests/fixtures/uk/make_fixtures.py describes the tables and loans).
//
// Common working (run date 2024-06-30, scenarios AAA = 1 and BBB = 4):
// - Index: every quarter before 2024 Q2 stands at 100 (110 in region 2); the
//   closing quarter at 125, 110, 100 for regions 1, 2, 3. A valuation of
//   2022 is indexed from the start quarter: factor 1.25 in region 1.
// - Sustainable discount: region 1 (125 - 100) / 125 = 0.2; region 2
//   (110 - 121) / 110 = -0.1 (value kept whole); region 3 holds
//   "INVALID POSTCODE" and takes the largest, 0.2.
// - Market value decline: discount 0.2 > 0 gives 1 - 0.8 x (1 - 0.3) = 0.44
//   in AAA and 1 - 0.8 x 0.8 = 0.36 in BBB, so cBaseMVD 0.56 / 0.64; region 2
//   takes the stress alone: 0.3 / 0.2, cBaseMVD 0.7 / 0.8.
// - Base FoF = stress (5 AAA, 2.5 BBB) x table[SLTV band][DTI class].
// - Rates: 2 % reference + 1 % margin = coupon 3 %; carry 18 months (24 for
//   buy-to-let) = 4.5 % (6 %) of the balance; foreclosure cost 5,000 + 5 %
//   of the stressed value; loss severity floor 0.15 AAA, 0.10 BBB.
#include "tests/lumorun_uk_support.h"

namespace {

namespace fs = std::filesystem;
using uke2e::Figure;
using uke2e::UkRun;

TEST_F(UkRun, PrimeFiguresOfTheAAAScenario) {
    ExpectOk(Lumorun());
    ExpectFigures("res_AAA.csv", {
        // 1: plain repayment loan, 190,000 on 250,000 (region 1). Indexed
        // 312,500, sustainable 250,000, SLTV 0.76 (band 1), DTI about 0.19
        // (class 1): FoF 5 x 0.02 = 0.1. Stressed 312,500 x 0.56 = 175,000;
        // costs 5,000 + 8,750; carry 190,000 x 0.045 = 8,550.
        // LS = (8,550 + 190,000 - (175,000 - 13,750)) / 190,000 = 37,300 / 190,000.
        // RR = 1 - LS + 0.045; loss = 0.1 x 37,300.
        {1, "cRegionIndex", 1}, {1, "cIndexedPropValue", 312500}, {1, "cSustainablePropertyValue", 250000},
        {1, "cSLTV", 0.76}, {1, "cSLTVBand", 1}, {1, "cDTIClass", 1}, {1, "cBaseFoF", 0.1},
        {1, "cFoFHitTotal", 1}, {1, "cFoFAdjperLoan", 0.1}, {1, "cBaseMVD", 0.56}, {1, "cMVDAdj", 0.44},
        {1, "cIndexedPropValuePostMVDAdj", 175000}, {1, "cLoanCarryCost", 8550}, {1, "cLoanForeclosureCost", 13750},
        {1, "cLoanRRCap", 0.895}, {1, "cLoanLossSeverity", 37300.0 / 190000}, {1, "cLoanRR", 1 - 37300.0 / 190000 + 0.045},
        {1, "cLoanLoss", 3730},
        // 2: seasoned 120 months (haircut 0.5), interest-only, certified
        // income, two judgements, 150,000 on 200,000 with a 10 % valuation
        // haircut, region 2 (index factor 1): value 180,000, SLTV 0.8333 (band
        // 2), DTI about 0.47 (class 2): base 5 x 0.06 = 0.3.
        // Hits: interest-only 1.5; certification 1.4 -> (0.4 x 0.5) + 1 = 1.2;
        // judgements 1.5 -> 1.25 = adverse credit; total 1.5 x 1.2 x 1.25 = 2.25;
        // FoF 0.675. Flat: QSA 0.05; decline 1 - 0.7 x 0.95 = 0.335; stressed
        // 180,000 x 0.665 = 119,700; costs 5,000 + 5,985; carry 6,750.
        // LS = (6,750 + 150,000 - 108,715) / 150,000 = 48,035 / 150,000.
        {2, "cRegionIndex", 2}, {2, "cIndexedPropValue", 180000}, {2, "cSustainablePropertyValue", 180000},
        {2, "cSLTV", 150000.0 / 180000}, {2, "cSLTVBand", 2}, {2, "cDTIClass", 2}, {2, "cBaseFoF", 0.3},
        {2, "cSeasonedHitHaircut", 0.5}, {2, "cIOHitTotal", 1.5}, {2, "cCertificationHit", 1.2},
        {2, "cCertificationHitWithNoHitHaircut", 1.4}, {2, "cLegalCaseHit", 1.25},
        {2, "cLegalCaseHitWithNoHitHaircut", 1.5}, {2, "cAdverseCredit", 1.25}, {2, "cFoFHitTotal", 2.25},
        {2, "cFoFAdjperLoan", 0.675}, {2, "cBaseMVD", 0.7}, {2, "cQSAHit", 0.05}, {2, "cMVDAdj", 0.335},
        {2, "cIndexedPropValuePostMVDAdj", 119700}, {2, "cLoanForeclosureCost", 10985}, {2, "cLoanCarryCost", 6750},
        {2, "cLoanLossSeverity", 48035.0 / 150000}, {2, "cLoanRR", 1 - 48035.0 / 150000 + 0.045},
        {2, "cLoanLoss", 0.675 * 48035},
        // 3: buy-to-let, 100,000 on 160,000: value 200,000, sustainable 160,000,
        // SLTV 0.625; cover (12,000 / 12) / 250 = 4 gives class 1. FoF 0.1 x
        // 1.3 (prime BTL hit) = 0.13; buy-to-let takes no interest-only or
        // certification hit. BTL QSA 0.02: decline
        // 1 - 0.56 x 0.98 = 0.4512; stressed 109,760; costs 10,488; carry 24
        // months 6,000; LS (106,000 - 99,272) / 100,000 = 0.06728 -> floor 0.15;
        // RR 1 - 0.15 + 0.06; cap 0.06 + 1 - 0.15; loss 0.13 x 6,728.
        {3, "cDTIClass", 1}, {3, "cSLTV", 0.625}, {3, "cBTLHit", 1.3}, {3, "cIOHitTotal", 1},
        {3, "cFoFHitTotal", 1.3}, {3, "cFoFAdjperLoan", 0.13}, {3, "cQSAHit", 0.02}, {3, "cMVDAdj", 0.4512},
        {3, "cIndexedPropValuePostMVDAdj", 109760}, {3, "cLoanCarryCost", 6000}, {3, "cLoanForeclosureCost", 10488},
        {3, "cLoanRRCap", 0.91}, {3, "cLoanLossSeverity", 0.15}, {3, "cLoanRR", 0.91}, {3, "cLoanLoss", 874.64},
        // 4: two months in arrears (band 2): 0.1 from the tables, raised to the
        // arrears floor 0.5. Stressed 250,000 x 0.56 = 140,000; costs 12,000;
        // carry 6,750; LS 28,750 / 150,000; loss 0.5 x 28,750.
        {4, "cBaseFoF", 0.1}, {4, "cBaseFoFWithArrears", 0.5}, {4, "cFoFAdjperLoan", 0.5},
        {4, "cIndexedPropValuePostMVDAdj", 140000}, {4, "cLoanLossSeverity", 28750.0 / 150000},
        {4, "cLoanRR", 1 - 28750.0 / 150000 + 0.045}, {4, "cLoanLoss", 14375},
        // 5: unknown postcode, tape region 3; 90,000 on 100,000: sustainable
        // 80,000, SLTV 1.125 (band 3), DTI about 0.43 (class 2): base 5 x 0.12
        // = 0.6. Hits: originator 1.2 x interest-only 1.5 x first-time buyer
        // 1.1 x bankruptcy 2.0 = 3.96; 0.6 x 3.96 = 2.376, capped at 1.
        // Maisonette QSA 0.1: decline 1 - 0.56 x 0.9 = 0.496; stressed 50,400;
        // costs 7,520; carry 4,050; LS 51,170 / 90,000; loss 51,170.
        {5, "cRegionIndex", 3}, {5, "cSustainablePropertyValue", 80000}, {5, "cSLTV", 1.125},
        {5, "cSLTVBand", 3}, {5, "cDTIClass", 2}, {5, "cBaseFoF", 0.6}, {5, "cUnderwriterHit", 1.2},
        {5, "cFTBHit", 1.1}, {5, "cBankrupcyOrderHit", 2}, {5, "cAdverseCredit", 2}, {5, "cFoFHitTotal", 3.96},
        {5, "cFoFAdjperLoan", 1}, {5, "cQSAHit", 0.1}, {5, "cMVDAdj", 0.496}, {5, "cIndexedPropValuePostMVDAdj", 50400},
        {5, "cLoanLossSeverity", 51170.0 / 90000}, {5, "cLoanRR", 1 - 51170.0 / 90000 + 0.045}, {5, "cLoanLoss", 51170},
        // 6: 1,200,000 in region 2, valued in the closing quarter: the
        // illiquid band from 1,000,000 adds 0.1 to the decline, 1 - 0.7 x 0.9
        // = 0.37, stressed 756,000; prior arrears of 2 months hit 1.3 (the
        // 7-12 month hit is 1.0): FoF 0.13. Proceeds exceed balance and carry:
        // LS at the floor, RR 1 - 0.15 + 0.045, no loss.
        {6, "cSLTV", 0.5}, {6, "cPriorMortgArrHit", 1.3}, {6, "cAdverseCredit", 1.3}, {6, "cFoFAdjperLoan", 0.13},
        {6, "cIlliquidPropHit", 0.1}, {6, "cMVDAdj", 0.37}, {6, "cIndexedPropValuePostMVDAdj", 756000},
        {6, "cLoanLossSeverity", 0.15}, {6, "cLoanRR", 0.895}, {6, "cLoanLoss", 0},
        // 7: out of arrears for 366 days / 30.4 = 12 months: recent-arrears hit
        // 1.4; debt consolidation of a prime deal keeps 1.0. FoF 0.14; stressed
        // 112,000, costs 10,600, carry 4,500: loss 0.14 x 3,100.
        {7, "cRecentArrearsHit", 1.4}, {7, "cDebtConsolidationHit", 1}, {7, "cAdverseCredit", 1.4},
        {7, "cFoFAdjperLoan", 0.14}, {7, "cLoanLossSeverity", 0.15}, {7, "cLoanLoss", 434},
    });
}

TEST_F(UkRun, PrimeFiguresOfTheBBBScenario) {
    ExpectOk(Lumorun());
    // Stress 2.5, declines 0.36 (regions 1 and 3) and 0.2 (region 2), loss
    // severity floor 0.10; the hits are those of AAA.
    ExpectFigures("res_BBB.csv", {
        // 1: 2.5 x 0.02; stressed 312,500 x 0.64 = 200,000, costs 15,000;
        // (8,550 + 190,000 - 185,000) / 190,000 = 0.0713 lies below the floor
        // 0.10; RR 1 - 0.10 + 0.045; loss 0.05 x 13,550.
        {1, "cBaseFoF", 0.05}, {1, "cFoFAdjperLoan", 0.05}, {1, "cBaseMVD", 0.64}, {1, "cMVDAdj", 0.36},
        {1, "cIndexedPropValuePostMVDAdj", 200000}, {1, "cLoanRRCap", 0.945}, {1, "cLoanLossSeverity", 0.1},
        {1, "cLoanRR", 0.945}, {1, "cLoanLoss", 677.5},
        // 2: 2.5 x 0.06 x 2.25; decline 1 - 0.8 x 0.95 = 0.24, stressed 136,800,
        // costs 11,840: LS (156,750 - 124,960) / 150,000.
        {2, "cFoFAdjperLoan", 0.3375}, {2, "cBaseMVD", 0.8}, {2, "cMVDAdj", 0.24},
        {2, "cIndexedPropValuePostMVDAdj", 136800}, {2, "cLoanLossSeverity", 31790.0 / 150000},
        {2, "cLoanLoss", 0.3375 * 31790},
        // 3: 0.05 x 1.3; decline 1 - 0.64 x 0.98 = 0.3728.
        {3, "cFoFAdjperLoan", 0.065}, {3, "cMVDAdj", 0.3728}, {3, "cLoanRRCap", 0.96},
        // 4: arrears floor 0.3 in BBB.
        {4, "cBaseFoFWithArrears", 0.3}, {4, "cFoFAdjperLoan", 0.3},
        // 5: 2.5 x 0.12 x 3.96 = 1.188, still capped; decline 1 - 0.64 x 0.9.
        {5, "cFoFHitTotal", 3.96}, {5, "cFoFAdjperLoan", 1}, {5, "cMVDAdj", 0.424},
        // 6 and 7: 0.05 x 1.3 and 0.05 x 1.4.
        {6, "cFoFAdjperLoan", 0.065}, {6, "cMVDAdj", 0.28}, {7, "cFoFAdjperLoan", 0.07},
    });
}

TEST_F(UkRun, APropertySharedByTwoBorrowersSplitsItsValueByDrawnBalance) {
    fs::copy_file(uke2e::kFixtures + "tape_shared.csv", dir / "tape_shared.csv");
    settings["@TAPE@"] = "tape_shared.csv";
    ExpectOk(Lumorun());
    // 150,000 and 50,000 on one 200,000 property, both valued 2022-06-30: the
    // property value is the mean 200,000, indexed 250,000, sustainable
    // 200,000 for each loan. Each borrower's SLTV counts only its own loans
    // on the property: 0.75 and 0.25. The stressed value 250,000 x 0.56 =
    // 140,000 is shared 0.75 / 0.25: 105,000 and 35,000; the fixed cost too:
    // 3,750 + 5,250 = 9,000 and 1,250 + 1,750 = 3,000. Carry 6,750 and 2,250.
    // LS (6,750 + 150,000 - 96,000) / 150,000 = 0.405 = (2,250 + 50,000 -
    // 32,000) / 50,000; losses 0.1 x 60,750 and 0.1 x 20,250.
    // Year 1: (105,000 - 3,750 - 5,250) / 145,400.81089 (150,000 amortised
    // over 12 of its 276 months).
    ExpectFigures("res_AAA.csv", {
        {1, "cIndexedPropValue", 250000}, {1, "cSustainablePropertyValue", 200000}, {1, "cSLTV", 0.75},
        {1, "cFoFAdjperLoan", 0.1}, {1, "cIndexedPropValuePostMVDAdj", 105000}, {1, "cLoanForeclosureCost", 9000},
        {1, "cLoanLossSeverity", 0.405}, {1, "cLoanRR", 0.64}, {1, "cLoanLoss", 6075},
        {1, "cLoanRRVectorSce1", 96000 / 145400.81089},
        {2, "cIndexedPropValue", 250000}, {2, "cSLTV", 0.25}, {2, "cIndexedPropValuePostMVDAdj", 35000},
        {2, "cLoanForeclosureCost", 3000}, {2, "cLoanLossSeverity", 0.405}, {2, "cLoanRR", 0.64},
        {2, "cLoanLoss", 2025},
    });
}

TEST_F(UkRun, AutomatedValuationsTakeTheirHaircutsAndNewerDates) {
    fs::copy_file(uke2e::kFixtures + "tape_avm.csv", dir / "tape_avm.csv");
    settings["@TAPE@"] = "tape_avm.csv";
    ExpectOk(Lumorun());
    // Region 1; a value of 2024 Q2 is indexed by 125 / 125, one of 2022 by
    // 125 / 100. Haircuts: 2 % for any AVM + the provider's 5 % (provider 1)
    // or 7 % (provider 2) below AVM band 2 + 10 % below confidence 0.8, else 3 %.
    ExpectFigures("res_AAA.csv", {
        // 1: an AVM valuation of 200,000 with no confidence (read as 1.0),
        // provider 2: 2 % + 7 % + 3 % = 12 %: 176,000; sustainable x 0.8.
        {1, "cValuationTypeRpt", 0.12}, {1, "cPropValueLatestAdj", 176000}, {1, "cIndexedPropValue", 176000},
        {1, "cSustainablePropertyValue", 140800}, {1, "cUpdatedAVMFlag", 0},
        // 2: an AVM of 300,000 newer than the 2022 valuation: 5 % + 2 % + 3 %
        // = 10 %: 270,000, dated 2024-05-01, so indexed by 1.
        {2, "cValuationTypeRpt", 0.1}, {2, "cPropValueLatestAdj", 270000}, {2, "cIndexedPropValue", 270000},
        {2, "cUpdatedAVMFlag", 1}, {2, "cSLTV", 150000.0 / 216000},
        // 3: an AVM older than the valuation: the valuation's 250,000 stays,
        // indexed 312,500; the report column shows the AVM haircut
        // 5 % + 2 % + 10 % (confidence 0.5).
        {3, "cValuationTypeRpt", 0.17}, {3, "cPropValueLatestAdj", 250000}, {3, "cIndexedPropValue", 312500},
        {3, "cUpdatedAVMFlag", 0},
        // 4: an AVM of 1,200,000 lies in band 2: no provider haircut, 2 % + 3 %.
        {4, "cValuationTypeRpt", 0.05}, {4, "cPropValueLatestAdj", 1140000}, {4, "cUpdatedAVMFlag", 1},
        {4, "cIlliquidPropHit", 0.1},
    });
}

TEST_F(UkRun, TheSecondTapeTemplateReadsItsOwnColumns) {
    fs::copy_file(uke2e::kFixtures + "tape_boe.csv", dir / "tape_boe.csv");
    settings["@TAPE@"] = "tape_boe.csv";
    settings["@BOE@"] = "TRUE";
    settings["@REPAYTEXT@"] = "Repayment";
    ExpectOk(Lumorun());
    // Region 1, valued in 2022 as "UKINDEXED" (code 6, haircut 0): indexed
    // 1.25 x value. Certification codes 1, 4, 5, 6 are certified, and a
    // certified hit is at least cell 3 of its row, 1.2.
    ExpectFigures("res_AAA.csv", {
        // 1: revised index 2 at 3 %: margin 0.01 + 0.03 - 0.02 = 0.02, rate
        // 4 %, carry 190,000 x 0.04 / 12 x 18 = 11,400, cap 0.06 + 0.85.
        // Certification 1.0 raised to 1.2: FoF 0.12. LS (11,400 + 190,000 -
        // 161,250) / 190,000; loss 0.12 x 40,150. Balance after 12 of 276
        // months at 4 % / 12: 184,858.10145.
        {1, "cCertificationHit", 1.2}, {1, "cFoFAdjperLoan", 0.12}, {1, "cLoanCarryCost", 11400},
        {1, "cLoanRRCap", 0.91}, {1, "cLoanLossSeverity", 40150.0 / 190000}, {1, "cLoanLoss", 4818},
        {1, "cLoanCurrBalRRVectorSce1", 184858.10145}, {1, "cLoanRRVectorSce1", 161250 / 184858.10145},
        // 2: seasoned (haircut 0.5) interest-only flat; certification 1.3 ->
        // 1.15, raised to 1.2; judgements 1 + 2 of the second borrower = 3
        // (band 3, 2.0 -> 1.5); second borrower bankrupt 2.0 -> 1.5. DTI class
        // 2: base 5 x 0.03; total 1.5 x 1.2 x 1.5 = 2.7; FoF 0.405. Flat QSA
        // 0.05: stressed 250,000 x 0.56 x 0.95 = 133,000; LS (6,750 + 150,000 -
        // 121,350) / 150,000 = 0.236. Matured by its tape date 2040 in year 20.
        {2, "cBaseFoF", 0.15}, {2, "cCertificationHit", 1.2}, {2, "cCertificationHitWithNoHitHaircut", 1.3},
        {2, "cLegalCaseHit", 1.5}, {2, "cLegalCaseHitWithNoHitHaircut", 2}, {2, "cBankrupcyOrderHit", 1.5},
        {2, "cAdverseCredit", 1.5}, {2, "cFoFHitTotal", 2.7}, {2, "cFoFAdjperLoan", 0.405}, {2, "cQSAHit", 0.05},
        {2, "cIndexedPropValuePostMVDAdj", 133000}, {2, "cLoanLossSeverity", 0.236}, {2, "cLoanLoss", 0.405 * 35400},
        {2, "cLoanCurrBalRRVectorSce1", 150000}, {2, "cLoanCurrBalRRVectorSce20", 0},
        // 3: buy-to-let by occupancy, first-time buyer by its list code:
        // 1.3 x 1.1; debt consolidation of a prime deal keeps 1.
        {3, "cBTLHit", 1.3}, {3, "cFTBHit", 1.1}, {3, "cCertificationHit", 1}, {3, "cFoFAdjperLoan", 0.143},
        {3, "cLoanLoss", 0.143 * 6728},
        // 4: payment holiday 1.1 x prior arrears of the second borrower 1.2
        // x certification 1.2; the AVM is not current, so it is not used.
        {4, "cPriorMortgArrHit", 1.2}, {4, "cFoFHitTotal", 1.2 * 1.1 * 1.2}, {4, "cFoFAdjperLoan", 0.1584},
        {4, "cPropValueLatestAdj", 200000}, {4, "cUpdatedAVMFlag", 0},
    });
    // The interest-only window follows the maturity from origination and
    // term, 2039; the one window leaves the second label without a text,
    // written empty (<Value/>, which holds no text to read) over the
    // configuration's placeholder.
    const auto deal = DealResults();
    EXPECT_EQ(deal.at("rIOTopText"), (std::vector<std::string>{"2039 - 2041"}));
    EXPECT_EQ(deal.at("rIOTopFF"), std::vector<std::string>{"0.1029661017"});  // 0.405 x 150,000 / 590,000
}

TEST_F(UkRun, APriorChargeAndAFurtherAdvance) {
    fs::copy_file(uke2e::kFixtures + "tape_prior.csv", dir / "tape_prior.csv");
    settings["@TAPE@"] = "tape_prior.csv";
    settings["@DRAWN@"] = "TRUE";
    ExpectOk(Lumorun());
    ExpectFigures("res_AAA.csv", {
        // 1: 100,000 drawable to 120,000 behind a prior charge of 80,000 on a
        // property indexed to 312,500 (sustainable 250,000): exposure 180,000,
        // SLTV 0.72. Prior charge rate 2 % + 3 % = 5 %: its carry 80,000 x 0.05
        // / 12 x 18 = 6,000; the loan's carry on the drawable amount 120,000 x
        // 0.03 / 12 x 18 = 5,400, 11,400 in all; cap 5,400 / 120,000 + 0.85.
        // Stressed 175,000, costs 13,750: left for the loan 175,000 - 13,750 -
        // 6,000 - 80,000 = 75,250; LS (11,400 + 120,000 - 6,000 - 75,250) /
        // 120,000 = 50,150 / 120,000; RR 1 - LS + 0.045; loss 0.1 x 50,150.
        // Year 1: 75,250 over 120,000 amortised 12 of 276 months.
        {1, "cSLTV", 0.72}, {1, "cFoFAdjperLoan", 0.1}, {1, "cLoanCarryCost", 11400}, {1, "cLoanRRCap", 0.895},
        {1, "cLoanLossSeverity", 50150.0 / 120000}, {1, "cLoanRR", 1 - 50150.0 / 120000 + 0.045},
        {1, "cLoanLoss", 5015}, {1, "cLoanCurrBalRRVectorSce1", 116320.64872},
        {1, "cLoanRRVectorSce1", 75250 / 116320.64872},
        // 2: repaid in full: no foreclosure frequency, no recovery, no loss,
        // no balance in any year; the severity's quotient over a zero balance
        // is minus infinity, so the floor stands.
        {2, "cFoFAdjperLoan", 0}, {2, "cLoanRR", 0}, {2, "cLoanLossSeverity", 0.15}, {2, "cLoanLoss", 0},
        {2, "cLoanCurrBalRRVectorSce1", 0}, {2, "cLoanRRVectorSce1", 0},
    });
}

TEST_F(UkRun, ABorrowersInstalmentsAddUpAcrossItsLoans) {
    fs::copy_file(uke2e::kFixtures + "tape_borrower.csv", dir / "tape_borrower.csv");
    settings["@TAPE@"] = "tape_borrower.csv";
    ExpectOk(Lumorun());
    // Instalments at 3 % over 300 months: 474.21 for 100,000 and 237.11 for
    // 50,000. Borrower B10 holds tape lines 1 and 3: (474.21 + 237.11) /
    // 1,500 = 0.474, class 2, base 5 x 0.03 on both loans; B11's 474.21 /
    // 1,500 = 0.316 stays in class 1. Each loan's SLTV counts its own
    // property: 100,000 / 160,000 and 50,000 / 100,000.
    ExpectFigures("res_AAA.csv", {
        {1, "cDTIClass", 2}, {1, "cSLTV", 0.625}, {1, "cFoFAdjperLoan", 0.15},
        {3, "cDTIClass", 2}, {3, "cSLTV", 0.5}, {3, "cFoFAdjperLoan", 0.15},
        {2, "cDTIClass", 1}, {2, "cFoFAdjperLoan", 0.1},
    });
    // The borrower's lines stay together in the result file.
    const auto lines = e2e::SplitLines(Read("res_AAA.csv"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 2) + lines[1].substr(0, 2) + lines[2].substr(0, 2), "1,3,2,");
}

TEST_F(UkRun, SubPrimeDealsReadTheSubPrimeTables) {
    settings["@COLLATERAL_UK@"] = "SUBPRIME";
    settings["@COLLATERAL_BTL@"] = "SUBPRIME";
    ExpectOk(Lumorun());
    // The sub-prime table is twice the prime one; buy-to-let, first-time buyer
    // and recent arrears read their second entries, and debt consolidation
    // hits only sub-prime deals.
    ExpectFigures("res_AAA.csv", {
        {1, "cBaseFoF", 0.2}, {1, "cFoFAdjperLoan", 0.2},
        {2, "cBaseFoF", 0.6}, {2, "cFoFAdjperLoan", 1},                    // 0.6 x 2.25 capped
        {3, "cBTLHit", 1.6}, {3, "cFoFAdjperLoan", 0.32},                 // 0.2 x 1.6
        {4, "cBaseFoFWithArrears", 0.7}, {4, "cFoFAdjperLoan", 0.7},      // sub-prime arrears floor
        {5, "cFTBHit", 1.2}, {5, "cFoFHitTotal", 1.2 * 1.5 * 1.2 * 2.0}, {5, "cFoFAdjperLoan", 1},
        {6, "cFoFAdjperLoan", 0.26},                                      // 0.2 x 1.3
        {7, "cRecentArrearsHit", 1.6}, {7, "cDebtConsolidationHit", 1.25}, {7, "cFoFHitTotal", 2},
        {7, "cFoFAdjperLoan", 0.4},
    });
}

TEST_F(UkRun, RecoveryVectorsByYear) {
    ExpectOk(Lumorun());
    // Years run from the run date. House prices stay at the stressed value
    // for 24 + 12 = 36 months, then grow 2 % a year: year 4 is 1.02 x stressed.
    // Repayment loans amortise over their remaining 276 months at 3 % / 12:
    // b(m) = pv (1 + r)^m - P ((1 + r)^m - 1) / r with P = pv r / (1 - (1 + r)^-276),
    // giving 184,174.36047 and 32,798.87161 for 190,000 after 12 and 240
    // months. Interest-only loans keep their balance to the year of maturity
    // (2039 for loan 2, 2047 for loan 5).
    // Year recovery = (value - 5,000 - 5 % of value) / balance, at most
    // 1 + 4.5 % carry and then at most the loan's cap.
    ExpectFigures("res_AAA.csv", {
        {1, "cPropertyRRVectorSce4", 178500}, {1, "cLoanCurrBalRRVectorSce1", 184174.36047},
        {1, "cLoanCurrBalRRVectorSce20", 32798.87161}, {1, "cLoanRRVectorSce1", 161250 / 184174.36047},
        {1, "cLoanRRVectorSce20", 0.895},
        {2, "cPropertyRRVectorSce4", 122094}, {2, "cLoanCurrBalRRVectorSce1", 150000},
        {2, "cLoanCurrBalRRVectorSce20", 0}, {2, "cLoanRRVectorSce1", 108715.0 / 150000}, {2, "cLoanRRVectorSce20", 0},
        // 3: (109,760 - 10,488) / 96,933.87393 > 1, capped by 0.91.
        {3, "cLoanCurrBalRRVectorSce1", 96933.87393}, {3, "cLoanRRVectorSce1", 0.91},
        // 5: year 20 value 50,400 x 1.02^17 = 70,572.1675.
        {5, "cLoanCurrBalRRVectorSce20", 90000}, {5, "cLoanRRVectorSce1", 42880.0 / 90000},
        {5, "cLoanRRVectorSce20", (70572.16752729821 * 0.95 - 5000) / 90000},
    });
    // Balances belong to the first scenario of a chunk: later scenarios show
    // the reset columns, but their recovery rates still use the balances.
    ExpectFigures("res_BBB.csv", {
        {1, "cLoanCurrBalRRVectorSce1", 0}, {2, "cLoanCurrBalRRVectorSce1", 0},
        {2, "cLoanRRVectorSce1", 124960.0 / 150000}, {5, "cLoanRRVectorSce1", 49720.0 / 90000},
    });
}

}  // namespace
