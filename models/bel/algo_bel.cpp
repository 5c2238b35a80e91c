#include "models/bel/algo_bel.h"

#include <stdexcept>

#include "models/common/benelux_steps.h"

AlgoBEL::AlgoBEL(AssumptionsBEL* assumptions)
    : AlgoCountryBase(assumptions),
      belgian_(assumptions),
      mortgageTypes_(benelux_steps::MortgageTypeTexts()),
      newOrOld_({"New", "Renovated"}) {}

void AlgoBEL::SetCountryDataContainer(DataContainer* table) {
    belTable_ = dynamic_cast<DataContainerBEL*>(table);
    if (table != nullptr && belTable_ == nullptr)
        throw std::runtime_error("The Belgian model needs the Belgian loan table");
}

void AlgoBEL::PrepareScenario(bool isFirstScenario) {
    AlgoCountryBase::PrepareScenario(isFirstScenario);
    // The chunk's columns are bound by now; the steps of the parallel loops
    // only read these maps.
    if (belTable_ == nullptr) return;
    mortgageTypes_.Resolve(belTable_->loanMortgageType);
    newOrOld_.Resolve(belTable_->propNewOld);
}
