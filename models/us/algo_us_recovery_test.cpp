#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/us/testing/us_test_support.h"

namespace {

using ustest::Chunk;
using Cells = std::vector<std::pair<std::string, std::string>>;

Chunk RecoveryWithCells(const Cells& cells, int copies = 1) {
    Chunk c(copies);
    for (const auto& [name, text] : cells)
        for (int row = 0; row < copies; ++row) c.Cell(name, text, row);
    return c;
}

// L1 in AAA, worked by hand:
//   value after the index 250000 x 1.25 = 312500; AAA decline 0.3825 (no
//   reduction for a current loan): stressed value V = 192968.75;
//   distressed-sale discount -0.05 x ln(250000) + 0.8 = 0.17853919; sale
//   price P = V x (1 - 0.17853919) = 158516.26564924;
//   liquidation in 24 + 6 = 30 months; taxes 2 % of 250000 = 5000 a year;
//   costs 0.02 V + 0.06 P + 5000 + (5000 + 0.01 V) / 12 x 30 = 35694.569689;
//   amortisation credit of 12 months of 301 at 4 %: 1 - ((1 + r)^301 -
//   (1 + r)^12) / ((1 + r)^301 - 1), r = 0.04 / 12: 0.0236482945205;
//   advanced interest 180000 x (1 - credit) x 0.04 / 12 x 30 = 17574.330699;
//   no insurance, no QM liability: severity (35694.57 + 180000 + 17574.33 -
//   158516.27) / 180000 - 0.0236483 = 0.39164412069248 above the floor 0.1.
// Base case: a decline of 0.05 less the reduction 0.1 of a current loan,
// -0.05: the severity -0.154 lies below the floor 0.05.
TEST(UsLossSeverity, TheFixtureLoanL1) {
    Chunk c;
    c.Run(1);
    EXPECT_NEAR(c.Number("cBaseMVD"), 0.05, 1e-15);
    EXPECT_NEAR(c.Number("cMVD"), 0.3825, 1e-15);
    EXPECT_NEAR(c.Number("cDSA"), 0.17853919, 5e-9);
    EXPECT_EQ(c.Number("cPropertyValuePostCSW"), 312500);
    EXPECT_EQ(c.Number("cTaxesAndInsurance"), 5000);
    EXPECT_EQ(c.Number("cBalanceLS"), 180000);
    EXPECT_NEAR(c.Number("cOneMonthInterest"), 600, 1e-10);
    EXPECT_EQ(c.Number("cForeclosureTimelineBase"), 30);
    EXPECT_EQ(c.Number("cForeclosureTimelineSS"), 30);
    EXPECT_NEAR(c.Number("cAmortizationCredit"), 0.0236482945205, 1e-12);
    EXPECT_NEAR(c.Number("cMvdInflation"), 0.3825, 1e-15);
    EXPECT_NEAR(c.Number("cSalePrice"), 158516.26564924, 1e-7);
    EXPECT_NEAR(c.Number("cOtherCosts"), 35694.569689, 1e-5);
    EXPECT_EQ(c.Number("cLegalCost"), 5000);
    EXPECT_NEAR(c.Number("cBaseLS"), 0.05, 1e-17);
    EXPECT_NEAR(c.Number("cLS"), 0.39164412069248, 5e-15);
    EXPECT_NEAR(1 - c.Number("cLS"), 0.60835587930752, 5e-15);
    EXPECT_EQ(c.Number("cRptLS"), c.Number("cLS"));
    EXPECT_EQ(c.Number("cRptMVD"), c.Number("cMVD"));
    EXPECT_EQ(c.Number("cLS_adv_rate"), 1);  // 0.415 < 0.9: the interest is advanced
    EXPECT_NEAR(c.Number("cLS_no_adv"), 0.39164412069248, 5e-15);
    EXPECT_EQ(c.Number("cRptLSFloor"), 0);
    // Ratios become fractions.
    EXPECT_NEAR(c.Number("cLoanOCLTV"), 0.576, 1e-15);
    EXPECT_EQ(c.Number("cLoanOLTV"), 0.8);
    EXPECT_NEAR(c.Number("cRptSLTV"), 0.576 / 0.6175, 1e-15);
    EXPECT_EQ(c.Number("cRptReserveRatio"), 0.15);
    // One borrower: the balance and its reserves credit.
    EXPECT_EQ(c.Number("cSingleBorrower"), 180000);
    EXPECT_NEAR(c.Number("cSingleBorrowerCredit"), 30000, 1e-9);
    EXPECT_EQ(c.Number("cSingleBorrowerMissing"), 0);
    // Report codes: amortising (1), purchase 6 (main 1), retail, a single
    // family home, no prepayment penalty (2), first lien, current (status 2),
    // a fixed 30-year loan (13; fixed detail 2).
    EXPECT_EQ(c.Number("cRptAmortType"), 1);
    EXPECT_EQ(c.Number("cRptLoanPurposeType"), 6);
    EXPECT_EQ(c.Number("cRptLoanPurposeTypeMain"), 1);
    EXPECT_EQ(c.Number("cRptUWSource"), 1);
    EXPECT_EQ(c.Number("cRptPropPropertyType"), 1);
    EXPECT_EQ(c.Number("cRptHELOC"), 0);
    EXPECT_EQ(c.Number("cRptloanPrepmtPenaltyType"), 2);
    EXPECT_EQ(c.Number("cRptLoanLienPosition"), 1);
    EXPECT_EQ(c.Number("cRptCurrPaymentStatus"), 2);
    EXPECT_EQ(c.Number("cRptPoolMemoCurrPaymentStatus"), 2);
    EXPECT_EQ(c.Number("cRptLoanProductTot"), 11);
    EXPECT_EQ(c.Number("cRptLoanProduct"), 13);
    EXPECT_EQ(c.Number("cRptPMFixedProduct"), 1);
    EXPECT_EQ(c.Number("cRptPMFixedDetailProduct"), 2);
    EXPECT_EQ(c.Number("cRptpropValuationTypeOrig"), 1);
    EXPECT_EQ(c.Number("cFof_aaa"), c.Number("cFoF"));
    EXPECT_EQ(c.Number("cLs_aaa"), c.Number("cLS"));
    EXPECT_EQ(c.Number("cFof_b"), 0);
    EXPECT_EQ(c.Number("cBaloon"), 0);
    EXPECT_NEAR(c.Number("cReservesx"), 1.0 / 6, 1e-15);
    // Run state: 0.39164412069248 x 0.014975567577237 x 180000.
    EXPECT_NEAR(c.state().expectedLossByScenario_.at(1), 1055.7167392184, 5e-10);
    EXPECT_NEAR(c.state().baseFofBalance_, 180000 * 0.0052245434041948, 1e-9);
    EXPECT_EQ(c.state().balanceByStateName_.at("CA"), 180000);
    EXPECT_EQ(c.set().aRptStressScenario, 1);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrNames(1), "AGGREGATOR - BELOW AVERAGE");
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrBalance(1), 180000);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrLoanCnt(1), 1);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrHit(1), 0.05);
    // The empty-named record, sorted behind.
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrNames(2), "");
}

