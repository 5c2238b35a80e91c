#include "engine/model.h"

#include <fstream>
#include <stdexcept>

Model::Model(const std::string& configPath) : configPath_(configPath) {
    if (!std::ifstream(configPath_))
        throw std::runtime_error("Cannot open configuration file " + configPath_);
}

Model::~Model() = default;

void Model::RunModel() {}
