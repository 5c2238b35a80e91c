/*
 * Files a report's calculations by code and by the event that triggers them, passes each loan row
 * to those due at the end of a row, and merges the figures of another instance into its own.
 * ResultAlgo serves one scenario and is switched on and off around it; ResultAlgoSS keeps a
 * separate set for each scenario and selects one. Calculations have to be added first, then the
 * scenario set, then the rows notified. The calculations are held by plain pointers and never
 * deleted here.
 */
#include "results/result_algo.h"

#include "core/checked_read.h"
#include "core/debug_log.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void ResultAlgo::AddCalculation(ResultFunctorBase* calculation, const std::string& trigger, const std::string& code,
                                int scenario) {
    // A repeated code replaces the earlier entry here, but both calculations stay in their trigger
    // lists. The last one added becomes the main one, and its scenario becomes the scenario of the
    // whole report.
    calculationsByName_[code] = calculation;
    mainCalculation_ = calculation;
    if (trigger == "EndModel")
        endModelCalcs_.push_back(calculation);
    else if (trigger == "EndDatarow")
        endDatarowCalcs_.push_back(calculation);
    else if (trigger == "StartDatarow")
        startDatarowCalcs_.push_back(calculation);
    // A trigger other than the three above puts the calculation in no list; it can still be found
    // by code or as the main one.
    scenario_ = scenario;
}

void ResultAlgo::NotifyEndDatarow(int row) {
    if (endDatarowCalcs_.empty() || !active_) return;
    try {
        for (ResultFunctorBase* calculation : endDatarowCalcs_) calculation->CalcDatarow(row);
    } catch (...) {
        // Whatever was thrown is replaced by an error that names the row, so a failed run can be
        // traced to its loan.
        throw std::runtime_error("RESULT ALGO NotifyEndDatarow, idxDatarow " + std::to_string(row));
    }
}

void ResultAlgo::SetScenario(int scenario) {
    // This only switches on. A scenario that does not match leaves the flag as it was, and
    // EndScenario is what clears it.
    if (scenario == scenario_ || anyScenario_) active_ = true;
}

void ResultAlgo::SetScenariosRun(const std::vector<int>& scenarios) {
    if (scenarios.empty()) return;
    // If the report's own scenario is not being run, it accepts another. A report for scenario 3
    // in a run of 1 and 2 becomes active at the next scenario set; in a run of 1 and 3 it waits
    // for 3. The calculations must be added before, since they supply the scenario compared here.
    anyScenario_ = std::find(scenarios.begin(), scenarios.end(), scenario_) == scenarios.end();
}

void ResultAlgo::EndScenario(int) {
    // Clearing this too limits a report without its own scenario to one: in a run of 1 and 2 it
    // takes the loans of 1 and sits out 2.
    anyScenario_ = false;
    active_ = false;
}

ResultFunctorBase* ResultAlgo::GetScenarioResultCalculation(int) { return mainCalculation_; }
ResultFunctorBase* ResultAlgo::GetResultCalculation() { return mainCalculation_; }

ResultFunctorBase* ResultAlgo::FindScenarioCalculation(const std::string& code, int) { return FindCalculation(code); }

ResultFunctorBase* ResultAlgo::FindCalculation(const std::string& code) {
    auto it = calculationsByName_.find(code);
    return it == calculationsByName_.end() ? nullptr : it->second;
}

void ResultAlgo::MergeResults(ResultAlgo* other) {
    // Only the end-of-row calculations are merged, paired by position, so both instances must have
    // been filled in the same order.
    for (std::size_t i = 0; i < endDatarowCalcs_.size(); ++i)
        MergeInto(endDatarowCalcs_[i], other->GetCalculation(static_cast<int>(i), 1));
}

ResultFunctorBase* ResultAlgo::GetCalculation(int index, int) {
    // The casts turn a negative index into a huge unsigned one: -1 lands beyond the end of any
    // list.
    return CheckedAt(endDatarowCalcs_, static_cast<std::size_t>(static_cast<long long>(index)));
}

