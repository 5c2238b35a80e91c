#pragma once
// Hand-made leaves for the report engine's unit tests.

#include "results/operator_factory.h"
#include "results/result_functor_leaves.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testleaves {

// A vector of numbers: per row and by index the entry (0 outside), whole the
// `whole` value; counts how often it was read.
class Numbers : public ResultFunctorBase {
public:
    explicit Numbers(std::vector<double> values, double whole = 0.0) : values_(std::move(values)), whole_(whole) {}
    double CalcDatarow(int row) override { ++reads; return At(row); }
    double GetResult() override { ++reads; return whole_; }
    double GetResultAt(int index) override { ++reads; return At(index); }
    bool CalcBoolDatarow(int row) override { ++reads; return At(row) != 0.0; }
    bool GetBoolResult() override { ++reads; return whole_ != 0.0; }
    bool GetBoolResultAt(int index) override { ++reads; return At(index) != 0.0; }
    int CalcIntDatarow(int row) override { return static_cast<int>(At(row)); }
    int GetIntResult() override { return static_cast<int>(whole_); }
    std::string GetTextResult() override { return text; }
    int reads = 0;
    std::string text;

private:
    double At(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < values_.size() ? values_[static_cast<std::size_t>(i)] : 0.0;
    }
    std::vector<double> values_;
    double whole_;
};

// A loan-table column: numbers per row, list value codes, missing marks.
class Column : public ResultFunctorVar {
public:
    explicit Column(std::vector<double> values, int listItems = 0) : values_(std::move(values)), listItems_(listItems) {}
    double CalcDatarow(int row) override { return values_.at(static_cast<std::size_t>(row)); }
    int CalcIntDatarow(int row) override { return static_cast<int>(values_.at(static_cast<std::size_t>(row))); }
    bool CalcBoolDatarow(int row) override { return values_.at(static_cast<std::size_t>(row)) == 1.0; }
    bool IsNull(int row) override { return nulls.count(row) != 0; }
    bool IsValueByOmission(int row) override { return omitted.count(row) != 0; }
    int GetListItemCount() override { return listItems_; }
    std::map<int, bool> nulls;
    std::map<int, bool> omitted;

private:
    std::vector<double> values_;
    int listItems_;
};

// A lookup list of `names` with value codes 1..n (code 0 reads the first).
class List : public ResultFunctorList {
public:
    List(std::vector<std::string> names, std::vector<std::string> display = {})
        : names_(std::move(names)), display_(std::move(display)) {}
    int GetItemCount() override { return static_cast<int>(names_.size()); }
    std::string GetNameOfValue(int code) override { return Pick(names_, code); }
    std::string GetDisplayNameOfValue(int code) override {
        return display_.empty() ? Pick(names_, code) : Pick(display_, code);
    }

private:
    static std::string Pick(const std::vector<std::string>& v, int code) {
        if (code >= 1 && static_cast<std::size_t>(code) <= v.size()) return v[static_cast<std::size_t>(code) - 1];
        return v.empty() ? std::string() : v[0];
    }
    std::vector<std::string> names_;
    std::vector<std::string> display_;
};

// Inclusive lower bounds; band IDs 0 (below the first bound), 1, 2, ...
class Spectrum : public ResultFunctorSpectrum {
public:
    explicit Spectrum(std::vector<double> bounds) : bounds_(std::move(bounds)) {}
    int GetBoundCount() override { return static_cast<int>(bounds_.size()); }
    double GetBandID(double value) override {
        int band = 0;
        for (double b : bounds_)
            if (value >= b) ++band;
        return band;
    }

private:
    std::vector<double> bounds_;
};

// An algorithm leaf that records the amortisation settings it receives.
class Algo : public ResultFunctorBase, public AmortisationTarget {
public:
    void AmortSet(double a1, double a2, double a3, double a4, double a5) override {
        sets.push_back({a1, a2, a3, a4, a5});
    }
    void AmortSetCommon(double a1) override { commons.push_back(a1); }
    std::vector<std::vector<double>> sets;
    std::vector<double> commons;
};

// An operator built by keyword over the given arguments, which it does not
// own; the test keeps them alive.
inline std::unique_ptr<ResultFunctorExpr> Op(const char* keyword, std::vector<ResultFunctorBase*> args) {
    auto node = CreateOperator(keyword);
    for (auto* a : args) node->AddArg(a);
    return node;
}

}  // namespace testleaves
