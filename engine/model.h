#pragma once
// Runs one job: the run options of the configuration, then the country run.

#include <string>

class Model {
public:
    // Reads the run options of the configuration at `configPath`.
    explicit Model(const std::string& configPath);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void RunModel();

private:
    std::string configPath_;
};