void ResultAlgoSS::AddCalculation(ResultFunctorBase* calculation, const std::string& trigger, const std::string& code,
                                  int scenario) {
    // The lists get their full size on the first call, so the scenario count has to be known by
    // then.
    if (mainByScenario_.empty()) {
        mainByScenario_.assign(static_cast<std::size_t>(scenarioCount_), nullptr);
        byNameByScenario_.resize(static_cast<std::size_t>(scenarioCount_));
    }
    // Scenarios count from 1 and positions from 0, so scenario 3 is filed at position 2.
    const std::size_t position = static_cast<std::size_t>(scenario - 1);
    // This access must stay ahead of the plain indexing below, which uses the same position
    // without a test of its own.
    CheckedAt(mainByScenario_, position) = calculation;
    byNameByScenario_[position][code] = calculation;
    if (trigger == "EndDatarow") {
        if (endDatarowByScenario_.empty()) endDatarowByScenario_.resize(static_cast<std::size_t>(scenarioCount_));
        endDatarowByScenario_[position].push_back(calculation);
    }
}

void ResultAlgoSS::NotifyEndDatarow(int row) {
    // In an unknown scenario `current_` still points at the previous one, so without the first
    // test these rows would be added to that scenario's figures.
    if (!scenarioKnown_ || endDatarowByScenario_.empty()) return;
    for (ResultFunctorBase* calculation : endDatarowByScenario_[static_cast<std::size_t>(current_)])
        calculation->CalcDatarow(row);
}

void ResultAlgoSS::SetScenario(int scenario) {
    scenarioKnown_ = HasScenario(scenario);
    if (scenarioKnown_) {
        current_ = scenario - 1;
        return;
    }
    // A scenario value beyond the report's positions would read past its
    // per-scenario lists: the report sits this scenario out.
    rmbs::logWriter::WriteDebugRecord("Warning", "ResultAlgoSS::SetScenario", __LINE__,
                                      "Report for all scenarios inactive in scenario " + std::to_string(scenario) +
                                          " (" + std::to_string(scenarioCount_) + " stress scenarios)");
}

ResultFunctorBase* ResultAlgoSS::GetScenarioResultCalculation(int scenario) {
    // Widened before subtracting, so that even the smallest int does not overflow. Scenario 0
    // becomes -1 and then a huge position.
    return CheckedAt(mainByScenario_, static_cast<std::size_t>(static_cast<long long>(scenario) - 1));
}

ResultFunctorBase* ResultAlgoSS::GetResultCalculation() {
    if (mainByScenario_.empty()) return nullptr;
    // The position of the last known scenario; null if no calculation was filed for it.
    return mainByScenario_[static_cast<std::size_t>(current_)];
}

ResultFunctorBase* ResultAlgoSS::At(const std::vector<std::vector<ResultFunctorBase*>>& lists, int position,
                                    int index) {
    // Negative values are tested before the cast, which would hide their sign. Outside either list
    // the answer is null, and the caller decides whether that is an error.
    if (position < 0 || static_cast<std::size_t>(position) >= lists.size()) return nullptr;
    const auto& list = lists[static_cast<std::size_t>(position)];
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

ResultFunctorBase* ResultAlgoSS::FindScenarioCalculation(const std::string& code, int scenario) {
    // Before the first calculation is added the list is empty, so every scenario answers null.
    if (scenario < 1 || static_cast<std::size_t>(scenario) > byNameByScenario_.size()) return nullptr;
    const auto& byName = byNameByScenario_[static_cast<std::size_t>(scenario - 1)];
    const auto it = byName.find(code);
    return it == byName.end() ? nullptr : it->second;
}

ResultFunctorBase* ResultAlgoSS::FindCalculation(const std::string& code) {
    // `current_` counts from 0 and the lookup from 1, hence the added 1.
    return FindScenarioCalculation(code, current_ + 1);
}

void ResultAlgoSS::MergeResults(ResultAlgo* other) {
    if (endDatarowByScenario_.empty()) return;
    for (int p = 0; p < scenarioCount_; ++p) {
        const auto& list = endDatarowByScenario_[static_cast<std::size_t>(p)];
        for (std::size_t d = 0; d < list.size(); ++d)
            MergeInto(list[d], other->GetCalculation(static_cast<int>(d), p));
    }
}

ResultFunctorBase* ResultAlgoSS::GetCalculation(int index, int scenario) {
    // `scenario` is a position from 0 here, unlike in the lookups by code. A missing calculation
    // throws, so the merge is never handed a null source.
    ResultFunctorBase* calculation = At(endDatarowByScenario_, scenario, index);
    if (calculation == nullptr) ThrowVectorSubscriptError();
    return calculation;
}