TEST(UsLossSeverity, ASecondLienLosesEverything) {
    Chunk c = RecoveryWithCells({{"loanLienPosition", "2"}});
    c.Run(1);
    for (const char* name : {"cBaseLS", "cLS", "cLS_no_adv", "cLS_adv_rate", "cRptLS"})
        EXPECT_EQ(c.Number(name), 1.0) << name;
    EXPECT_NEAR(c.state().expectedLossByScenario_.at(1), c.Number("cFoF") * 180000, 1e-9);
}

TEST(UsLossSeverity, OneMonthOfInterest) {
    struct Case {
        const char* provider;
        const char* coupon;
        double interest;
    };
    // MI providers 15 to 24 earn one point less, never negative.
    const Case cases[] = {{"20", "0.005", 0}, {"20", "0.05", 400}, {"0", "0.05", 500}};
    for (const Case& k : cases) {
        Chunk c = RecoveryWithCells({{"loanMIProvider", k.provider}, {"loanCurrCoupon", k.coupon},
                                     {"loanIREffectiveOrig", k.coupon}, {"loanBalCurr", "120000"}});
        c.Run(1);
        EXPECT_NEAR(c.Number("cOneMonthInterest"), k.interest, 1e-10) << k.provider << " " << k.coupon;
    }
}

