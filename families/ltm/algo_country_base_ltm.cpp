/*
 * Fits the LTM model to the shared run: it ties the algorithm to its own loan table, groups the
 * loans, checks the order of the scenarios and finds each scenario's position on the complete
 * rating scale. SetDataContainer has to come before the group keys, which read the table through
 * Table(). ResetState empties the map of scale positions, and each PrepareScenario adds its own
 * entry, which the final steps read later. The map is therefore only as full as the scenarios
 * already run.
 */
#include "families/ltm/algo_country_base_ltm.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "config/name_findings.h"
#include "core/dates.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "engine/algo_step_checks.h"
#include "families/common/algo_state_reset.h"
#include "families/common/family_checks.h"

// The same pointer goes to the base and is kept here under its LTM type, so the LTM fields can be
// reached without a cast.
AlgoCountryBaseLTM::AlgoCountryBaseLTM(AssumptionsLTM* assumptions, AlgoState* state)
    : AlgoFamilyLTM(assumptions, state), ltmAssumptions_(assumptions) {}

DataContainerLTM& AlgoCountryBaseLTM::Table() const {
    // Reached when no table has been set yet, or when the one set is of another type.
    if (ltm_ == nullptr) throw std::runtime_error("LTM model: the loan table is not an LTM loan table");
    return *ltm_;
}

void AlgoCountryBaseLTM::SetDataContainer(DataContainer* table) {
    // The cast gives null for a table of another type. Nothing fails here; the error comes with
    // the first call of Table().
    ltm_ = dynamic_cast<DataContainerLTM*>(table);
    AlgoFamilyLTM::SetDataContainer(table);
}

void AlgoCountryBaseLTM::ResetState() {
    RestoreBuiltAlgoState(*algoState_);
    AssumptionsLTM& a = *ltmAssumptions_;
    // Positions left from an earlier run would otherwise look like scenarios that this run has
    // already done.
    a.ScalePosOfScenario_.clear();
    a.CurrentScalePos_ = 0;
    a.PreviousScalePos_ = 0;
}

std::string AlgoCountryBaseLTM::GetBorrowerGroupKey(int row) {
    const DataFieldBase& id = LUMO_COLUMN(Table(), iLoanId, row);
    // A text column hands out its cell directly. For other types the number or date is written
    // into a string local to the call, so threads share no buffer.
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
    // The run of the last value fills the scale from the scenarios run
    // before it: those the run runs after it keep 0 there.
    const std::vector<int>& run = ltmAssumptions_->scenariosRun_;
    const auto last = std::find(run.begin(), run.end(), kLastScenarioValue);
    // There is something to report only if the last value is in the run and others follow it. The
    // finding is recorded and the method goes on.
    if (last != run.end() && last + 1 != run.end()) {
        const LookupList* names = ltmAssumptions_->FindLookupList("lstStressScenarios");
        std::string after;
        // Joins the late scenarios into one phrase. For a run 7, 2, 3, 4 whose last value is 7, it
        // gives "AA (Value 2), A (Value 3) and BBB (Value 4)" with such names in the list, and
        // just the values without the list.
        for (auto value = last + 1; value != run.end(); ++value)
            // not a loan's value: the scenarios the run runs
            after += std::string(value == last + 1 ? "" : value + 1 == run.end() ? " and " : ", ") +
                     (names != nullptr ? names->GetNameOfValue(*value) + " " : std::string()) + "(Value " +
                     IntToString(*value) + ")";
        name_findings::AddValue(
            "AlgoCountryBaseLTM::CheckRequiredAssumptions", __LINE__,
            "Country " + ltmAssumptions_->countryCode_ + ", RunOptions/StressScenarios: " + after +
                (run.end() - last == 2 ? " runs" : " run") + " after the scenario of Value " +
                IntToString(kLastScenarioValue) +
                ", whose run fills the complete rating scale from the scenarios run before it: the scale's figures "
                "of their positions (rLTM_WAFF, rLTM_WALGD and the loss) are 0; list the StressScenarios in the "
                "order of their Values");
    }
    // The check of the order above applies to this country name as well; only the closing date is
    // not required of it.
    if (ltmAssumptions_->countryName_ == "Bespoke") return;
    static const std::map<std::string, std::string> required = {{"aClosingDate", "Initial Cut-Off Date"}};
    ltmAssumptions_->CheckOverriddenAssumptions(required);
}

// A scenario value leads to its name in one list, and that name to a position in the complete
// scale. The previous position belongs to the value one below, whether or not that scenario was
// run: for value 4 it is that of value 3. The first scenario uses its own position for both.
void AlgoCountryBaseLTM::PrepareScenario(bool isFirstScenario) {
    AssumptionsLTM& a = *ltmAssumptions_;
    LookupList& scenarios = a.GetLookupList("lstStressScenarios");
    LookupList& scale = a.GetLookupList("lstStressScenariosComplete");
    const int s = a.aScenario;
    // not a loan's value: the scenario's
    a.CurrentScalePos_ = CheckedScalePosition(scale.GetValue(scenarios.GetNameOfValue(s)), "LTM");
    // Only the final steps read positions below the current one, and they
    // take them from ScalePosOfScenario_.
    // not a loan's value: the scenario's
    a.PreviousScalePos_ = isFirstScenario ? a.CurrentScalePos_
                                          : scale.GetValue(scenarios.GetNameOfValue(std::max(s - 1, 1)));
    // Keyed by scenario value, so the final steps can find the position of each scenario run so
    // far.
    a.ScalePosOfScenario_[s] = a.CurrentScalePos_;
    // The message is set up once a run, at the first scenario, and not when a logical group is
    // named.
    if (isFirstScenario && logicalGroupName_.empty()) {
        const int regions = a.lstPropRegion != nullptr ? a.lstPropRegion->ItemCount() : 0;
        regionsBeyondList_.Tell(
            "AlgoCountryBaseLTM::PreparePropertyGroup",
            ", which the concentration reads as regions 1 to " + IntToString(regions) +
                ": the loan counts among the pool's properties and in no region's share (aPopulationDistrib)",
            "ltm regions", [regions](std::size_t /*ids*/, long long loans) {
                return IntToString(static_cast<int>(loans)) + (loans == 1 ? " loan has" : " loans have") +
                       " a region beyond the " + IntToString(regions) +
                       " items of lstPropRegion, in no region's share of the concentration: run with -dlog true to "
                       "list " + (loans == 1 ? "it" : "them");
            });
    }
}

// Counts calendar quarters from the start date's quarter, which is 1. With a start in May 2015,
// February 2016 gives 1 x 4 + 0 - 1 + 1 = 4.
int AlgoCountryBaseLTM::QuarterPosition(int dayNumber, int startDay, int last) {
    int year = 0, month = 0, day = 0, startYear = 0, startMonth = 0;
    DayNumberToYMD(dayNumber, year, month, day);
    DayNumberToYMD(startDay, startYear, startMonth, day);
    // Each month is turned into its quarter before subtracting, so 31 March and 1 April are one
    // quarter apart although only a day lies between them.
    int position = (year - startYear) * 4 + (month - 1) / 3 - (startMonth - 1) / 3 + 1;
    // Dates outside the range take the nearest end. The lower bound is applied second, so the
    // result is 1 even if the last position is 0.
    if (position > last) position = last;
    if (position < 1) position = 1;
    return position;
}
