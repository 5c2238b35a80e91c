// The result getters of the UKP family: the named ones and the pool results
// by result id, as the report engine asks for them (the ids the families
// share are family_deal_result's). An index outside what a result holds
// gives 0 (or the text " " for a window) rather than a read outside it.

#include <algorithm>

#include "families/common/family_deal_result.h"
#include "families/common/maturity_windows.h"
#include "families/ukp/algo_country_base_ukp.h"
#include "results/deal_result_ids.h"

namespace {

// Entry i of a vector; 0 outside it.
double At(const std::vector<double>& values, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0;
}

}  // namespace

double AlgoCountryBaseUKP::getUKP_GeoConcentrationExposure() { return State().GeoConcentrationExposure_; }
double AlgoCountryBaseUKP::getUKP_finalPortfolioAdjFactor() { return State().PortfolioHitFactor_; }
double AlgoCountryBaseUKP::getUKP_MaxIOMaturityExposure3YPerc() { return State().MaxIOMaturityExposure3YPerc_; }
std::string AlgoCountryBaseUKP::getUKP_MaxIOMaturityExposurePeriod3Y() {
    return State().MaxIOMaturityExposurePeriod3Y_;
}
std::string AlgoCountryBaseUKP::getUKP_TestMaturityConcentration() { return State().TestMaturityConcentration_; }
double AlgoCountryBaseUKP::getUKP_appliedPaf() { return State().AppliedPaf_; }
double AlgoCountryBaseUKP::getUKP_calculatedPaf() { return State().CalculatedPaf_; }

// Windows counted from 1; the last window is not reachable.
std::string AlgoCountryBaseUKP::getUKP_MaxIOMaturityExposureYear(int index) {
    return MaturityWindowYear(State(), index);
}
std::string AlgoCountryBaseUKP::getUKP_MaxIOMaturityExposureYearPerc(int index) {
    return MaturityWindowYearPerc(State(), index);
}

double AlgoCountryBaseUKP::GetDealResult(int index, int resultId) {
    using namespace deal_result;
    const AlgoState& s = State();
    switch (resultId) {
        case kUkpFixedLoansPerc:
            return At(s.FixedLoansPerc_, index);
        case kUkpFloatingLoansPerc:
            return At(s.FloatingLoansPerc_, index);
        case kUkpWaFixedRate:
            return At(s.WAFixedRate_, index);
        case kUkpWaFloatingRateRising:
            return At(s.WAFloatingRateRising_, index);
        case kUkpWaFloatingRateSD:
            return At(s.WAFloatingRateSD_, index);
        case kUkpRrVec:
            return RecoveryRateVectorAt(s, index);
        case kUkpWaffMax:
            return std::max(At(s.WAFF_, index), At(s.WAFFConcentrationIO_, index));
        // The front and back recovery rates, the recovery vector and the
        // interest-only shares of the EDW ids, and the loss severity vector
        // (kUkpLsVec): this family does not compute them.
        case kEdwRrVec:
        case kEdwIoTopConcentrationDistr:
        case kEdwIoTopConcentrationDistrExclDef:
        case kEdwIoTopConcentrationDistrArrears:
        case kEdwIoTopConcentrationDistrDefault:
        case kEdwIoTopConcentrationDistrPerforming:
        case kWarrFront:
        case kWarrBack:
            return 0.0;
        default:
            return FamilyDealResult(s, ukpAssumptions_->ScalePosOfScenario_, index, resultId).value_or(0.0);
    }
}