TEST(UsLossSeverity, OriginatorRecordsCountOncePerLoan) {
    Chunk c(2);
    c.Cell("loanOriginatorID", "1001", 0);
    c.Cell("loanOriginatorID", "1001", 1);
    c.Cell("loanBalCurr", "100000", 1);
    c.Run(1, true);
    ASSERT_EQ(c.state().originatorRecords_.size(), 2u);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrNames(1), "First Coast Lending");
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrBalance(1), 280000);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrLoanCnt(1), 2);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrHit(1), -0.05);
    // The chunk's second scenario changes nothing in the records.
    c.Run(6, false);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrBalance(1), 280000);
    EXPECT_EQ(c.algo().getUS_rTopOrigAggrLoanCnt(1), 2);
    // The borrower amounts hold one balance, not one per scenario.
    EXPECT_EQ(c.Number("cSingleBorrower", 0), 180000);
}

TEST(UsLossSeverity, PaymentStatusCodes) {
    struct Case {
        const char* history;
        Cells more;
        double status, memo;
    };
    const Case cases[] = {
        {"000000000004", {}, 1, 0},  // status 6 is reset to 1, no pool-memo status
        {"000000000003", {}, 5, 5},
        {"000000000003", {{"borrMthsBankruptcy", "2"}}, 5, 9},
        {"000000000000", {{"loanMthsForeclosure", "1"}}, 2, 9},
        {"", {}, 1, 1},
    };
    for (const Case& k : cases) {
        Cells cells = k.more;
        cells.push_back({"borrMostRecent12MthPayHist", k.history});
        Chunk c = RecoveryWithCells(cells);
        c.Run(1);
        EXPECT_EQ(c.Number("cRptCurrPaymentStatus"), k.status) << k.history;
        EXPECT_EQ(c.Number("cRptPoolMemoCurrPaymentStatus"), k.memo) << k.history;
    }
}

TEST(UsLossSeverity, ProductCodes) {
    // An adjustable loan fixed for 400 months: product 7 and no detail code.
    Chunk arm = RecoveryWithCells({{"loanAmortisationMethod", "2"}, {"loanIniFixedRatePer", "400"},
                                   {"loanIRIndex", "1"}, {"loanLifetimeMaxIRCap", "0.1"},
                                   {"loanLifetimeMaxIRFloor", "0.02"}});
    arm.Run(1);
    EXPECT_EQ(arm.Number("cRptLoanProductTot"), 1);
    EXPECT_EQ(arm.Number("cRptLoanProduct"), 7);
    EXPECT_EQ(arm.Number("cRptPMArmProduct"), 1);
    EXPECT_EQ(arm.Number("cRptPMArmDetailProduct"), 0);
    EXPECT_EQ(arm.Number("cBaloon"), 400);
    struct Case {
        Cells cells;
        double product;
    };
    const Case cases[] = {
        {{{"loanTermOrig", "180"}, {"loanTermAmortOrig", "180"}}, 12},
        {{{"loanTermOrig", "480"}, {"loanTermAmortOrig", "480"}}, 14},
        {{{"loanOrigIntOnlyTerm", "60"}}, 15},  // 60 + 360 > 360
        {{{"loanOCLTV", "1.05"}, {"loanOLTV", "1.05"}}, 17},
    };
    for (const Case& k : cases) {
        Chunk c = RecoveryWithCells(k.cells);
        c.Run(1);
        EXPECT_EQ(c.Number("cRptLoanProduct"), k.product);
    }
}

TEST(UsLossSeverity, ScenarioCopies) {
    Chunk c;
    c.Run(3);
    for (const char* name : {"cFof_aaa", "cLs_aaa", "cFof_b", "cLs_b"}) EXPECT_EQ(c.Number(name), 0) << name;
    c.Run(6, false);
    EXPECT_EQ(c.Number("cFof_b"), c.Number("cFoF"));
    EXPECT_EQ(c.Number("cLs_b"), c.Number("cLS"));
    EXPECT_EQ(c.Number("cFof_aaa"), 0);
    // The reported scenario is the chunk's first one.
    EXPECT_EQ(c.set().aRptStressScenario, 3);
}

// L1 after its foreclosure frequency, for the severity called directly.
struct Severity {
    Severity() { c.Frequency(1); }
    Chunk c;
};

TEST(UsScenarioSeverity, AmortisationCreditOfAZeroCoupon) {
    // 60 credited months of 240 at no interest: 1 - (1 - 60 / 240) = 0.25.
    Severity s;
    s.c.set().aLSRatingStresses[1][1] = 60;
    s.c.table().cRemainingAmortizationTerm->SetNumber(0, 240);
    s.c.table().loanCurrCoupon->StoreNumber(0, 0.0);
    s.c.algo().CalcSeverity(0, 1, 0.3825);
    EXPECT_EQ(s.c.Number("cAmortizationCredit"), 0.25);
    EXPECT_EQ(s.c.Number("cRptPoolMemoAmortizationCredit"), 0.25);
}

