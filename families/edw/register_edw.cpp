// Model codes 5, 15 to 23, 26 and 28: the EDW classes in the run driver's
// country table, and the family's chunk manager first in its table of
// family drivers.

#include "families/edw/register_edw.h"

#include <memory>
#include <stdexcept>

#include "families/common/family_driver.h"
#include "families/common/family_required_reads.h"
#include "families/edw/algo_country_base_edw.h"
#include "families/edw/algo_manager_edw.h"

CountryClasses EdwCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsEDW>(); };
    // A plain run state, new for every run of the model.
    classes.makeAlgoState = [] { return std::make_unique<AlgoState>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* edw = dynamic_cast<AssumptionsEDW*>(&assumptions);
        if (edw == nullptr || state == nullptr)
            throw std::runtime_error("EDW model: the assumption set is not the EDW one or there is no run state");
        return std::make_unique<AlgoCountryBaseEDW>(edw, state);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerEDW>(assumptions, rowCount);
    };
    // The family's steps keep to the rows of their own group and add to the
    // pool through the ordered sums (families/common/pool_sums.h); its keys,
    // its inclusion mark and its result getters are safe on several threads.
    classes.groupStepsRunInParallel = true;
    classes.scenarioValuesWithFigures = AssumptionsEDW::kScenarioValues;
    classes.requiredReads = family_reads::EdwAndUkp;
    classes.ownGetters = {"getEDW*"};
    return classes;
}

country_registry::FamilyDriver EdwFamilyDriver() { return FamilyDriverOf<AlgoFamilyEDW, AlgoManagerEDW>(); }

namespace {

// The family's place among the family drivers, which the run driver asks in
// order; no algorithm belongs to two families, so the place only keeps the
// asking fixed.
constexpr int kEdwDriverOrder = 0;

struct EdwRegistrations {
    EdwRegistrations() {
        for (int code : kEdwModelCodes) country_registry::Register(code, EdwCountryClasses());
        country_registry::RegisterFamilyDriver(kEdwDriverOrder, EdwFamilyDriver());
    }
};

const EdwRegistrations kEdwRegistrations;

}  // namespace
