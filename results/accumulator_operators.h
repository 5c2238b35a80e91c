#pragma once
// The scalar accumulators "SUM", "MAX", "MIN" and "FIRSTIF": their per-row
// form does the work, the whole and index forms read the result, and the run
// catalogue merges the chunks' results into its own.

#include "results/result_functor_base.h"

class ResultFunctorExprSum : public ResultFunctorExpr {
public:
    ResultFunctorExprSum() : ResultFunctorExpr(1) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override { return total_; }
    double GetResultAt(int) override { return total_; }
    void MergeResult(ResultFunctorBase* other) override { total_ += other->GetResult(); }

private:
    ResultFunctorBase* x_ = nullptr;
    double total_ = 0.0;
};

// "MAX" (or, with `minimum`, "MIN"): the running extreme from +-1e19.
class ResultFunctorExprExtreme : public ResultFunctorExpr {
public:
    explicit ResultFunctorExprExtreme(bool minimum) : ResultFunctorExpr(1), minimum_(minimum) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override { return value_; }
    double GetResultAt(int) override { return value_; }
    void MergeResult(ResultFunctorBase* other) override;

private:
    void Take(double candidate);
    bool minimum_;
    ResultFunctorBase* x_ = nullptr;
    double value_ = 0.0;
};
class ResultFunctorExprMax : public ResultFunctorExprExtreme {
public:
    ResultFunctorExprMax() : ResultFunctorExprExtreme(false) {}
};
class ResultFunctorExprMin : public ResultFunctorExprExtreme {
public:
    ResultFunctorExprMin() : ResultFunctorExprExtreme(true) {}
};

// "FIRSTIF" (c, v): v of the first row where c holds; chunks merge in
// reading order, so the first chunk with a match gives the result.
class ResultFunctorExprFirstIf : public ResultFunctorExpr {
public:
    ResultFunctorExprFirstIf() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override { return result_; }
    double GetResultAt(int) override { return result_; }
    void MergeResult(ResultFunctorBase* other) override;

private:
    ResultFunctorBase* c_ = nullptr;
    ResultFunctorBase* v_ = nullptr;
    bool pending_ = true;
    double result_ = kNothingFound;
};
