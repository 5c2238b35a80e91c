// The UKP algorithm's own frame: the loan table and lists of a chunk, the
// grouping keys, the required-assumption check and the start of every
// scenario run.

#include "families/ukp/algo_country_base_ukp.h"

#include <map>
#include <stdexcept>
#include <string_view>

#include "engine/algo_step_checks.h"
#include "families/common/algo_state_reset.h"
#include "families/common/family_checks.h"

AlgoCountryBaseUKP::AlgoCountryBaseUKP(AssumptionsUKP* assumptions, AlgoState* state)
    : AlgoFamilyUKP(assumptions, state), ukpAssumptions_(assumptions) {}

DataContainerUKP& AlgoCountryBaseUKP::Table() const {
    if (ukp_ == nullptr) throw std::runtime_error("UKP model: the loan table is not a UKP loan table");
    return *ukp_;
}

void AlgoCountryBaseUKP::SetDataContainer(DataContainer* table) {
    ukp_ = dynamic_cast<DataContainerUKP*>(table);
    propRegionList_ = ukpAssumptions_->FindLookupList("lstPropRegion");
    postcodeList_ = ukpAssumptions_->FindLookupList("lstPostcode");
    AlgoFamilyUKP::SetDataContainer(table);
}

void AlgoCountryBaseUKP::ResetState() {
    RestoreBuiltAlgoState(*algoState_);
    AssumptionsUKP& a = *ukpAssumptions_;
    a.ScalePosOfScenario_.clear();
    a.ScenarioLossFloor_.assign(AssumptionsUKP::kScenarioValues, 0.0);
    // The final steps of the last group wrote pool WAFFs into the matrix.
    a.aIOExposureFFMatrix = a.ConfiguredIOExposureFFMatrix();
}

std::size_t AlgoCountryBaseUKP::CurrentPosition() const {
    return static_cast<std::size_t>(ukpAssumptions_->CurrentScalePos_);
}

const std::string& AlgoCountryBaseUKP::InputText(const DataFieldBase& column, int row) {
    if (const auto* text = dynamic_cast<const DataFieldText*>(&column)) return text->GetTextRef(row);
    textBuffer_.clear();
    column.AppendText(row, textBuffer_);
    return textBuffer_;
}

std::string AlgoCountryBaseUKP::GetBorrowerGroupKey(int row) {
    return InputText(LUMO_COLUMN(Table(), iBorr_id, row), row);
}

std::string AlgoCountryBaseUKP::GetDTIGroupKey(int row) { return GetBorrowerGroupKey(row); }

std::string AlgoCountryBaseUKP::GetPropertyGroupKey(int row) {
    std::string key = GetBorrowerGroupKey(row);
    key += InputText(LUMO_COLUMN(Table(), iProperty_id, row), row);
    return key;
}

void AlgoCountryBaseUKP::CheckRequiredAssumptions() {
    // Every deal, whatever its type; by name, so the descriptions come in
    // name order.
    static const std::map<std::string, std::string> required = {
        {"aClosingDate", "Initial Cut-Off Date"},
        {"aAverageCDR", "Average CDR"},
        {"aInterestRateIndexValuesMatrix", "Interest Rate Index"}};
    ukpAssumptions_->CheckOverriddenAssumptions(required);
}

void AlgoCountryBaseUKP::PrepareScenario(bool isFirstScenario) {
    AssumptionsUKP& a = *ukpAssumptions_;
    const int s = CheckedScenarioValue(a.aScenario, AssumptionsUKP::kScenarioValues, "UKP");
    LookupList& scenarios = a.GetLookupList("lstStressScenarios");
    LookupList& scale = a.GetLookupList("lstStressScenariosComplete");
    // The positions index the run state's scale vectors.
    const auto position = [&](std::string_view name) { return CheckedScalePosition(scale.GetValue(name), "UKP"); };
    a.ExpScalePos_ = position("EXP");
    a.ScenarioValueB_ = scenarios.GetValue("B");
    a.CurrentScalePos_ = position(scenarios.GetNameOfValue(s));
    const int previous = s - 1 < 1 ? 1 : s - 1;
    a.PreviousScalePos_ = isFirstScenario ? a.CurrentScalePos_ : position(scenarios.GetNameOfValue(previous));
    a.AdjustedRefRate_ =
        a.aAssumedRefRate - PoolTableEntry(a.aInterestRateIndexValuesMatrix, 1, "aInterestRateIndexValuesMatrix");
    a.ScenarioLossFloor_[static_cast<std::size_t>(s)] =
        PoolTableEntry(a.aLossFloorScalingFactor, s, "aLossFloorScalingFactor") * a.aPortfolioLossFloorAAA;
    a.ScalePosOfScenario_[s] = a.CurrentScalePos_;
    if (a.aPostcodeToGeoRegion.empty())
        throw std::out_of_range("ASSUMPTION,aPostcodeToGeoRegion: the table is empty");
    a.aMissingPostcodeRegion = TruncatedIndex(a.aPostcodeToGeoRegion.back());
    int ones = 0;
    for (double hit : a.aRestructuringArrangmentHit)
        if (hit == 1.0) ++ones;
    if (ones == static_cast<int>(a.aRestructuringArrangmentHit.size()) - 1) a.RestructuringHitActive_ = false;
}

// The family keeps no floating balance of its own.
void AlgoCountryBaseUKP::AddFloatingBalance(int /*row*/) {}
