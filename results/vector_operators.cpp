/*
 * Builds, reshapes and maps vectors from argument nodes, and passes amortisation settings on to an
 * algorithm node. Binding stores the argument pointers that later reads use, and cell numbers
 * start at 1. Some nodes keep state between reads: the scenario operator advances with each whole
 * read, and the amortisation operators act on the first read of a cell, so the number of reads
 * matters.
 */
#include "results/vector_operators.h"

#include "results/result_functor_leaves.h"

ResultFunctorBase* ResultFunctorExprAppendResults::Cell(int index) const {
    // The test for values below 1 comes first, because a negative index cast to size_t would
    // become huge.
    if (index < 1 || static_cast<std::size_t>(index) > args_.size()) return nullptr;
    return args_[static_cast<std::size_t>(index) - 1];
}
double ResultFunctorExprAppendResults::GetResultAt(int index) {
    ResultFunctorBase* cell = Cell(index);
    return cell == nullptr ? 0.0 : cell->GetResult();
}
std::string ResultFunctorExprAppendResults::GetTextResultAt(int index) {
    ResultFunctorBase* cell = Cell(index);
    return cell == nullptr ? std::string() : cell->GetTextResult();
}

template <class Read>
double ResultFunctorExprInterpolate::At(int position, Read read) {
    if (position < 1 || position > 15) return 0.0;
    if (position == 1) return read(1);
    // The first gap has one step in it, the midpoint, while the later gaps have two.
    if (position == 2) {
        const double x1 = read(1);
        return (x1 + read(2)) * 0.5;
    }
    // Positions 3 .. 15 come in threes: a point, then two thirds between it
    // and the next point.
    const int point = 2 + (position - 3) / 3;
    // Position 7 gives point 3 and remainder 1, so two thirds of x[3] plus one third of x[4].
    // Position 15 gives point 6 with remainder 0, so x[7] is not read.
    switch ((position - 3) % 3) {
        case 0:
            return read(point);
        case 1: {
            // Held in a local so that the lower point is read before the upper one; C++ leaves the
            // order within one sum open.
            const double lo = read(point);
            return (2.0 * lo + read(point + 1)) / 3.0;
        }
        default: {
            const double lo = read(point);
            return (lo + 2.0 * read(point + 1)) / 3.0;
        }
    }
}
double ResultFunctorExprInterpolate::CalcDatarow(int position) {
    return At(position, [this](int point) { return x_->CalcDatarow(point); });
}
double ResultFunctorExprInterpolate::GetResultAt(int position) {
    return At(position, [this](int point) { return x_->GetResultAt(point); });
}

void ResultFunctorExprTransposToScenarios::BindArgs() {
    x_ = args_[0];
    // Binding starts the walk again at x[1].
    calls_ = 0;
}
double ResultFunctorExprTransposToScenarios::GetResult() {
    // Each whole read moves on by one: the eighth has k = 7, and 7 % 7 + 1 is 1 again.
    const int k = calls_++;
    return x_->GetResultAt(k % 7 + 1);
}

void ResultFunctorExprMapResult::BindArgs() {
    t_ = args_[0];
    k_ = args_[1];
}
double ResultFunctorExprMapResult::GetResultAt(int index) { return t_->GetResultAt(ToInt(k_->GetResultAt(index))); }

namespace {

// Fails at binding when the argument is no algorithm, so the reads can use the target without a
// test.
AmortisationTarget* RequireAlgorithm(ResultFunctorBase* node, const char* op) {
    auto* target = dynamic_cast<AmortisationTarget*>(node);
    if (target == nullptr) ThrowDefinitionError(std::string(op) + " needs an AlgoMethod");
    return target;
}

}  // namespace

void ResultFunctorExprAmortSet::BindArgs() { target_ = RequireAlgorithm(args_[0], "AMORTSET"); }
double ResultFunctorExprAmortSet::GetResult() {
    if (wholeRead_) return 0.0;
    // Marked before the arguments are read, so a read that comes back here meanwhile answers 0
    // instead of repeating the work.
    wholeRead_ = true;
    const double a5 = args_[5]->GetResult();
    const double a4 = args_[4]->GetResult();
    const double a3 = args_[3]->GetResult();
    const double a2 = args_[2]->GetResult();
    const double a1 = args_[1]->GetResult();
    target_->AmortSet(a1, a2, a3, a4, a5);
    return 0.0;
}
double ResultFunctorExprAmortSet::GetResultAt(int index) {
    // Cells are tracked apart from the whole read, so reading one does not use up the other.
    if (!cellsRead_.insert(index).second) return 0.0;
    const double a5 = args_[5]->GetResultAt(index);
    const double a4 = args_[4]->GetResultAt(index);
    const double a3 = args_[3]->GetResultAt(index);
    const double a2 = args_[2]->GetResultAt(index);
    // The index stands in for the first value, so args_[1] is not read here.
    target_->AmortSet(static_cast<double>(index), a2, a3, a4, a5);
    return 0.0;
}
std::string ResultFunctorExprAmortSet::GetTextResult() {
    GetResult();
    return {};
}
std::string ResultFunctorExprAmortSet::GetTextResultAt(int index) {
    GetResultAt(index);
    return {};
}

void ResultFunctorExprAmortSetCommon::BindArgs() { target_ = RequireAlgorithm(args_[0], "AMORTSETCOMMON"); }
double ResultFunctorExprAmortSetCommon::GetResult() {
    if (read_) return 0.0;
    read_ = true;
    target_->AmortSetCommon(args_[1]->GetResult());
    return 0.0;
}
std::string ResultFunctorExprAmortSetCommon::GetTextResult() {
    GetResult();
    return {};
}
