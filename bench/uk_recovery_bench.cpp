// The UK recovery step over its 30-year loop, for repayment and
// interest-only loans, in the first scenario of a chunk (balances computed
// and filed) and in a later one (balances read back).

#include <benchmark/benchmark.h>

#include <memory>

#include "core/dates.h"
#include "models/uk/testing/algo_uk_test_support.h"

namespace {

// Both the size the fixture is built with and the bound of every row loop, so no loop leaves the
// chunk's rows.
constexpr int kLoans = 20000;

// Sets the assumptions, builds the fixture, then fills the table row by row. The values vary with
// the row number only, so each run measures the same loans.
std::unique_ptr<uktest::AlgoFixture> MakeChunk(bool repayment) {
    auto f = std::make_unique<uktest::AlgoFixture>(kLoans);
    uktest::SetRecoveryAssumptions(*f);
    f->Build();
    DataContainerUK& t = f->table;
    for (int row = 0; row < kLoans; ++row) {
        // Runs from 50,000 to 242,000 in steps of 2,000, and the amounts below scale with it: a
        // balance of 50,000 gets an original total of 55,000 and property values of 80,000 and
        // 60,000.
        const double balance = 50000 + (row % 97) * 2000;
        t.loanBalCurr->StoreNumber(row, balance);
        t.loanPriorChargeAmt->StoreNumber(row, 0);
        t.loanCurrCoupon->StoreNumber(row, 0.03);
        t.loanDateOrig->StoreNumber(row, DayNumberFromYMD(2015, 1 + row % 12, 1));
        // Terms run from 240 to 348 in steps of 12.
        t.loanTermOrig->StoreNumber(row, 240 + 12 * (row % 10));
        t.loanMortgageType->StoreNumber(row, repayment ? 2 : 1);
        t.cLIBOR->SetNumber(row, 0.04);
        t.cLoanIRMargin->SetNumber(row, 0.01);
        // Equals the 0.04 and 0.01 stored just above, added together; change the three together.
        t.cEffectiveLoanIR->SetNumber(row, 0.05);
        t.cLoanMaxDrawableAmt->SetNumber(row, balance);
        t.cTotalBalOrigLoan->SetNumber(row, balance * 1.1);
        t.cPropValueLatestOLTV->SetNumber(row, balance * 1.6);
        t.cIndexedPropValuePostMVDAdj->SetNumber(row, balance * 1.2);
        t.cFoFAdjperLoan->SetNumber(row, 0.1);
        t.cRTM->SetNumber(row, 180 + row % 120);
    }
    return f;
}

void Recovery(benchmark::State& state, bool repayment, bool firstScenario) {
    auto chunk = MakeChunk(repayment);
    // Later scenarios read the balances the first one filed.
    if (!firstScenario) {
        // Runs every row once as the first scenario, outside the timed loop, because the timed
        // calls with false read back what this files.
        for (int row = 0; row < kLoans; ++row) chunk->algo.CalcLoanRecovery(row, true);
    }
    for (auto _ : state) {
        for (int row = 0; row < kLoans; ++row) chunk->algo.CalcLoanRecovery(row, firstScenario);
        // Makes the compiler treat the results written to memory as used, so it cannot drop the
        // stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLoans);
}

void BM_UkRecoveryRepaymentFirstScenario(benchmark::State& s) { Recovery(s, true, true); }
void BM_UkRecoveryInterestOnlyFirstScenario(benchmark::State& s) { Recovery(s, false, true); }
// Later scenarios are measured on repayment loans only.
void BM_UkRecoveryLaterScenario(benchmark::State& s) { Recovery(s, true, false); }

BENCHMARK(BM_UkRecoveryRepaymentFirstScenario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UkRecoveryInterestOnlyFirstScenario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UkRecoveryLaterScenario)->Unit(benchmark::kMillisecond);

}  // namespace
