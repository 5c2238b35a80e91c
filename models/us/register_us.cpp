// Model code 13: the US classes in the run driver's country table.

#include "models/us/register_us.h"

#include <memory>
#include <stdexcept>

#include "models/us/algo_us.h"
#include "models/us/algo_state_us.h"

CountryClasses UsCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsUS>(); };
    classes.makeAlgoState = [] { return std::make_unique<AlgoStateUS>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* us = dynamic_cast<AssumptionsUS*>(&assumptions);
        auto* usState = dynamic_cast<AlgoStateUS*>(state);
        if (us == nullptr || usState == nullptr)
            throw std::runtime_error("US model: the assumption set or run state is not the US one");
        return std::make_unique<AlgoUS>(us, usState);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerUS>(assumptions, rowCount);
    };
    // The US steps write only their own loan's row; the pool figures of the
    // loss severity are taken in loan order, after the loop.
    classes.groupStepsRunInParallel = true;
    classes.scenarioValuesWithFigures = AlgoStateUS::kScenarios;
    // A loan the US checks exclude keeps its row in the chunk, with balance
    // 0, for the later scenarios: the reports leave it out, so that it is in
    // no pool figure (its severity over a zero balance is no number).
    classes.reportsLeaveOutRowsItsChecksExclude = true;
    classes.ownGetters = {"getUS_*", "getWAFF_AM", "getWARR_AM", "getLossTotal"};
    return classes;
}

namespace {

const CountryRegistration kUsRegistration(13, UsCountryClasses());

}  // namespace
