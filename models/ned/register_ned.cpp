// Model code 1: the Dutch classes in the run driver's country table.

#include "models/ned/register_ned.h"

#include <memory>
#include <stdexcept>

#include "models/ned/algo_ned.h"
#include "models/ned/algo_state_ned.h"

CountryClasses NedCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsNED>(); };
    classes.makeAlgoState = [] { return std::make_unique<AlgoStateNED>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* dutch = dynamic_cast<AssumptionsNED*>(&assumptions);
        auto* dutchState = dynamic_cast<AlgoStateNED*>(state);
        if (dutch == nullptr || dutchState == nullptr)
            throw std::runtime_error("Netherlands model: the assumption set or run state is not the Dutch one");
        return std::make_unique<AlgoNED>(dutch, dutchState);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerNED>(assumptions, rowCount);
    };
    classes.ownOutputFiles = [](const Assumptions&, const std::string& logicalGroup) {
        return GuaranteeFileNames(logicalGroup);
    };
    // The Dutch steps write only the rows of their borrower; the guarantee
    // sums go through the ordered sums of the parallel loops.
    classes.groupStepsRunInParallel = true;
    classes.scenarioValuesWithFigures = AlgoStateNED::kScenarioValues;
    classes.ownGetters = {"getNED*"};
    return classes;
}

namespace {

const CountryRegistration kNedRegistration(1, NedCountryClasses());

}  // namespace
