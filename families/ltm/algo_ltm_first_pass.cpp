// The first pass of the LTM family: the default flag of every loan, the
// region counts of the pool and its regional concentration exposure.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "families/common/family_checks.h"
#include "families/ltm/algo_country_base_ltm.h"

namespace {

// The arrears code of a defaulted loan.
constexpr int kDefaultedArrears = 7;

}  // namespace

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseLTM::PrepareBorrowerGroup(const LoanGroup& group) {
    DataContainerLTM& t = Table();
    for (int row : group) t.pDefaultFlag->SetInt(row, IN(iDaysInArrears).GetInt(row) == kDefaultedArrears ? 1 : 0);
}

void AlgoCountryBaseLTM::PreparePropertyGroup(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerLTM& t = Table();
    AlgoState& state = State();
    for (int row : group) t.pRegionNumber->SetInt(row, IN(iRegion).GetInt(row));
    // A group is one loan id: each loan not in default counts under the
    // region of the group's first row.
    const int first = group.front();
    for (int row : group) {
        if (t.pDefaultFlag->GetInt(row) != 0) continue;
        t.pGeoRegionCount->SetNumber(row, t.pRegionNumber->GetInt(first));
        const double region = t.pGeoRegionCount->GetValue(row);
        state.GeoAreaLoanCount_[TruncatedIndex(region)] += 1.0;
        if (region != 0) ++state.UniquePropertyCount_;
    }
}

#undef IN

void AlgoCountryBaseLTM::CalcGeoConcentration() {
    const AssumptionsLTM& a = *ltmAssumptions_;
    AlgoState& state = State();
    const int regions = a.lstPropRegion != nullptr ? a.lstPropRegion->ItemCount() : 0;
    // Worked out again from the counts in every chunk of the last data file
    // (they grow over the chunks), so the last chunk leaves the whole pool's
    // exposure rather than a sum over the chunks.
    double exposure = 0.0;
    for (int region = 1; region <= regions; ++region) {
        const double threshold = std::min(
            PoolTableEntry(a.aPopulationDistrib, region, "aPopulationDistrib") * a.aGeoConcThresholdFactor, 1.0);
        state.GeoAreaThreshold_[region] = threshold;
        const double share = state.GeoAreaLoanCount_[region] / state.UniquePropertyCount_;
        exposure += std::max(0.0, share - threshold);
    }
    state.GeoConcentrationExposure_ = exposure;
}
