#include "engine/model.h"

#include "config/assumptions.h"
#include "results/algo_country_base_super.h"
#include "engine/algo_manager.h"
#include "engine/algo_state.h"
#include "results/result_catalog.h"

Model::Model(const std::string& configPath)
    : configPath_(configPath), configParser_(std::make_unique<ConfigParser>(configPath)) {
    configParser_->ReadRunOptions(selection_);
}

Model::~Model() {
    // The manager and the catalogues refer to the algorithm, which refers to
    // the assumption set and the run state.
    runManager_.reset();
    resultCatalog_.reset();
    algorithm_.reset();
    algoState_.reset();
    assumptions_.reset();
}
