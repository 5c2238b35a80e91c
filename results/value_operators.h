#pragma once
// "GETDATE" (parts of a day number) and "GETASSUMPTION" (an assumption read
// whole, by one or by two indexes).

#include "results/result_functor_base.h"

// "GETDATE" (d, p): part 1 the year, 2 the month, any other the day.
class ResultFunctorGetDate : public ResultFunctorExpr {
public:
    ResultFunctorGetDate() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;

private:
    double Part(int dayNumber);
    ResultFunctorBase* d_ = nullptr;
    ResultFunctorBase* p_ = nullptr;
};

// "GETASSUMPTION" (a [, i [, j]]): binds at the assumption and reads the
// indexes from the argument list, so that one, two or three arguments work.
class ResultFunctorExprGetAssumption : public ResultFunctorExpr {
public:
    ResultFunctorExprGetAssumption() : ResultFunctorExpr(1) {}
    void BindArgs() override { a_ = args_[0]; }
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;
    std::string GetTextResult() override { return a_->GetTextResult(); }
    std::string GetTextResultAt(int index) override { return a_->GetTextResultAt(index); }

private:
    // An index argument: constants are read whole, anything else per row.
    int IndexForRow(ResultFunctorBase* index, int row);
    ResultFunctorBase* a_ = nullptr;
};
