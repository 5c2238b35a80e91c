// The German amortisation pass over 100,000 loans: each included loan's
// conditional frequency curve and scheduled principal added to the pool's
// profiles in loan order (the first scenario of a chunk), then the balance
// change read once (AMORTSETCOMMON). "Literal" is the pass as first written
// from its description: 600 months per loan, two powers per annuity payment,
// the balance change rewritten after every loan; "Model" is AlgoGER's pass:
// each loan kept as the few figures its months follow from, the loans then
// added month by month on all threads (each month takes them in loan order),
// months after maturity skipped, the balance change summed once when read.
// Both give the same profiles, bit for bit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/annuity.h"
#include "models/ger/testing/ger_test_support.h"

namespace {

constexpr int kLoans = 100000;

// A pool of annuities (80 %), linear (10 %) and interest-only loans (10 %),
// 1 to 480 months to run, on a curve of 361 months; 400 rates, or a rate of
// its own for every loan.
std::unique_ptr<gertest::Chunk> MakePool(bool distinctRates = false) {
    auto c = std::make_unique<gertest::Chunk>(kLoans);
    gertest::SetUpFixtureAssumptions(*c);
    AssumptionsGER& a = c->set;
    a.aLTAvgFFCurveMths = {0};
    a.aLTAvgFFCurveVal = {0};
    for (int year = 0; year <= 30; ++year) {
        a.aLTAvgFFCurveMths.push_back(12.0 * year);
        a.aLTAvgFFCurveVal.push_back(0.002 * year * (1 + 0.05 * year));
    }
    a.aDIAAdj.assign(361, 1.0);
    DataContainerGER& t = c->table;
    for (int row = 0; row < kLoans; ++row) {
        t.loanBalCurr->StoreNumber(row, 50000 + 17 * (row % 9973));
        t.loanIREffective->StoreNumber(row, distinctRates ? 0.01 + 1e-7 * row : 0.01 + 0.0001 * (row % 400));
        t.loanMortgageType->StoreNumber(row, row % 10 == 0 ? 2 : row % 10 == 1 ? 3 : 1);
        t.loanDateOrig->StoreNumber(row, DayNumberFromYMD(2000 + row % 20, 1 + row % 12, 1));
        t.cRTM->SetNumber(row, 1 + (row * 7919) % 480);
        t.cLoanCount->SetInt(row, 1);
    }
    return c;
}

void ModelPass(benchmark::State& state, bool distinctRates) {
    auto c = MakePool(distinctRates);
    for (auto _ : state) {
        c->algo.ResetState();
        c->algo.PrepareScenario(true);
        for (int row = 0; row < kLoans; ++row) c->algo.CalcLoanAmortisation(row, true);
        c->algo.AmortSetCommon(1e10);
        benchmark::DoNotOptimize(c->state.eadProfile_.data());
    }
    state.SetItemsProcessed(state.iterations() * kLoans);
}

void BM_GerAmortisationPassModel(benchmark::State& state) { ModelPass(state, false); }
void BM_GerAmortisationPassModelDistinctRates(benchmark::State& state) { ModelPass(state, true); }

// The pass month by month for each loan, as its description reads.
void LiteralAmortiseLoan(gertest::Chunk& c, int row) {
    DataContainerGER& t = c.table;
    AlgoStateGER& s = c.state;
    const int n = static_cast<int>(t.cRTM->GetValue(row));
    const double r = t.loanIREffective->GetNumber(row) / 12;
    const double balance = t.loanBalCurr->GetNumber(row);
    const std::string& profile = c.set.aAmmortiser.at(static_cast<std::size_t>(t.loanMortgageType->GetInt(row)));
    for (int k = 0; k < 600; ++k) {
        double principal = 0.0;
        if (profile == "Annuity" && r != 0) {
            if (k != 0 && k <= n) principal = -PrincipalPayment(0, balance, 0, k, n, r);
        } else if (profile == "Interest Only") {
            if (k == n && k != 0) principal = balance;
        } else if (k != 0 && k <= n) {
            principal = balance / n;
        }
        s.installment_[static_cast<std::size_t>(k)] += principal;
        s.scheduledBalanceChange_[static_cast<std::size_t>(k)] =
            (k == 0 ? 0.0 : s.scheduledBalanceChange_[static_cast<std::size_t>(k) - 1]) -
            s.installment_[static_cast<std::size_t>(k)];
        if (k < n) {
            if (s.cutOffBalance_.size() < s.installment_.size()) s.cutOffBalance_.resize(s.installment_.size(), 0.0);
            s.cutOffBalance_[static_cast<std::size_t>(k)] += balance;
        }
        if (k < static_cast<int>(s.ffCurveLoan_.size())) {
            if (s.portfolioFFCurve_.size() < s.ffCurveLoan_.size()) s.portfolioFFCurve_.resize(s.ffCurveLoan_.size());
            s.portfolioFFCurve_[static_cast<std::size_t>(k)] += s.ffCurveLoan_[static_cast<std::size_t>(k)] * balance;
        }
    }
}

void LiteralPass(benchmark::State& state, bool distinctRates) {
    auto c = MakePool(distinctRates);
    for (auto _ : state) {
        c->algo.ResetState();
        c->algo.PrepareScenario(true);
        for (int row = 0; row < kLoans; ++row) {
            c->algo.CalcLoanFFCurve(row);
            LiteralAmortiseLoan(*c, row);
        }
        benchmark::DoNotOptimize(c->state.installment_.data());
    }
    state.SetItemsProcessed(state.iterations() * kLoans);
}

void BM_GerAmortisationPassLiteral(benchmark::State& state) { LiteralPass(state, false); }
void BM_GerAmortisationPassLiteralDistinctRates(benchmark::State& state) { LiteralPass(state, true); }

BENCHMARK(BM_GerAmortisationPassLiteral)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GerAmortisationPassModel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GerAmortisationPassLiteralDistinctRates)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GerAmortisationPassModelDistinctRates)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
