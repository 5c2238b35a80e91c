// Model codes 29 to 38: the LTM classes in the run driver's country table,
// and the family's chunk manager third in its table of family drivers.

#include "families/ltm/register_ltm.h"

#include <memory>
#include <stdexcept>

#include "families/common/family_driver.h"
#include "families/common/family_required_reads.h"
#include "families/ltm/algo_country_base_ltm.h"
#include "families/ltm/algo_manager_ltm.h"

CountryClasses LtmCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsLTM>(); };
    // A plain run state, new for every run of the model.
    classes.makeAlgoState = [] { return std::make_unique<AlgoState>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* ltm = dynamic_cast<AssumptionsLTM*>(&assumptions);
        if (ltm == nullptr || state == nullptr)
            throw std::runtime_error("LTM model: the assumption set is not the LTM one or there is no run state");
        return std::make_unique<AlgoCountryBaseLTM>(ltm, state);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerLTM>(assumptions, rowCount);
    };
    // The family's steps keep to the rows of their own group and add to the
    // pool through the ordered sums (families/common/pool_sums.h); its keys,
    // its inclusion mark and its result getters are safe on several threads.
    classes.groupStepsRunInParallel = true;
    classes.requiredReads = family_reads::RatingScale;
    // The family answers the EDW names of the figures it shares with it.
    classes.ownGetters = {"getLTM*", "getEDW_WAFF*", "getEDW_WARR*", "getEDW_Loss*"};
    return classes;
}

country_registry::FamilyDriver LtmFamilyDriver() { return FamilyDriverOf<AlgoFamilyLTM, AlgoManagerLTM>(); }

namespace {

// The family's place among the family drivers, which the run driver asks in
// order; no algorithm belongs to two families, so the place only keeps the
// asking fixed.
constexpr int kLtmDriverOrder = 2;

struct LtmRegistrations {
    LtmRegistrations() {
        for (int code : kLtmModelCodes) country_registry::Register(code, LtmCountryClasses());
        country_registry::RegisterFamilyDriver(kLtmDriverOrder, LtmFamilyDriver());
    }
};

const LtmRegistrations kLtmRegistrations;

}  // namespace
