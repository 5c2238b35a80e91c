// Model code 11: the Norwegian classes in the run driver's country table.
// Norway keeps no run state of its own.

#include <memory>
#include <stdexcept>

#include "models/nor/register_nor.h"

#include "models/nor/algo_nor.h"
#include "models/nor/assumptions_nor.h"
#include "models/nor/data_container_nor.h"

CountryClasses NorCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsNOR>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* nor = dynamic_cast<AssumptionsNOR*>(&assumptions);
        if (nor == nullptr) throw std::runtime_error("Norway model: the assumption set is not the Norwegian one");
        return std::make_unique<AlgoNOR>(nor);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerNOR>(assumptions, rowCount);
    };
    // Every Norwegian step writes only its own loan's row.
    classes.groupStepsRunInParallel = true;
    return classes;
}

namespace {

const CountryRegistration kNorRegistration(11, NorCountryClasses());

}  // namespace
