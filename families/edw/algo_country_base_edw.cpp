#include "families/edw/algo_country_base_edw.h"

#include <map>
#include <stdexcept>
#include <string_view>

#include "engine/algo_step_checks.h"
#include "families/common/algo_state_reset.h"
#include "families/common/family_checks.h"

AlgoCountryBaseEDW::AlgoCountryBaseEDW(AssumptionsEDW* assumptions, AlgoState* state)
    : AlgoFamilyEDW(assumptions, state), edwAssumptions_(assumptions) {}

DataContainerEDW& AlgoCountryBaseEDW::Table() const {
    if (edw_ == nullptr) throw std::runtime_error("EDW model: the loan table is not an EDW loan table");
    return *edw_;
}

void AlgoCountryBaseEDW::SetDataContainer(DataContainer* table) {
    edw_ = dynamic_cast<DataContainerEDW*>(table);
    propRegionList_ = edwAssumptions_->FindLookupList("lstPropRegion");
    postcodeList_ = edwAssumptions_->FindLookupList("lstPostcode");
    AlgoFamilyEDW::SetDataContainer(table);
}

void AlgoCountryBaseEDW::ResetState() {
    RestoreBuiltAlgoState(*algoState_);
    AssumptionsEDW& a = *edwAssumptions_;
    a.ScalePosOfScenario_.clear();
    a.ScenarioLossFloor_.assign(AssumptionsEDW::kScenarioValues, 0.0);
    // The final steps of the last group wrote pool WAFFs into the matrix.
    a.aIOExposureFFMatrix = a.ConfiguredIOExposureFFMatrix();
}

const std::string& AlgoCountryBaseEDW::InputText(const DataFieldBase& column, int row) {
    if (const auto* text = dynamic_cast<const DataFieldText*>(&column)) return text->GetTextRef(row);
    textBuffer_.clear();
    column.AppendText(row, textBuffer_);
    return textBuffer_;
}

std::string AlgoCountryBaseEDW::GetBorrowerGroupKey(int row) {
    return InputText(LUMO_COLUMN(Table(), iBorr_id, row), row);
}

std::string AlgoCountryBaseEDW::GetDTIGroupKey(int row) { return GetBorrowerGroupKey(row); }

std::string AlgoCountryBaseEDW::GetPropertyGroupKey(int row) {
    std::string key = GetBorrowerGroupKey(row);
    key += InputText(LUMO_COLUMN(Table(), iProperty_id, row), row);
    return key;
}

void AlgoCountryBaseEDW::CheckRequiredAssumptions() {
    if (edwAssumptions_->countryName_ == "Bespoke") return;
    // By name, so the descriptions come in name order.
    static const std::map<std::string, std::string> required = {{"aClosingDate", "Transaction closing date"},
                                                                {"aAverageCDR", "Average CDR"}};
    edwAssumptions_->CheckOverriddenAssumptions(required);
}

void AlgoCountryBaseEDW::PrepareScenario(bool isFirstScenario) {
    AssumptionsEDW& a = *edwAssumptions_;
    const int s = CheckedScenarioValue(a.aScenario, AssumptionsEDW::kScenarioValues, "EDW");
    LookupList& scenarios = a.GetLookupList("lstStressScenarios");
    LookupList& scale = a.GetLookupList("lstStressScenariosComplete");
    // The positions index the run state's scale vectors.
    const auto position = [&](std::string_view name) { return CheckedScalePosition(scale.GetValue(name), "EDW"); };
    a.ExpScalePos_ = position("EXP");
    a.ScenarioValueB_ = scenarios.GetValue("B");
    a.CurrentScalePos_ = position(scenarios.GetNameOfValue(s));
    const int previous = s - 1 > 1 ? s - 1 : 1;
    a.PreviousScalePos_ = isFirstScenario ? a.CurrentScalePos_ : position(scenarios.GetNameOfValue(previous));
    a.ScenarioLossFloor_[static_cast<std::size_t>(s)] =
        PoolTableEntry(a.aLossFloorScalingFactor, s, "aLossFloorScalingFactor") * a.aPortfolioLossFloorAAA;
    a.ScalePosOfScenario_[s] = a.CurrentScalePos_;
    int ones = 0;
    for (double hit : a.aRestructuringArrangmentHit)
        if (hit == 1.0) ++ones;
    if (ones == static_cast<int>(a.aRestructuringArrangmentHit.size()) - 1) a.RestructuringHitActive_ = false;
}
