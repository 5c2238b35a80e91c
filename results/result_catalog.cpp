#include "results/result_catalog.h"

#include "config/execute_for.h"
#include "config/name_findings.h"

#include <cmath>
#include <iostream>
#include <stdexcept>

// The builder's view of one report being read: leaves come from the run
// context, "SubResult" from the report, "Result" from the reports read before.
class ResultCatalog::Source : public ReportArgumentSource {
public:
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
    ResultFunctorBase* FindSubResult(const std::string& code, int scenario) override {
        return report_ == nullptr ? nullptr : report_->FindScenarioCalculation(code, scenario);
    }
    ResultFunctorBase* FindReportResult(const std::string& reportCode, int scenario, const std::string& calcCode,
                                        const std::string& keyword) override {
        const int position = catalog_.FindReport(reportCode);
        if (position < 0)
            throw std::runtime_error("REPORTCALC," + calcCode + ", " + keyword + ", " + reportCode);
        catalog_.pendingLinks_.push_back(position);
        return catalog_.reports_[static_cast<std::size_t>(position)]->GetScenarioResultCalculation(scenario);
    }

private:
    ReportContext& ctx() { return *catalog_.context_; }
    ResultCatalog& catalog_;
    ResultAlgo* report_;
};

ResultCatalog::ResultCatalog(std::unique_ptr<ReportContext> context) : context_(std::move(context)) {}

ResultCatalog::~ResultCatalog() = default;

ResultFunctorExpr* ResultCatalog::CreateFunctor(ResultAlgo* report, const ConfigElement& args, int scenario,
                                                const std::string& keyword, const std::string& calcCode,
                                                const std::string& reportCode) {
    Source source(*this, report);
    return ::CreateFunctor(source, nodes_, args, scenario, keyword, calcCode, reportCode);
}

ResultFunctorExpr* ResultCatalog::BuildCalculation(ResultAlgo* report, const ConfigElement& calculation,
                                                   int scenario, const std::string& reportCode) {
    Source source(*this, report);
    return ::BuildCalculation(source, nodes_, calculation, scenario, reportCode);
}

int ResultCatalog::ScenarioNumber(const std::string& executeFor) {
    return ExecuteForScenario(executeFor, context_->StressScenarioCount());
}

void ResultCatalog::ReadResult(const ConfigElement& element, bool filterSection) {
    std::string code;
    try {
        ReadReport(element, filterSection, code);
    } catch (const ReportArgumentError& error) {
        // What the definition names that the run lacks, after the report.
        throw std::runtime_error("REPORTCALCDEF," + code + "," + error.Argument());
    } catch (...) {
        throw std::runtime_error("REPORTCALCDEF," + code);
    }
}

void ResultCatalog::ReadReport(const ConfigElement& element, bool filterSection, std::string& code) {
    pendingLinks_.clear();
    code = element.ChildText("Code");
    if (!filterSection && element.Has("Run") && !element.Switch("Run", "the report is not computed")) return;
    const ConfigElement calculations = element.Child("Calculations");
    const std::vector<ConfigElement> items = calculations.Children("Calculation");
    if (items.empty()) {
        // No figure: the deal result XML keeps what the Result holds.
        if (!filterSection)
            name_findings::Add("ResultCatalog::ReadReport", __LINE__,
                               element.Place() +
                                   ": the Result has no Calculation: it has no figure, and the deal result XML keeps "
                                   "it as written");
        return;
    }
    // A calculation needs its report object and its arguments; without them
    // there is nothing to file.
    if (!calculations.Has("ExecuteFor")) throw std::runtime_error("Calculation before ExecuteFor");
    std::unique_ptr<ResultAlgo> report;
    int reportScenario = 1;
    const std::string executeFor = ReadExecuteFor(calculations);
    if (executeFor == "AllScenarios") {
        report = std::make_unique<ResultAlgoSS>(context_->StressScenarioCount());
    } else {
        report = std::make_unique<ResultAlgo>();
        reportScenario = ScenarioNumber(executeFor);
    }
    for (const ConfigElement& item : items) {
        const std::string trigger = ReadCalculationTrigger(item);
        const std::string calcCode = ReadCalculationCode(item);
        if (report->IsAllScenarios()) {
            const int count = context_->StressScenarioCount();
            for (int s = 1; s <= count; ++s) {
                ResultFunctorExpr* tree = BuildCalculation(report.get(), item, s, code);
                if (tree == nullptr) throw std::runtime_error("Calculation without Args");
                report->AddCalculation(tree, trigger, calcCode, s);
            }
        } else {
            if (filterSection && !(context_->FilterSwitch() && context_->IsFilterResultRef(code))) return;
            ResultFunctorExpr* tree = BuildCalculation(report.get(), item, 0, code);
            if (tree == nullptr) throw std::runtime_error("Calculation without Args");
            report->AddCalculation(tree, trigger, calcCode, reportScenario);
        }
    }
    AddResultAlgo(std::move(report), code);
}

