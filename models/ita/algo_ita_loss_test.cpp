#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "models/ita/testing/ita_test_support.h"

namespace {

using itatest::Chunk;

constexpr int kLossScenario = 1;

// The issue's loan: 140000 owed (loanBalCurr and loanBalCurrAdj), tribunal
// time 4 in region 1, DPO time 2, legal rate 5 %, penalty at most 2 % over a
// reference rate of 1 %, margin 1.8 % against a coupon of 2.5 %, foreclosure
// cost 8 %, recovery capped at 90 %; a property indexed at 209523.80952381
// with a decline of 33 % and a valuer's hit of 0.95; mortgage amount 300000.
struct Loan {
    double indexedValue = 200000 * (1 + 0.5 * 10.0 / 105);
    double cap = 0.9;
    double penalty = 0.02;
    double dpoTiming = 2;
    const char* rank = "1";
    const char* priorCharge = "0";
    const char* mortgageAmount = "300000";
    const char* balance = "140000";
    const char* balanceAdj = "140000";
};

void RunLoan(Chunk& c, const Loan& loan) {
    AssumptionsITA& a = c.set;
    a.aScenario = kLossScenario;
    a.aTribunalTimingTable = {0, 4};
    a.aForeclosureCostVariableTable = {0, 0.08};
    a.aDPOtiming = loan.dpoTiming;
    a.aLegalRate = 0.05;
    a.aPenaltyRate = loan.penalty;
    a.aCapRR = {0, loan.cap};
    DataContainerITA& t = c.table;
    c.Cell(t.propRegion2, "1");
    c.Cell(t.loanBalCurr, loan.balance);
    c.Cell(t.loanBalCurrAdj, loan.balanceAdj);
    c.Cell(t.loanIRMargin, "0.018");
    c.Cell(t.loanCurrCoupon, "0.025");
    c.Cell(t.loanEconomicRank, loan.rank);
    c.Cell(t.loanPriorChargeAmt, loan.priorCharge);
    c.Cell(t.loanMortgageAmount, loan.mortgageAmount);
    c.Cell(t.propInsuranceCost, "0");
    t.cEURIBOR->SetNumber(0, 0.01);
    t.cIndexedPropValue->SetNumber(0, loan.indexedValue);
    t.cMVDAdj->SetNumber(0, 0.33);
    t.cMVDPropValuerHit->SetNumber(0, 0.95);
    t.cWAJumboAdj->SetNumber(0, 1.0);
    t.cJumboAdj->SetNumber(0, 1.0);
    t.cServicerCreditLS->SetNumber(0, std::sqrt(0.95));
    c.algo.CalcPropValuePostMVDAdj(0);
    c.algo.CalcLoanRecovery(0, true);
    c.algo.CalcLoanRRAndLS(0);
}

TEST(AlgoITALoss, TheIssuesLoanWorkedByHand) {
    Chunk c;
    RunLoan(c, Loan{});
    const DataContainerITA& t = c.table;
    EXPECT_EQ(t.cTribunalTiming->GetValue(0), 4);
    EXPECT_EQ(t.cForeclosureCostVariable->GetValue(0), 0.08);
    EXPECT_EQ(t.cCarryTimeHorizonLegal->GetValue(0), 4);
    EXPECT_EQ(t.cCarryTimeHorizonDPO->GetValue(0), 2);
    EXPECT_EQ(t.cLoanBalCurrForEAD->GetValue(0), 140000);
    EXPECT_EQ(t.cLoanBalCurrForRR->GetValue(0), 140000);
    EXPECT_EQ(t.cCarryCostRate->GetValue(0), 0.05);
    // max(0.01 + 0.018, 0.025)
    EXPECT_DOUBLE_EQ(t.cCarryCostRateStandard->GetValue(0), 0.028);
    // 140000 x (4 x 0.05 + 0.01) and 140000 x ((2 - 1) x 0.05 + 0.01)
    EXPECT_DOUBLE_EQ(t.cLoanCarryCostLegal->GetValue(0), 29400);
    EXPECT_DOUBLE_EQ(t.cLoanCarryCostDPO->GetValue(0), 8400);
    // 0.028 x 140000 x 4 and x 2
    EXPECT_DOUBLE_EQ(t.cStandardCarryCostLegal->GetValue(0), 15680);
    EXPECT_DOUBLE_EQ(t.cStandardCarryCostDPO->GetValue(0), 7840);
    // 140000 x 0.08, and scaled by 2 / (4 + 1)
    EXPECT_DOUBLE_EQ(t.cLoanForeclosureCostLegal->GetValue(0), 11200);
    EXPECT_DOUBLE_EQ(t.cLoanForeclosureCostDPO->GetValue(0), 4480);
    EXPECT_NEAR(t.cAdjPropValueforRR->GetValue(0), 133361.9047619, 1e-7);
    // N = 0.67 x 0.95 x 209523.81 = 133361.90; N - 11200 = 122161.90 is the
    // least of the court bounds: 122161.90 / 140000. The DPO bounds are above
    // the cap: N - 4480 = 128881.90 over 140000 is 0.9206.
    EXPECT_NEAR(t.cLoanRRFullIncLC->GetValue(0), 0.87258503401361, 1e-14);
    EXPECT_NEAR(t.cLoanRRFullExcLC->GetValue(0), 0.87258503401361, 1e-14);
    EXPECT_DOUBLE_EQ(t.cLoanRRDPOIncLC->GetValue(0), 0.9);
    EXPECT_DOUBLE_EQ(t.cLoanRRDPOExcLC->GetValue(0), 0.9);
    // 140000 + 29400 - 122161.90 = 47238.10 is above the floor of 14000.
    EXPECT_NEAR(t.cLoanLS->GetValue(0), 0.33741496598639, 1e-14);
    EXPECT_NEAR(t.cLoanLSWithServCredit->GetValue(0), 0.32887142823301, 1e-14);
    EXPECT_EQ(t.cLoanRR->GetValue(0), 0.0);  // the base's rate is not Italian
}

TEST(AlgoITALoss, TheRatesByTheBoundThatBinds) {
    // A value of 1000000: N = 636500. Court claim 1.21, DPO claim 1.06.
    const struct {
        const char* what;
        double cap;
        const char* mortgageAmount;
        const char* rank;
        const char* priorCharge;
        double fullInc, fullExc, dpoInc, dpoExc, ls;
    } cases[] = {
        // Every rate at the cap; the floor keeps 10 % lost.
        {"cap", 0.9, "300000", "1", "0", 0.9, 0.9, 0.9, 0.9, 0.1},
        // Standard carry: (15680 + 140000) / 140000, (7840 + 140000) / 140000;
        // the balance bounds the rates without costs. A cap above 1 has no floor.
        {"standard carry", 2, "300000", "1", "0", 155680.0 / 140000, 1, 147840.0 / 140000, 1, 0},
        // Mortgage amount: 150000 - 11200 = 138800.
        {"mortgage amount", 2, "150000", "1", "0", 138800.0 / 140000, 138800.0 / 140000, 138800.0 / 140000,
         138800.0 / 140000, 0},
        // A prior charge of 50000 ranks ahead: claims 119400 and 98400, the
        // standard bounds 105680 and 97840, the balance 90000.
        {"prior charge", 2, "300000", "2", "50000", 105680.0 / 140000, 90000.0 / 140000, 97840.0 / 140000,
         90000.0 / 140000, 0},
        // The same charge on a first-ranked loan does not count.
        {"first rank", 2, "300000", "1", "50000", 155680.0 / 140000, 1, 147840.0 / 140000, 1, 0},
    };
    for (const auto& k : cases) {
        Chunk c;
        Loan loan;
        loan.indexedValue = 1000000 / 0.95;
        loan.cap = k.cap;
        loan.mortgageAmount = k.mortgageAmount;
        loan.rank = k.rank;
        loan.priorCharge = k.priorCharge;
        RunLoan(c, loan);
        const DataContainerITA& t = c.table;
        EXPECT_DOUBLE_EQ(t.cLoanRRFullIncLC->GetValue(0), k.fullInc) << k.what;
        EXPECT_DOUBLE_EQ(t.cLoanRRFullExcLC->GetValue(0), k.fullExc) << k.what;
        EXPECT_DOUBLE_EQ(t.cLoanRRDPOIncLC->GetValue(0), k.dpoInc) << k.what;
        EXPECT_DOUBLE_EQ(t.cLoanRRDPOExcLC->GetValue(0), k.dpoExc) << k.what;
        EXPECT_DOUBLE_EQ(t.cLoanLS->GetValue(0), k.ls) << k.what;
    }
}

TEST(AlgoITALoss, ANegativeRecoveryIsFlooredAtZeroAndTheWholeClaimIsLost) {
    // A value of 10000: N = 6700. Less the court's cost of 11200 nothing is
    // left; less the DPO cost of 4480, 2220.
    Chunk c;
    Loan loan;
    loan.indexedValue = 10000 / 0.95;
    RunLoan(c, loan);
    const DataContainerITA& t = c.table;
    EXPECT_EQ(t.cLoanRRFullIncLC->GetValue(0), 0.0);
    EXPECT_EQ(t.cLoanRRFullExcLC->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(t.cLoanRRDPOIncLC->GetValue(0), 2220.0 / 140000);
    EXPECT_DOUBLE_EQ(t.cLoanRRDPOExcLC->GetValue(0), 2220.0 / 140000);
    // 140000 + 29400 owed, nothing recovered.
    EXPECT_DOUBLE_EQ(t.cLoanLS->GetValue(0), 169400.0 / 140000);
}

TEST(AlgoITALoss, ThePenaltyIsAtMostTheReferenceRate) {
    const struct {
        double penalty, dpoTiming, legal, dpo;
    } cases[] = {
        {0.05, 2, 140000 * (4 * 0.05 + 0.01), 140000 * (0.05 + 0.01)},   // the reference rate 0.01
        {0.005, 2, 140000 * (4 * 0.05 + 0.005), 140000 * (0.05 + 0.005)},
        {0.02, 1, 140000 * (4 * 0.05 + 0.01), 140000 * 0.01},           // one period: the penalty alone
    };
    for (const auto& k : cases) {
        Chunk c;
        Loan loan;
        loan.penalty = k.penalty;
        loan.dpoTiming = k.dpoTiming;
        RunLoan(c, loan);
        EXPECT_DOUBLE_EQ(c.table.cLoanCarryCostLegal->GetValue(0), k.legal) << k.penalty;
        EXPECT_DOUBLE_EQ(c.table.cLoanCarryCostDPO->GetValue(0), k.dpo) << k.penalty;
    }
}

// The rates divide by the tape's balance as written. With nothing owed the
// ratios are 0/0 (NaN), which the floor max(0, ...) turns into 0; with an
// adjusted balance but no tape balance they are +inf and end at the cap.
TEST(AlgoITALoss, AZeroBalanceDividesByZeroAsWritten) {
    {
        Chunk c;
        Loan loan;
        loan.balance = "0";
        loan.balanceAdj = "0";
        RunLoan(c, loan);
        const DataContainerITA& t = c.table;
        EXPECT_EQ(t.cLoanRRFullIncLC->GetValue(0), 0.0);
        EXPECT_EQ(t.cLoanRRFullExcLC->GetValue(0), 0.0);
        EXPECT_EQ(t.cLoanRRDPOIncLC->GetValue(0), 0.0);
        EXPECT_EQ(t.cLoanRRDPOExcLC->GetValue(0), 0.0);
        EXPECT_EQ(t.cLoanLS->GetValue(0), 0.0);
    }
    {
        Chunk c;
        Loan loan;
        loan.balance = "0";
        RunLoan(c, loan);
        const DataContainerITA& t = c.table;
        EXPECT_EQ(t.cLoanRRFullIncLC->GetValue(0), 0.9);
        EXPECT_EQ(t.cLoanRRDPOIncLC->GetValue(0), 0.9);
        // The balance bound is 0 over 0.
        EXPECT_EQ(t.cLoanRRFullExcLC->GetValue(0), 0.0);
        EXPECT_EQ(t.cLoanLS->GetValue(0), 0.0);
    }
}

TEST(AlgoITALoss, AScenarioBeyondTheRecoveryTablesEndsTheRunWithTheTable) {
    Chunk c;
    Loan loan;
    RunLoan(c, loan);
    c.set.aScenario = 2;
    try {
        c.algo.CalcLoanRecovery(0, false);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aForeclosureCostVariableTable,Loan: 0");
    }
    c.set.aForeclosureCostVariableTable = {0, 0.08, 0.1};
    c.algo.CalcLoanRecovery(0, false);
    try {
        c.algo.CalcLoanRRAndLS(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aCapRR,Loan: 0");
    }
}

}  // namespace
