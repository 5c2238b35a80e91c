// The first pass of the LTM family: the default flag of every loan, the
// region counts of the pool and its regional concentration exposure.

#include "core/int_text.h"
#include "core/lookup_list.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/common/family_pool_results.h"
#include "families/common/pool_sums.h"
#include "families/ltm/algo_country_base_ltm.h"
#include "families/ltm/ltm_bound_orders.h"

namespace {

// The arrears code of a defaulted loan.
constexpr int kDefaultedArrears = 7;

}  // namespace

// What the steps of this file read by a loan's value (engine/loan_reads.h):
// the region's ID is read as its place among the list's items, from 1.
namespace ltm_first_pass_reads {
const loan_read::ItemRead kRegion{&AssumptionsLTM::List, "lstPropRegion", "iRegion", loan_read::Miss::kRefuse};
// The regions of the concentration are the list's items.
const loan_read::NeededList kRegions{&AssumptionsLTM::List, "lstPropRegion"};
}  // namespace ltm_first_pass_reads

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseLTM::PrepareBorrowerGroup(const LoanGroup& group) {
    DataContainerLTM& t = Table();
    for (int row : group) t.pDefaultFlag->SetInt(row, IN(iDaysInArrears).GetInt(row) == kDefaultedArrears ? 1 : 0);
}

void AlgoCountryBaseLTM::PreparePropertyGroup(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerLTM& t = Table();
    AlgoState& state = State();
    const LookupList* regionList = ltmAssumptions_->lstPropRegion;
    const int regions = regionList != nullptr ? regionList->ItemCount() : 0;
    for (int row : group) {
        const DataFieldBase& region = IN(iRegion);
        const int id = region.GetInt(row);
        // An item of ID 0 would count in no region's share, unsaid.
        if (id == 0 && !region.IsNull(row) && regionList != nullptr && regionList->CarriesValue(0)) [[unlikely]]
            ltm_first_pass_reads::kRegion.RefuseItemOfId(
                *regionList, 0, region, row,
                "outside the regions 1 to " + IntToString(regions) + " of the concentration (aPopulationDistrib)");
        t.pRegionNumber->SetInt(row, id);
    }
    // A group is one loan id: each loan not in default counts under the
    // region of the group's first row.
    const int first = group.front();
    for (int row : group) {
        if (t.pDefaultFlag->GetInt(row) != 0) continue;
        t.pGeoRegionCount->SetNumber(row, t.pRegionNumber->GetInt(first));
        const double region = t.pGeoRegionCount->GetValue(row);
        pool_sums::AddToEntry(state.GeoAreaLoanCount_, TruncatedIndex(region), 1.0);
        if (region != 0) pool_sums::Count(state.UniquePropertyCount_);
        // The loan counts among the properties, and in no region's share.
        if (region != 0 && (region < 1 || region > regions) && logicalGroupName_.empty())
            regionsBeyondList_.Note("Country " + ltmAssumptions_->countryCode_ + ", iRegion: the region of ID " +
                                        IntToString(TruncatedIndex(region)) + " lies beyond the " +
                                        IntToString(regions) + " items of lstPropRegion",
                                    t, row);
    }
}

#undef IN

void AlgoCountryBaseLTM::CalcGeoConcentration() {
    const AssumptionsLTM& a = *ltmAssumptions_;
    // The regions are the areas; a pool without counted loans has no
    // exposure.
    const int regions = a.lstPropRegion != nullptr ? a.lstPropRegion->ItemCount() : 0;
    ::CalcGeoConcentration<LtmBoundOrders>(State(), a.aPopulationDistrib, a.aGeoConcThresholdFactor, regions);
}
