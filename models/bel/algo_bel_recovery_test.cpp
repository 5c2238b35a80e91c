// The Belgian market value decline hits, the loan's exposure and costs, the
// borrower sums and the borrower's guarantee cover, recovery and loss.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/bel/testing/bel_test_support.h"

namespace {

using beltest::Chunk;

// CalcMVDHits returns before writing when the switch is off or the property does not count as new,
// so an expected 1.0 is what the haircut column already held. The switched-off case is renovated
// and has a deposit as well, so only the switch can keep the haircut away.
TEST(AlgoBELRecovery, TheNewBuildHaircutTakesNewOrRenovatedPropertiesAndConstructionDeposits) {
    struct Case {
        const char* name;
        bool apply;
        const char* newOld;
        const char* deposit;
        double haircut;
    } cases[] = {
        {"new", true, "New", "0", 0.85},
        {"renovated", true, "Renovated", "0", 0.85},
        {"old with a construction deposit", true, "Old", "5000", 0.85},
        {"old", true, "Old", "0", 1.0},
        {"lower-case words are another text", true, "new", "0", 1.0},
        {"renovated, switch off", false, "Renovated", "5000", 1.0},
    };
    for (const Case& k : cases) {
        Chunk c;
        c.set.aApplyMVDHaircutNewBuild = k.apply;
        // The table is indexed by the rounded jumbo class. The 0.9 of class 1 differs from the
        // 0.85 of class 2, so a class of 1.5 that was cut instead of rounded would show.
        c.set.aMVDHaircutNewBuild = {0, 0.9, 0.85};
        c.Cell(c.table.propNewOld, k.newOld);
        c.Cell(c.table.loanConstructionDeposit, k.deposit);
        c.table.cJumboAdjClass->SetNumber(0, 1.5);  // rounds to class 2
        c.table.cMVDSecondHomeHit->SetNumber(0, 1.1);
        c.table.cMVDProvinceHit->SetNumber(0, 1.2);
        c.StartScenario(1);
        // The hits come before the total, because the total multiplies the haircut column this
        // step fills: 0.85 x 1.1 x 1.2 = 1.122 for a new property, 1.32 when the haircut stays
        // 1.0.
        c.algo.CalcMVDHits(0);
        c.algo.CalcMVDHitTotal(0);
        EXPECT_EQ(c.table.cMVDHaircutNewBuild->GetValue(0), k.haircut) << k.name;
        EXPECT_DOUBLE_EQ(c.table.cMVDHitTotal->GetValue(0), k.haircut * 1.1 * 1.2) << k.name;
    }
    // A jumbo class outside the haircut table ends the run with its name.
    Chunk outside;
    outside.set.aApplyMVDHaircutNewBuild = true;
    // Two slots cover classes 0 and 1, so class 2 is the first one outside.
    outside.set.aMVDHaircutNewBuild = {0, 0.9};
    outside.Cell(outside.table.propNewOld, "New");
    outside.Cell(outside.table.loanConstructionDeposit, "0");
    outside.table.cJumboAdjClass->SetNumber(0, 2);
    outside.StartScenario(1);
    try {
        outside.algo.CalcMVDHits(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aMVDHaircutNewBuild,Loan: 0");
    }
}

// The loan of the end-to-end fixture after the market value decline: 180000
// outstanding (adjusted the same), a prior charge of 10000, a stressed value
// of 151200, the supplied rate 3 % and guaranteed exposure 180000; 18 months
// of carry, foreclosure costs 5 % + 2000, payout 90 % (scenario 1).
void SetUpLoan(Chunk& c, int row = 0) {
    AssumptionsBEL& a = c.set;
    a.aScenario = 1;
    // Each of these tables is indexed by the scenario number, so scenario 1 reads the second slot;
    // the horizon is in months and the step divides it by 12.
    a.aCarryTimeHorizon = {0, 18};
    a.aForeclosureCostVariable = {0, 0.05};
    a.aForeclosureCostFixed = {0, 2000};
    a.aPayoutRatio = {0, 0.9};
    DataContainerBEL& t = c.table;
    c.Cell(t.loanBalCurr, "180000", row);
    c.Cell(t.loanBalCurrAdj, "180000", row);
    c.Cell(t.loanPriorChargeAmt, "10000", row);
    c.Cell(t.loanMortgageType, "Annuity", row);
    c.Cell(t.loanNHGguarantee, "1", row);
    c.Cell(t.propForeclosureValue, "200000", row);
    // The other claims need a cell even when they are 0: CalcPerBorrowerTotals looks the column up
    // and ends the run when the table lacks it.
    c.Cell(t.loanNumericOther1, "0", row);
    t.cTotalBalOrigLoan->SetNumber(row, 200000);
    t.cTotalBalCurrLoan->SetNumber(row, 180000);
    // The borrower totals equal the loan's own, which fits a borrower with one loan. A test with
    // more loans must overwrite them after this call, since none of the steps run here adds them
    // up.
    t.cTotalBalOrigBorr->SetNumber(row, 200000);
    t.cTotalBalCurrBorr->SetNumber(row, 180000);
    t.cTotalPriorChargeAmtBorr->SetNumber(row, 10000);
    t.cIndexedPropValuePostMVDAdj->SetNumber(row, 151200);
    t.cEffectiveLoanIR->SetNumber(row, 0.03);
    t.cLoanEADOnNHG->SetNumber(row, 180000);
    t.cRTM->SetNumber(row, 300);
    // Written as a share of the balance, so that dividing the borrower's sum by the 180000
    // outstanding gives 0.1584 back.
    t.cFoFAmtperLoan->SetNumber(row, 0.1584 * 180000);
    t.cFoFAmtperLoanWithServCredit->SetNumber(row, 0.1584 * 180000);
    // Half, so that the loss severity with servicer credit differs visibly from the one without.
    t.cServicerCreditLS->SetNumber(row, 0.5);
}

TEST(AlgoBELRecovery, TheLoansExposureAndCostsOfTheFixtureLoan) {
    Chunk c;
    SetUpLoan(c);
    c.StartScenario(1);
    c.algo.CalcLoanRecovery(0, true);
    const DataContainerBEL& t = c.table;
    EXPECT_EQ(t.cCarryTimeHorizon->GetValue(0), 1.5);  // 18 months
    EXPECT_EQ(t.cLoanBalCurrForEAD->GetValue(0), 180000);
    EXPECT_EQ(t.cLoanBalCurrForRR->GetValue(0), 180000);
    EXPECT_EQ(t.cCarryCostRate->GetValue(0), 0.03);
    EXPECT_DOUBLE_EQ(t.cLoanCarryCost->GetValue(0), 8100);        // 0.03 x 180000 x 1.5
    EXPECT_DOUBLE_EQ(t.cLoanPriorChargeCost->GetValue(0), 15000);  // 1.5 x 10000 x (1 + 0)
    EXPECT_DOUBLE_EQ(t.cForeclosureCost->GetValue(0), 9560);       // 151200 x 0.05 + 2000
    EXPECT_EQ(t.cLoanForeclosureCost->GetValue(0), 0.0);
    EXPECT_EQ(t.cAdjPropValueforRR->GetValue(0), 151200);
    // The adjusted balance plus the carry: 180000 + 8100. Prior-charge and foreclosure costs do
    // not enter the exposure.
    EXPECT_DOUBLE_EQ(t.cLoanEAD->GetValue(0), 188100);
    EXPECT_EQ(t.cLoanEADOnNHG->GetValue(0), 180000);  // supplied, not computed
    EXPECT_EQ(t.cPayoutRatio->GetValue(0), 0.9);
    EXPECT_EQ(t.cLoanSeasoning->GetValue(0), -300);  // "cOTMNotCapped" 0 less "cRTM"
    // An annuity is neither interest-only nor an investment type, so neither branch of the step
    // writes these four columns.
    for (const DataFieldDecimal* column : {t.cLoanNHGOrigIO, t.cLoanNHGCurrIO, t.cLoanNHGOrigInvest, t.cLoanNHGCurrInvest})
        EXPECT_EQ(column->GetValue(0), 0.0) << column->GetName();
}

TEST(AlgoBELRecovery, CarryUsesTheUnadjustedBalanceAndPriorChargesGrowByTheirRate) {
    Chunk c;
    SetUpLoan(c);
    // The adjusted balance is moved away from the current one to tell the two apart: carry taken
    // on 170000 would be 7650 instead of 8100.
    c.Cell(c.table.loanBalCurrAdj, "170000");
    c.table.cPriorChargeIR->SetNumber(0, 0.05);
    // Seasoning is the uncapped original term less the remaining term of 300, here 60.
    c.table.cOTMNotCapped->SetNumber(0, 360);
    c.StartScenario(1);
    c.algo.CalcLoanRecovery(0, true);
    EXPECT_DOUBLE_EQ(c.table.cLoanCarryCost->GetValue(0), 8100);  // on loanBalCurr 180000
    EXPECT_DOUBLE_EQ(c.table.cLoanPriorChargeCost->GetValue(0), 1.5 * 10000 * 1.05);
    EXPECT_DOUBLE_EQ(c.table.cLoanEAD->GetValue(0), 170000 + 8100);
    EXPECT_EQ(c.table.cLoanSeasoning->GetValue(0), 60);
}

// The last case shows that the type text is matched with its case: "interest only" is not the
// interest-only type and fills nothing, just like an annuity.
TEST(AlgoBELRecovery, InterestOnlyAndInvestmentLoansFillTheirGuaranteeColumns) {
    struct Case {
        const char* type;
        bool io, invest;
    } cases[] = {{"Interest Only", true, false}, {"Life", false, true},     {"Unit Linked", false, true},
                 {"Traditional Life", false, true}, {"Hybrid", false, true}, {"Annuity", false, false},
                 {"interest only", false, false}};
    for (const Case& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell(c.table.loanMortgageType, k.type);
        c.StartScenario(1);
        c.algo.CalcLoanRecovery(0, true);
        // The amounts are the loan totals from SetUpLoan, 200000 original and 180000 current. The
        // two branches exclude each other, so a loan fills the interest-only pair, the investment
        // pair or neither.
        EXPECT_EQ(c.table.cLoanNHGOrigIO->GetValue(0), k.io ? 200000 : 0) << k.type;
        EXPECT_EQ(c.table.cLoanNHGCurrIO->GetValue(0), k.io ? 180000 : 0) << k.type;
        EXPECT_EQ(c.table.cLoanNHGOrigInvest->GetValue(0), k.invest ? 200000 : 0) << k.type;
        EXPECT_EQ(c.table.cLoanNHGCurrInvest->GetValue(0), k.invest ? 180000 : 0) << k.type;
    }
}

TEST(AlgoBELRecovery, AScenarioOutsideARecoveryTableEndsTheRunWithTheTableName) {
    // One table is shortened per round while the other three stay valid, so the message can only
    // carry the name of the shortened one.
    for (const char* table : {"aCarryTimeHorizon", "aForeclosureCostVariable", "aForeclosureCostFixed", "aPayoutRatio"}) {
        Chunk c;
        SetUpLoan(c);
        AssumptionsBEL& a = c.set;
        // A reference into the chunk's assumptions, so the resize below changes what the step
        // reads. The payout ratio is the fallback of the chain: a table name added to the loop
        // needs its own branch here, or the wrong table is shortened.
        std::vector<double>& shortened = std::string(table) == "aCarryTimeHorizon"          ? a.aCarryTimeHorizon
                                         : std::string(table) == "aForeclosureCostVariable" ? a.aForeclosureCostVariable
                                         : std::string(table) == "aForeclosureCostFixed"    ? a.aForeclosureCostFixed
                                                                                            : a.aPayoutRatio;
        // Only slot 0 remains, which puts scenario 1 just outside the table.
        shortened.resize(1);
        c.StartScenario(1);
        try {
            c.algo.CalcLoanRecovery(0, true);
            FAIL() << table;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), std::string("ASSUMPTION,") + table + ",Loan: 0");
        }
    }
}

