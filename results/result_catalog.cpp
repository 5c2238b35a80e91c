/*
 * Turns report definitions into calculation trees, passes rows to the reports and merges the
 * figures of chunk catalogues. Reading builds one calculation after another and files the report
 * last, so a reference reaches only what was filed before it. Reports are kept by position, with a
 * map from Code to position on the side; links, start-of-row reports and merging all work on
 * positions, so the order of reading matters. Row failures are written to the error stream, and at
 * the end of a row they also stop the run when a Code names the report.
 */
#include "results/result_catalog.h"

#include "config/execute_for.h"
#include "config/name_findings.h"
#include "results/operator_factory.h"
#include "results/text_getter_reads.h"

#include <cmath>
#include <iostream>
#include <set>
#include <stdexcept>

// The builder's view of one report being read: leaves come from the run
// context, "SubResult" from the report, "Result" from the reports read before.
class ResultCatalog::Source : public ReportArgumentSource {
public:
    // The report may be null: "SubResult" then finds nothing, and the check of one scenario
    // against all is skipped.
    Source(ResultCatalog& catalog, ResultAlgo* report) : catalog_(catalog), report_(report) {}
    std::unique_ptr<ResultFunctorBase> MakeVar(const std::string& n) override { return ctx().MakeVar(n); }
    std::unique_ptr<ResultFunctorBase> MakeSpectrum(const std::string& n) override { return ctx().MakeSpectrum(n); }
    std::unique_ptr<ResultFunctorBase> MakeList(const std::string& n) override { return ctx().MakeList(n); }
    std::unique_ptr<ResultFunctorBase> MakeAssumption(const std::string& n) override {
        return ctx().MakeAssumption(n);
    }
    std::unique_ptr<ResultFunctorBase> MakeAlgoMethod(const std::string& n) override {
        return ctx().MakeAlgoMethod(n);
    }
    // Sees only the calculations filed so far. ReadReport files each one right after building it,
    // so a calculation can refer to earlier ones but not to itself or to later ones.
    ResultFunctorBase* FindSubResult(const std::string& code, int scenario) override {
        return report_ == nullptr ? nullptr : report_->FindScenarioCalculation(code, scenario);
    }
    // The report being read has no entry in the index yet, so it cannot find itself here. An
    // unknown Code throws instead of answering null, which lets ReadResult put the name that was
    // not found into its message.
    ResultFunctorBase* FindReportResult(const std::string& reportCode, int scenario, const std::string&,
                                        const std::string&) override {
        const int position = catalog_.FindReport(reportCode);
        if (position < 0)
            throw ReportArgumentError("unknown Result " + reportCode,
                                      "Result " + reportCode + " names no report computed before this one");
        ResultAlgo& read = *catalog_.reports_[static_cast<std::size_t>(position)];
        // A report of one scenario has no scenario of its own to pick one
        // figure of a report of every scenario with.
        if (read.IsAllScenarios() && report_ != nullptr && !report_->IsAllScenarios())
            throw ReportArgumentError("Result " + reportCode + " of every scenario",
                                      "Result " + reportCode +
                                          " is a report of every scenario (<ExecuteFor>AllScenarios</ExecuteFor>), "
                                          "and this report is of one scenario: it has no scenario to read of it; "
                                          "give this report <ExecuteFor>AllScenarios</ExecuteFor> too, or read a "
                                          "report of one scenario");
        // The report being read has no position until AddResultAlgo gives it one, so only the
        // other end of the link is kept here. A report for all scenarios builds a tree per
        // scenario and can add the same position several times.
        catalog_.pendingLinks_.push_back(position);
        return read.GetScenarioResultCalculation(scenario);
    }

private:
    ReportContext& ctx() { return *catalog_.context_; }
    ResultCatalog& catalog_;
    ResultAlgo* report_;
};

