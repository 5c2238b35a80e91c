// Scenario and pool results of the EDW family: the geographic concentration
// of the first pass, the per-scenario results and the final results over the
// complete rating scale.

#include <algorithm>

#include "families/common/family_checks.h"
#include "families/edw/algo_country_base_edw.h"

void AlgoCountryBaseEDW::CalcGeoConcentration() {
    const AssumptionsEDW& a = *edwAssumptions_;
    AlgoState& state = State();
    const int areas = a.lstQuarnGeoArea != nullptr ? a.lstQuarnGeoArea->ItemCount() : 0;
    // Worked out again from the counts in every chunk of the last data file,
    // so the last chunk leaves the whole pool's exposure.
    double exposure = 0.0;
    for (int area = 1; area <= areas; ++area) {
        const double threshold =
            std::min(PoolTableEntry(a.aPopulationDistrib, area, "aPopulationDistrib") * a.aGeoConcThresholdFactor, 1.0);
        state.GeoAreaThreshold_[area] = threshold;
        const double share = state.GeoAreaLoanCount_[area] / state.UniquePropertyCount_;
        exposure += std::max(share - threshold, 0.0);
    }
    state.GeoConcentrationExposure_ = exposure;
}

void AlgoCountryBaseEDW::FillYearlyResults(const LoanGroup&) {}
void AlgoCountryBaseEDW::CalcAmortisationProfile(bool) {}
void AlgoCountryBaseEDW::CalcScenarioWAFF(bool) {}
void AlgoCountryBaseEDW::CalcPortfolioAdjFactor(int, bool) {}
void AlgoCountryBaseEDW::CalcFinalScenarioResults(int, bool) {}
void AlgoCountryBaseEDW::CalcIOMaturityConcentration(int, bool) {}
void AlgoCountryBaseEDW::InterpolateScenarioScale(std::vector<double>&) {}
void AlgoCountryBaseEDW::CopyScenarioScale(std::vector<double>&) {}
