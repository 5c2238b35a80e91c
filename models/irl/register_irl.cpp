// Model code 9: the Irish classes in the run driver's country table. Ireland
// keeps no run state of its own.

#include <memory>
#include <stdexcept>

#include "models/irl/register_irl.h"

#include "models/irl/algo_irl.h"
#include "models/irl/assumptions_irl.h"
#include "models/irl/data_container_irl.h"

CountryClasses IrlCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsIRL>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* irl = dynamic_cast<AssumptionsIRL*>(&assumptions);
        if (irl == nullptr) throw std::runtime_error("Ireland model: the assumption set is not the Irish one");
        return std::make_unique<AlgoIRL>(irl);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerIRL>(assumptions, rowCount);
    };
    // Every Irish step writes only its own loan's row.
    classes.groupStepsRunInParallel = true;
    return classes;
}

namespace {

const CountryRegistration kIrlRegistration(9, IrlCountryClasses());

}  // namespace