namespace {

// Whether an operator of the arguments, or `keyword` itself, adds up loans;
// the first such keyword in `found`.
bool HoldsLoanAccumulator(const std::string& keyword, const std::vector<report_definitions::Argument>& args,
                          std::string& found) {
    // The keyword itself is tested before its arguments, so the outermost accumulator is the one
    // named: for "*" over a SUM, `found` becomes "SUM". A "SubResult" is not followed, and `found`
    // stays untouched when the answer is false.
    if (AccumulatesOverLoans(keyword)) {
        found = keyword;
        return true;
    }
    for (const report_definitions::Argument& arg : args)
        if (arg.kind == report_definitions::Argument::Kind::kOperator &&
            HoldsLoanAccumulator(arg.text, arg.args, found))
            return true;
    return false;
}

// Descends into the arguments of every argument, so a "SubResult" nested inside operators is
// collected too.
void CollectSubResults(const std::vector<report_definitions::Argument>& args, std::set<std::string>& codes) {
    for (const report_definitions::Argument& arg : args) {
        if (arg.kind == report_definitions::Argument::Kind::kSubResult) codes.insert(arg.text);
        CollectSubResults(arg.args, codes);
    }
}

}  // namespace

void ResultCatalog::NameLoanSumsWithoutTrigger(const report_definitions::Report& definition) {
    // A calculation meets the loans through its own trigger, or as the
    // SubResult of a later one that does.
    std::set<std::string> reached;
    const auto& calculations = definition.calculations;
    // Goes from last to first because a "SubResult" points backwards: by the time a calculation is
    // judged, its users have been seen. With "c" a SUM without trigger and a later "t" on
    // EndDatarow that takes SubResult c, "t" puts "c" into `reached` and "c" is then passed over.
    for (auto it = calculations.rbegin(); it != calculations.rend(); ++it) {
        const bool perLoan = it->trigger == "EndDatarow" || it->trigger == "StartDatarow" || reached.count(it->code);
        if (perLoan) {
            // Being evaluated per loan passes on to what the calculation refers to, so chains of
            // several SubResults are covered.
            CollectSubResults(it->args, reached);
            continue;
        }
        std::string keyword;
        // A Trigger outside its vocabulary is named already.
        if (!it->trigger.empty() || it->triggerMisspelt || !HoldsLoanAccumulator(it->op, it->args, keyword)) continue;
        // Adds a finding and does not refuse the report, which is still filed with its figure.
        name_findings::Add("ResultCatalog::NameLoanSumsWithoutTrigger", __LINE__,
                           it->place + ": it has no Trigger, and its " + keyword +
                               " adds up loans only in a calculation evaluated for each loan: it meets no loan, and "
                               "the figure is that of none; give it <Trigger>EndDatarow</Trigger>");
    }
}

ResultCatalog::ResultCatalog(std::unique_ptr<ReportContext> context) : context_(std::move(context)) {}

ResultCatalog::~ResultCatalog() = default;

// The Source lives just for this call, while the nodes go into nodes_ of the catalogue, since a
// tree may be shared with reports read later. The leading :: selects the free function; without it
// the name would mean this member. May return null, which ReadReport treats as an error.
ResultFunctorExpr* ResultCatalog::BuildCalculation(ResultAlgo* report,
                                                   const report_definitions::Calculation& calculation, int scenario,
                                                   const std::string& reportCode) {
    Source source(*this, report);
    return ::BuildCalculation(source, nodes_, calculation, scenario, reportCode);
}

int ResultCatalog::ScenarioNumber(const std::string& executeFor) {
    return ExecuteForScenario(executeFor, context_->StressScenarioCount());
}

void ResultCatalog::ReadResult(const report_definitions::Report& definition) {
    try {
        // Filing is the last step of ReadReport, so a definition that fails while it is built or
        // checked leaves no report behind.
        ReadReport(definition);
    } catch (const ReportArgumentError& error) {
        // What the definition names that the run lacks, after the report.
        throw std::runtime_error("REPORTCALCDEF," + definition.code + "," + error.Argument());
    } catch (...) {
        // Any other exception loses its own text here; the caller learns just the report's Code.
        throw std::runtime_error("REPORTCALCDEF," + definition.code);
    }
}

