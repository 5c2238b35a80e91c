// What a loan adds to the pool figures of the run state: the scenario's
// frequency and balance sums of the FoF step, the first-scenario aggregates
// and the expected loss of the loss-severity step. They are added once the
// loan checks have included the loan, in the checks' loop, so that a loan
// the checks exclude enters no pool figure, in the scenario that excludes it
// as in the later ones.

#include <cmath>
#include <span>
#include <string>

#include "core/parallel_groups.h"
#include "models/us/algo_us.h"

namespace {

// An addition to a pool figure: a row without balance (excluded earlier in
// the chunk) or a value that is no number adds nothing.
bool Adds(double balance, double value) { return balance != 0 && std::isfinite(value); }

}  // namespace

void AlgoUS::AddToPoolSums(int row, bool isFirstScenario) {
    DataContainerUS& t = *container_;
    AlgoStateUS& state = *state_;
    const double balance = t.loanBalCurr->GetNumber(row);
    const auto s = static_cast<std::size_t>(AlgoStateUS::ScenarioEntry(assumptions_->aScenario));

    // The FoF step's sums of the scenario.
    const double fof = t.cFoF->GetNumber(row);
    const double weighted = fof * balance;
    if (balance != 0 && std::isfinite(weighted) && std::isfinite(balance)) {
        OrderedPoolSum::Add(state.fofBalanceByScenario_[s], weighted);
        OrderedPoolSum::Add(state.balanceByScenario_[s], balance);
    }

    // The loss-severity step's aggregates, counted once per loan in the
    // chunk's first scenario: the originator records list the names in the
    // order they are first met and keep the hit of the last loan of each.
    if (isFirstScenario) {
        if (Adds(balance, balance)) {
            thread_local std::string name;
            name.clear();
            t.propRegion1->AppendText(row, name);
            OrderedPoolSum::Add(state.StateBalanceOf(name), balance);
        }
        const double defaulted = balance * t.cBaseFoF->GetNumber(row);
        if (Adds(balance, defaulted)) OrderedPoolSum::Add(state.baseFofBalance_, defaulted);
        OriginatorFigures& origin = state.OriginatorFiguresOf(t.cOrigination->GetTextRef(row));
        const bool finite = std::isfinite(balance);
        if (finite) OrderedPoolSum::Add(origin.balance, balance);
        OrderedPoolSum::Add(origin.loanCount, 1.0);
        const double hit = t.cOriginatorQualityAdj->GetNumber(row);
        OrderedPoolSum::Assign(std::span<double>(&origin.hit, 1), std::span<const double>(&hit, 1));
        OrderedPoolSum::DeferSet(&origin, AlgoStateUS::FileOriginator, finite ? 1 : 0);
    }

    // The expected loss of the scenario, in every scenario run.
    const double loss = t.cLS->GetNumber(row) * fof * balance;
    if (Adds(balance, loss)) OrderedPoolSum::Add(state.expectedLossByScenario_[s], loss);
}
