// The set-up of the country to run: its classes by model code, loaded from the
// configuration, the secured model file and the cache of large tables.

#include "config/assumptions.h"
#include "core/time_profiler.h"
#include "results/algo_country_base_super.h"
#include "engine/algo_state.h"
#include "engine/country_registry.h"
#include "engine/model.h"
#include "engine/run_definition_check.h"

void Model::ReadStressScenarios(const ConfigElement& scenarios, int modelCode) {
    selection_.ReadStressScenarios(scenarios, modelCode);
}

void Model::SetCountrySpecifics(int modelCode) {
    if (settingsReadFor_ != modelCode) ReadCountrySettings(modelCode);
    settingsReadFor_ = -1;

    // The cache files of the large tables are outputs of the run: they take
    // their names with its other files, or are kept "<name>.dat.incomplete".
    if (assumptions_->serializeLargeAssumptionsData_)
        assumptions_->serialise(
            [this](const std::string& path) -> lumo::files::OutputFile& { return outputs_.Replace(path); });
    else if (assumptions_->useBinaryLargeAssumptionsData_)
        assumptions_->deserialise();
}

void Model::ReadCountrySettings(int modelCode) {
    settingsReadFor_ = -1;
    const CountryClasses* classes = country_registry::Find(modelCode);
    if (!classes || !classes->makeAssumptions || !classes->makeAlgorithm) {
        std::string codeText;
        for (std::size_t i = 0; i < selection_.countryCodes.size() && i < selection_.countryCodeTexts.size(); ++i)
            if (selection_.countryCodes[i] == modelCode) codeText = selection_.countryCodeTexts[i];
        throw ModelNotAvailable(modelCode, codeText);
    }

    // The previous country's objects go first, the algorithm before what it
    // refers to. A country without a run state keeps the one held.
    algorithm_.reset();
    assumptions_ = classes->makeAssumptions();
    AlgoState* newState = nullptr;
    if (classes->makeAlgoState) {
        algoState_ = classes->makeAlgoState();
        newState = algoState_.get();
    }
    algorithm_ = classes->makeAlgorithm(*assumptions_, newState);
    algorithm_->SetOutputFiles(&outputs_);
    algorithm_->ownGetters_ = classes->ownGetters;

    TimeProfiler::Enter("CONFIG_XML_LOAD", "Model::SetCountrySpecifics");
    configParser_->ReadCountryConfig(*assumptions_, modelCode, selection_);
    if (!assumptions_->modelSecureFile_.empty())
        configParser_->ReadSecureModelAssumptions(*assumptions_, modelCode, assumptions_->modelSecureFile_);
    TimeProfiler::Leave();
    // Registered here, so that the check of the run's files knows the
    // cache files of the large tables before any is written.
    assumptions_->RegisterLargeAssumptions();
    CheckRunDefinition(*configParser_, modelCode, selection_, *assumptions_, *classes);
    countryCode_ = modelCode;
    settingsReadFor_ = modelCode;
}
