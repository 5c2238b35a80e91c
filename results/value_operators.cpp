/*
 * Computes date parts and assumption lookups by pulling values from argument nodes on demand. Each
 * operator has a per-row read and a whole read, which differ in how the arguments are read and
 * then share the same choice of result.
 */
#include "results/value_operators.h"

#include "core/dates.h"
#include "results/result_functor_leaves.h"

void ResultFunctorGetDate::BindArgs() {
    d_ = args_[0];
    p_ = args_[1];
}
double ResultFunctorGetDate::Part(int dayNumber) {
    // The part is read whole even for a per-row call, so it is the same for every row; 2.9 becomes
    // 2, the month.
    const int part = ToInt(p_->GetResult());
    if (part == 1) return YearOfDayNumber(dayNumber);
    if (part == 2) return MonthOfDayNumber(dayNumber);
    return DayOfDayNumber(dayNumber);
}
double ResultFunctorGetDate::CalcDatarow(int row) { return Part(d_->CalcIntDatarow(row)); }
double ResultFunctorGetDate::GetResult() { return Part(d_->GetIntResult()); }

int ResultFunctorExprGetAssumption::IndexForRow(ResultFunctorBase* index, int row) {
    // A constant has one value for every row, so it is read whole.
    if (dynamic_cast<ResultFunctorVal*>(index) != nullptr) return ToInt(index->GetResult());
    return ToInt(index->CalcDatarow(row));
}
double ResultFunctorExprGetAssumption::CalcDatarow(int row) {
    if (args_.size() == 2) return a_->GetResultAt(IndexForRow(args_[1], row));
    if (args_.size() == 3) {
        const int i = IndexForRow(args_[1], row);
        const int j = IndexForRow(args_[2], row);
        return a_->GetResultAt2D(i, j);
    }
    return a_->GetResult();
}
double ResultFunctorExprGetAssumption::GetResult() {
    if (args_.size() == 2) return a_->GetResultAt(ToInt(args_[1]->GetResult()));
    if (args_.size() == 3) {
        const int i = ToInt(args_[1]->GetResult());
        const int j = ToInt(args_[2]->GetResult());
        return a_->GetResultAt2D(i, j);
    }
    return a_->GetResult();
}
double ResultFunctorExprGetAssumption::GetResultAt(int index) {
    // A single index argument replaces the asked index; with two, both are ignored and the asked
    // index is used.
    if (args_.size() == 2) return a_->GetResultAt(ToInt(args_[1]->GetResult()));
    return a_->GetResultAt(index);
}
