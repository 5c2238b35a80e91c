#pragma once
// Ranking operators: "TOP" (the sum of the N rows with the largest keys, also
// per count list item) and the two actions "ACTIONSORT" and "ACTIONTOPLIST",
// which rank the items of a list by a vector of values.

#include "results/result_functor_base.h"

#include <utility>
#include <vector>

class ResultFunctorList;

// "TOP" (N, key [, value [, count list]]). The buffer of (key, value) pairs
// is pruned to the N largest keys whenever it reaches kTopBufferLimit pairs,
// so memory stays bounded on chunks of any length.
class ResultFunctorExprTop : public ResultFunctorExpr {
public:
    static constexpr std::size_t kTopBufferLimit = 50000;

    ResultFunctorExprTop() : ResultFunctorExpr(2) {}
    void AddArg(ResultFunctorBase* node) override;
    void BindArgs() override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;
    void MergeResult(ResultFunctorBase* other) override;

private:
    void Prune();
    int n_ = 0;
    ResultFunctorBase* key_ = nullptr;
    ResultFunctorBase* value_ = nullptr;
    ResultFunctorList* counts_ = nullptr;
    std::vector<std::pair<double, double>> buffer_;
};

// The list's value codes 1 .. n-1 with their values (and code 0 with 0),
// largest value first, cut to N at the first read and kept from then on.
class ResultFunctorRanking : public ResultFunctorAction {
public:
    using ResultFunctorAction::ResultFunctorAction;
    void BindArgs() override;

protected:
    // The value code of the i-th kept pair (1-based), or -1 when the count at
    // index i or the kept pairs do not reach i.
    int RankedCode(int i, double* value);
    ResultFunctorList* list_ = nullptr;
    ResultFunctorBase* values_ = nullptr;
    ResultFunctorBase* count_ = nullptr;

private:
    void Sort();
    bool sorted_ = false;
    std::vector<std::pair<int, double>> ranked_;
};

// "ACTIONSORT" (list, values, results, N): [i] is results at the i-th code.
class ResultFunctorActionSort : public ResultFunctorRanking {
public:
    ResultFunctorActionSort() : ResultFunctorRanking(4) {}
    void BindArgs() override;
    double GetResultAt(int index) override;

private:
    ResultFunctorBase* results_ = nullptr;
};

// "ACTIONTOPLIST" (list, values, N): text [i] is the i-th code's item name.
class ResultFunctorActionTopList : public ResultFunctorRanking {
public:
    ResultFunctorActionTopList() : ResultFunctorRanking(3) {}
    std::string GetTextResultAt(int index) override;
};