TEST(UsScenarioSeverity, AdvancingOfALoanInArrears) {
    // Eight payments behind, a severity below 1: advanced only when more
    // than four of the last six months were advanced.
    for (const auto& [advance, cap, expected] :
         {std::tuple{"5", 999.0, 1}, std::tuple{"4", 999.0, 0}, std::tuple{"5", 0.0, 0}}) {
        Chunk c = RecoveryWithCells({{"borrMostRecent12MthPayHist", "000000000004"}, {"loanArrsNumPayments", "8"},
                                     {"loanSixMonthAdvance", advance}});
        c.set().aAdvancingCap = cap;
        c.Run(1);
        EXPECT_LT(c.Number("cLS"), 1.0);
        EXPECT_EQ(c.Number("cLS_adv_rate"), expected) << advance << " " << cap;
        EXPECT_EQ(c.Number("cAmortizationCredit"), 0);  // not current
    }
}

TEST(UsScenarioSeverity, VeteransAffairsGuaranteeAndMortgageInsuranceBounds) {
    // Code 35: exposure min(200000, costs + balance + interest x months),
    // band 3 from 144000: min(104250, 0.25 x exposure); the severity between
    // 0.05 and 0.9.
    Chunk c = RecoveryWithCells({{"loanMIProvider", "35"}});
    c.Run(1);
    const double exposure = c.Number("cLoanExposure");
    EXPECT_NEAR(exposure, std::min(200000.0, c.Number("cOtherCosts") + 180000 + 600 * 30), 1e-6);
    EXPECT_NEAR(c.Number("cMICoverage"), std::min(104250.0, 0.25 * exposure) * 0.9 * 1.0, 1e-6);
    EXPECT_GE(c.Number("cLS"), 0.05);
    EXPECT_LE(c.Number("cLS"), 0.9);
    // Code 15 to 24: balance + 2/3 of the costs + interest x months, then
    // x 0.9 x 1.0 from the insurer tables; the severity at its floor 0.05.
    Chunk pmi = RecoveryWithCells({{"loanMIProvider", "18"}});
    pmi.Run(1);
    const double interest = 180000 * (0.04 - 0.01) / 12;
    EXPECT_NEAR(pmi.Number("cMICoverage"), (180000 + pmi.Number("cOtherCosts") * 2 / 3 + interest * 30) * 0.9, 1e-6);
    EXPECT_EQ(pmi.Number("cLS"), 0.05);
}

TEST(UsScenarioSeverity, PercentageCoverHaircuts) {
    // Code 38 with 25 % cover: payments until 78 % of the original value,
    // less the seasoning of 59 months, give the haircut band; a loan paid by
    // the lender (flag 2) has none.
    struct Case {
        const char* oltv;
        const char* flag;
        double haircut;
    };
    // OLTV 0.8: 78 % is reached after about 17 payments, long past: band 1.
    // OLTV 1.0: after about 124, 65 months from now: band 3 (60 and more).
    const Case cases[] = {{"0.8", "1", 0.0}, {"1.0", "1", 0.2}, {"1.0", "2", 0.0}};
    for (const Case& k : cases) {
        Chunk c = RecoveryWithCells({{"loanMIProvider", "38"}, {"loanMIPerc", "0.25"}, {"loanOLTV", k.oltv},
                                     {"loanOCLTV", k.oltv},
                                     {"loanBalOrig", k.oltv == std::string("0.8") ? "200000" : "250000"},
                                     {"loanMIPaidFlag", k.flag}});
        c.Run(1);
        EXPECT_EQ(c.Number("cMiHaircut"), k.haircut) << k.oltv << " " << k.flag;
        const double covered = (1 - c.Number("cAmortizationCredit")) * 180000 + c.Number("cOtherCosts") -
                               c.Number("cCommissions") - c.Number("cLegalCost") + 600 * std::min(30.0 - 3, 36.0);
        EXPECT_NEAR(c.Number("cMICoverage"), (1 - k.haircut) * 0.25 * covered * 0.9, 1e-6) << k.oltv;
    }
}

