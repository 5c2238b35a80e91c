#pragma once
// Comparison, logic, membership, missing-value and conditional operators:
// "GT", "LT", "=", "AND", "OR", "NOT", "IN", "ISNULL", "ISVALUEBYOMISSION",
// "IIF", "IIFEQUAL", "CONVERTIF".

#include "results/result_functor_base.h"

class ResultFunctorVar;

// "GT" and "LT": 1/true when the comparison holds; a NaN compares false.
class ResultFunctorExprCompare : public ResultFunctorExpr {
public:
    explicit ResultFunctorExprCompare(bool greater) : ResultFunctorExpr(2), greater_(greater) {}
    void BindArgs() override;
    double CalcDatarow(int row) override { return CalcBoolDatarow(row) ? 1.0 : 0.0; }
    double GetResult() override { return GetBoolResult() ? 1.0 : 0.0; }
    bool CalcBoolDatarow(int row) override;
    bool GetBoolResult() override;
    bool GetBoolResultAt(int index) override;

private:
    bool Holds(double a, double b) const { return greater_ ? a > b : a < b; }
    bool greater_;
    ResultFunctorBase* a_ = nullptr;
    ResultFunctorBase* b_ = nullptr;
};

class ResultFunctorExprGT : public ResultFunctorExprCompare {
public:
    ResultFunctorExprGT() : ResultFunctorExprCompare(true) {}
};
class ResultFunctorExprLT : public ResultFunctorExprCompare {
public:
    ResultFunctorExprLT() : ResultFunctorExprCompare(false) {}
};

// "=". One report of the UK definitions prints a trace line on every call;
// it is kept because analysts compare the program's console output.
class ResultFunctorExprEqual : public ResultFunctorExpr {
public:
    ResultFunctorExprEqual() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;
    int CalcIntDatarow(int row) override;
    int GetIntResult() override;
    bool CalcBoolDatarow(int row) override;
    bool GetBoolResult() override;
    bool GetBoolResultAt(int index) override;

private:
    void Trace() const;
    bool EqualRow(int row);
    bool EqualWhole();
    bool EqualAt(int index);
    ResultFunctorBase* a_ = nullptr;
    ResultFunctorBase* b_ = nullptr;
};

// "AND" (or, with `isOr`, "OR"): conditions read through the boolean forms,
// the second operand only when the first does not decide. The whole boolean
// form is not defined and answers false.
class ResultFunctorExprLogic : public ResultFunctorExpr {
public:
    explicit ResultFunctorExprLogic(bool isOr) : ResultFunctorExpr(2), isOr_(isOr) {}
    void BindArgs() override;
    double CalcDatarow(int row) override { return CalcBoolDatarow(row) ? 1.0 : 0.0; }
    double GetResult() override;
    bool CalcBoolDatarow(int row) override;

private:
    bool isOr_;
    ResultFunctorBase* a_ = nullptr;
    ResultFunctorBase* b_ = nullptr;
};
class ResultFunctorExprAND : public ResultFunctorExprLogic {
public:
    ResultFunctorExprAND() : ResultFunctorExprLogic(false) {}
};
class ResultFunctorExprOR : public ResultFunctorExprLogic {
public:
    ResultFunctorExprOR() : ResultFunctorExprLogic(true) {}
};

class ResultFunctorExprNOT : public ResultFunctorExpr {
public:
    ResultFunctorExprNOT() : ResultFunctorExpr(1) {}
    void BindArgs() override { a_ = args_[0]; }
    double CalcDatarow(int row) override { return CalcBoolDatarow(row) ? 1.0 : 0.0; }
    bool CalcBoolDatarow(int row) override { return !a_->CalcBoolDatarow(row); }
    bool GetBoolResultAt(int index) override { return !a_->GetBoolResultAt(index); }

private:
    ResultFunctorBase* a_ = nullptr;
};

// "IN" (x, candidates...): binds at the tested value and reads every later
// argument as a candidate, compared with x's integer form.
class ResultFunctorExprIN : public ResultFunctorExpr {
public:
    ResultFunctorExprIN() : ResultFunctorExpr(1) {}
    void BindArgs() override { x_ = args_[0]; }
    double CalcDatarow(int row) override { return CalcBoolDatarow(row) ? 1.0 : 0.0; }
    double GetResult() override;
    bool CalcBoolDatarow(int row) override;

private:
    ResultFunctorBase* x_ = nullptr;
};

// "ISNULL" (missing mark of the row) and "ISVALUEBYOMISSION" (filled by the
// column's default). The argument must be a "Var".
class ResultFunctorExprRowMark : public ResultFunctorExpr {
public:
    explicit ResultFunctorExprRowMark(bool omission) : ResultFunctorExpr(1), omission_(omission) {}
    void BindArgs() override;
    double CalcDatarow(int row) override { return CalcBoolDatarow(row) ? 1.0 : 0.0; }
    bool CalcBoolDatarow(int row) override;

private:
    bool omission_;
    ResultFunctorVar* var_ = nullptr;
};
class ResultFunctorExprIsNull : public ResultFunctorExprRowMark {
public:
    ResultFunctorExprIsNull() : ResultFunctorExprRowMark(false) {}
};
class ResultFunctorExprIsValueByOmission : public ResultFunctorExprRowMark {
public:
    ResultFunctorExprIsValueByOmission() : ResultFunctorExprRowMark(true) {}
};

// "IIF" (c, t, f); the index form tests the whole condition.
class ResultFunctorExprIIF : public ResultFunctorExpr {
public:
    ResultFunctorExprIIF() : ResultFunctorExpr(3) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;

private:
    ResultFunctorBase* c_ = nullptr;
    ResultFunctorBase* t_ = nullptr;
    ResultFunctorBase* f_ = nullptr;
};

// "IIFEQUAL" (x, y, t, f); y is always read whole.
class ResultFunctorExprIIFEqual : public ResultFunctorExpr {
public:
    ResultFunctorExprIIFEqual() : ResultFunctorExpr(4) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;

private:
    ResultFunctorBase* x_ = nullptr;
    ResultFunctorBase* y_ = nullptr;
    ResultFunctorBase* t_ = nullptr;
    ResultFunctorBase* f_ = nullptr;
};

// "CONVERTIF" (x, d, v): v's values, or the text "DELETE" by index where d
// holds, which tells the deal result writer to drop the cell.
class ResultFunctorExprConvertIf : public ResultFunctorExpr {
public:
    ResultFunctorExprConvertIf() : ResultFunctorExpr(3) {}
    void BindArgs() override;
    double CalcDatarow(int row) override { return v_->CalcDatarow(row); }
    double GetResult() override { return v_->GetResult(); }
    double GetResultAt(int index) override { return v_->GetResultAt(index); }
    int CalcIntDatarow(int row) override { return ToInt(v_->CalcDatarow(row)); }
    int GetIntResult() override { return ToInt(v_->GetResult()); }
    std::string GetTextResultAt(int index) override;

private:
    ResultFunctorBase* d_ = nullptr;
    ResultFunctorBase* v_ = nullptr;
};

// A double written as a text stream writes it by default (%g, six
// significant digits).
std::string DefaultDoubleText(double value);
