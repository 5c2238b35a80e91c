// Model code 8: the South African classes in the run driver's country table,
// with the South African run state.

#include <memory>
#include <stdexcept>
#include <string_view>

#include "models/zaf/register_zaf.h"

#include "models/zaf/algo_state_zaf.h"
#include "models/zaf/algo_zaf.h"
#include "models/zaf/assumptions_zaf.h"
#include "models/zaf/data_container_zaf.h"

CountryClasses ZafCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsZAF>(); };
    classes.makeAlgoState = [] { return std::make_unique<AlgoStateZAF>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* zaf = dynamic_cast<AssumptionsZAF*>(&assumptions);
        if (zaf == nullptr) throw std::runtime_error("South Africa model: the assumption set is not the South African one");
        auto* zafState = dynamic_cast<AlgoStateZAF*>(state);
        if (zafState == nullptr) throw std::runtime_error("South Africa model: the run state is not the South African one");
        return std::make_unique<AlgoZAF>(zaf, zafState);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerZAF>(assumptions, rowCount);
    };
    // Every South African step writes only its own loan's row.
    classes.groupStepsRunInParallel = true;
    // The vectors by scenario that the recovery step reads for every loan.
    classes.requiredReads = [] {
        constexpr std::string_view kEveryLoan = "whose recovery every loan reads from it";
        return StepReads{{StepRead::Kind::kTable, "aMVDTable", 0, 0, kEveryLoan},
                         {StepRead::Kind::kTable, "aForeclosureSellingCost", 0, 0, kEveryLoan},
                         {StepRead::Kind::kTable, "aForeClosureCostFloor", 0, 0, kEveryLoan},
                         {StepRead::Kind::kTable, "aPropertySaleTiming", 0, 0, kEveryLoan}};
    };
    return classes;
}

namespace {

const CountryRegistration kZafRegistration(8, ZafCountryClasses());

}  // namespace
