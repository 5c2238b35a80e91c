// Model code 4: the Portuguese classes in the run driver's country table.
// Portugal keeps no run state of its own.

#include "models/por/register_por.h"

#include <memory>
#include <stdexcept>

#include "models/por/algo_por.h"
#include "models/por/assumptions_por.h"
#include "models/por/data_container_por.h"

CountryClasses PorCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsPOR>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* por = dynamic_cast<AssumptionsPOR*>(&assumptions);
        if (por == nullptr) throw std::runtime_error("Portugal model: the assumption set is not the Portuguese one");
        return std::make_unique<AlgoPOR>(por);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerPOR>(assumptions, rowCount);
    };
    // Every Portuguese step writes only the rows of its loan or of its
    // borrower's property.
    classes.groupStepsRunInParallel = true;
    return classes;
}

namespace {

const CountryRegistration kPorRegistration(4, PorCountryClasses());

}  // namespace
