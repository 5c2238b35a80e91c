/*
 * Checks the foreclosure cost, carry, recovery and loss steps against figures worked out by hand.
 * SetUpCosts supplies the assumptions, and RunGroup writes the columns that other steps would have
 * filled, then runs the loan steps and the group steps in the order they depend on each other.
 * Groups of one and of three loans show which figures stand on every loan and which on the last
 * alone. The remaining tests cover the limits of the recovery rate, the decline factors and the
 * errors for short tables.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/por/testing/por_test_support.h"

namespace {

using portest::Chunk;

// Scenario 1: foreclosure costs 6 % of a stressed value below 150000, 5 %
// from it; 18 months of carry; EURIBOR 0.5 %.
void SetUpCosts(Chunk& c) {
    c.set.aScenario = 1;
    // Entry 0 is a filler, as bands count from 1. The carry table is likewise indexed by the
    // scenario number, so scenario 1 reads 18.
    c.set.aForeclosureCostVariableTable = {0, 0.06, 0.05};
    c.set.aCarryTimeHorizon = {0, 18};
    c.Spectrum("lstForeclosureCostVarClass", {{0, 1}, {150000, 2}});
}

// One row of a group. By default the effective rate of 2 % equals EURIBOR plus margin, so the
// carry rate is 2 % whichever side is taken.
struct Loan {
    const char* balance;
    double stressedValue;
    double fofAmount;
    const char* effectiveRate = "0.02";
    const char* margin = "0.015";
    double euribor = 0.005;
};

// Fills the rows of a borrower and property group as the earlier phases
// would, then runs the recovery steps of the group.
void RunGroup(Chunk& c, const std::vector<Loan>& loans, double borrowerBalance) {
    DataContainerPOR& t = c.table;
    LoanGroup group;
    for (int row = 0; row < static_cast<int>(loans.size()); ++row) {
        const Loan& loan = loans[static_cast<std::size_t>(row)];
        c.Cell(t.loanBalCurrAdj, loan.balance, row);
        c.Cell(t.loanIREffective, loan.effectiveRate, row);
        c.Cell(t.loanIRMargin, loan.margin, row);
        t.cEURIBOR->SetNumber(row, loan.euribor);
        t.cIndexedPropValuePostMVDAdj->SetNumber(row, loan.stressedValue);
        t.cFoFAmtperLoan->SetNumber(row, loan.fofAmount);
        // The loss with servicer credit does not depend on this amount: it comes from
        // cServicerCredit and the plain loss.
        t.cFoFAmtperLoanWithServCredit->SetNumber(row, 0.0);
        // Given by the caller, because no balance step runs here. It is the divisor that turns the
        // group's default amount into a frequency.
        t.cTotalBalCurrBorr->SetNumber(row, borrowerBalance);
        group.push_back(row);
    }
    // Every loan must be finished before the totals are formed, and the totals must stand before
    // the recovery step reads them from the last loan.
    for (int row : group) c.algo.CalcLoanRecovery(row, true);
    c.algo.CalcPerBorrowerTotals(group);
    c.algo.CalcBorrowerRRAndLS(group);
    // Called last to show that it leaves the loan-level recovery and loss at 0.
    for (int row : group) c.algo.CalcLoanRRAndLS(row);
}

TEST(AlgoPORLoss, ForeclosureCostByValueBandCarryRateAndCarryCost) {
    const struct {
        double value;
        const char* effective;
        const char* margin;
        double costRate, carryRate;
    } cases[] = {
        // 20000 of costs; 3 % above 1 % + 1.5 %, below 1 % + 2.5 %
        {200000, "0.03", "0.015", 0.05, 0.03},
        {149999, "0.03", "0.025", 0.06, 0.035},
        {150000, "", "0.015", 0.05, 0.025},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpCosts(c);
        // The default amount of 0 keeps the loss at 0, so only costs and carry are of interest
        // here. EURIBOR is 1 % instead of the default 0.5 %.
        RunGroup(c, {{"100000", k.value, 0, k.effective, k.margin, 0.01}}, 100000);
        const DataContainerPOR& t = c.table;
        EXPECT_EQ(t.cForeclosureCostVariable->GetValue(0), k.costRate) << k.value;
        EXPECT_DOUBLE_EQ(t.cForeclosureCost->GetValue(0), k.value * k.costRate) << k.value;
        // The case with a blank effective rate falls back to 1 % + 1.5 % = 2.5 %.
        EXPECT_DOUBLE_EQ(t.cCarryCostRate->GetValue(0), k.carryRate) << k.value;
        EXPECT_EQ(t.cCarryTimeHorizon->GetValue(0), 1.5);
        EXPECT_DOUBLE_EQ(t.cLoanCarryCost->GetValue(0), 100000 * k.carryRate * 1.5) << k.value;
        EXPECT_EQ(t.cLoanBalCurrForEAD->GetValue(0), 100000);
        EXPECT_EQ(t.cLoanBalCurrForRR->GetValue(0), 100000);
        EXPECT_EQ(t.cAdjPropValueforRR->GetValue(0), k.value);
    }
    Chunk c;
    SetUpCosts(c);
    // The effective 4 % beats 0.5 % + 0: 100000 x 0.04 x 1.5 = 6000.
    RunGroup(c, {{"100000", 200000, 0, "0.04", "0"}}, 100000);
    EXPECT_DOUBLE_EQ(c.table.cLoanCarryCost->GetValue(0), 6000);
}

TEST(AlgoPORLoss, AGroupOfOneCarriesItsOwnBorrowerFigures) {
    Chunk c;
    // The fixture's loan: 140000 at 2.2 % for 1.5 years (4620); stressed
    // value 141346.15384615 (band 1: 6 %); frequency 0.1573.
    const double value = 200000 * (0.5 * (106.0 / 104 - 1) + 1) * 0.7;
    SetUpCosts(c);
    c.table.cServicerCredit->SetNumber(0, 0.0);
    RunGroup(c, {{"140000", value, 0.1573 * 140000, "0.022", "0.015"}}, 140000);
    const DataContainerPOR& t = c.table;
    // 141346.15 x 0.06.
    EXPECT_NEAR(t.cForeclosureCost->GetValue(0), 8480.7692307692, 1e-9);
    EXPECT_NEAR(t.cLoanCarryCost->GetValue(0), 4620, 1e-9);
    EXPECT_EQ(t.cOneRecordBorrProp->GetValue(0), 1.0);
    EXPECT_NEAR(t.cFoFAdjperBorrower->GetValue(0), 0.1573, 1e-15);
    // Proceeds of 132865.38 stay below the exposure of 144620, so the rate is 132865.38 / 140000.
    // The carry does not enter the divisor.
    EXPECT_NEAR(t.cBorrowerRR->GetValue(0), 0.94903846153846, 1e-13);
    // The shortfall is 144620 - 132865.38 = 11754.62. The tolerance is scaled to the loss of about
    // 1849, which makes it a relative one.
    EXPECT_NEAR(t.cBorrowerLoss->GetValue(0), 0.1573 * 11754.615384615, 1e-9 * 1849.001);
    EXPECT_EQ(t.cBorrowerLossWithServCredit->GetValue(0), 0.0);
    EXPECT_EQ(t.cTotalBalCurrBorr->GetValue(0), 140000);
    // Loan-level figures are not computed.
    EXPECT_EQ(t.cLoanRR->GetValue(0), 0.0);
    EXPECT_EQ(t.cLoanLS->GetValue(0), 0.0);
}

TEST(AlgoPORLoss, ThreeLoansOfAGroupOnlyTheLastCarriesTheBorrowerFigures) {
    Chunk c(3);
    SetUpCosts(c);
    // Set on the last row only, since the recovery step reads the credit there and nowhere else.
    c.table.cServicerCredit->SetNumber(2, 0.9);
    for (int row = 0; row < 2; ++row) {
        // Marker values that no step computes: finding 0 afterwards proves that the step cleared
        // them and that they were not simply untouched.
        c.table.cBorrowerRRBeforeNHG->SetNumber(row, 5.0);
        c.table.cBorrowerLS->SetNumber(row, 5.0);
        c.table.cBorrowerLSWithServCredit->SetNumber(row, 5.0);
    }
    // Carry at 2 % for 1.5 years: 1500 + 900 + 600; the last loan's value
    // 90000 less 6 % gives the proceeds 84600 against 103000.
    RunGroup(c, {{"50000", 80000, 5000}, {"30000", 80000, 3000}, {"20000", 90000, 2000}}, 100000);
    const DataContainerPOR& t = c.table;
    const DataFieldDecimal* zeroed[] = {t.cBalRRperBorrower,     t.cTotalBalCurrBorr, t.cFoFAdjperBorrower,
                                        t.cFoFAdjperBorrowerWithServCredit, t.cBorrowerRRBeforeNHG, t.cBorrowerRR,
                                        t.cBorrowerLS,           t.cBorrowerLSWithServCredit};
    // The first two loans' property values of 80000 appear in no borrower figure; only the last
    // loan's 90000 does.
    for (int row = 0; row < 2; ++row) {
        for (const DataFieldDecimal* column : zeroed) EXPECT_EQ(column->GetValue(row), 0.0) << column->Name();
        EXPECT_EQ(t.cOneRecordBorrProp->GetValue(row), 0.0);
        EXPECT_EQ(t.cBorrowerLoss->GetValue(row), 0.0);
    }
    for (int row = 0; row < 3; ++row) {
        // The sums stand on every loan.
        EXPECT_EQ(t.cFoFAmtperBorrower->GetValue(row), 10000);
        EXPECT_EQ(t.cBalEADperBorrower->GetValue(row), 100000);
        EXPECT_DOUBLE_EQ(t.cCarryCostperBorrower->GetValue(row), 3000);
    }
    EXPECT_EQ(t.cOneRecordBorrProp->GetValue(2), 1.0);
    // The same total stood on all three loans until the recovery step cleared it from the first
    // two.
    EXPECT_EQ(t.cBalRRperBorrower->GetValue(2), 100000);
    EXPECT_EQ(t.cFoFAdjperBorrower->GetValue(2), 0.1);
    // 84600 / 100000. The loss below is 0.1 x (103000 - 84600) = 1840, and 0.9 of it is 1656.
    EXPECT_DOUBLE_EQ(t.cBorrowerRR->GetValue(2), 0.846);
    EXPECT_DOUBLE_EQ(t.cBorrowerLoss->GetValue(2), 1840);
    EXPECT_DOUBLE_EQ(t.cBorrowerLossWithServCredit->GetValue(2), 1656);
}

TEST(AlgoPORLoss, RecoveryIsCappedAtOneButHasNoLowerBound) {
    const struct {
        double value;
        std::vector<double> costRates;
        double recovery, loss;
    } cases[] = {
        // 200000 less 5 %: 190000 above 103000; the rate 1.03 is cut to 1.
        {200000, {0, 0.06, 0.05}, 1.0, 0.0},
        // 10000 less 150 % of costs: -5000; 0.1 x (103000 + 5000).
        {10000, {0, 1.5, 0.05}, -0.05, 10800},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpCosts(c);
        // Overrides the rates of SetUpCosts. The value 10000 is in band 1, so 1.5 makes the cost
        // 15000, more than the property is worth.
        c.set.aForeclosureCostVariableTable = k.costRates;
        RunGroup(c, {{"100000", k.value, 10000}}, 100000);
        EXPECT_DOUBLE_EQ(c.table.cBorrowerRR->GetValue(0), k.recovery) << k.value;
        // The loss has no upper limit at the exposure: negative proceeds add to it, 0.1 x 108000 =
        // 10800 against an exposure of 103000.
        EXPECT_DOUBLE_EQ(c.table.cBorrowerLoss->GetValue(0), k.loss) << k.value;
    }
}

TEST(AlgoPORLoss, MarketValueDeclineHitsAreTheThreeFactors) {
    Chunk c;
    c.algo.CalcMVDHitTotal(0);
    // Nothing has been set yet, so this shows that all three factors start at 1.0.
    EXPECT_EQ(c.table.cMVDHitTotal->GetValue(0), 1.0);
    c.table.cMVDHaircutNewBuild->SetNumber(0, 1.1);
    c.table.cMVDProvinceHit->SetNumber(0, 1.2);
    c.table.cMVDPropTypeHit->SetNumber(0, 5.0);  // not a Portuguese factor
    c.algo.CalcMVDHitTotal(0);
    // 1.1 x 1.2 with the second-home factor still at 1.0. Had the 5.0 been included, the result
    // would be 6.6.
    EXPECT_DOUBLE_EQ(c.table.cMVDHitTotal->GetValue(0), 1.32);
}

TEST(AlgoPORLoss, BandsAndScenariosOutsideTheTablesEndTheRunWithTheLoan) {
    Chunk c;
    SetUpCosts(c);
    // A value of 200000 is in band 2, but the table ends at entry 1.
    c.set.aForeclosureCostVariableTable = {0, 0.06};
    c.table.cIndexedPropValuePostMVDAdj->SetNumber(0, 200000);
    try {
        c.algo.CalcLoanRecovery(0, true);
        // FAIL leaves the test at once, so the scenario check below runs only if this one threw.
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aForeclosureCostVariableTable,Loan: 0");
    }
    // The cost is read before the carry horizon, so its table has to be complete again for the
    // scenario error to be reached.
    c.set.aForeclosureCostVariableTable = {0, 0.06, 0.05};
    // Scenario 2 is one past the end of the two-entry carry table.
    c.set.aScenario = 2;
    try {
        c.algo.CalcLoanRecovery(0, true);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aCarryTimeHorizon,Loan: 0");
    }
}

}  // namespace
