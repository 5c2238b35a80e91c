#pragma once
// Leaves of report calculations. Constants are complete here; the leaves
// over the loan table, lookup lists, spectra and the algorithm are read by the
// operators through the small interfaces below, and their bindings to the
// run's objects live with the catalogue.

#include "results/result_functor_base.h"

#include <string>
#include <vector>

// A "Val" argument: TRUE and FALSE are booleans (1 and 0 as numbers), any
// other text a number (boolean false), as the reading of the Reports takes
// it (config/report_definitions.h).
class ResultFunctorVal : public ResultFunctorBase {
public:
    ResultFunctorVal(bool flag, double number) : flag_(flag), number_(number) {}

    double CalcDatarow(int) override { return number_; }
    double GetResult() override { return number_; }
    double GetResultAt(int) override { return number_; }
    bool CalcBoolDatarow(int) override { return flag_; }
    bool GetBoolResult() override { return flag_; }

private:
    bool flag_ = false;
    double number_ = 0.0;
};

// The leading decimal number of a text (blanks skipped, 0 when none).
double LeadingNumber(const std::string& text);

// The names of several lists, sorted, each once.
std::vector<std::string> SortedUnion(const std::vector<std::vector<std::string>>& lists);

// A "ValText" argument.
class ResultFunctorValText : public ResultFunctorBase {
public:
    explicit ResultFunctorValText(std::string text) : text_(std::move(text)) {}
    std::string CalcTextDatarow(int) override { return text_; }
    std::string GetTextResult() override { return text_; }

private:
    std::string text_;
};

// A "Var" argument: one column of the chunk's loan table. The number, int and
// boolean per-row forms read the column's cell.
class ResultFunctorVar : public ResultFunctorBase {
public:
    virtual bool IsNull(int row) = 0;
    virtual bool IsValueByOmission(int row) = 0;
    // Number of value codes of the column's lookup list (0 without a list).
    virtual int GetListItemCount() = 0;
};

// A "List" argument: a lookup list of the assumptions.
class ResultFunctorList : public ResultFunctorBase {
public:
    virtual int GetItemCount() = 0;
    virtual std::string GetNameOfValue(int code) = 0;
    virtual std::string GetDisplayNameOfValue(int code) = 0;
};

// A "Spectrum" argument: a spectrum of the assumptions.
class ResultFunctorSpectrum : public ResultFunctorBase {
public:
    virtual int GetBoundCount() = 0;
    virtual double GetBandID(double value) = 0;
};

// What the amortisation operators hand their values to: the algorithm behind
// an "AlgoMethod" leaf.
class AmortisationTarget {
public:
    virtual ~AmortisationTarget() = default;
    virtual void AmortSet(double a1, double a2, double a3, double a4, double a5) = 0;
    virtual void AmortSetCommon(double a1) = 0;
};
