#pragma once
// Arithmetic, extremum, rounding and adjustment operators: "+", "-", "*", "/",
// "MAXIMUM", "MINIMUM", "CEILING", "ROUND", "ROUNDUP", "ADJUST". Each answers
// the three number forms from its operands' matching forms.

#include "results/result_functor_base.h"

// Two operands a, b bound at the second argument; the three number forms
// combine a and b read in the same form (a first).
class ResultFunctorBinaryNumber : public ResultFunctorExpr {
public:
    ResultFunctorBinaryNumber() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;

protected:
    enum class Form { Row, Whole, Index };
    virtual double Combine(double a, double b, Form form) = 0;
    ResultFunctorBase* a_ = nullptr;
    ResultFunctorBase* b_ = nullptr;
};

class ResultFunctorExprAddition : public ResultFunctorBinaryNumber {
    double Combine(double a, double b, Form) override { return a + b; }
};
class ResultFunctorExprDiff : public ResultFunctorBinaryNumber {
    double Combine(double a, double b, Form) override { return a - b; }
};
class ResultFunctorExprMult : public ResultFunctorBinaryNumber {
    double Combine(double a, double b, Form) override { return a * b; }
};
class ResultFunctorExprDiv : public ResultFunctorBinaryNumber {
    double Combine(double a, double b, Form) override { return b == 0.0 ? 0.0 : a / b; }
};
// A tie or a NaN on either side keeps a.
class ResultFunctorExprMaximum : public ResultFunctorBinaryNumber {
    double Combine(double a, double b, Form) override { return a < b ? b : a; }
};
class ResultFunctorExprMinimum : public ResultFunctorBinaryNumber {
    double Combine(double a, double b, Form) override { return a > b ? b : a; }
};
// Decimals b taken to int in the operator's form.
class ResultFunctorExprCeiling : public ResultFunctorBinaryNumber {
    double Combine(double a, double b, Form) override;
};
// Halves away from zero to b decimals; here b is read for the value to round
// only, the decimals always come from b's whole result.
class ResultFunctorExprRound : public ResultFunctorExpr {
public:
    ResultFunctorExprRound() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;

private:
    double Apply(double value);
    ResultFunctorBase* a_ = nullptr;
    ResultFunctorBase* b_ = nullptr;
};
// Rounds up a value that sits on a step in the row and whole forms (2.0 with 0
// decimals gives 3) but not in the index form, which adds 0.49 instead of 0.5.
class ResultFunctorExprRoundUp : public ResultFunctorExpr {
public:
    ResultFunctorExprRoundUp() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;
    static double Apply(double value, int decimals, double offset);

private:
    ResultFunctorBase* a_ = nullptr;
    ResultFunctorBase* b_ = nullptr;
};
// b adjusts a (only an algorithm result leaf does anything with it).
class ResultFunctorExprAdjValue : public ResultFunctorExpr {
public:
    ResultFunctorExprAdjValue() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;

private:
    ResultFunctorBase* a_ = nullptr;
    ResultFunctorBase* b_ = nullptr;
};
