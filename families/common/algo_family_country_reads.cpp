// What the pool steps of the family frame (algo_family_country.h) read.

#include "config/assumption_list.h"
#include "engine/loan_reads.h"
#include "families/common/family_step_reads.h"

namespace family_step_reads {

const AssumptionFragment& GeoConcentration() {
    static const AssumptionFragment fragment("AlgoFamilyCountry::CalcGeoConcentration",
                                             {
                                                 {"aPopulationDistrib", "IDX1 area (lstQuarnGeoArea)",
                                                  WhenAbsent::kEndsRun, "read for every area of lstQuarnGeoArea"},
                                                 {"aGeoConcThresholdFactor", "", WhenAbsent::kHeld,
                                                  "every area with loans counts in the geographic concentration"},
                                             });
    return fragment;
}

const AssumptionFragment& ScenarioFloor() {
    static const AssumptionFragment fragment(
        "AlgoFamilyCountry::SetScenarioFloor",
        {
            {"aLossFloorScalingFactor", "IDX1 scenario value", WhenAbsent::kEndsRun},
            {"aPortfolioLossFloorAAA", "", WhenAbsent::kHeld, "no loss floor"},
        });
    return fragment;
}

}  // namespace family_step_reads

// The population shares, read for the pool by each area of its list, never
// by a loan's value: declared so that the checks before the first loan know
// how it is read (engine/loan_reads.h). The loss floor's scaling factor is
// declared beside its read (algo_family_country.h).
namespace family_frame_pool_reads {
const loan_read::SlotRead kPopulationDistrib{family_step_reads::GeoConcentration, "aPopulationDistrib",
                                             {loan_read::ByFixed()}};
}  // namespace family_frame_pool_reads
