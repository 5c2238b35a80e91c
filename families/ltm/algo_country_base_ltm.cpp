#include "families/ltm/algo_country_base_ltm.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "families/common/algo_state_reset.h"
#include "families/common/family_checks.h"

AlgoCountryBaseLTM::AlgoCountryBaseLTM(AssumptionsLTM* assumptions, AlgoState* state)
    : AlgoFamilyLTM(assumptions, state), ltmAssumptions_(assumptions) {}

DataContainerLTM& AlgoCountryBaseLTM::Table() const {
    if (ltm_ == nullptr) throw std::runtime_error("LTM model: the loan table is not an LTM loan table");
    return *ltm_;
}

void AlgoCountryBaseLTM::SetDataContainer(DataContainer* table) {
    ltm_ = dynamic_cast<DataContainerLTM*>(table);
    AlgoFamilyLTM::SetDataContainer(table);
}

void AlgoCountryBaseLTM::ResetState() {
    RestoreBuiltAlgoState(*algoState_);
    AssumptionsLTM& a = *ltmAssumptions_;
    a.ScalePosOfScenario_.clear();
    a.CurrentScalePos_ = 0;
    a.PreviousScalePos_ = 0;
}

std::string AlgoCountryBaseLTM::GetBorrowerGroupKey(int row) {
    const DataFieldBase& id = LUMO_COLUMN(Table(), iLoanId, row);
    if (const auto* text = dynamic_cast<const DataFieldText*>(&id)) return text->GetTextRef(row);
    // The filing asks the keys of rows on several threads at once.
    std::string key;
    id.AppendText(row, key);
    return key;
}

// One loan is one borrower group and one property group.
std::string AlgoCountryBaseLTM::GetDTIGroupKey(int row) { return GetBorrowerGroupKey(row); }
std::string AlgoCountryBaseLTM::GetPropertyGroupKey(int row) { return GetBorrowerGroupKey(row); }

void AlgoCountryBaseLTM::CheckRequiredAssumptions() {
    if (ltmAssumptions_->countryName_ == "Bespoke") return;
    static const std::map<std::string, std::string> required = {{"aClosingDate", "Initial Cut-Off Date"}};
    ltmAssumptions_->CheckOverriddenAssumptions(required);
}

void AlgoCountryBaseLTM::PrepareScenario(bool isFirstScenario) {
    AssumptionsLTM& a = *ltmAssumptions_;
    LookupList& scenarios = a.GetLookupList("lstStressScenarios");
    LookupList& scale = a.GetLookupList("lstStressScenariosComplete");
    const int s = a.aScenario;
    a.CurrentScalePos_ = CheckedScalePosition(scale.GetValue(scenarios.GetNameOfValue(s)), "LTM");
    // Only the final steps read positions below the current one, and they
    // take them from ScalePosOfScenario_.
    a.PreviousScalePos_ = isFirstScenario ? a.CurrentScalePos_
                                          : scale.GetValue(scenarios.GetNameOfValue(std::max(s - 1, 1)));
    a.ScalePosOfScenario_[s] = a.CurrentScalePos_;
}

int AlgoCountryBaseLTM::QuarterPosition(int dayNumber, int startDay, int last) {
    int year = 0, month = 0, day = 0, startYear = 0, startMonth = 0;
    DayNumberToYMD(dayNumber, year, month, day);
    DayNumberToYMD(startDay, startYear, startMonth, day);
    int position = (year - startYear) * 4 + (month - 1) / 3 - (startMonth - 1) / 3 + 1;
    if (position > last) position = last;
    if (position < 1) position = 1;
    return position;
}
