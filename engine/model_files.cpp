// The files of a run, for the checks before it starts.

#include <string>
#include <vector>

#include "config/assumptions.h"
#include "engine/model.h"

namespace {

constexpr int kBaseRunLumoInvestor = 1;

}  // namespace

std::string Model::InvestorFileName(const std::string& inputName) {
    const auto before = [&](const std::string& ending) {
        const auto cut = inputName.find(ending);
        return cut == std::string::npos ? inputName : inputName.substr(0, cut);
    };
    std::string stem = before(".csv");
    if (stem == inputName) stem = before(".CSV");
    return stem + "_lumoInv.csv";
}

std::vector<RunFile> Model::RunInputs() const {
    std::vector<RunFile> inputs;
    inputs.push_back({configPath_, "", false, true});
    if (!assumptions_) return inputs;
    const Assumptions& a = *assumptions_;
    for (const std::string& tape : a.dataFileInputs_) inputs.push_back({tape, "", false, true});
    // Override files and the secured model file are read when they exist.
    for (const std::string& file : a.inputOverrideFiles_) inputs.push_back({file, "", false, false});
    for (const std::string& file : a.calculatedOverrideFiles_) inputs.push_back({file, "", false, false});
    inputs.push_back({a.modelSecureFile_, "", false, false});
    return inputs;
}

std::vector<RunFile> Model::RunOutputFiles() const {
    std::vector<RunFile> outputs;
    if (!assumptions_) return outputs;
    const Assumptions& a = *assumptions_;
    for (std::size_t f = 0; f < a.resultFileNames_.size(); ++f) {
        for (const std::vector<int>& scenarios : selection_.selectedScenarios) {
            for (const int s : scenarios) {
                if (s < 0 || static_cast<std::size_t>(s) >= a.resultFileNames_[f].size()) continue;
                // Every data file appends to the result file of a scenario.
                outputs.push_back({a.resultFileNames_[f][static_cast<std::size_t>(s)], "result " + std::to_string(s)});
            }
        }
    }
    if (a.runMode_ == kBaseRunLumoInvestor)
        for (const std::string& tape : a.dataFileInputs_) outputs.push_back({InvestorFileName(tape), "investor"});
    outputs.push_back({a.resultDealFile_, ""});
    return outputs;
}
