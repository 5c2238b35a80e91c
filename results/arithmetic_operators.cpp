/*
 * Evaluates two-operand nodes on demand: BindArgs caches the operands, and each number call then
 * pulls from them and stores nothing. The binary base reads both operands in the caller's form and
 * leaves the formula to Combine. ROUND and ROUNDUP take their decimals from the whole result
 * instead, and ADJUST passes the first operand's value to the second. BindArgs must run first,
 * since the pointers start null.
 */
#include "results/arithmetic_operators.h"

#include "core/rounding.h"

#include <cmath>
#include <cstdint>

void ResultFunctorBinaryNumber::BindArgs() {
    a_ = args_[0];
    b_ = args_[1];
}

double ResultFunctorBinaryNumber::CalcDatarow(int row) {
    // The locals fix the reading order, a before b; as call arguments the order would be
    // unspecified.
    const double a = a_->CalcDatarow(row);
    const double b = b_->CalcDatarow(row);
    return Combine(a, b, Form::Row);
}

double ResultFunctorBinaryNumber::GetResult() {
    const double a = a_->GetResult();
    const double b = b_->GetResult();
    return Combine(a, b, Form::Whole);
}

double ResultFunctorBinaryNumber::GetResultAt(int index) {
    const double a = a_->GetResultAt(index);
    const double b = b_->GetResultAt(index);
    return Combine(a, b, Form::Index);
}

double ResultFunctorExprCeiling::Combine(double a, double b, Form) { return RoundUpDecimals(ToInt(b), a); }

void ResultFunctorExprRound::BindArgs() {
    a_ = args_[0];
    b_ = args_[1];
}
double ResultFunctorExprRound::Apply(double value) { return RoundDecimals(ToInt(b_->GetResult()), value); }
double ResultFunctorExprRound::CalcDatarow(int row) { return Apply(a_->CalcDatarow(row)); }
double ResultFunctorExprRound::GetResult() { return Apply(a_->GetResult()); }
double ResultFunctorExprRound::GetResultAt(int index) { return Apply(a_->GetResultAt(index)); }

void ResultFunctorExprRoundUp::BindArgs() {
    a_ = args_[0];
    b_ = args_[1];
}

// Adds the offset, then half a step away from zero, and truncates: 1.231 to 2 decimals goes 123.1,
// 123.6, 124.1, 124 and gives 1.24.
double ResultFunctorExprRoundUp::Apply(double value, int decimals, double offset) {
    const double power = PowerOfTen(decimals);
    const double scale = decimals >= 0 ? power : 1.0 / power;
    double y = value * scale + offset;
    y = y >= 0.0 ? y + 0.5 : y - 0.5;
    // 64 bits, so that large amounts with many decimals do not wrap around.
    double k;
    // The cast is undefined beyond the 64-bit range, so huge values, infinities and NaN go through
    // trunc.
    if (std::isfinite(y) && std::fabs(y) < 9.2e18)
        k = static_cast<double>(static_cast<std::int64_t>(y));
    else
        k = std::trunc(y);
    return decimals >= 0 ? k / scale : k * power;
}

double ResultFunctorExprRoundUp::CalcDatarow(int row) {
    const double v = a_->CalcDatarow(row);
    return Apply(v, ToInt(b_->GetResult()), 0.5);
}
double ResultFunctorExprRoundUp::GetResult() {
    const double v = a_->GetResult();
    return Apply(v, ToInt(b_->GetResult()), 0.5);
}
double ResultFunctorExprRoundUp::GetResultAt(int index) {
    const double v = a_->GetResultAt(index);
    // The offset 0.49 takes 2.0 to 2.99, which truncates to 2.
    return Apply(v, ToInt(b_->GetResult()), 0.49);
}

void ResultFunctorExprAdjValue::BindArgs() {
    a_ = args_[0];
    b_ = args_[1];
}
double ResultFunctorExprAdjValue::CalcDatarow(int row) { return b_->AdjustValue(a_->CalcDatarow(row)); }
double ResultFunctorExprAdjValue::GetResult() { return b_->AdjustValue(a_->GetResult()); }
double ResultFunctorExprAdjValue::GetResultAt(int index) { return b_->AdjustValue(a_->GetResultAt(index)); }