// Runs the recovery steps in the order they depend on each other. The borrower sums add up what
// CalcLoanRecovery wrote on each loan, so all loans come first; CalcBorrowerRRAndLS then reads
// those sums and takes the property value, foreclosure cost and payout ratio from the last loan of
// the group. The order of the rows therefore decides which loan carries the borrower's result.
void RunBorrower(Chunk& c, const LoanGroup& group) {
    c.StartScenario(1);
    for (int row : group) c.algo.CalcLoanRecovery(row, true);
    c.algo.CalcPerBorrowerTotals(group);
    c.algo.CalcBorrowerRRAndLS(group);
    for (int row : group) c.algo.CalcLoanRRAndLS(row);
}

TEST(AlgoBELRecovery, TheFixtureBorrowersCoverRecoveryAndLoss) {
    // Net proceeds N = 151200 - 9560 = 141640, guaranteed exposure G =
    // 180000, prior-charge cost P = 15000, exposure A = 188100:
    // cover 0.9 x (180000 - 141640) = 34524; a = min(126640, 180000), b =
    // min(8100, 0): RR before the guarantee 126640 / 180000; RR 0.70355... +
    // 34524 / 180000 = 0.89535...; with E = 8100 + 180000, LS =
    // min(188100 - 141640 + 15000 - 34524, 188100 - 34524) / 180000 =
    // 26936 / 180000.
    Chunk c;
    SetUpLoan(c);
    RunBorrower(c, {0});
    const DataContainerBEL& t = c.table;
    EXPECT_DOUBLE_EQ(t.cFoFAmtperBorrower->GetValue(0), 0.1584 * 180000);
    EXPECT_EQ(t.cBalEADperBorrower->GetValue(0), 180000);
    EXPECT_EQ(t.cBalRRperBorrower->GetValue(0), 180000);
    EXPECT_DOUBLE_EQ(t.cCarryCostperBorrower->GetValue(0), 8100);
    EXPECT_DOUBLE_EQ(t.cEADperBorrower->GetValue(0), 188100);
    EXPECT_EQ(t.cEADOnNHGperBorrower->GetValue(0), 180000);
    EXPECT_DOUBLE_EQ(t.cPriorChargeCostperBorrower->GetValue(0), 15000);
    EXPECT_EQ(t.cTotalOtherClaims->GetValue(0), 0);
    EXPECT_EQ(t.cTotalDepositsBorr->GetValue(0), 0);
    // The totals step sets the deposits to 0, so the ratio is 0 / 180000.
    EXPECT_EQ(t.cRatioDepositsBorr->GetValue(0), 0);
    EXPECT_TRUE(t.cIsNHGTotal->GetBool(0));
    EXPECT_EQ(t.cPropForeclosureValueTotal->GetValue(0), 200000);
    EXPECT_DOUBLE_EQ(t.cBorrowerNHGCover->GetValue(0), 34524);
    EXPECT_DOUBLE_EQ(t.cFoFAdjperBorrower->GetValue(0), 0.1584);
    EXPECT_DOUBLE_EQ(t.cFoFAdjperBorrowerWithServCredit->GetValue(0), 0.1584);
    EXPECT_DOUBLE_EQ(t.cBorrowerRRBeforeNHG->GetValue(0), 126640.0 / 180000);
    EXPECT_DOUBLE_EQ(t.cBorrowerRRBeforeNHGPostOC->GetValue(0), 126640.0 / 180000);
    EXPECT_DOUBLE_EQ(t.cBorrowerRR->GetValue(0), 126640.0 / 180000 + 34524.0 / 180000);
    EXPECT_NEAR(t.cBorrowerRR->GetValue(0), 0.89535555555556, 1e-14);
    EXPECT_DOUBLE_EQ(t.cBorrowerLS->GetValue(0), 26936.0 / 180000);
    EXPECT_NEAR(t.cBorrowerLS->GetValue(0), 0.14964444444444, 1e-14);
    EXPECT_DOUBLE_EQ(t.cBorrowerLSWithServCredit->GetValue(0), 26936.0 / 180000 * 0.5);
    // Loan-level recovery and loss are not computed.
    EXPECT_EQ(t.cLoanRR->GetValue(0), 0.0);
    // CalcLoanRRAndLS does nothing in the Belgian model, so both columns keep their 0 although
    // RunBorrower calls it.
    EXPECT_EQ(t.cLoanLS->GetValue(0), 0.0);
}

