/*
 * Evaluates the comparing, logical and choosing operators of a calculation tree, for one row, for
 * the whole result or for one index. BindArgs stores the operands from args_ in members, and
 * evaluation then mostly asks them for the same form; the IIF operators hold one operand at its
 * whole result instead. Comparisons read both sides, while the others skip operands that can no
 * longer matter.
 */
#include "results/logic_operators.h"

#include "results/result_functor_leaves.h"
#include "results/row_output.h"

#include <cstdio>
#include <iostream>

// Indexes args_ unchecked, so the operands must have been added before this runs.
void ResultFunctorExprCompare::BindArgs() {
    a_ = args_[0];
    b_ = args_[1];
}
bool ResultFunctorExprCompare::CalcBoolDatarow(int row) {
    // Read into locals to fix the order, a before b: C++ leaves the order of call arguments open,
    // and an operand may print, as = does.
    const double a = a_->CalcDatarow(row);
    const double b = b_->CalcDatarow(row);
    return Holds(a, b);
}
bool ResultFunctorExprCompare::GetBoolResult() {
    const double a = a_->GetResult();
    const double b = b_->GetResult();
    return Holds(a, b);
}
bool ResultFunctorExprCompare::GetBoolResultAt(int index) {
    const double a = a_->GetResultAt(index);
    const double b = b_->GetResultAt(index);
    return Holds(a, b);
}

void ResultFunctorExprEqual::BindArgs() {
    a_ = args_[0];
    b_ = args_[1];
}
// Each entry point below calls this once and then an Equal helper that does not print. If one
// entry point called another, a single evaluation would print twice.
void ResultFunctorExprEqual::Trace() const {
    if (reportCode_ == "rSeasoning_Flag_RR_1") row_output::Out() << "Calc Right" << std::endl;
}
bool ResultFunctorExprEqual::EqualRow(int row) {
    const double a = a_->CalcDatarow(row);
    const double b = b_->CalcDatarow(row);
    // Exact comparison: 0.1 + 0.2 does not equal 0.3, and a NaN equals nothing.
    return a == b;
}
bool ResultFunctorExprEqual::EqualWhole() {
    const double a = a_->GetResult();
    const double b = b_->GetResult();
    return a == b;
}
bool ResultFunctorExprEqual::EqualAt(int index) {
    const double a = a_->GetResultAt(index);
    const double b = b_->GetResultAt(index);
    return a == b;
}
double ResultFunctorExprEqual::CalcDatarow(int row) {
    Trace();
    return EqualRow(row) ? 1.0 : 0.0;
}
double ResultFunctorExprEqual::GetResult() {
    Trace();
    return EqualWhole() ? 1.0 : 0.0;
}
double ResultFunctorExprEqual::GetResultAt(int index) {
    Trace();
    return EqualAt(index) ? 1.0 : 0.0;
}
// The integer form is 0 even when the operands are equal, but it still prints.
int ResultFunctorExprEqual::CalcIntDatarow(int) {
    Trace();
    return 0;
}
int ResultFunctorExprEqual::GetIntResult() {
    Trace();
    return 0;
}
bool ResultFunctorExprEqual::CalcBoolDatarow(int row) {
    Trace();
    return EqualRow(row);
}
bool ResultFunctorExprEqual::GetBoolResult() {
    Trace();
    return EqualWhole();
}
bool ResultFunctorExprEqual::GetBoolResultAt(int index) {
    Trace();
    return EqualAt(index);
}

void ResultFunctorExprLogic::BindArgs() {
    a_ = args_[0];
    b_ = args_[1];
}
double ResultFunctorExprLogic::GetResult() {
    const bool a = a_->GetBoolResult();
    // A true first operand decides an Or and a false one an And; b_ is then not evaluated.
    if (isOr_ ? a : !a) return a ? 1.0 : 0.0;
    return b_->GetBoolResult() ? 1.0 : 0.0;
}
bool ResultFunctorExprLogic::CalcBoolDatarow(int row) {
    const bool a = a_->CalcBoolDatarow(row);
    if (isOr_ ? a : !a) return a;
    return b_->CalcBoolDatarow(row);
}

double ResultFunctorExprIN::GetResult() {
    const int x = x_->GetIntResult();
    // Starts at 1, past the value sought, and stops at the first match, leaving later candidates
    // unevaluated.
    for (std::size_t i = 1; i < args_.size(); ++i)
        if (ToInt(args_[i]->GetResult()) == x) return 1.0;
    return 0.0;
}
bool ResultFunctorExprIN::CalcBoolDatarow(int row) {
    const int x = x_->CalcIntDatarow(row);
    for (std::size_t i = 1; i < args_.size(); ++i)
        if (ToInt(args_[i]->CalcDatarow(row)) == x) return true;
    return false;
}

void ResultFunctorExprRowMark::BindArgs() {
    // The cast gives null for any node but a Var, so other arguments are refused here and
    // CalcBoolDatarow can use var_ unchecked.
    var_ = dynamic_cast<ResultFunctorVar*>(args_[0]);
    if (var_ == nullptr) ThrowDefinitionError(omission_ ? "ISVALUEBYOMISSION needs a Var" : "ISNULL needs a Var");
}
bool ResultFunctorExprRowMark::CalcBoolDatarow(int row) {
    return omission_ ? var_->IsValueByOmission(row) : var_->IsNull(row);
}

void ResultFunctorExprIIF::BindArgs() {
    c_ = args_[0];
    t_ = args_[1];
    f_ = args_[2];
}
double ResultFunctorExprIIF::CalcDatarow(int row) {
    return c_->CalcBoolDatarow(row) ? t_->CalcDatarow(row) : f_->CalcDatarow(row);
}
double ResultFunctorExprIIF::GetResult() { return c_->GetBoolResult() ? t_->GetResult() : f_->GetResult(); }
// The condition is taken from the whole result, so one decision holds for every index.
double ResultFunctorExprIIF::GetResultAt(int index) {
    return c_->GetBoolResult() ? t_->GetResultAt(index) : f_->GetResultAt(index);
}

void ResultFunctorExprIIFEqual::BindArgs() {
    x_ = args_[0];
    y_ = args_[1];
    t_ = args_[2];
    f_ = args_[3];
}
double ResultFunctorExprIIFEqual::CalcDatarow(int row) {
    const double x = x_->CalcDatarow(row);
    // Each row's x is compared with y's whole result, not with y at that row; GetResultAt does
    // likewise.
    const double y = y_->GetResult();
    return x == y ? t_->CalcDatarow(row) : f_->CalcDatarow(row);
}
double ResultFunctorExprIIFEqual::GetResult() {
    const double x = x_->GetResult();
    const double y = y_->GetResult();
    return x == y ? t_->GetResult() : f_->GetResult();
}
double ResultFunctorExprIIFEqual::GetResultAt(int index) {
    const double x = x_->GetResultAt(index);
    const double y = y_->GetResult();
    return x == y ? t_->GetResultAt(index) : f_->GetResultAt(index);
}

// The first argument is not bound here.
void ResultFunctorExprConvertIf::BindArgs() {
    d_ = args_[1];
    v_ = args_[2];
}
std::string ResultFunctorExprConvertIf::GetTextResultAt(int index) {
    if (d_->GetBoolResultAt(index)) return "DELETE";
    return DefaultDoubleText(v_->GetResultAt(index));
}

std::string DefaultDoubleText(double value) {
    char buffer[64];
    // %g keeps six significant digits: 1234567 becomes 1.23457e+06, and 0.5 stays 0.5.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}
