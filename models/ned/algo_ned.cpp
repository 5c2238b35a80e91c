#include "models/ned/algo_ned.h"

#include <stdexcept>

#include "models/common/benelux_steps.h"

AlgoNED::AlgoNED(AssumptionsNED* assumptions, AlgoStateNED* state)
    : AlgoCountryBase(assumptions, state),
      dutch_(assumptions),
      state_(state),
      mortgageTypes_(benelux_steps::MortgageTypeTexts()),
      rateTypes_({"FIXED"}),
      newOrOld_({"New", "Renovated"}) {}

void AlgoNED::SetCountryDataContainer(DataContainer* table) {
    ned_ = dynamic_cast<DataContainerNED*>(table);
    if (table != nullptr && ned_ == nullptr) throw std::runtime_error("The Dutch model needs the Dutch loan table");
    ForgetSeriesInputs();
}

void AlgoNED::ResetState() { state_->Clear(); }

void AlgoNED::PrepareScenario(bool isFirstScenario) {
    AlgoCountryBase::PrepareScenario(isFirstScenario);
    AlgoStateNED::ScenarioEntry(Scenario());
    if (++scenarioRun_ == 0) scenarioRun_ = 1;
    // The chunk's columns are bound by now; the steps of the parallel loops
    // only read these maps.
    if (ned_ == nullptr) return;
    const auto rows = static_cast<std::size_t>(ned_->RowCount());
    groupOfRow_.assign(rows, nullptr);
    workedOut_.assign(rows, 0);
    // The first scenario run of a chunk works out every kept series.
    if (isFirstScenario || loanSeriesInputs_.size() != rows) ForgetSeriesInputs();
    mortgageTypes_.Resolve(ned_->loanMortgageType);
    rateTypes_.Resolve(ned_->loanIRType);
    newOrOld_.Resolve(ned_->propNewOld);
}

