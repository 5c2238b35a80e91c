#pragma once
// A report argument of kind "AlgoMethod": a pool result of the running
// algorithm named by its getter text. Each typed form has its own list of
// names (a scalar and an indexed form of one result may differ); a name a
// form does not list answers 0, false or the empty text.

#include "results/result_functor_leaves.h"

#include <string>
#include <vector>

class AlgoCountryBaseSuper;

// Which form a name table belongs to.
enum class AlgoGetter { Whole, Row, At, Int, BoolRow, Text, TextAt, Adjust };

class ResultFunctorAlgoMethod : public ResultFunctorBase, public AmortisationTarget {
public:
    struct NumberBinding;
    struct TextBinding;

    ResultFunctorAlgoMethod(AlgoCountryBaseSuper* algorithm, std::string name);

    double AdjustValue(double x) override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;
    int CalcIntDatarow(int row) override;
    int GetIntResult() override;
    bool CalcBoolDatarow(int row) override;
    std::string GetTextResult() override;
    std::string GetTextResultAt(int index) override;

    // The amortisation operators hand their values to the algorithm.
    void AmortSet(double a1, double a2, double a3, double a4, double a5) override;
    void AmortSetCommon(double a1) override;

    AlgoCountryBaseSuper* Algorithm() const { return algorithm_; }
    const std::string& Name() const { return name_; }

    // The names a form understands, sorted.
    static std::vector<std::string> Names(AlgoGetter getter);
    // The names some form understands, sorted: an AlgoMethod of none names
    // nothing.
    static const std::vector<std::string>& AllNames();
    // Whether every model answers the name alike (the scenario, the filter
    // result, and the two figures that are 0 in every model): no model's
    // own.
    static bool AnsweredByEveryModel(const std::string& name);
    // Whether `name` is one of `own`: a name, or a beginning of names
    // followed by "*".
    static bool IsOneOf(const std::vector<std::string>& own, const std::string& name);
    // The result id a form passes to the generic result getters for a name;
    // -1 when the name does not reach them in that form.
    static int ResultId(AlgoGetter getter, const std::string& name);

private:
    double Scenario() const;
    AlgoCountryBaseSuper* algorithm_;
    std::string name_;
    // Resolved once: the names never change, and rows are many.
    const NumberBinding* whole_;
    const NumberBinding* row_;
    const NumberBinding* at_;
    const TextBinding* text_;
    const TextBinding* textAt_;
};
