// The result getters of the EDW family: the named ones and the pool results
// by result id, as the report engine asks for them (the ids the families
// share are family_deal_result's). An index outside what a result holds
// gives 0 (or the empty text) rather than a read outside it.

#include "families/common/family_deal_result.h"
#include "families/common/maturity_windows.h"
#include "families/edw/algo_country_base_edw.h"
#include "results/deal_result_ids.h"

namespace {

// Entry i of a vector; 0 outside it.
double At(const std::vector<double>& values, int i) {
    // With 18 entries, index 17 gives the last one, while 18 and -1 both give 0.
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0;
}

// The pointer leads into the run state itself, so it must not be kept across
// CalcFinalScenarioResults, which reassigns these lists for scenario value 1.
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
// This reads the factor built from the portfolio hits, not the applied one: hits of 1.1 and 1.2 on
// shares of .5 and .25 give 1.05 x 1.05.
double AlgoCountryBaseEDW::getEDW_finalPortfolioAdjFactor() { return State().PortfolioHitFactor_; }
std::string AlgoCountryBaseEDW::getEDW_TestMaturityConcentration() { return State().TestMaturityConcentration_; }
// The calculated factor after floor and cap, where the cap wins: .87 with a floor of 1.3 and a cap
// of 1.2 gives 1.2.
double AlgoCountryBaseEDW::getEDW_appliedPaf() { return State().AppliedPaf_; }
double AlgoCountryBaseEDW::getEDW_calculatedPaf() { return State().CalculatedPaf_; }

// Windows count from 1 and the last is not reachable: of six, 1 to 5 give a label, 0 and 6 a
// single space.
std::string AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposureYear(int index) {
    return MaturityWindowYear(State(), index);
}
std::string AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposureYearPerc(int index) {
    return MaturityWindowYearPerc(State(), index);
}

// What index means depends on the id: with scenario value 4 at scale position 9, kWaff takes 9 and
// kWaffShort takes 4 for the same figure.
double AlgoCountryBaseEDW::GetDealResult(int index, int resultId) {
    const AlgoState& s = State();
    // Four initial entries come before the maturity windows, so the first window is at index 4.
    const auto ioTop = [&s, index](int list) {
        const AlgoState::LabelledList* entries = IoTopList(s, list);
        if (entries == nullptr || index < 0 || static_cast<std::size_t>(index) >= entries->size()) return 0.0;
        return (*entries)[static_cast<std::size_t>(index)].second;
    };
    using namespace deal_result;
    switch (resultId) {
        case kEdwRrVec:
            // The index runs through 17 positions per year: 17 is year 0 at position 17, 18 is
            // year 1 at position 1, and 527 is the last, year 30 at position 17.
            return RecoveryRateVectorAt(s, index);
        case kEdwIoTopConcentrationDistr:
            return ioTop(kIoAll);
        case kEdwIoTopConcentrationDistrExclDef:
            return ioTop(kIoExclDefaulted);
        case kEdwIoTopConcentrationDistrArrears:
            return ioTop(kIoArrears);
        case kEdwIoTopConcentrationDistrDefault:
            return ioTop(kIoDefaulted);
        case kEdwIoTopConcentrationDistrPerforming:
            return ioTop(kIoPerforming);
        case kWarrFront:
            return At(s.WARRFront_, index);
        case kWarrBack:
            return At(s.WARRBack_, index);
        default:
            // The scale map lets the shared getter turn scenario values into positions; an empty
            // answer becomes 0.
            return FamilyDealResult(s, edwAssumptions_->ScalePosOfScenario_, index, resultId).value_or(0.0);
    }
}

// Gives the label of the pair whose number GetDealResult returns at the same index.
std::string AlgoCountryBaseEDW::GetDealResultTextAt(int index, int resultId) {
    using namespace deal_result;
    // Without an initial value, so each case must set it or return.
    int list;
    switch (resultId) {
        case kEdwIoTopConcentrationYears:
            list = kIoAll;
            break;
        case kEdwIoTopConcentrationYearsDefault:
            list = kIoDefaulted;
            break;
        case kEdwIoTopConcentrationYearsExclDef:
            list = kIoExclDefaulted;
            break;
        case kEdwIoTopConcentrationYearsArrears:
            list = kIoArrears;
            break;
        case kEdwIoTopConcentrationYearsPerforming:
            list = kIoPerforming;
            break;
        default:
            return {};
    }
    const AlgoState::LabelledList* entries = IoTopList(State(), list);
    // The null test must come first, since size() reads through the pointer.
    if (entries == nullptr || index < 0 || static_cast<std::size_t>(index) >= entries->size()) return {};
    return (*entries)[static_cast<std::size_t>(index)].first;
}
