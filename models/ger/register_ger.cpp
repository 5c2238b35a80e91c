// Model code 6: the German classes in the run driver's country table, with
// the German run state.

#include "models/ger/register_ger.h"

#include <memory>
#include <stdexcept>

#include "models/ger/algo_ger.h"
#include "models/ger/algo_state_ger.h"
#include "models/ger/amortisation_file_ger.h"
#include "models/ger/assumptions_ger.h"
#include "models/ger/data_container_ger.h"

CountryClasses GerCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsGER>(); };
    classes.makeAlgoState = [] { return std::make_unique<AlgoStateGER>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* german = dynamic_cast<AssumptionsGER*>(&assumptions);
        auto* germanState = dynamic_cast<AlgoStateGER*>(state);
        if (german == nullptr || germanState == nullptr)
            throw std::runtime_error("Germany model: the assumption set or run state is not the German one");
        return std::make_unique<AlgoGER>(german, germanState);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerGER>(assumptions, rowCount);
    };
    classes.ownOutputFiles = [](const Assumptions& assumptions, const std::string& logicalGroup) {
        const auto* german = dynamic_cast<const AssumptionsGER*>(&assumptions);
        return german ? AmortisationFileNames(*german, logicalGroup) : std::vector<std::string>();
    };
    // The German loan steps write only their own loan's row; the amortisation
    // profiles take the loans in loan order through the ordered sums.
    classes.groupStepsRunInParallel = true;
    classes.ownGetters = {"getWAFF_AM", "getWARR_AM", "getWARRInclCC_AM", "getWAGL_AM", "getWAGLInclCC_AM"};
    return classes;
}

namespace {

const CountryRegistration kGerRegistration(6, GerCountryClasses());

}  // namespace
