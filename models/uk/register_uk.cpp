// Model code 0: the UK classes in the run driver's country table.

#include <memory>
#include <stdexcept>

#include "models/uk/register_uk.h"

#include "models/uk/algo_uk.h"
#include "models/uk/algo_state_uk.h"

CountryClasses UkCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsUK>(); };
    classes.makeAlgoState = [] { return std::make_unique<AlgoStateUK>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* uk = dynamic_cast<AssumptionsUK*>(&assumptions);
        auto* ukState = dynamic_cast<AlgoStateUK*>(state);
        if (uk == nullptr || ukState == nullptr) {
            throw std::runtime_error("UK model: the assumption set or run state is not the UK one");
        }
        return std::make_unique<AlgoUK>(uk, ukState);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerUK>(assumptions, rowCount);
    };
    // The UK's group steps keep to their own rows; its pool sums go through
    // the ordered and block sums of the parallel loops.
    classes.groupStepsRunInParallel = true;
    classes.scenarioValuesWithFigures = AlgoStateUK::kScenarioRows;
    classes.ownGetters = {"getUK_*", "getUKIo*"};
    return classes;
}

namespace {

const CountryRegistration kUkRegistration(0, UkCountryClasses());

}  // namespace
