/*
 * Gives the nodes of a calculation tree their fallback answers and holds the steps operators
 * share. AddArg collects operands until the arity is reached and then calls BindArgs, while
 * MergeInto hands a second tree's node to the operator's MergeResult.
 */
#include "results/result_functor_base.h"

#include <climits>
#include <stdexcept>

double ResultFunctorBase::AdjustValue(double) { return 0.0; }
double ResultFunctorBase::GetResultAt2D(int, int) { return 0.0; }
double ResultFunctorBase::CalcDatarow(int) { return 0.0; }
double ResultFunctorBase::GetResult() { return 0.0; }
double ResultFunctorBase::GetResultAt(int) { return 0.0; }
int ResultFunctorBase::GetResultSize() { return 1; }
int ResultFunctorBase::CalcIntDatarow(int) { return 0; }
int ResultFunctorBase::GetIntResult() { return 0; }
bool ResultFunctorBase::CalcBoolDatarow(int) { return false; }
bool ResultFunctorBase::GetBoolResult() { return false; }
bool ResultFunctorBase::GetBoolResultAt(int) { return false; }
std::string ResultFunctorBase::CalcTextDatarow(int) { return {}; }
std::string ResultFunctorBase::GetTextResult() { return {}; }
std::string ResultFunctorBase::GetTextResultAt(int) { return {}; }

void ResultFunctorExpr::AddArg(ResultFunctorBase* node) {
    args_.push_back(node);
    // Equality binds just once: with arity 2 the second argument binds, and a third would be
    // stored without binding again.
    if (static_cast<int>(args_.size()) == arity_) BindArgs();
}

void ResultFunctorExpr::BindArgs() {}
void ResultFunctorExpr::MergeResult(ResultFunctorBase*) {}

void ResultFunctorAction::AddArg(ResultFunctorBase* node) {
    // Only actionArgs_ is filled here, so Args() does not show these operands.
    actionArgs_.push_back(node);
    if (static_cast<int>(actionArgs_.size()) == actionArity_) BindArgs();
}

void ThrowDefinitionError(const std::string& check) { throw std::runtime_error("REPORTCALC," + check); }

int ToInt(double value) {
    // The range test is negated so that NaN, which fails both comparisons, lands here too.
    // -2147483648.5 passes, because truncation brings it to -2147483648.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT_MIN;
    return static_cast<int>(value);
}

void MergeInto(ResultFunctorBase* target, ResultFunctorBase* source) {
    if (auto* expr = dynamic_cast<ResultFunctorExpr*>(target)) expr->MergeResult(source);
}
