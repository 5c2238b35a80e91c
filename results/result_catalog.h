#pragma once
// The reports of one run manager. A chunk catalogue sees the rows of its
// chunk: it runs the start-of-row calculations while rows are parsed, decides
// which rows are included, and runs the end-of-row calculations after each
// scenario. The run catalogue never sees a row: it takes over the chunk
// catalogues' results and its values are formatted into the deal result XML.

#include "results/expression_builder.h"
#include "results/result_algo.h"

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class DataContainer;
class Assumptions;
class AlgoCountryBaseSuper;

// What the catalogue reads of the run: the scenario count of the
// assumptions, and the leaves over the loan table, the assumptions and the
// algorithm. A leaf maker answers null for a name it cannot bind.
class ReportContext {
public:
    virtual ~ReportContext() = default;
    virtual int StressScenarioCount() = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeVar(const std::string& column) = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeSpectrum(const std::string& name) = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeList(const std::string& name) = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeAssumption(const std::string& name) = 0;
    virtual std::unique_ptr<ResultFunctorBase> MakeAlgoMethod(const std::string& name) = 0;
    // The scenario Values the pool run runs (none outside a run): a report
    // of one scenario that runs sums that scenario's loans alone.
    virtual std::vector<int> ScenariosRun() { return {}; }
};

// The context of a run: the chunk's loan table (null for the run catalogue),
// the current assumption set and the country algorithm, none of them owned.
std::unique_ptr<ReportContext> MakeRunReportContext(DataContainer* dataContainer, Assumptions* assumptions,
                                                    AlgoCountryBaseSuper* algorithm);

// A figure asked for by a Code that no report of the run has.
class UnknownReport : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResultCatalog {
public:
    ResultCatalog(DataContainer* dataContainer, Assumptions* assumptions, AlgoCountryBaseSuper* algorithm);
    explicit ResultCatalog(std::unique_ptr<ReportContext> context);
    ~ResultCatalog();
    ResultCatalog(const ResultCatalog&) = delete;
    ResultCatalog& operator=(const ResultCatalog&) = delete;

    // Builds the report a computed Result of the reading of the Reports
    // defines (config/report_definitions.h). Any failure becomes
    // "REPORTCALCDEF,<report Code>", followed for an argument that names
    // nothing the run has by "," and what it names ("Var loanBalCurr names
    // no column of the loan table: ...").
    void ReadResult(const report_definitions::Report& report);
    void AddResultAlgo(std::unique_ptr<ResultAlgo> report, const std::string& code);

    void NotifyStartDatarow(int row);
    bool IsDatarowIncluded(int row);
    void NotifyEndDatarow(int row);
    class EndOfRowPass;
    void NotifyEndModel();
    // The run catalogue takes over the results of a chunk catalogue read from
    // the same definitions, report by report.
    void MergeResults(ResultCatalog& chunk);

    int ReportCount() const { return reportCount_; }
    ResultAlgo* GetReport(int position) const { return reports_.at(static_cast<std::size_t>(position)).get(); }
    // Position of the report that a Code names; -1 when none.
    int FindReport(const std::string& code) const;

    // Value texts for the deal result XML.
    std::string FormatResult(const std::string& code, const std::string& dataType);
    std::string FormatResultCell(int idx1, const std::string& code, const std::string& cellDataType);
    std::string FormatSortedResultCell(int index, const std::string& code, const std::string& cellDataType);
    std::string FormatResultCell2D(int idx1, int idx2, const std::string& code);

    // The expression builder with this catalogue's leaves and references.
    ResultFunctorExpr* BuildCalculation(ResultAlgo* report, const report_definitions::Calculation& calculation,
                                        int scenario, const std::string& reportCode);

    // The scenario number of an "ExecuteFor" text of a one-scenario report.
    int ScenarioNumber(const std::string& executeFor);

    // The report of a Code; std::runtime_error "REPORTCALC,<code>,no Result
    // ..." when no report the run computes has it.
    ResultAlgo& ReportFor(const std::string& code);

private:
    class Source;
    void ReadReport(const report_definitions::Report& definition);
    // Names a calculation without Trigger whose SUM (or another operator
    // that adds up loans) no loan reaches: its figure is that of no loan.
    static void NameLoanSumsWithoutTrigger(const report_definitions::Report& definition);
    std::string CodeOfPosition(int position) const;
    void WriteFailure(const char* where, const std::exception& failure, int index, ResultAlgo& report,
                      const std::string* code) const;
    static void WriteFailureText(const char* where, const std::string& what, int index, int resultSize,
                                 const std::string* code);
    // True when a Code names the report at the position.
    bool IsNamed(int position) const;
    // The reports in groups that share no calculation node: a report joins
    // the group of every report whose result its calculations take as an
    // argument. Each group lists its positions in ascending order.
    std::vector<std::vector<int>> IndependentReportGroups() const;

    std::map<std::string, int> reportIndex_;
    int reportCount_ = 0;
    ExpressionNodes nodes_;
    std::vector<std::unique_ptr<ResultAlgo>> reports_;
    std::vector<int> startReports_;  // positions in reports_
    std::unique_ptr<ReportContext> context_;
    // Pairs of report positions whose calculations share a node ("Result"
    // arguments), and those found while a report is read, before it has one.
    std::vector<std::pair<int, int>> reportLinks_;
    std::vector<int> pendingLinks_;
};

// The end-of-row calculations of a scenario's rows, given in the order the
// row-by-row form takes them. Groups of reports that share no calculation
// are tasks that several threads may run at once, each over all the rows in
// that order: every report then sees the rows as the row-by-row form shows
// them, and its figures are the same. What the operators print and the
// failures are kept; Finish writes them in the order of the row-by-row form
// (row, then report) and throws where that form would have stopped.
class ResultCatalog::EndOfRowPass {
public:
    EndOfRowPass(ResultCatalog& catalog, std::vector<int> rows);
    int TaskCount() const { return static_cast<int>(groups_.size()); }
    void RunTask(int task);
    void Finish();

private:
    // What one report left at one row: printed text, a failure or both.
    struct Event {
        std::size_t rowIndex = 0;
        int position = 0;
        std::string out;
        std::string err;
        bool failed = false;
        std::string what;
        int resultSize = 0;
        std::exception_ptr foreign;  // not a std::exception: rethrown as it is
    };
    ResultCatalog& catalog_;
    std::vector<int> rows_;
    std::vector<std::vector<int>> groups_;
    std::vector<char> named_;
    std::vector<std::vector<Event>> events_;  // per task
};
