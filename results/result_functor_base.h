#pragma once
// Nodes of report calculations. A report calculation is a tree: leaves bring
// values in (constants, loan-table columns, assumptions, algorithm results,
// lists, spectra), inner nodes are the operators of the report definitions.
// Every node answers the same typed forms: per loan row, as a whole result,
// by one index and by two indexes; a form a node does not define answers 0,
// false or the empty text.

#include <string>
#include <vector>

// The value that stands for "nothing found" in report results; everything
// below kNoValueLimit is written as empty text.
inline constexpr double kNothingFound = -1e19;
inline constexpr double kNothingFoundHigh = 1e19;
inline constexpr double kNoValueLimit = -1e18;

class ResultFunctorBase {
public:
    virtual ~ResultFunctorBase() = default;

    virtual double AdjustValue(double value);
    virtual double GetResultAt2D(int i, int j);
    virtual double CalcDatarow(int row);
    virtual double GetResult();
    virtual double GetResultAt(int index);
    virtual int GetResultSize();
    virtual int CalcIntDatarow(int row);
    virtual int GetIntResult();
    virtual bool CalcBoolDatarow(int row);
    virtual bool GetBoolResult();
    virtual bool GetBoolResultAt(int index);
    virtual std::string CalcTextDatarow(int row);
    virtual std::string GetTextResult();
    virtual std::string GetTextResultAt(int index);
};

// Base of every operator. Arguments are appended in definition order; when
// their count reaches the arity the operator takes its operands into members
// (so evaluation never searches the list) and starts its accumulators.
class ResultFunctorExpr : public ResultFunctorBase {
public:
    explicit ResultFunctorExpr(int arity) : arity_(arity) {}

    virtual void AddArg(ResultFunctorBase* node);
    virtual void BindArgs();
    // Takes over the result of the same calculation of a chunk catalogue.
    virtual void MergeResult(ResultFunctorBase* other);

    void SetReportCode(const std::string& code) { reportCode_ = code; }
    const std::string& ReportCode() const { return reportCode_; }
    const std::vector<ResultFunctorBase*>& Args() const { return args_; }
    int Arity() const { return arity_; }

protected:
    std::vector<ResultFunctorBase*> args_;
    int arity_;
    std::string reportCode_;
};

// Base of the two sorting actions, which count their arguments themselves.
class ResultFunctorAction : public ResultFunctorExpr {
public:
    explicit ResultFunctorAction(int arity) : ResultFunctorExpr(arity), actionArity_(arity) {}
    void AddArg(ResultFunctorBase* node) override;

protected:
    std::vector<ResultFunctorBase*> actionArgs_;
    int actionArity_;
};

// Truncation toward zero, the way every operator takes a number to an index.
// A value no int can hold (NaN included) gives INT_MIN, as the x86 conversion
// does, so that it fails as an index instead of being undefined.
int ToInt(double value);

// A definition error raised while an operator binds its operands; the report
// reader replaces the text by the report's own definition error.
[[noreturn]] void ThrowDefinitionError(const std::string& check);

// Merges one calculation into the same calculation of another catalogue: only
// operator nodes hold results to take over; a leaf merges nothing.
void MergeInto(ResultFunctorBase* target, ResultFunctorBase* source);
