// The result getters of the UKP family: the named ones and the pool results
// by result id, as the report engine asks for them. An index outside what a
// result holds gives 0 (or the text " " for a window) rather than a read
// outside it.

#include <algorithm>
#include <map>

#include "families/common/maturity_windows.h"
#include "families/ukp/algo_country_base_ukp.h"

namespace {

// Entry i of a vector; 0 outside it.
double At(const std::vector<double>& values, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0;
}

// Entry i of a row of a table; 0 outside it.
double At(const std::vector<std::vector<double>>& rows, int row, int i) {
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? At(rows[static_cast<std::size_t>(row)], i) : 0.0;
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
    // A result "at value" reads the position of that scenario value (0 for
    // a value not run).
    const auto byValue = [this](int value) {
        const std::map<int, int>& positions = ukpAssumptions_->ScalePosOfScenario_;
        const auto it = positions.find(value);
        return it == positions.end() ? 0 : it->second;
    };
    const auto loss = [&s](int position) { return (1.0 - At(s.WARR_, position)) * At(s.WAFF_, position); };
    switch (resultId) {
        case 1:
            return At(s.WAFF_, index);
        case 2:
            return At(s.WAMVD_, index);
        case 3:
            return At(s.WARR_, index);
        case 85:
            return At(s.WAFFPerforming_, index);
        case 86:
            return At(s.WAFFArrear_, index);
        case 87:
            return At(s.WAFFPerforming_, byValue(index));
        case 88:
            return At(s.WAFFArrear_, byValue(index));
        case 90:
            return At(s.WAFF_, byValue(index));
        case 91:
            return At(s.WAMVD_, byValue(index));
        case 92:
            return At(s.WARR_, byValue(index));
        case 94:
        case 95:
        case 96:
        case 97:
        case 98:
            return At(s.RecTimingOutDefault_, resultId - 93, index);
        case 99:
        case 100:
        case 101:
        case 102:
        case 103:
            return At(s.RemRecoveriesOutDefault_, resultId - 98, index);
        case 108: {
            double total = 0.0;
            for (int row = 1; row <= 5; ++row) total += At(s.RemRecoveriesOutDefault_, row, index);
            return total;
        }
        case 119:
            return At(s.AmortisationProfile_, index);
        case 120:
            return index >= 0 && index < AlgoState::kScalePositions ? loss(index) : 0.0;
        case 121: {
            const int position = byValue(index);
            return position >= 0 && position < AlgoState::kScalePositions ? loss(position) : 0.0;
        }
        case 122:
            return At(s.WAFFConcentrationIO_, index);
        case 123:
            return At(s.FlooredWARR_, index);
        case 124:
            return At(s.FlooredLoss_, index);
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
        case 132: {
            // Years of 17 positions each, flat from 1.
            if (index < 1) return 0.0;
            const int position = index % 17 == 0 ? 17 : index % 17;
            return At(s.RRVec_, (index - 1) / 17, position);
        }
        case 134:
            return std::max(At(s.WAFF_, index), At(s.WAFFConcentrationIO_, index));
        default:
            // Also the front and back recovery rates (125, 126) and the loss
            // severity vector (133), which this family does not compute.
            return 0.0;
    }
}
