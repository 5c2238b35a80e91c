#include "engine/application.h"

#include <utility>
#include <vector>

#include "core/debug_log.h"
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
    if (!codes.empty()) model_->ReadCountrySettings(codes.front());
    std::vector<RunFile> outputs = {{finalLogPath, "", true}};
    model_->SetLogFiles(outputs);
    for (RunFile& output : model_->RunOutputFiles()) outputs.push_back(std::move(output));
    CheckRunFiles(model_->RunInputs(), outputs);
}

void Application::Run() {
    DebugLogEnabled = debugLog_;
    rmbs::logWriter::OpenLog(logPath_, logName_);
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
