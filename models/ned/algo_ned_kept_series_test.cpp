// The year series that no scenario changes are kept from one scenario run of
// a chunk to the next: a later run leaves them as they are, a borrower whose
// inputs changed is worked out afresh from its defaults, and the first run of
// a chunk works out every borrower.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/annuity.h"
#include "models/ned/testing/ned_test_support.h"

namespace {

using nedtest::Chunk;

// Two borrowers of one linear loan each: 120000 over the 10 years left at
// the run, 12000 a year.
void SetUpTwoLinearBorrowers(Chunk& c) {
    for (int row = 0; row < 2; ++row) {
        nedtest::SetUpLoan(c, row, "B" + std::to_string(row));
        c.Cell(c.table.loanMortgageType, "Linear", row);
        c.Cell(c.table.loanBalCurr, "120000", row);
        c.Cell(c.table.loanMaturityDate, "2030-01-01", row);
    }
}

// A scenario run's preparation of both borrowers; a later run of the chunk
// follows the reset of the calculated columns, as the framework's does.
void PrepareRun(Chunk& c, bool first) {
    if (!first) c.table.ResetCalculatedFields();
    c.StartScenario(1, first);
    for (int row = 0; row < 2; ++row) {
        const LoanGroup group{row};
        c.algo.CalcLoanPre(row);
        c.algo.CalcLoanTerm(row);
        c.algo.CalcGroupTotalBalBorr(group);
        c.algo.CalcGroupTotalPropValueBorr(group);
    }
}

// The linear series of a borrower of one loan of `balance` over `years`.
void ExpectLinearSeries(const DataContainerNED& t, int row, double balance, int years, const std::string& run) {
    const double perYear = balance / years;
    for (int k = 0; k <= 30; ++k) {
        const auto y = static_cast<std::size_t>(k);
        const double capital = k <= years ? perYear * k : 0.0;
        const double outstanding = k <= years ? balance - perYear * k : 0.0;
        EXPECT_EQ(t.cNHGCapitalAccumulation[y]->GetValue(row), capital) << run << " row " << row << " year " << k;
        EXPECT_EQ(t.cNHGCapitalAccumulationTotal[y]->GetValue(row), capital) << run << " row " << row << " year " << k;
        EXPECT_EQ(t.cNHGOutstandingBalance[y]->GetValue(row), outstanding) << run << " row " << row << " year " << k;
        EXPECT_EQ(t.cNHGOutstandingBalanceTotal[y]->GetValue(row), outstanding)
            << run << " row " << row << " year " << k;
    }
}

TEST(AlgoNEDKeptSeries, CapitalAndOutstandingSeriesOverTheScenarioRunsOfAChunk) {
    Chunk c(2);
    SetUpTwoLinearBorrowers(c);
    const DataContainerNED& t = c.table;

    PrepareRun(c, true);
    for (int row = 0; row < 2; ++row) ExpectLinearSeries(t, row, 120000, 10, "first run");

    // A later run: the reset leaves the kept series, and the totals are not
    // added to a second time.
    PrepareRun(c, false);
    for (int row = 0; row < 2; ++row) ExpectLinearSeries(t, row, 120000, 10, "later run");

    // The second borrower changes: 60000 over 5 years, 12000 a year. Its
    // years 6 to 10 go back to 0; the first borrower keeps its series.
    c.Cell(t.loanBalCurr, "60000", 1);
    c.Cell(t.loanMaturityDate, "2025-01-01", 1);
    PrepareRun(c, false);
    ExpectLinearSeries(t, 0, 120000, 10, "changed run");
    ExpectLinearSeries(t, 1, 60000, 5, "changed run");

    // A first run on the same table (a new chunk) works everything out again
    // from the defaults.
    PrepareRun(c, true);
    ExpectLinearSeries(t, 0, 120000, 10, "new first run");
    ExpectLinearSeries(t, 1, 60000, 5, "new first run");
}

TEST(AlgoNEDKeptSeries, GuaranteedBalancesOverTheScenarioRunsOfAChunk) {
    // The annuity of the fixture loan, seasoned 5 years with 25 left: years
    // 0 to 25 of a 30-year annuity of the original balance.
    Chunk c;
    nedtest::SetUpLoan(c);
    AssumptionsNED& a = c.set;
    a.aCarryTimeHorizon = {0, 18};
    a.aForeclosureCostVariable = {0, 0.05};
    a.aForeclosureCostFixed = {0, 2000};
    a.aPayoutRatio = {0, 0.9};
    a.aNHGComplianceRatio = {0, 0.95};
    a.aOtherClaimsRatio = 0.2;
    c.Cell(c.table.loanInterestResetDate, "2030-01-01");
    DataContainerNED& t = c.table;
    const auto run = [&](bool first) {
        if (!first) t.ResetCalculatedFields();
        c.StartScenario(1, first);
        c.algo.CalcLoanPre(0);
        c.algo.CalcLoanTerm(0);
        c.algo.CalcGroupTotalBalBorr({0});
        c.algo.CalcGroupTotalPropValueBorr({0});
        t.cIndexedPropValuePostMVDAdj->SetNumber(0, 151200);
        t.cFoFAdjperLoan->SetNumber(0, 0.2);
        t.cServicerCreditLS->SetNumber(0, 1.0);
        c.Cell(t.loanOtherClaimsAmt, "0");
        c.Cell(t.borrSavingDepositWithOrigAmt, "0");
        c.algo.CalcLoanRecovery(0, first);
        c.algo.CalcPerBorrowerTotals({0});
        c.algo.CalcBorrowerRRAndLS({0});
    };
    const auto expectBalances = [&](double original, const char* name) {
        ASSERT_EQ(t.cLoanSeasoningYear->GetValue(0), 5);
        ASSERT_EQ(t.cLoanRTMYear->GetValue(0), 25);
        const double rate = 12 * t.cIR_MDI->GetValue(0);
        for (int k = 0; k <= 30; ++k) {
            const auto y = static_cast<std::size_t>(k);
            const double expected = k <= 25 ? original + CumulativePrincipal(30, 0, rate, original, 0, 1, 5 + k) : 0.0;
            EXPECT_EQ(t.cNHGGuaranteedBalanceSce[y]->GetValue(0), expected) << name << " " << k;
            EXPECT_EQ(t.cNHGGuaranteedBalanceSceTotal[y]->GetValue(0), expected) << name << " " << k;
        }
    };
    run(true);
    expectBalances(200000, "first run");
    run(false);
    expectBalances(200000, "later run");
    c.Cell(t.loanBalOrig, "150000");
    run(false);
    expectBalances(150000, "changed run");
    // Without the guarantee the borrower's balances go back to 0.
    c.Cell(t.loanNHGguarantee, "N");
    run(false);
    expectBalances(0, "run without the guarantee");
}

}  // namespace
