/*
 * Folds rows into running results: BindArgs resets the state, CalcDatarow takes in one row, and
 * MergeResult adds another accumulator's result.
 */
#include "results/accumulator_operators.h"

void ResultFunctorExprSum::BindArgs() {
    x_ = args_[0];
    total_ = 0.0;
}
double ResultFunctorExprSum::CalcDatarow(int row) {
    total_ += x_->CalcDatarow(row);
    return 0.0;
}

void ResultFunctorExprExtreme::BindArgs() {
    x_ = args_[0];
    value_ = minimum_ ? kNothingFoundHigh : kNothingFound;
}
void ResultFunctorExprExtreme::Take(double candidate) {
    // The comparison is strict, so a tie or a NaN leaves the value as it was.
    if (minimum_ ? candidate < value_ : candidate > value_) value_ = candidate;
}
double ResultFunctorExprExtreme::CalcDatarow(int row) {
    Take(x_->CalcDatarow(row));
    return 0.0;
}
void ResultFunctorExprExtreme::MergeResult(ResultFunctorBase* other) { Take(other->GetResult()); }

void ResultFunctorExprFirstIf::BindArgs() {
    c_ = args_[0];
    v_ = args_[1];
    pending_ = true;
    result_ = kNothingFound;
}
double ResultFunctorExprFirstIf::CalcDatarow(int row) {
    // Once a row has matched, neither argument is evaluated again.
    if (pending_ && c_->CalcBoolDatarow(row)) {
        result_ = v_->CalcDatarow(row);
        pending_ = false;
    }
    return result_;
}
void ResultFunctorExprFirstIf::MergeResult(ResultFunctorBase* other) {
    // An own match above kNothingFound wins over the other's result, so the merge order decides
    // which match is first.
    if (result_ > kNothingFound)
        pending_ = false;
    else
        result_ = other->GetResult();
}
