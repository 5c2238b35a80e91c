#pragma once
// The program run of Lumorun: owns the Model for the whole process.

#include <memory>
#include <string>
#include <vector>

class Model;
namespace lumo::files {
class CommitTransaction;
}

class Application {
public:
    // Builds the Model, which reads the run options of the configuration.
    // The log is written at `logPath`; `logName` is the name the debug log's
    // header gives it.
    Application(const std::string& configPath, const std::string& logPath, const std::string& logName,
                bool debugLog, bool profilerReport);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads the settings of the country to run and checks the run's files
    // (CheckRunFiles) with the final log path among the outputs, and the log
    // path against the names of the binary loan cache's chunks that the run
    // will write, before anything is written. Throws FileClash or the
    // failure of the reading.
    void CheckFiles(const std::string& finalLogPath);
    // Sets the debug switch, opens the log, runs the model and, when asked,
    // writes the profiler report into the log. The run's output files are
    // then complete, under temporary names.
    void Run();
    // After CheckFiles: the paths of every file the run reads.
    std::vector<std::string> InputPaths() const;
    // After CheckFiles: the paths of the outputs known before the run (not
    // the logical groups' nor the cache's chunks), and the files their
    // links name.
    const std::vector<std::string>& OutputPaths() const { return outputPaths_; }
    // After Run: moves the output files to their final names as steps of
    // `transaction` (Model::CommitOutputs).
    void CommitOutputs(lumo::files::CommitTransaction& transaction);
    // After a failure: keeps what the run wrote under "<final>.incomplete"
    // names; the final names, in the order first opened.
    std::vector<std::string> KeepIncompleteOutputs();

private:
    std::shared_ptr<Model> model_;
    std::vector<std::string> outputPaths_;
    std::string configPath_;
    std::string logPath_;
    std::string logName_;
    bool debugLog_;
    bool profilerReport_;
};

// Writes the findings on names of the configuration not written yet as
// Warning records of the open log (`debugLog`), or their number on standard
// error: at the end of a run, and where the run ends before it starts.
void TellNameFindings(const std::string& configPath, bool debugLog);

