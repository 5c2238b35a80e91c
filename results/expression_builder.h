#pragma once
// Builds report calculation trees from the calculations of the reading of
// the Reports (config/report_definitions.h).

#include "results/result_functor_base.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/report_definitions.h"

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
    // The last calculation of that Code read before, in the report being
    // read; null when none has it.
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

// One operator node of `keyword` with the arguments `args`, nested operators
// included. An unknown keyword fails with "ResultFunctorbase - unknown
// operation: <keyword>"; a failure while the arguments are bound with
// "REPORTCALCDEF,<calcCode>,<keyword>" (a ReportArgumentError for an
// argument that names nothing).
ResultFunctorExpr* CreateFunctor(ReportArgumentSource& source, ExpressionNodes& nodes,
                                 const std::vector<report_definitions::Argument>& args, int scenario,
                                 const std::string& keyword, const std::string& calcCode,
                                 const std::string& reportCode);

// The root of a calculation; null without "Args".
ResultFunctorExpr* BuildCalculation(ReportArgumentSource& source, ExpressionNodes& nodes,
                                    const report_definitions::Calculation& calculation, int scenario,
                                    const std::string& reportCode);
