// Model code 14: the Brazilian classes in the run driver's country table.
// Brazil keeps no run state of its own.

#include <memory>
#include <stdexcept>

#include "models/bra/register_bra.h"

#include "models/bra/algo_bra.h"
#include "models/bra/assumptions_bra.h"
#include "models/bra/data_container_bra.h"

CountryClasses BraCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsBRA>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* bra = dynamic_cast<AssumptionsBRA*>(&assumptions);
        if (bra == nullptr) throw std::runtime_error("Brazil model: the assumption set is not the Brazilian one");
        return std::make_unique<AlgoBRA>(bra);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerBRA>(assumptions, rowCount);
    };
    // Every Brazilian step writes only its own loan's row.
    classes.groupStepsRunInParallel = true;
    return classes;
}

namespace {

const CountryRegistration kBraRegistration(14, BraCountryClasses());

}  // namespace
