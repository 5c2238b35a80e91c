#pragma once
// The program run of Lumorun: owns the Model for the whole process.

#include <memory>
#include <string>

class Model;

class Application {
public:
    // Builds the Model, which reads the run options of the configuration.
    Application(const std::string& configPath, const std::string& tmpLogPath, bool debugLog,
                bool profilerReport);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads the settings of the country to run and checks the run's files
    // (CheckRunFiles) with the two log paths among the outputs, before
    // anything is deleted or written. Throws FileClash or the failure of the
    // reading.
    void CheckFiles(const std::string& finalLogPath);
    // Sets the debug switch, opens the log, runs the model and, when asked,
    // writes the profiler report into the log.
    void Run();

private:
    std::shared_ptr<Model> model_;
    std::string configPath_;
    std::string tmpLogPath_;
    bool debugLog_;
    bool profilerReport_;
};