void ResultCatalog::ReadReport(const report_definitions::Report& definition) {
    // A definition that failed halfway may have left links, which would otherwise be credited to
    // this report.
    pendingLinks_.clear();
    const std::string& code = definition.code;
    std::unique_ptr<ResultAlgo> report;
    int reportScenario = 1;
    if (definition.allScenarios) {
        report = std::make_unique<ResultAlgoSS>(context_->StressScenarioCount());
    } else {
        report = std::make_unique<ResultAlgo>();
        reportScenario = ScenarioNumber(definition.executeFor);
    }
    for (const report_definitions::Calculation& item : definition.calculations) {
        if (report->IsAllScenarios()) {
            const int count = context_->StressScenarioCount();
            // One item is built for all scenarios before the next item starts, so a "SubResult"
            // for scenario s finds the tree already filed for s. Two calculations and three
            // scenarios give six trees, in the order c1, c2, c3, d1, d2, d3.
            for (int s = 1; s <= count; ++s) {
                ResultFunctorExpr* tree = BuildCalculation(report.get(), item, s, code);
                if (tree == nullptr) throw std::runtime_error("Calculation without Args");
                report->AddCalculation(tree, item.trigger, item.code, s);
            }
        } else {
            // The builder gets scenario 0, as such a tree belongs to no position, whereas the
            // filing below uses the number from ExecuteFor, which decides when the report is
            // active.
            ResultFunctorExpr* tree = BuildCalculation(report.get(), item, 0, code);
            if (tree == nullptr) throw std::runtime_error("Calculation without Args");
            report->AddCalculation(tree, item.trigger, item.code, reportScenario);
        }
    }
    // These checks look at the definition as a whole, so they come after the loop, when each
    // argument has already been bound.
    CheckTextGetterReads(definition);
    NameLoanSumsWithoutTrigger(definition);
    // A report for all scenarios keeps a tree for each one and needs no choice between them.
    if (!report->IsAllScenarios()) report->SetScenariosRun(context_->ScenariosRun());
    AddResultAlgo(std::move(report), code);
}

void ResultCatalog::AddResultAlgo(std::unique_ptr<ResultAlgo> report, const std::string& code) {
    // Taken before the report is appended, so it equals the index the report gets. If report 2
    // read a figure of report 0, the pair stored below is (0, 2), with the earlier report first.
    const int position = static_cast<int>(reports_.size());
    for (const int linked : pendingLinks_) reportLinks_.emplace_back(linked, position);
    pendingLinks_.clear();
    if (report->HasStartDatarowCalculations()) startReports_.push_back(static_cast<int>(reports_.size()));
    reports_.push_back(std::move(report));
    reportCount_ = static_cast<int>(reports_.size());
    // When a Code is read twice, the later report takes it over. The earlier one stays in reports_
    // and still gets rows, but no Code names it any more, a case IsNamed tells apart.
    reportIndex_[code] = reportCount_ - 1;
}

int ResultCatalog::FindReport(const std::string& code) const {
    auto it = reportIndex_.find(code);
    return it == reportIndex_.end() ? -1 : it->second;
}

// Searches the map by value. An empty answer can mean that no Code names the position or that the
// Code itself is empty, so callers that must know ask IsNamed.
std::string ResultCatalog::CodeOfPosition(int position) const {
    for (const auto& [code, index] : reportIndex_)
        if (index == position) return code;
    return {};
}

// A report without a main calculation is written with a result size of 0.
void ResultCatalog::WriteFailure(const char* where, const std::exception& failure, int index, ResultAlgo& report,
                                 const std::string* code) const {
    ResultFunctorBase* main = report.GetResultCalculation();
    WriteFailureText(where, failure.what(), index, main == nullptr ? 0 : main->GetResultSize(), code);
}

