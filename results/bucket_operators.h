#pragma once
// Operators per lookup-list value code or spectrum band: the accumulating
// "LISTSUM", "SPECTRUMSUM", "LISTFIRSTIF", "SPECTRUMFIRSTIF", and the sums
// over items "SUMLISTITEMS", "NEWSUMLISTITEMS", "SUMPRODUCTLISTITEMS",
// "SUMSPECTRUMITEMS". A code or band outside the vector fails with
// std::out_of_range "invalid vector<T> subscript", which ends the run with the
// report's error text instead of writing past the vector.

#include "results/result_functor_base.h"

#include <vector>

class ResultFunctorVar;
class ResultFunctorList;
class ResultFunctorSpectrum;

// Vector results readable by index, with the size of the vector.
class ResultFunctorExprBuckets : public ResultFunctorExpr {
public:
    using ResultFunctorExpr::ResultFunctorExpr;
    double GetResultAt(int index) override;
    int GetResultSize() override { return static_cast<int>(values_.size()); }

protected:
    std::vector<double> values_;
};

// "LISTSUM" (key Var on a list column, value) or (list, key, value).
class ResultFunctorExprListSum : public ResultFunctorExprBuckets {
public:
    ResultFunctorExprListSum() : ResultFunctorExprBuckets(3) {}
    void AddArg(ResultFunctorBase* node) override;
    void BindArgs() override;
    double CalcDatarow(int row) override;
    void MergeResult(ResultFunctorBase* other) override;

private:
    ResultFunctorBase* key_ = nullptr;
    ResultFunctorBase* value_ = nullptr;
};

// "SPECTRUMSUM" (banded value, spectrum, amount).
class ResultFunctorExprSpectrumSum : public ResultFunctorExprBuckets {
public:
    ResultFunctorExprSpectrumSum() : ResultFunctorExprBuckets(3) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    void MergeResult(ResultFunctorBase* other) override;

private:
    ResultFunctorBase* banded_ = nullptr;
    ResultFunctorSpectrum* spectrum_ = nullptr;
    ResultFunctorBase* amount_ = nullptr;
};

// First match per bucket; pending_ marks the buckets without one yet.
class ResultFunctorExprFirstMatches : public ResultFunctorExprBuckets {
public:
    using ResultFunctorExprBuckets::ResultFunctorExprBuckets;

protected:
    void Start(int buckets);
    void Offer(int bucket, int row, ResultFunctorBase* condition, ResultFunctorBase* value);
    std::vector<bool> pending_;
};

// "LISTFIRSTIF" (key Var on a list column, condition, value). A chunk merges
// only into buckets still pending here.
class ResultFunctorExprListFirstIf : public ResultFunctorExprFirstMatches {
public:
    ResultFunctorExprListFirstIf() : ResultFunctorExprFirstMatches(3) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    void MergeResult(ResultFunctorBase* other) override;

private:
    ResultFunctorVar* key_ = nullptr;
    ResultFunctorBase* condition_ = nullptr;
    ResultFunctorBase* value_ = nullptr;
};

// "SPECTRUMFIRSTIF" (banded value, spectrum, condition, value). A bucket that
// has a value keeps it; any other takes the chunk's.
class ResultFunctorExprSpectrumFirstIf : public ResultFunctorExprFirstMatches {
public:
    ResultFunctorExprSpectrumFirstIf() : ResultFunctorExprFirstMatches(4) {}
    void BindArgs() override;
    double CalcDatarow(int row) override;
    void MergeResult(ResultFunctorBase* other) override;

private:
    ResultFunctorBase* banded_ = nullptr;
    ResultFunctorSpectrum* spectrum_ = nullptr;
    ResultFunctorBase* condition_ = nullptr;
    ResultFunctorBase* value_ = nullptr;
};

// "SUMLISTITEMS" (spectrum, values): values[1..bounds].
class ResultFunctorExprSumLstItms : public ResultFunctorExpr {
public:
    ResultFunctorExprSumLstItms() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double GetResult() override;

private:
    ResultFunctorSpectrum* spectrum_ = nullptr;
    ResultFunctorBase* values_ = nullptr;
};

// "NEWSUMLISTITEMS" (list, values): values[1..items].
class ResultFunctorExprNewSumLstItms : public ResultFunctorExpr {
public:
    ResultFunctorExprNewSumLstItms() : ResultFunctorExpr(2) {}
    void BindArgs() override;
    double GetResult() override;

private:
    ResultFunctorList* list_ = nullptr;
    ResultFunctorBase* values_ = nullptr;
};

// "SUMPRODUCTLISTITEMS" (spectrum, a, b): a[i] * b[i] over 1..bounds.
class ResultFunctorExprSumProductLstItms : public ResultFunctorExpr {
public:
    ResultFunctorExprSumProductLstItms() : ResultFunctorExpr(3) {}
    void BindArgs() override;
    double GetResult() override;

private:
    ResultFunctorSpectrum* spectrum_ = nullptr;
    ResultFunctorBase* a_ = nullptr;
    ResultFunctorBase* b_ = nullptr;
};

// "SUMSPECTRUMITEMS" (spectrum, values [, first]): values[first..bounds].
class ResultFunctorExprSumSpecItms : public ResultFunctorExpr {
public:
    ResultFunctorExprSumSpecItms() : ResultFunctorExpr(2) {}
    void AddArg(ResultFunctorBase* node) override;
    void BindArgs() override;
    double GetResult() override;

private:
    ResultFunctorSpectrum* spectrum_ = nullptr;
    ResultFunctorBase* values_ = nullptr;
};

// The leaf kinds some operators require of an argument; a definition error
// names the operator when the argument is of another kind.
ResultFunctorList* RequireList(ResultFunctorBase* node, const char* op);
ResultFunctorSpectrum* RequireSpectrum(ResultFunctorBase* node, const char* op);
ResultFunctorVar* RequireVar(ResultFunctorBase* node, const char* op);
