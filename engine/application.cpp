#include "engine/application.h"

#include <iostream>
#include <utility>
#include <vector>

#include "config/assumptions.h"
#include "config/name_findings.h"
#include "core/commit/output_file.h"
#include "core/debug_log.h"
#include "core/input_identity.h"
#include "core/log_writer.h"
#include "core/time_profiler.h"
#include "engine/model.h"
#include "engine/run_file_check.h"

Application::Application(const std::string& configPath, const std::string& logPath, const std::string& logName,
                         bool debugLog, bool profilerReport)
    : model_(std::make_shared<Model>(configPath)),
      configPath_(configPath),
      logPath_(logPath),
      logName_(logName),
      debugLog_(debugLog),
      profilerReport_(profilerReport) {}

Application::~Application() = default;

void Application::CheckFiles(const std::string& finalLogPath) {
    const auto& codes = model_->Selection().countryCodes;
    if (!codes.empty()) {
        model_->ReadCountrySettings(codes.front());
        model_->CheckDealResultFile();
    }
    std::vector<RunFile> outputs = {{finalLogPath, "", true}};
    model_->SetLogFiles(outputs);
    for (RunFile& output : model_->RunOutputFiles()) outputs.push_back(std::move(output));
    CheckRunFiles(model_->RunInputs(), outputs);
    // The chunks of a cache the run writes are counted only once the tapes
    // are indexed; their names are known now.
    const Assumptions* assumptions = model_->GetAssumptions();
    if (assumptions && assumptions->serializeBinaryLoanData_)
        CheckLogAgainstCacheChunks(finalLogPath, model_->LoanCacheBasePath(),
                                   static_cast<int>(assumptions->dataFileInputs_.size()));
    outputPaths_.clear();
    for (const RunFile& output : outputs) {
        if (output.path.empty() || output.log) continue;
        outputPaths_.push_back(output.path);
        outputPaths_.push_back(lumo::files::ReplacedPath(output.path));
    }
}

void TellNameFindings(const std::string& configPath, bool debugLog) {
    try {
        name_findings::WritePending();
        const std::string line = debugLog ? std::string() : name_findings::SummaryLine(configPath);
        if (!line.empty()) std::cerr << line << std::endl;
    } catch (...) {
        // The outcome of the run is told all the same.
    }
}

namespace {

// The names of the configuration that took no effect (config/name_findings.h):
// those found so far as Warning records once the log is open, the rest when
// the run ends, whether it succeeds or fails; without the debug log to list
// them, their number on standard error.
class NameFindingsReport {
public:
    NameFindingsReport(const std::string& configPath, bool debugLog) : configPath_(configPath), debugLog_(debugLog) {
        name_findings::WritePending();
    }
    ~NameFindingsReport() { TellNameFindings(configPath_, debugLog_); }
    NameFindingsReport(const NameFindingsReport&) = delete;
    NameFindingsReport& operator=(const NameFindingsReport&) = delete;

private:
    const std::string& configPath_;
    bool debugLog_;
};

}  // namespace

void Application::Run() {
    DebugLogEnabled = debugLog_;
    // A table read twice (counted, then filled) is read in one version.
    input_identity::Enable();
    rmbs::logWriter::OpenLog(logPath_, logName_);
    const NameFindingsReport names(configPath_, debugLog_);
    model_->RunModel();
    if (profilerReport_) rmbs::logWriter::WriteLine(TimeProfiler::Report());
}

std::vector<std::string> Application::InputPaths() const {
    std::vector<std::string> paths;
    for (const RunFile& input : model_->RunInputs()) paths.push_back(input.path);
    return paths;
}

void Application::CommitOutputs(lumo::files::CommitTransaction& transaction) { model_->CommitOutputs(transaction); }

std::vector<std::string> Application::KeepIncompleteOutputs() { return model_->KeepIncompleteOutputs(); }
