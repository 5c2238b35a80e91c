// Model code 7: the Belgian classes in the run driver's country table.
// Belgium keeps no run state of its own.

#include "models/bel/register_bel.h"

#include <memory>
#include <stdexcept>

#include "models/bel/algo_bel.h"
#include "models/bel/assumptions_bel.h"
#include "models/bel/data_container_bel.h"

CountryClasses BelCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsBEL>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* belgian = dynamic_cast<AssumptionsBEL*>(&assumptions);
        if (belgian == nullptr) throw std::runtime_error("Belgium model: the assumption set is not the Belgian one");
        return std::make_unique<AlgoBEL>(belgian);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerBEL>(assumptions, rowCount);
    };
    // Every Belgian step writes only the rows of its loan or borrower.
    classes.groupStepsRunInParallel = true;
    return classes;
}

namespace {

const CountryRegistration kBelRegistration(7, BelCountryClasses());

}  // namespace
