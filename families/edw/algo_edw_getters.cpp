// The result getters of the EDW family: the named ones and the pool results
// by result id, as the report engine asks for them. An index outside what a
// result holds gives 0 (or the empty text) rather than a read outside it.

#include "families/common/maturity_windows.h"
#include "families/edw/algo_country_base_edw.h"

namespace {

// Entry i of a vector; 0 outside it.
double At(const std::vector<double>& values, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0;
}

const AlgoState::LabelledList* IoTopList(const AlgoState& s, int list) {
    return list >= 0 && static_cast<std::size_t>(list) < s.IoTopConcentration_.size()
               ? &s.IoTopConcentration_[static_cast<std::size_t>(list)]
               : nullptr;
}

// The five interest-only concentration lists.
constexpr int kIoAll = 0, kIoPerforming = 1, kIoExclDefaulted = 2, kIoArrears = 3, kIoDefaulted = 4;

}  // namespace

double AlgoCountryBaseEDW::getEDW_GeoConcentrationExposure() { return State().GeoConcentrationExposure_; }
double AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposure3YPerc() { return State().MaxIOMaturityExposure3YPerc_; }
std::string AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposurePeriod3Y() {
    return State().MaxIOMaturityExposurePeriod3Y_;
}
double AlgoCountryBaseEDW::getEDW_finalPortfolioAdjFactor() { return State().PortfolioHitFactor_; }
std::string AlgoCountryBaseEDW::getEDW_TestMaturityConcentration() { return State().TestMaturityConcentration_; }
double AlgoCountryBaseEDW::getEDW_appliedPaf() { return State().AppliedPaf_; }
double AlgoCountryBaseEDW::getEDW_calculatedPaf() { return State().CalculatedPaf_; }

std::string AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposureYear(int index) {
    return MaturityWindowYear(State(), index);
}
std::string AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposureYearPerc(int index) {
    return MaturityWindowYearPerc(State(), index);
}

double AlgoCountryBaseEDW::GetDealResult(int index, int resultId) {
    const AlgoState& s = State();
    // A result "at value" reads the position of that scenario value.
    const auto byValue = [this](int value) { return edwAssumptions_->ScalePosOfScenario_[value]; };
    const auto ioTop = [&s, index](int list) {
        const AlgoState::LabelledList* entries = IoTopList(s, list);
        if (entries == nullptr || index < 0 || static_cast<std::size_t>(index) >= entries->size()) return 0.0;
        return (*entries)[static_cast<std::size_t>(index)].second;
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
            return At(s.RecTimingOutDefault_[static_cast<std::size_t>(resultId - 93)], index);
        case 99:
        case 100:
        case 101:
        case 102:
        case 103:
            return At(s.RemRecoveriesOutDefault_[static_cast<std::size_t>(resultId - 98)], index);
        case 104: {
            // Years of 17 positions each, flat from 1.
            if (index < 1 || index > 527) return 0.0;
            const int year = (index - 1) / 17;
            const int position = index % 17 == 0 ? 17 : index % 17;
            return At(s.RRVec_[static_cast<std::size_t>(year)], position);
        }
        case 108: {
            double total = 0.0;
            for (std::size_t row = 1; row <= 5; ++row) total += At(s.RemRecoveriesOutDefault_[row], index);
            return total;
        }
        case 110:
            return ioTop(kIoAll);
        case 111:
            return ioTop(kIoExclDefaulted);
        case 112:
            return ioTop(kIoArrears);
        case 113:
            return ioTop(kIoDefaulted);
        case 114:
            return ioTop(kIoPerforming);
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
        case 125:
            return At(s.WARRFront_, index);
        case 126:
            return At(s.WARRBack_, index);
        default:
            return 0.0;
    }
}

std::string AlgoCountryBaseEDW::GetDealResultTextAt(int index, int resultId) {
    int list;
    switch (resultId) {
        case 109:
            list = kIoAll;
            break;
        case 115:
            list = kIoDefaulted;
            break;
        case 116:
            list = kIoExclDefaulted;
            break;
        case 117:
            list = kIoArrears;
            break;
        case 118:
            list = kIoPerforming;
            break;
        default:
            return {};
    }
    const AlgoState::LabelledList* entries = IoTopList(State(), list);
    if (entries == nullptr || index < 0 || static_cast<std::size_t>(index) >= entries->size()) return {};
    return (*entries)[static_cast<std::size_t>(index)].first;
}
