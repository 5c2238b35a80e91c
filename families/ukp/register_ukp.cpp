// Model codes 24, 25 and 27: the UKP classes in the run driver's country
// table, and the family's chunk manager second in its table of family
// drivers.

#include "families/ukp/register_ukp.h"

#include <memory>
#include <stdexcept>

#include "families/common/family_driver.h"
#include "families/common/family_required_reads.h"
#include "families/ukp/algo_country_base_ukp.h"
#include "families/ukp/algo_manager_ukp.h"
#include "families/ukp/algo_state_ukp.h"

CountryClasses UkpCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsUKP>(); };
    // The family's own run state, new for every run of the model.
    classes.makeAlgoState = [] { return std::make_unique<AlgoStateUKP>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* ukp = dynamic_cast<AssumptionsUKP*>(&assumptions);
        if (ukp == nullptr || state == nullptr)
            throw std::runtime_error("UKP model: the assumption set is not the UKP one or there is no run state");
        return std::make_unique<AlgoCountryBaseUKP>(ukp, state);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerUKP>(assumptions, rowCount);
    };
    // The family's steps keep to the rows of their own group and add to the
    // pool through the ordered sums (families/common/pool_sums.h); its keys,
    // its inclusion mark and its result getters are safe on several threads.
    classes.groupStepsRunInParallel = true;
    classes.scenarioValuesWithFigures = AssumptionsUKP::kScenarioValues;
    classes.requiredReads = family_reads::EdwAndUkp;
    classes.ownGetters = {"getUKP*"};
    return classes;
}

country_registry::FamilyDriver UkpFamilyDriver() { return FamilyDriverOf<AlgoFamilyUKP, AlgoManagerUKP>(); }

namespace {

// The family's place among the family drivers, which the run driver asks in
// order; no algorithm belongs to two families, so the place only keeps the
// asking fixed.
constexpr int kUkpDriverOrder = 1;

struct UkpRegistrations {
    UkpRegistrations() {
        for (int code : kUkpModelCodes) country_registry::Register(code, UkpCountryClasses());
        country_registry::RegisterFamilyDriver(kUkpDriverOrder, UkpFamilyDriver());
    }
};

const UkpRegistrations kUkpRegistrations;

}  // namespace
