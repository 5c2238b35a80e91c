#pragma once
// Builds report calculation trees from the "Operator"/"Args" elements of a
// report definition.

#include "results/result_functor_base.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/config_element.h"

// Where the leaves and references of a tree come from: the loan table, the
// assumptions, the algorithm, the report being read and the reports read
// before it. A null answer is a definition error.
class ReportArgumentSource {
public:
    virtual ~ReportArgumentSource() = default;
    virtual std::unique_ptr<ResultFunctorBase> MakeVar(const std::string& column) = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeSpectrum(const std::string& name) = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeList(const std::string& name) = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeAssumption(const std::string& name) = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeAlgoMethod(const std::string& name) = 0;
    // The calculation of that Code in the report being read.
    virtual ResultFunctorBase* FindSubResult(const std::string& code, int scenario) = 0;
    // The main calculation of an earlier report; may throw its own text.
    virtual ResultFunctorBase* FindReportResult(const std::string& reportCode, int scenario,
                                                const std::string& calcCode, const std::string& keyword) = 0;
};

// An argument that names nothing the run has (a column the loan table
// lacks): `what` is the failure text of its level, Argument() what the user
// wrote and why it names nothing ("Var loanBalCurr names no column of the
// loan table: ..."), which the report's failure record carries on.
class ReportArgumentError : public std::runtime_error {
public:
    ReportArgumentError(const std::string& what, std::string argument)
        : std::runtime_error(what), argument_(std::move(argument)) {}
    const std::string& Argument() const { return argument_; }

private:
    std::string argument_;
};

// Every node built for one catalogue, released with it; `operators` lists the
// operator nodes in creation order.
struct ExpressionNodes {
    std::vector<std::unique_ptr<ResultFunctorBase>> owned;
    std::vector<ResultFunctorExpr*> operators;
};

// One operator node of `keyword` with the arguments of the "Args" element,
// nested operators included. An unknown keyword fails with
// "ResultFunctorbase - unknown operation: <keyword>"; a failure while the
// arguments are read or bound with "REPORTCALCDEF,<calcCode>,<keyword>" (a
// ReportArgumentError for an argument that names nothing).
// An "Arg" holds one argument; one that holds an "Args" takes its own
// "Operator", wherever it stands in the Arg.
ResultFunctorExpr* CreateFunctor(ReportArgumentSource& source, ExpressionNodes& nodes, const ConfigElement& args,
                                 int scenario, const std::string& keyword, const std::string& calcCode,
                                 const std::string& reportCode);

// The root of a "Calculation" element: its "Code", "Operator" and "Args",
// read by name. Null without "Args".
ResultFunctorExpr* BuildCalculation(ReportArgumentSource& source, ExpressionNodes& nodes,
                                    const ConfigElement& calculation, int scenario, const std::string& reportCode);

// The "Code" of a Calculation; empty when there is none.
std::string ReadCalculationCode(const ConfigElement& calculation);
// The "Trigger" of a Calculation: "EndDatarow", "StartDatarow", "EndModel"
// or empty (evaluated when the figure is written). Any other text is named
// with the texts known, and read as empty.
std::string ReadCalculationTrigger(const ConfigElement& calculation);