// Works on plain values, so no report is needed at the time of writing. A null `code` leaves out
// the line with the report name.
void ResultCatalog::WriteFailureText(const char* where, const std::string& what, int index, int resultSize,
                                     const std::string* code) {
    std::cerr << where << "Error: " << what << "\n"
              << where << "vResultAlgo_ Index=" << index << "\n"
              << where << "GetResultSize=" << resultSize << "\n";
    if (code != nullptr) std::cerr << where << "vResultAlgo_ report name =" << *code << "\n";
    std::cerr.flush();
}

bool ResultCatalog::IsNamed(int position) const {
    for (const auto& entry : reportIndex_)
        if (entry.second == position) return true;
    return false;
}

// A failure ends this report's start-of-row calculations for the row; it is written and not
// thrown, so the remaining reports still see the row.
void ResultCatalog::NotifyStartDatarow(int row) {
    for (std::size_t i = 0; i < startReports_.size(); ++i) {
        const int position = startReports_[i];
        ResultAlgo& report = *reports_[static_cast<std::size_t>(position)];
        try {
            for (ResultFunctorBase* calculation : report.StartDatarowCalculations()) calculation->CalcDatarow(row);
        } catch (const std::exception& failure) {
            const std::string code = CodeOfPosition(position);
            // The index written is the place in startReports_, not the position in the catalogue:
            // with start reports at positions 2 and 5, a failure of the second prints 1. The
            // report name in the same message identifies it.
            WriteFailure("ResultCatalog::NotifyStartDatarow", failure, static_cast<int>(i), report, &code);
        }
    }
}

// A row is kept as soon as one start-of-row report gives a value other than 0, and the reports
// after that one are not asked. With no such report every row is kept. Exceptions are not caught
// here, unlike in NotifyStartDatarow.
bool ResultCatalog::IsDatarowIncluded(int row) {
    if (startReports_.empty()) return true;
    for (const int position : startReports_) {
        const double value = reports_[static_cast<std::size_t>(position)]->GetResultCalculation()->CalcDatarow(row);
        if (!(value == 0.0)) return true;  // a NaN counts as not 0
    }
    return false;
}

// Reports take the row in the order they were read. When a named report fails, the exception
// leaves at once and later reports do not get this row; a failure of a report that no Code names
// is written and the loop goes on.
void ResultCatalog::NotifyEndDatarow(int row) {
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        try {
            reports_[i]->NotifyEndDatarow(row);
        } catch (const std::exception& failure) {
            const int position = static_cast<int>(i);
            const bool named = IsNamed(position);
            const std::string code = CodeOfPosition(position);
            WriteFailure("ResultCatalog::NotifyEndDatarow", failure, position, *reports_[i], named ? &code : nullptr);
            // The cause is in the text just written to the error stream; the exception carries
            // only the Code.
            if (named) throw std::runtime_error("RESULT ALGO :" + code);
        }
    }
}

void ResultCatalog::NotifyEndModel() {
    for (auto& report : reports_) report->NotifyEndModel();
}

// Reports are paired by position and their Codes are not compared, so both catalogues must have
// read the same definitions in the same order. With different counts, the surplus reports are left
// as they are.
void ResultCatalog::MergeResults(ResultCatalog& chunk) {
    const int count = std::min(reportCount_, chunk.reportCount_);
    for (int i = 0; i < count; ++i)
        reports_[static_cast<std::size_t>(i)]->MergeResults(chunk.reports_[static_cast<std::size_t>(i)].get());
}

// The reference stays good when more reports are read, because reports_ holds pointers and growing
// it does not move the reports themselves.
ResultAlgo& ResultCatalog::ReportFor(const std::string& code) {
    // Another report's figure would stand under this Code in silence.
    const auto it = reportIndex_.find(code);
    if (it == reportIndex_.end())
        throw UnknownReport("REPORTCALC," + code +
                            ",no Result of the run has this Code with calculations that run: no figure can be "
                            "written for it");
    return *reports_.at(static_cast<std::size_t>(it->second));
}
