/*
 * Checks that the UK steps give the same figures however many threads run them. One test runs
 * equal chunks serially and on eight threads and compares their calculated columns; the other runs
 * property groups through the parallel group loop at one and at eight threads and compares both
 * with figures worked by hand. Steps for single loans write to their own row, whereas the
 * interest-only balances are gathered across loans in the shared state, so the second test covers
 * sums that several threads contribute to.
 */
#include <gtest/gtest.h>

#include <omp.h>

#include <vector>

#include "core/dates.h"
#include "core/parallel_groups.h"
#include "models/uk/testing/algo_uk_test_support.h"

namespace {

using namespace uktest;

constexpr int kLoans = 400;

// A chunk on the second template, whose reference rate comes from the
// index-rate vector, with loans of varied balances, rates and incomes.
std::unique_ptr<AlgoFixture> MakeChunk() {
    // Held on the heap so that the chunk can be returned without moving the fixture, whose members
    // point at each other.
    auto f = std::make_unique<AlgoFixture>(kLoans);
    AssumptionsUK& a = f->set;
    a.aBOEFlag = true;
    // Assigning the whole vector bypasses the binder, so the hook that copies entry 3 to aLIBOR
    // does not run. The test still expects 3.0 there after the steps.
    a.aInterestRateIndexRate = {0, 1.0, 2.0, 3.0, 5.0};
    a.aLIBORFLOOR = 0.5;
    a.aFirstChargeStablisedMargin = 0.03;
    a.aTaxPersonalAllowance = 10000;
    a.aTaxPersonalAllowanceLimit = 100000;
    a.aTaxBasicRateThreshold = 30000;
    a.aTaxTopRateThreshold = 150000;
    a.aTaxBasicRate = 0.2;
    a.aTaxHigherRate = 0.4;
    a.aTaxTopRate = 0.45;
    a.aNIAllowance = 8000;
    a.aNIUpperThreshold = 50000;
    a.aNIRateBelowUpEarningLimit = 0.12;
    a.aNIRateAboveUpEarningLimit = 0.02;
    f->AddSpectrum("lstDTIClass", {{0, 1}, {0.2, 2}, {0.4, 3}});
    f->AddSpectrum("lstICRClass", {{0, 5}, {1.2, 6}});
    f->Build();
    DataContainerUK& t = f->table;
    for (int row = 0; row < kLoans; ++row) {
        // Each cell depends on the row number alone, so two chunks start out equal and a
        // difference in the results can only come from how the steps were run. The cycles have
        // different lengths, which varies the combinations from loan to loan.
        t.loanBalOrig->StoreNumber(row, 60000 + 1000 * (row % 50));
        t.loanBalCurr->StoreNumber(row, 50000 + 900 * (row % 50));
        t.loanPriorChargeAmt->StoreNumber(row, row % 7 == 0 ? 20000 : 0);
        t.loanIRMargin->StoreNumber(row, 0.01 + 0.001 * (row % 5));
        t.loanIRIndex->StoreNumber(row, 1 + row % 4);
        t.interestIndexRevised->StoreNumber(row, row % 3 == 0 ? 13 : 2);
        t.occupancyType->StoreNumber(row, row % 4 == 0 ? 3 : 1);
        t.loanTermOrig->StoreNumber(row, 180 + 12 * (row % 10));
        t.loanDateOrig->StoreNumber(row, DayNumberFromYMD(2010 + row % 8, 1 + row % 12, 1));
        // Runs from 20000 to 20000 + 1500 x 59 = 108500, so the incomes lie on both sides of the
        // 30000 and 50000 thresholds and of the 100000 allowance limit.
        t.borrPrimaryGrossIncome->StoreNumber(row, 20000 + 1500 * (row % 60));
        t.borrSecondaryGrossIncome->StoreNumber(row, row % 2 == 0 ? 0 : 15000);
        t.borrRentalIncome->StoreNumber(row, 9000 + 100 * (row % 30));
        t.currentValuation->StoreNumber(row, 4);
        t.propPostCode->SetText("", row);
        t.geoRegion->StoreNumber(row, 1 + row % 12);
    }
    return f;
}

// Runs three passes: steps per loan, totals per borrower, then income and its class per loan. The
// borrower pass is serial in both modes and needs every loan of the first pass done; the barrier
// that ends an OpenMP loop ensures this.
void RunSteps(AlgoFixture& f, bool parallel) {
    AlgoUK& algo = f.algo;
    algo.SetDataContainer(&f.table);
    auto perLoan = [&](int row) {
        algo.CalcLoanPre(row);
        algo.CalcLoanTerm(row);
    };
    // A static schedule with chunk size 1 deals the rows out in turn, so with a team of eight, row
    // r goes to thread r % 8. Neighbouring rows, and with them the two loans of a borrower, are
    // worked on by different threads.
    if (parallel) {
#pragma omp parallel for num_threads(8) schedule(static, 1)
        for (int row = 0; row < kLoans; ++row) perLoan(row);
    } else {
        for (int row = 0; row < kLoans; ++row) perLoan(row);
    }
    // Borrowers of two loans each, one property per borrower.
    for (int row = 0; row + 1 < kLoans; row += 2) {
        // The number of loans is even, so the 200 pairs cover every row; with an odd number the
        // last loan would get no totals.
        algo.CalcGroupTotalBalBorr({row, row + 1});
        algo.CalcGroupSumMthlyIntPmt({row, row + 1});
        algo.CalcGroupTotalMDIBorr({row, row + 1});
    }
    auto dti = [&](int row) {
        algo.CalcNetIncome(row);
        algo.CalcDTIClass(row);
    };
    if (parallel) {
#pragma omp parallel for num_threads(8) schedule(static, 1)
        for (int row = 0; row < kLoans; ++row) dti(row);
    } else {
        for (int row = 0; row < kLoans; ++row) dti(row);
    }
}

TEST(AlgoUKThreads, OneAndEightThreadsGiveIdenticalColumns) {
    auto serial = MakeChunk();
    auto parallel = MakeChunk();
    RunSteps(*serial, false);
    RunSteps(*parallel, true);
    EXPECT_EQ(parallel->set.aLIBOR, 3.0);
    for (int column = 0; column < serial->table.CalculatedFieldCount(); ++column) {
        const DataFieldBase* a = serial->table.GetCalculatedField(column);
        const DataFieldBase* b = parallel->table.GetCalculatedField(column);
        for (int row = 0; row < kLoans; ++row) {
            // Compares for exact equality, not within a tolerance: a sum taken in another order
            // may differ in its last bits, and that counts as a failure. A NaN would fail too,
            // even if both sides held it.
            ASSERT_EQ(a->GetNumber(row), b->GetNumber(row)) << a->Name() << " row " << row;
        }
    }
    // The figures are not all neutral: the check compares something.
    EXPECT_GT(serial->table.cMDI->GetNumber(5), 0.0);
    EXPECT_GT(serial->table.cDTIBorr->GetNumber(5), 0.0);
}

// Each block of a loop seems to take 100 us, so that the team takes every
// loop however few the loans.
long long handClock = 0;
// Moves on by 100000 at each reading, so two successive readings are that far apart however fast
// the work is. The count is not reset between rounds; only differences matter.
long long SlowClock() { return handClock += 100000; }

// 200 properties of three loans (rows 3g to 3g + 2), each group a block of
// its own; the third loan of each repays, the other two are interest-only
// and mature in 2030 + g % 3, with 1000 owed at a frequency of 0.5.
TEST(AlgoUKThreads, PropertyGroupsAndInterestOnlyYearsAtOneAndEightThreads) {
    constexpr int kGroups = 200, kRows = 3 * kGroups;
    for (int threads : {1, 8}) {
        // A new fixture for each thread count, because the state gathers balances: a reused one
        // would carry the first round's sums into the second.
        AlgoFixture f(kRows);
        SetRecoveryAssumptions(f);
        f.Build();
        DataContainerUK& t = f.table;
        f.algo.SetDataContainer(&t);
        const int dates[] = {DayNumberFromYMD(2014, 1, 1), DayNumberFromYMD(2015, 1, 1), DayNumberFromYMD(2015, 1, 1)};
        const double drawable[] = {100, 300, 600};
        std::vector<LoanGroup> groups;
        for (int g = 0; g < kGroups; ++g) {
            groups.push_back({3 * g, 3 * g + 1, 3 * g + 2});
            for (int k = 0; k < 3; ++k) {
                const int row = 3 * g + k;
                t.propValueDateLatest->StoreNumber(row, dates[k]);
                // Adding g gives each property a mean of its own, from 250 to 449, so a result
                // written to the wrong group is noticed.
                t.cPropValueLatestOLTVAdj->SetNumber(row, 100 * (k + 1) + g);
                t.cPropValueLatestAdj->SetNumber(row, 10 * (k + 1));
                // A real date, later than the start of the search, so the start adds nothing to
                // the sum and the mean is the plain 20.
                t.cPropValueDateAdj->SetDate(row, DayNumberFromYMD(2016, 1, 1));
                t.cLoanMaxDrawableAmt->SetNumber(row, drawable[k]);
                f.Cell("loanBalOrig", row, "1000");
                f.Cell("loanBalCurr", row, "1000");
                f.Cell("loanMortgageType", row, k == 2 ? "REPAY" : "IO");
                t.cMaturityDate->SetDate(row, DayNumberFromYMD(2030 + g % 3, 6, 1));
                t.cFoFAdjperLoan->SetNumber(row, 0.5);
            }
        }
        parallel_groups::SetThreadCount(threads);
        parallel_groups::SetCostClock(SlowClock);
        parallel_groups::ForEachGroup(kGroups, [&](int g) { f.algo.CalcPropertyGroupCLTV(groups[static_cast<std::size_t>(g)]); });
        // One block takes the three loans of a property, but properties of the same maturity year
        // add to the same map entry, possibly from different threads.
        parallel_groups::ForEachGroup(kGroups, [&](int g) {
            for (int row : groups[static_cast<std::size_t>(g)]) f.algo.CalcLoanRRAndLS(row);
        });
        // Both settings outlast the fixture, so they are put back before the checks: a failing
        // ASSERT_EQ returns from the test at once and would skip a reset placed after them.
        parallel_groups::SetCostClock(nullptr);
        parallel_groups::SetThreadCount(0);
        for (int g = 0; g < kGroups; ++g)
            for (int k = 0; k < 3; ++k) {
                const int row = 3 * g + k;
                // The two loans of the latest date: (200 + g + 300 + g) / 2;
                // the adjusted values all of one date: (10 + 20 + 30) / 3.
                ASSERT_EQ(t.cPropValueLatestOLTV->GetNumber(row), 250 + g) << threads << " threads, row " << row;
                // Row 0 of each property was valued in 2014 and still has to receive the group's
                // latest date.
                ASSERT_EQ(t.cPropValueDateLatest->GetDate(row), dates[2]) << row;
                ASSERT_EQ(t.cPropValueLatestAdj->GetNumber(row), 20) << row;
                ASSERT_EQ(t.cTotalBalOrigLoan->GetNumber(row), 3000) << row;
                ASSERT_EQ(t.cTotalBalCurrLoanExclPrior->GetNumber(row), 1000) << row;
                ASSERT_EQ(t.cCLTVLoanProportion->GetNumber(row), drawable[k] / 1000) << row;
            }
        // Two interest-only loans in each of 67, 67 and 66 properties.
        const std::map<int, double> balances{{2030, 134000}, {2031, 134000}, {2032, 132000}};
        // Each loan weighs in with 1000 x 0.5, so the 134 loans maturing in 2030 give 67000. All
        // these amounts are whole numbers that a double holds exactly, so the order of adding
        // cannot change the sums.
        const std::map<int, double> weighted{{2030, 67000}, {2031, 67000}, {2032, 66000}};
        EXPECT_EQ(f.state.IOBalanceByMaturityYear_, balances) << threads;
        EXPECT_EQ(f.state.IOFoFBalanceByMaturityYear_[1], weighted) << threads;
    }
}

}  // namespace