TEST(AlgoBELRecovery, WithoutTheSuppliedColumnsTheRecoveryIsTheNonsenseOfTheDefaults) {
    // No adjusted value (stressed value 0), rate 0 and "cLoanEADOnNHG" at its
    // default 1: N = -2000, G = 1, cover 0.9 x 2001 = 1800.9; a = min(-17000,
    // 1), b = 0: RR before 0; RR 1800.9 / 180000 = 0.010005; LS =
    // min(180000 + 2000 + 15000 - 1800.9, 180000 - 1800.9) / 180000.
    Chunk c;
    SetUpLoan(c);
    // With no stressed value only the fixed 2000 of the foreclosure cost is left, which makes the
    // net proceeds negative.
    c.table.cIndexedPropValuePostMVDAdj->SetNumber(0, 0);
    c.table.cEffectiveLoanIR->SetNumber(0, 0);
    c.table.cLoanEADOnNHG->SetNumber(0, 1);
    RunBorrower(c, {0});
    EXPECT_DOUBLE_EQ(c.table.cBorrowerNHGCover->GetValue(0), 1800.9);
    // The quotient is -17000 / 180000; the step floors it at 0 before adding the cover.
    EXPECT_EQ(c.table.cBorrowerRRBeforeNHG->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(c.table.cBorrowerRR->GetValue(0), 0.010005);
    // The cap decides here: the loss of 195199.1 exceeds what is owed less the cover, 180000 -
    // 1800.9 = 178199.1, and that over 180000 is 0.989995.
    EXPECT_DOUBLE_EQ(c.table.cBorrowerLS->GetValue(0), 0.989995);
}

TEST(AlgoBELRecovery, TheGuaranteeMeetsTheProceedsAfterPriorChargesFirst) {
    // Prior-charge costs P = 1.5 x the prior charge; exposure A = 188100.
    struct Case {
        const char* name;
        double stressed;
        const char* priorCharge;
        double guaranteed, cover, before;
    } cases[] = {
        // N = 250000 - 14500 = 235500 >= G: cover 0; N - P = 220500 >= G: a =
        // G, b = min(A - G, N - P - G) = min(8100, 40500).
        {"proceeds above the guarantee after prior charges", 250000, "10000", 180000, 0, (180000.0 + 8100) / 180000},
        // N = 200000 - 12000 = 188000 >= G: cover 0, but N - P = 158000 < G:
        // a = 158000, b = 0.
        {"proceeds above the guarantee, not after prior charges", 200000, "20000", 180000, 0, 158000.0 / 180000},
        // N = 0 - 2000: cover 0.9 x (100000 + 2000); a = -2000, b = 0: 0.
        {"no proceeds", 0, "0", 100000, 0.9 * 102000, 0},
    };
    for (const Case& k : cases) {
        Chunk c;
        SetUpLoan(c);
        // The overrides follow SetUpLoan, which would otherwise write the fixture's values over
        // them. The exposure stays 188100 in each case, as it does not depend on the stressed
        // value or the prior charge.
        c.table.cIndexedPropValuePostMVDAdj->SetNumber(0, k.stressed);
        c.Cell(c.table.loanPriorChargeAmt, k.priorCharge);
        c.table.cLoanEADOnNHG->SetNumber(0, k.guaranteed);
        RunBorrower(c, {0});
        EXPECT_DOUBLE_EQ(c.table.cBorrowerNHGCover->GetValue(0), k.cover) << k.name;
        EXPECT_DOUBLE_EQ(c.table.cBorrowerRRBeforeNHG->GetValue(0), k.before) << k.name;
        EXPECT_DOUBLE_EQ(c.table.cBorrowerRR->GetValue(0), k.before + k.cover / 180000) << k.name;
    }
    // Net proceeds of 0 with G 100000: the cover is 90000.
    Chunk zero;
    SetUpLoan(zero);
    // Without the fixed cost the net proceeds are exactly 0, the edge between the negative and the
    // positive cases: 0.9 x (100000 - 0).
    zero.set.aForeclosureCostFixed = {0, 0};
    zero.table.cIndexedPropValuePostMVDAdj->SetNumber(0, 0);
    zero.table.cLoanEADOnNHG->SetNumber(0, 100000);
    RunBorrower(zero, {0});
    EXPECT_DOUBLE_EQ(zero.table.cBorrowerNHGCover->GetValue(0), 90000);
}

TEST(AlgoBELRecovery, ATwoLoanBorrowerHoldsItsFiguresOnTheLastLoanAndZerosTwelveColumnsOnTheFirst) {
    // Loan 0: the fixture loan but interest-only and without the guarantee;
    // loan 1: the fixture loan. The borrower's balances are the sums.
    Chunk c(2);
    SetUpLoan(c, 0);
    SetUpLoan(c, 1);
    DataContainerBEL& t = c.table;
    c.Cell(t.loanMortgageType, "Interest Only", 0);
    c.Cell(t.loanNHGguarantee, "0", 0);
    c.Cell(t.loanNumericOther1, "2500", 0);
    c.Cell(t.loanNumericOther1, "500", 1);
    c.Cell(t.propForeclosureValue, "150000", 0);
    // Both rows get the borrower's totals, twice the single-loan figures SetUpLoan left there. The
    // guarantee shares and the ratios divide by them.
    for (int row : {0, 1}) {
        t.cTotalBalOrigBorr->SetNumber(row, 400000);
        t.cTotalBalCurrBorr->SetNumber(row, 360000);
        t.cTotalPriorChargeAmtBorr->SetNumber(row, 20000);
    }
    RunBorrower(c, {0, 1});

    // The twelve columns of the first loan.
    const DataFieldDecimal* zeroed[] = {t.cBalRRperBorrower,        t.cTotalBalCurrBorr,      t.cFoFAdjperBorrower,
                                        t.cFoFAdjperBorrowerWithServCredit, t.cBorrowerRRBeforeNHG, t.cBorrowerRR,
                                        t.cBorrowerLS,              t.cBorrowerLSWithServCredit,
                                        t.cTotalPriorChargeAmtBorr, t.cPriorChargeCostperBorrower,
                                        t.cTotalDepositsBorr,       t.cTotalOtherClaims};
    for (const DataFieldDecimal* column : zeroed) EXPECT_EQ(column->GetValue(0), 0.0) << column->GetName();
    // The sums stay on both loans; the guarantee shares are per borrower.
    for (int row : {0, 1}) {
        EXPECT_EQ(t.cBalEADperBorrower->GetValue(row), 360000);
        EXPECT_DOUBLE_EQ(t.cEADperBorrower->GetValue(row), 376200);
        EXPECT_EQ(t.cEADOnNHGperBorrower->GetValue(row), 360000);  // both supplied, guarantee or not
        // One loan without the guarantee is enough to clear the flag, and it is cleared on both
        // loans.
        EXPECT_FALSE(t.cIsNHGTotal->GetBool(row));
        EXPECT_EQ(t.cPropForeclosureValueTotal->GetValue(row), 350000);
        // Only loan 0 is interest-only, so its 200000 alone stands above the borrower's 400000.
        EXPECT_DOUBLE_EQ(t.cNHGOrigIOPerBorrower->GetValue(row), 0.5);  // 200000 / 400000
        EXPECT_DOUBLE_EQ(t.cNHGCurrIOPerBorrower->GetValue(row), 0.5);
        EXPECT_EQ(t.cNHGOrigInvestPerBorrower->GetValue(row), 0.0);
    }
    EXPECT_EQ(t.cTotalOtherClaims->GetValue(1), 3000);
    EXPECT_DOUBLE_EQ(t.cPriorChargeCostperBorrower->GetValue(1), 30000);
    // The zeroing loop skips the last loan, which must keep its balance because the borrower's
    // ratios are divided by it.
    EXPECT_EQ(t.cTotalBalCurrBorr->GetValue(1), 360000);
    // The last loan's proceeds (N = 141640) against the borrower: G = 360000,
    // cover 0.9 x (360000 - 141640); a = 141640 - 30000, b = 0.
    EXPECT_DOUBLE_EQ(t.cBorrowerNHGCover->GetValue(1), 0.9 * (360000 - 141640));
    EXPECT_DOUBLE_EQ(t.cBorrowerRRBeforeNHG->GetValue(1), (141640.0 - 30000) / 360000);
    EXPECT_DOUBLE_EQ(t.cFoFAdjperBorrower->GetValue(1), 0.1584 * 360000 / 360000);
    // The cover is written on the last loan only and is not among the zeroed columns, so the first
    // loan simply keeps its initial 0.
    EXPECT_EQ(t.cBorrowerNHGCover->GetValue(0), 0.0);
}

TEST(AlgoBELRecovery, ASuppliedGuaranteeFlagOfTheBorrowerIsLeftAlone) {
    Chunk c;
    SetUpLoan(c);
    // Computed from this cell the flag would be false, so a true at the end can only be the
    // supplied one.
    c.Cell(c.table.loanNHGguarantee, "0");
    c.table.cIsNHGTotal->SetBool(0, true);
    // The value is set before the column is made read-only, because the setters leave a read-only
    // column alone.
    c.table.cIsNHGTotal->SetReadOnly();
    RunBorrower(c, {0});
    EXPECT_TRUE(c.table.cIsNHGTotal->GetBool(0));
}

TEST(AlgoBELRecovery, ATapeColumnTheConfigurationDoesNotDefineEndsTheRunWithItsName) {
    // A table with every column the borrower sums read but the other claims.
    AssumptionsBEL set;
    DataContainerBEL table(&set, 1);
    table.CreateCalculatedFields(0);
    AlgoBEL algo(&set);
    algo.SetDataContainer(&table);
    try {
        // The step fetches its columns before it spreads a sum, so the lookup fails first. The
        // group must hold a loan: an empty one returns before the lookup.
        algo.CalcPerBorrowerTotals({0});
        FAIL();
    } catch (const std::runtime_error& e) {
        // A missing column raises a runtime_error, unlike an index outside an assumption table,
        // which raises an out_of_range; neither type catches the other.
        EXPECT_STREQ(e.what(), "ASSUMPTION,loanNumericOther1,Loan: 0");
    }
}

}  // namespace
