// Model code 3: the Italian classes in the run driver's country table. Italy
// keeps no run state of its own.

#include <memory>
#include <stdexcept>

#include "models/ita/register_ita.h"

#include "models/ita/algo_ita.h"
#include "models/ita/assumptions_ita.h"
#include "models/ita/data_container_ita.h"

CountryClasses ItaCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsITA>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* ita = dynamic_cast<AssumptionsITA*>(&assumptions);
        if (ita == nullptr) throw std::runtime_error("Italy model: the assumption set is not the Italian one");
        return std::make_unique<AlgoITA>(ita);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerITA>(assumptions, rowCount);
    };
    // Every Italian step writes only its own loan's row.
    classes.groupStepsRunInParallel = true;
    return classes;
}

namespace {

const CountryRegistration kItaRegistration(3, ItaCountryClasses());

}  // namespace
