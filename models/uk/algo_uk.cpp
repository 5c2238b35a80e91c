#include "models/uk/algo_uk.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/cell_number.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/parallel_groups.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace uk_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUK::List;
// A postcode the list lacks leaves the region to the loan's geoRegion, as
// the model reads it: only a loan that neither places is said.
const ItemRead kPostcode{kOwn, "lstPostcode", "propPostCode", Miss::kUnsaid};
const ItemRead kPostcodeUnplaced{kOwn, "lstPostcode", "propPostCode", Miss::kFallBack,
                                 "without a geoRegion either, it is read in region 13, of no known region"};
}  // namespace uk_reads

AlgoUK::AlgoUK(AssumptionsUK* assumptions, AlgoStateUK* state)
    : AlgoCountryBase(assumptions, state), ukAssumptions_(assumptions), ukState_(state) {}

void AlgoUK::SetCountryDataContainer(DataContainer* table) {
    uk_ = dynamic_cast<DataContainerUK*>(table);
    rowRegions_.clear();
    if (table == nullptr) return;
    if (uk_ == nullptr) throw std::runtime_error("UK model: the loan table is not a UK loan table");
    // The reference rate is the same for every loan of the run: set it here,
    // once and on one thread, rather than from inside the parallel loops.
    AssumptionsUK& a = *ukAssumptions_;
    if (a.aBOEFlag) a.aLIBOR = CheckedAt(a.aInterestRateIndexRate, 3);
    flooredLibor_ = std::max(a.aLIBOR / 100.0, a.aLIBORFLOOR / 100.0);
}

std::string AlgoUK::GetBorrowerGroupKey(int row) { return LUMO_COLUMN(UK(), borrowerID, row).GetText(row); }

std::string AlgoUK::GetPropertyGroupKey(int row) { return LUMO_COLUMN(UK(), propertyID, row).GetText(row); }

int AlgoUK::LoanRegion(int row) const {
    const DataContainerUK& t = UK();
    auto tapeRegion = [&]() {
        if (t.geoRegion == nullptr || t.geoRegion->IsNull(row)) return AlgoStateUK::kUnknownRegion;
        return t.geoRegion->GetInt(row);
    };
    if (t.propPostCode == nullptr || t.propPostCode->IsNull(row)) return tapeRegion();
    std::string postcode = t.propPostCode->GetText(row);
    // The outward code: the text before the first space, when one follows it.
    const std::size_t space = postcode.find(' ');
    if (space != std::string::npos && space >= 1) postcode.resize(space);
    const LookupList* postcodes = ukAssumptions_->FindLookupList("lstPostcode");
    if (postcodes == nullptr) return tapeRegion();
    const int item = uk_reads::kPostcode.IndexOf(*postcodes, postcode, *t.propPostCode, row, -1);
    const std::vector<int>& codes = postcodes->ValueCodes();
    const bool known = item >= 0 && item < static_cast<int>(codes.size());
    const int region = known ? codes[static_cast<std::size_t>(item)] : AlgoStateUK::kUnknownRegion;
    if (region != AlgoStateUK::kUnknownRegion) return region;
    const int fromTape = tapeRegion();
    if (!known && fromTape == AlgoStateUK::kUnknownRegion) uk_reads::kPostcodeUnplaced.Missing(*t.propPostCode, row);
    return fromTape;
}

void AlgoUK::PrepareLoan(int row) {
    const int region = LoanRegion(row);
    if (region < 0 || region >= AlgoStateUK::kRegions) ThrowVectorSubscriptError();
    UK().cPropRegion2->SetInt(row, region);
    const double balance = LUMO_COLUMN(UK(), loanBalCurr, row).GetNumber(row);
    // Added in loan order when the preparation loop ends.
    AlgoStateUK& s = *ukState_;
    OrderedPoolSum::Add(s.RegionLoanCount_[static_cast<std::size_t>(region)], 1);
    OrderedPoolSum::Add(s.RegionBalance_[static_cast<std::size_t>(region)], balance);
    OrderedPoolSum::Add(s.PoolLoanCount_, 1);
    OrderedPoolSum::Add(s.PoolBalance_, balance);
}

void AlgoUK::CalcGeoConcentration() {
    AlgoStateUK& s = *ukState_;
    const LookupList* population = ukAssumptions_->FindLookupList("lstRegionPopulation");
    double excess = 0.0;
    for (std::size_t i = 1; i <= 12; ++i) {
        s.RegionCountShare_[i] = s.RegionLoanCount_[i] / s.PoolLoanCount_;
        // A region with loans and no share of its own would be compared with
        // the share of the list's first item.
        if (population != nullptr && s.RegionLoanCount_[i] > 0 && !population->CarriesValue(static_cast<int>(i)))
            [[unlikely]]
            throw std::out_of_range("ASSUMPTION,lstRegionPopulation: lstRegionPopulation has no item of ID " +
                                    std::to_string(i) + ", the population share of region " + std::to_string(i) +
                                    ", where " + cellnumber::FormatGeneral14(s.RegionLoanCount_[i]) +
                                    (s.RegionLoanCount_[i] == 1 ? " loan lies" : " loans lie"));
        // not a loan's value: the pool's regions 1 to 12, each read once for the pool
        const double share = population ? AtofLike(population->GetNameOfValue(static_cast<int>(i))) : 0.0;
        if (s.RegionCountShare_[i] > 2 * share) {
            s.RegionExcessExposure_[i] = s.RegionBalance_[i] / s.PoolBalance_;
            excess += s.RegionExcessExposure_[i];
        } else {
            s.RegionExcessExposure_[i] = 0.0;
        }
    }
    s.GeoConcentrationFactor_ = (ukAssumptions_->aGeoConcHit + 1) * excess + (1 - excess);
}

void AlgoUK::CheckRequiredAssumptions() {
    AssumptionsUK& a = *ukAssumptions_;
    // Stratification runs need no collateral type of their own.
    if (a.runMode_ == 4) {
        a.aTypeOfCollateralUK = 1;
        a.aTypeOfCollateralBTL = 1;
    }
    a.CheckOverriddenAssumptions(
        {{"aTypeOfCollateralUK", "Type of Collateral"}, {"aTypeOfCollateralBTL", "Type of Collateral BTL"}});
}

void AlgoUK::CalcPropertyGroups(int /*rowCount*/) {}
void AlgoUK::CalcGroupTotalPropValueBorr(const LoanGroup& /*group*/) {}
void AlgoUK::CalcDTIBorr(int /*row*/) {}
void AlgoUK::CalcJumboAdj(const LoanGroup& /*group*/) {}
