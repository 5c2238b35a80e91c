// The Dutch recovery phase over 20,000 guaranteed loans, in the first
// scenario of a chunk and in a later one (after the calculated columns were
// reset): the loan's exposure and costs, the borrower sums, the borrower's
// recovery and loss with the guarantee, the guaranteed balances and the year
// vectors, worked out ahead in the parallel market-value loop, and the
// sequential pass that adds the run-state sums in group order. For
// comparison, the same recovery done wholly in the sequential pass. The
// memory of the Dutch loan table per loan is reported beside it.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/parallel_groups.h"
#include "models/ned/testing/ned_test_support.h"

namespace {

constexpr int kLoans = 20000;

struct PreparedChunk {
    std::unique_ptr<nedtest::Chunk> chunk = std::make_unique<nedtest::Chunk>(kLoans);
    std::vector<LoanGroup> borrowers;
};

// The earlier phases of a scenario run, as far as the recovery pass reads
// them: preparation, borrower totals and the frequency amounts.
void PrepareScenario(PreparedChunk& prepared, int scenario) {
    nedtest::Chunk& c = *prepared.chunk;
    c.StartScenario(scenario, scenario == 1);
    for (const LoanGroup& group : prepared.borrowers) {
        for (int row : group) {
            c.algo.CalcLoanPre(row);
            c.algo.CalcLoanTerm(row);
        }
        c.algo.CalcGroupTotalBalBorr(group);
        c.algo.CalcGroupTotalPropValueBorr(group);
        for (int row : group) {
            c.table.cIndexedPropValue->SetNumber(row, 210000 + 700 * (row % 200));
            c.table.cMVDAdj->SetNumber(row, 0.3);
            c.table.cFoFAdjperLoan->SetNumber(row, 0.05 + 0.001 * (row % 100));
            c.table.cFoFAmtperLoan->SetNumber(row, c.table.cFoFAdjperLoan->GetValue(row) *
                                                       c.table.cTotalBalCurrLoan->GetValue(row));
            c.table.cServicerCreditLS->SetNumber(row, 1.0);
        }
    }
}

// Borrowers of one to three guaranteed loans, originated 1995 to 2019.
std::unique_ptr<PreparedChunk> MakeChunk() {
    auto prepared = std::make_unique<PreparedChunk>();
    nedtest::Chunk& c = *prepared->chunk;
    AssumptionsNED& a = c.set;
    for (int row = 0; row < kLoans;) {
        const int loans = 1 + (row / 7) % 3;
        LoanGroup group;
        for (int i = 0; i < loans && row < kLoans; ++i, ++row) {
            nedtest::SetUpLoan(c, row, "B" + std::to_string(row));
            const int year = 1995 + row % 25;
            c.Cell(c.table.loanDateOrig, std::to_string(year) + "-" + std::to_string(1 + row % 12) + "-01", row);
            c.Cell(c.table.loanMaturityDate, std::to_string(year + 30) + "-" + std::to_string(1 + row % 12) + "-01",
                   row);
            c.Cell(c.table.loanBalOrig, std::to_string(100000 + 1000 * (row % 150)), row);
            c.Cell(c.table.loanBalCurr, std::to_string(80000 + 900 * (row % 150)), row);
            c.Cell(c.table.loanMortgageType, row % 5 == 0 ? "Linear" : "Annuity", row);
            c.Cell(c.table.loanOtherClaimsAmt, row % 4 == 0 ? "5000" : "0", row);
            c.Cell(c.table.borrSavingDepositWithOrigAmt, "0", row);
            group.push_back(row);
        }
        prepared->borrowers.push_back(group);
    }
    a.aCarryTimeHorizon = {0, 18, 24};
    a.aForeclosureCostVariable = {0, 0.05, 0.06};
    a.aForeclosureCostFixed = {0, 2000, 2500};
    a.aPayoutRatio = {0, 0.9, 0.9};
    a.aNHGComplianceRatio = {0, 0.95, 0.9};
    a.aOtherClaimsRatio = 0.2;
    // One jumbo class without adjustment in both regions.
    a.aJRegions.assign(3, SpectrumClass(1));
    for (SpectrumClass& bands : a.aJRegions) bands.AddBand("0", "1");
    a.aJumboAdj = {{0, 0, 0}, {0, 1.0, 1.0}};
    PrepareScenario(*prepared, 1);
    return prepared;
}

// The market-value loop's steps that the recovery follows (on all threads),
// then the sequential recovery pass.
void RecoveryPhase(PreparedChunk& prepared, bool workAhead) {
    AlgoNED& algo = prepared.chunk->algo;
    const std::vector<LoanGroup>& borrowers = prepared.borrowers;
    if (workAhead) {
        parallel_groups::ForEachGroup(static_cast<int>(borrowers.size()), [&](int i) {
            const LoanGroup& group = borrowers[static_cast<std::size_t>(i)];
            algo.CalcJumboAdj(group);
            for (int row : group) algo.CalcPropValuePostMVDAdj(row);
        });
    } else {
        for (const LoanGroup& group : borrowers)
            for (int row : group) algo.CalcPropValuePostMVDAdj(row);
    }
    for (const LoanGroup& group : borrowers) {
        for (int row : group) algo.CalcLoanRecovery(row, true);
        algo.CalcPerBorrowerTotals(group);
        algo.CalcBorrowerRRAndLS(group);
        for (int row : group) algo.CalcLoanRRAndLS(row);
    }
}

// Bytes the allocator hands out for a Dutch loan table of the given rows,
// with its columns as a configuration of the fixture's tape defines them.
double TableBytes(int rows) {
    const std::size_t before = mallinfo2().uordblks;
    auto chunk = std::make_unique<nedtest::Chunk>(rows);
    return static_cast<double>(mallinfo2().uordblks - before);
}

void Recovery(benchmark::State& state, int scenario, bool workAhead) {
    auto prepared = MakeChunk();
    RecoveryPhase(*prepared, workAhead);
    for (auto _ : state) {
        state.PauseTiming();
        prepared->chunk->table.ResetCalculatedFields();
        PrepareScenario(*prepared, scenario);
        state.ResumeTiming();
        RecoveryPhase(*prepared, workAhead);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLoans);
    if (scenario == 1 && workAhead) {
        // The table's memory per loan, from two sizes (the fixed part cancels).
        state.counters["bytes_per_loan"] = (TableBytes(2 * kLoans) - TableBytes(kLoans)) / kLoans;
    }
}

void BM_NedRecoveryFirstScenario(benchmark::State& s) { Recovery(s, 1, true); }
void BM_NedRecoveryLaterScenario(benchmark::State& s) { Recovery(s, 2, true); }
void BM_NedRecoveryAllSequential(benchmark::State& s) { Recovery(s, 1, false); }

BENCHMARK(BM_NedRecoveryFirstScenario)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NedRecoveryLaterScenario)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NedRecoveryAllSequential)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
