// The result getters of the UKP family: the named ones and the pool results
// by result id, as the report engine asks for them (the ids the families
// share are family_deal_result's). An index outside what a result holds
// gives 0 (or the text " " for a window) rather than a read outside it.

#include <algorithm>

#include "families/common/family_deal_result.h"
#include "families/common/maturity_windows.h"
#include "families/ukp/algo_country_base_ukp.h"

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
    const AlgoState& s = State();
    switch (resultId) {
        case 127:
            return At(s.FixedLoansPerc_, index);
        case 128:
            return At(s.FloatingLoansPerc_, index);
        case 129:
            return At(s.WAFixedRate_, index);
        case 130:
            return At(s.WAFloatingRateRising_, index);
        case 131:
            return At(s.WAFloatingRateSD_, index);
        case 132:
            return RecoveryRateVectorAt(s, index);
        case 134:
            return std::max(At(s.WAFF_, index), At(s.WAFFConcentrationIO_, index));
        // The front and back recovery rates and the recovery vector of the
        // EDW ids, and the loss severity vector (133): this family does not
        // compute them.
        case 104:
        case 110:
        case 111:
        case 112:
        case 113:
        case 114:
        case 125:
        case 126:
            return 0.0;
        default:
            return FamilyDealResult(s, ukpAssumptions_->ScalePosOfScenario_, index, resultId).value_or(0.0);
    }
}
