// The pool results of the LTM family: the WAFF and WALGD of each scenario,
// the complete rating scale filled from them in the run of the last
// scenario value, and the result getters.

#include <algorithm>

#include "families/common/family_deal_result.h"
#include "families/ltm/algo_country_base_ltm.h"
#include "results/deal_result_ids.h"

namespace {

// Entry i of a scale vector; 0 outside it.
double At(const std::vector<double>& values, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0;
}

}  // namespace

void AlgoCountryBaseLTM::CalcPoolResults(bool) {
    AlgoState& s = State();
    const auto p = static_cast<std::size_t>(ltmAssumptions_->CurrentScalePos_);
    // The sums run over the chunks: the last chunk leaves the pool's figures.
    s.PortfolioHitFactor_ = 1.0;
    s.WAFFPerformingUnadj_[p] = std::min(s.PerformingFFBalance_[p] / s.PerformingBalance_ * s.PortfolioHitFactor_, 1.0);
    s.WAFFArrear_[p] = 1.0;
    s.WALGD_[p] = s.FFLGDBalance_[p] / s.PerformingBalance_ / s.WAFFPerformingUnadj_[p];
}

// Every entry of ScalePosOfScenario_ is a checked scale position or a 0 the
// look-ups created, so p and q index the 18 entries.
void AlgoCountryBaseLTM::FillScenarioScale(int scenarioValue, bool isLast) {
    if (!isLast) return;
    AssumptionsLTM& a = *ltmAssumptions_;
    AlgoState& s = State();
    const int p = a.ScalePosOfScenario_[scenarioValue];
    const int q = scenarioValue == 1 ? p : a.ScalePosOfScenario_[scenarioValue - 1];
    a.CurrentScalePos_ = p;
    a.PreviousScalePos_ = q;
    const auto at = [](int position) { return static_cast<std::size_t>(position); };

    s.WAFFPerforming_[at(p)] = std::min(s.WAFFPerformingUnadj_[at(p)], 1.0);
    s.WAFF_[at(p)] = std::min(s.WAFFPerforming_[at(p)], 1.0);
    // The positions strictly between the two values' positions.
    for (int c = p - 1; c > q; --c) s.WAFF_[at(c)] = std::min(s.WAFFPerforming_[at(c)], 1.0);
    s.WALGDScale_[at(p)] = s.WALGD_[at(p)];
    for (int c = p - 1; c > q; --c) {
        s.WALGDScale_[at(c)] = s.WALGD_[at(c)];
        s.WARR_[at(c)] = 1 - s.WALGD_[at(c)];
        s.Loss_[at(c)] = s.WAFF_[at(c)] * s.WALGDScale_[at(c)];
    }
}

double AlgoCountryBaseLTM::getLTM_GeoConcentrationExposure() { return State().GeoConcentrationExposure_; }

// The result ids of the EDW getter (family_deal_result), but for the loss
// id, the scale of WALGD here. The other run-state members the EDW ids read are
// never written by the LTM steps and hold their built values.
double AlgoCountryBaseLTM::GetDealResult(int index, int resultId) {
    const AlgoState& s = State();
    if (resultId == deal_result::kLoss) return At(s.WALGDScale_, index);
    return FamilyDealResult(s, ltmAssumptions_->ScalePosOfScenario_, index, resultId).value_or(0.0);
}
