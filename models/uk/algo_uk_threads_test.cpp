#include <gtest/gtest.h>

#include <omp.h>

#include "core/dates.h"
#include "models/uk/algo_uk_test_support.h"

namespace {

using namespace uktest;

constexpr int kLoans = 400;

// A chunk on the second template, whose reference rate comes from the
// index-rate vector, with loans of varied balances, rates and incomes.
std::unique_ptr<AlgoFixture> MakeChunk() {
    auto f = std::make_unique<AlgoFixture>(kLoans);
    AssumptionsUK& a = f->set;
    a.aBOEFlag = true;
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
        t.loanBalOrig->StoreNumber(row, 60000 + 1000 * (row % 50));
        t.loanBalCurr->StoreNumber(row, 50000 + 900 * (row % 50));
        t.loanPriorChargeAmt->StoreNumber(row, row % 7 == 0 ? 20000 : 0);
        t.loanIRMargin->StoreNumber(row, 0.01 + 0.001 * (row % 5));
        t.loanIRIndex->StoreNumber(row, 1 + row % 4);
        t.interestIndexRevised->StoreNumber(row, row % 3 == 0 ? 13 : 2);
        t.occupancyType->StoreNumber(row, row % 4 == 0 ? 3 : 1);
        t.loanTermOrig->StoreNumber(row, 180 + 12 * (row % 10));
        t.loanDateOrig->StoreNumber(row, DayNumberFromYMD(2010 + row % 8, 1 + row % 12, 1));
        t.borrPrimaryGrossIncome->StoreNumber(row, 20000 + 1500 * (row % 60));
        t.borrSecondaryGrossIncome->StoreNumber(row, row % 2 == 0 ? 0 : 15000);
        t.borrRentalIncome->StoreNumber(row, 9000 + 100 * (row % 30));
        t.currentValuation->StoreNumber(row, 4);
        t.propPostCode->SetText("", row);
        t.geoRegion->StoreNumber(row, 1 + row % 12);
    }
    return f;
}

void RunSteps(AlgoFixture& f, bool parallel) {
    AlgoUK& algo = f.algo;
    algo.SetDataContainer(&f.table);
    auto perLoan = [&](int row) {
        algo.CalcLoanPre(row);
        algo.CalcLoanTerm(row);
    };
    if (parallel) {
#pragma omp parallel for num_threads(8) schedule(static, 1)
        for (int row = 0; row < kLoans; ++row) perLoan(row);
    } else {
        for (int row = 0; row < kLoans; ++row) perLoan(row);
    }
    // Borrowers of two loans each, one property per borrower.
    for (int row = 0; row + 1 < kLoans; row += 2) {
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
            ASSERT_EQ(a->GetNumber(row), b->GetNumber(row)) << a->Name() << " row " << row;
        }
    }
    // The figures are not all neutral: the check compares something.
    EXPECT_GT(serial->table.cMDI->GetNumber(5), 0.0);
    EXPECT_GT(serial->table.cDTIBorr->GetNumber(5), 0.0);
}

}  // namespace