TEST(UsScenarioSeverity, AltADueDiligenceFloors) {
    for (const auto& [grade, floor] : {std::pair{"HC", 2.0}, std::pair{"NR", 1.0}}) {
        Chunk c = RecoveryWithCells({{"dueDilgenceResults", grade}});
        c.set().productVariant_ = AssumptionsUS::kAltA;
        c.Run(1);
        EXPECT_EQ(c.Number("cLS"), floor) << grade;
        EXPECT_EQ(c.Number("cLS_no_adv"), floor) << grade;
        EXPECT_EQ(c.Number("cBaseLS"), floor) << grade;
    }
    // "C" adds 0.05 to both.
    Chunk graded = RecoveryWithCells({{"dueDilgenceResults", "C"}});
    graded.set().productVariant_ = AssumptionsUS::kAltA;
    graded.Run(1);
    EXPECT_EQ(graded.Number("cDueDilgenceAdjustement"), 0.05);
}

TEST(UsScenarioSeverity, QualifiedMortgageLiability) {
    // A non-qualified mortgage applied for on 10 January 2014, California
    // (not judicial), score 720, income 108000 a year, full documentation
    // (type 1 < 4): ((3 x 200000 x 0.04 + 2 x 2000 + 4000) x 0.5 + 10500 +
    // 38000) x 0.15 / 180000. The scenario adds the extension of 2 months x
    // (5000 + 0.01 V) / 12 plus the payment when advanced, / 180000.
    Chunk c = RecoveryWithCells({{"qmType", "NQM"}, {"applicationDate", "20140110"}});
    c.Run(1);
    const double table = ((3 * 200000 * 0.04 + 2 * 2000 + 4000) * 0.5 + 10500 + 38000) * 0.15 / 180000;
    EXPECT_NEAR(c.algo().CalcQmAdjustment(0), table, 1e-15);
    const double value = 312500 * (1 - 0.3825);
    EXPECT_NEAR(c.Number("cQmAdjustment"), table + 2 * ((5000 + value * 0.01) / 12 + 954.83) / 180000, 1e-12);
    // One day earlier: only the timeline term.
    Chunk early = RecoveryWithCells({{"qmType", "NQM"}, {"applicationDate", "20140109"}});
    early.Run(1);
    EXPECT_EQ(early.algo().CalcQmAdjustment(0), 0);
    EXPECT_NEAR(early.Number("cQmAdjustment"), 2 * ((5000 + value * 0.01) / 12 + 954.83) / 180000, 1e-12);
    // Judicial New York with a low score and income, single-precision 0.25.
    Chunk judicial = RecoveryWithCells({{"qmType", "NQM"}, {"applicationDate", "20150101"}, {"propRegion1", "NY"},
                                        {"borrAllTotalMthIncome", "5000"}, {"borrPrimOrigFICOEquifax", "650"},
                                        {"borrPrimOrigFICOExperian", "650"}, {"borrPrimOrigFICOTransUnion", "650"}});
    judicial.Run(1);
    EXPECT_NEAR(judicial.algo().CalcQmAdjustment(0),
                ((3 * 200000 * 0.04 + 2 * 2000 + 4000) * 0.25 + 5500 + 22000) * 0.3 / 180000, 1e-15);
    // Safe-harbour and higher-priced QM: none.
    Chunk safe = RecoveryWithCells({{"qmType", "SHQM"}});
    safe.Run(1);
    EXPECT_EQ(safe.algo().CalcQmAdjustment(0), 0);
}

TEST(UsScenarioSeverity, AFloorInScenarioOneLowersTheCredit) {
    // Floor 0.5 above L1's AAA severity 0.3916: the credit of 0.0236 falls
    // by 0.5 - max(0.3916, 0.5 - 0.0236) = 0.0236, to 0.
    Chunk c;
    c.set().aLSRatingStresses[4][1] = 0.5;
    c.Run(1);
    EXPECT_EQ(c.Number("cRptLSFloor"), 1);
    EXPECT_NEAR(c.Number("cAmortizationCredit"), 0, 1e-15);
    EXPECT_EQ(c.Number("cLS"), 0.5);
    // The base case (floor 0.05 above its -0.154) keeps its credit.
    Chunk b;
    b.Frequency(1);
    b.algo().CalcLoanRecovery(0, true);
    b.algo().CalcSeverity(0, 7, b.Number("cBaseMVD"));
    EXPECT_EQ(b.Number("cRptLSFloor"), 1);
    EXPECT_NEAR(b.Number("cAmortizationCredit"), 0.0236482945205, 1e-12);
}

}  // namespace
