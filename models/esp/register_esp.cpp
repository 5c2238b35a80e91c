// Model code 2: the Spanish classes in the run driver's country table. Spain
// keeps no run state of its own.

#include <memory>
#include <stdexcept>

#include "models/esp/register_esp.h"

#include "models/esp/algo_esp.h"
#include "models/esp/assumptions_esp.h"
#include "models/esp/data_container_esp.h"

CountryClasses EspCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsESP>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* esp = dynamic_cast<AssumptionsESP*>(&assumptions);
        if (esp == nullptr) throw std::runtime_error("Spain model: the assumption set is not the Spanish one");
        return std::make_unique<AlgoESP>(esp);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerESP>(assumptions, rowCount);
    };
    // Every Spanish group step writes only its own loan's row; the pool
    // concentration is a step of its own between the loops.
    classes.groupStepsRunInParallel = true;
    return classes;
}

namespace {

const CountryRegistration kEspRegistration(2, EspCountryClasses());

}  // namespace
