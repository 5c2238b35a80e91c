#pragma once
// Vector-building and amortisation operators: "SCALARTOMATRIX1D",
// "INTERPOLATE", "TRANSPOSESCENARIOS", "MAPRESULT", "AMORTSET" and
// "AMORTSETCOMMON".

#include <set>
#include <string>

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

// The amortisation operators reach the algorithm once per cell: a second
// read of a cell (the deal result writer reads a cell's text before its
// number, and a Code the catalogue lacks reads the first report again) would
// make the algorithm start another result set or divide its profile again.
// The text forms do the cell's work too and answer the empty text, so that
// a cell typed TEXT still reaches the algorithm once.

// "AMORTSET" (algorithm, a1 ... a5): hands the values to the algorithm's
// amortisation settings on the first read of each cell and answers 0.
class ResultFunctorExprAmortSet : public ResultFunctorExpr {
public:
    ResultFunctorExprAmortSet() : ResultFunctorExpr(6) {}
    void BindArgs() override;
    double GetResult() override;
    double GetResultAt(int index) override;
    std::string GetTextResult() override;
    std::string GetTextResultAt(int index) override;

private:
    AmortisationTarget* target_ = nullptr;
    bool wholeRead_ = false;
    std::set<int> cellsRead_;
};

// "AMORTSETCOMMON" (algorithm, a1): read whole only.
class ResultFunctorExprAmortSetCommon : public ResultFunctorExpr {
public:
    ResultFunctorExprAmortSetCommon() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double GetResult() override;
    std::string GetTextResult() override;

private:
    AmortisationTarget* target_ = nullptr;
    bool read_ = false;
};