void ResultCatalog::AddResultAlgo(std::unique_ptr<ResultAlgo> report, const std::string& code) {
    const int position = static_cast<int>(reports_.size());
    for (const int linked : pendingLinks_) reportLinks_.emplace_back(linked, position);
    pendingLinks_.clear();
    if (report->HasStartDatarowCalculations()) startReports_.push_back(static_cast<int>(reports_.size()));
    reports_.push_back(std::move(report));
    reportCount_ = static_cast<int>(reports_.size());
    reportIndex_[code] = reportCount_ - 1;
}

int ResultCatalog::FindReport(const std::string& code) const {
    auto it = reportIndex_.find(code);
    return it == reportIndex_.end() ? -1 : it->second;
}

std::string ResultCatalog::CodeOfPosition(int position) const {
    for (const auto& [code, index] : reportIndex_)
        if (index == position) return code;
    return {};
}

void ResultCatalog::WriteFailure(const char* where, const std::exception& failure, int index, ResultAlgo& report,
                                 const std::string* code) const {
    ResultFunctorBase* main = report.GetResultCalculation();
    WriteFailureText(where, failure.what(), index, main == nullptr ? 0 : main->GetResultSize(), code);
}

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

void ResultCatalog::NotifyStartDatarow(int row) {
    for (std::size_t i = 0; i < startReports_.size(); ++i) {
        const int position = startReports_[i];
        ResultAlgo& report = *reports_[static_cast<std::size_t>(position)];
        try {
            for (ResultFunctorBase* calculation : report.StartDatarowCalculations()) calculation->CalcDatarow(row);
        } catch (const std::exception& failure) {
            const std::string code = CodeOfPosition(position);
            WriteFailure("ResultCatalog::NotifyStartDatarow", failure, static_cast<int>(i), report, &code);
        }
    }
}

bool ResultCatalog::IsDatarowIncluded(int row) {
    if (startReports_.empty()) return true;
    for (const int position : startReports_) {
        const double value = reports_[static_cast<std::size_t>(position)]->GetResultCalculation()->CalcDatarow(row);
        if (!(value == 0.0)) return true;  // a NaN counts as not 0
    }
    return false;
}

void ResultCatalog::NotifyEndDatarow(int row) {
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        try {
            reports_[i]->NotifyEndDatarow(row);
        } catch (const std::exception& failure) {
            const int position = static_cast<int>(i);
            const bool named = IsNamed(position);
            const std::string code = CodeOfPosition(position);
            WriteFailure("ResultCatalog::NotifyEndDatarow", failure, position, *reports_[i], named ? &code : nullptr);
            if (named) throw std::runtime_error("RESULT ALGO :" + code);
        }
    }
}

void ResultCatalog::NotifyEndModel() {
    for (auto& report : reports_) report->NotifyEndModel();
}

void ResultCatalog::MergeResults(ResultCatalog& chunk) {
    const int count = std::min(reportCount_, chunk.reportCount_);
    for (int i = 0; i < count; ++i)
        reports_[static_cast<std::size_t>(i)]->MergeResults(chunk.reports_[static_cast<std::size_t>(i)].get());
}

ResultAlgo& ResultCatalog::ReportFor(const std::string& code) {
    // Another report's figure would stand under this Code in silence.
    const auto it = reportIndex_.find(code);
    if (it == reportIndex_.end())
        throw UnknownReport("REPORTCALC," + code +
                            ",no Result of the run has this Code with calculations that run: no figure can be "
                            "written for it");
    return *reports_.at(static_cast<std::size_t>(it->second));
}
