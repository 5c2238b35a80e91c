// Model code 12: the Australian classes in the run driver's country table.

#include "models/aus/register_aus.h"

#include <memory>
#include <stdexcept>

#include "models/aus/algo_aus.h"

CountryClasses AusCountryClasses() {
    CountryClasses classes;
    classes.makeAssumptions = [] { return std::make_unique<AssumptionsAUS>(); };
    classes.makeAlgoState = [] { return std::make_unique<AlgoStateAUS>(); };
    classes.makeAlgorithm = [](Assumptions& assumptions, AlgoState* state) -> std::unique_ptr<AlgoCountryBaseSuper> {
        auto* aus = dynamic_cast<AssumptionsAUS*>(&assumptions);
        auto* ausState = dynamic_cast<AlgoStateAUS*>(state);
        if (aus == nullptr || ausState == nullptr)
            throw std::runtime_error("AUS model: the assumption set or run state is not the Australian one");
        return std::make_unique<AlgoAUS>(aus, ausState);
    };
    classes.makeDataContainer = [](Assumptions* assumptions, int rowCount) {
        return std::make_unique<DataContainerAUS>(assumptions, rowCount);
    };
    // The Australian steps write only the rows of their loan or borrower; the
    // pool sums and the amortisation profile go through the ordered sums.
    classes.groupStepsRunInParallel = true;
    // An Australian deal is one file, read as one chunk; configured first,
    // its pre-loan steps also see the rows the filters leave out.
    classes.readsTapeAsOneChunk = true;
    classes.readsOneDataFile = true;
    classes.runsPreLoansOverEveryRowFirst = true;
    classes.ownGetters = {"getAUS*", "getAmortisationProfile"};
    return classes;
}

namespace {

const CountryRegistration kAusRegistration(12, AusCountryClasses());

}  // namespace
