// Model code 10: the French classes in the run driver's country table.
// France keeps no run state of its own.

#include "models/fra/register_fra.h"

#include <memory>
#include <stdexcept>

#include "models/fra/algo_fra.h"
#include "models/fra/assumptions_fra.h"
#include "models/fra/data_container_fra.h"

CountryClasses FraCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsFRA>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* french = dynamic_cast<AssumptionsFRA*>(&assumptions);
        if (french == nullptr) throw std::runtime_error("France model: the assumption set is not the French one");
        return std::make_unique<AlgoFRA>(french);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerFRA>(assumptions, rowCount);
    };
    // Every French step writes only its own loan's row.
    classes.groupStepsRunInParallel = true;
    return classes;
}

namespace {

const CountryRegistration kFraRegistration(10, FraCountryClasses());

}  // namespace
