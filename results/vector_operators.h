#pragma once
// Vector-building and amortisation operators: "SCALARTOMATRIX1D",
// "INTERPOLATE", "TRANSPOSESCENARIOS", "MAPRESULT", "AMORTSET" and
// "AMORTSETCOMMON".

#include "results/result_functor_base.h"

class AmortisationTarget;

// "SCALARTOMATRIX1D" (a1 ... ak): cell i is ai read whole. Never binds.
class ResultFunctorExprAppendResults : public ResultFunctorExpr {
public:
    ResultFunctorExprAppendResults() : ResultFunctorExpr(-1) {}
    double CalcDatarow(int i) override { return GetResultAt(i); }
    double GetResultAt(int index) override;
    std::string CalcTextDatarow(int i) override { return GetTextResultAt(i); }
    std::string GetTextResultAt(int index) override;

private:
    ResultFunctorBase* Cell(int index) const;
};

// "INTERPOLATE" (x): the six points x[1..6] spread over 15 rating notches.
class ResultFunctorExprInterpolate : public ResultFunctorExpr {
public:
    ResultFunctorExprInterpolate() : ResultFunctorExpr(1) {}
    void BindArgs() override { x_ = args_[0]; }
    double CalcDatarow(int position) override;
    double GetResultAt(int position) override;

private:
    template <class Read>
    double At(int position, Read read);
    ResultFunctorBase* x_ = nullptr;
};

// "TRANSPOSESCENARIOS" (x): successive whole reads walk x[1] ... x[7].
class ResultFunctorExprTransposToScenarios : public ResultFunctorExpr {
public:
    ResultFunctorExprTransposToScenarios() : ResultFunctorExpr(1) {}
    void BindArgs() override;
    double CalcDatarow(int row) override { return x_->CalcDatarow(row); }
    double GetResult() override;
    double GetResultAt(int index) override { return x_->GetResultAt(index); }

private:
    ResultFunctorBase* x_ = nullptr;
    int calls_ = 0;
};

// "MAPRESULT" (t, k): [i] is t at k[i].
class ResultFunctorExprMapResult : public ResultFunctorExpr {
public:
    ResultFunctorExprMapResult() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double GetResultAt(int index) override;

private:
    ResultFunctorBase* t_ = nullptr;
    ResultFunctorBase* k_ = nullptr;
};

// "AMORTSET" (algorithm, a1 ... a5): hands the values to the algorithm's
// amortisation settings on every read and answers 0.
class ResultFunctorExprAmortSet : public ResultFunctorExpr {
public:
    ResultFunctorExprAmortSet() : ResultFunctorExpr(6) {}
    void BindArgs() override;
    double GetResult() override;
    double GetResultAt(int index) override;

private:
    AmortisationTarget* target_ = nullptr;
};

// "AMORTSETCOMMON" (algorithm, a1).
class ResultFunctorExprAmortSetCommon : public ResultFunctorExpr {
public:
    ResultFunctorExprAmortSetCommon() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double GetResult() override;

private:
    AmortisationTarget* target_ = nullptr;
};
