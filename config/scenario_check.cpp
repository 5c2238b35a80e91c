#include "config/scenario_check.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "config/name_findings.h"
#include "config/result_file_keys.h"
#include "config/run_selection.h"
#include "core/int_text.h"

namespace {

std::string ElementPlace(const std::string& where) {
    return (where.empty() ? std::string() : where + ", ") + "RunOptions/StressScenarios";
}

std::string ScenarioNames(const std::vector<const StressScenarioEntry*>& entries) {
    std::string names;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) names += i + 1 == entries.size() ? " and " : ", ";
        names += "StressScenario " + entries[i]->code;
    }
    return names;
}

std::string KnownCodes() {
    std::string codes;
    for (const auto& [key, scenario] : kResultFileKeys) codes += (codes.empty() ? "" : ", ") + std::string(scenario);
    return codes;
}

}  // namespace

void CheckScenarioValues(const RunSelection& selection, int scenarioCount) {
    for (std::size_t e = 0; e < selection.scenarioEntries.size(); ++e) {
        const std::vector<StressScenarioEntry>& entries = selection.scenarioEntries[e];
        const std::string place = ElementPlace(selection.scenarioPlaces[e]);
        std::map<int, std::vector<const StressScenarioEntry*>> byValue;
        for (const StressScenarioEntry& entry : entries)
            if (entry.hasValue) byValue[entry.value].push_back(&entry);
        for (const auto& [value, sharing] : byValue) {
            if (sharing.size() < 2) continue;
            bool runs = false;
            for (const StressScenarioEntry* entry : sharing) runs = runs || entry->selected;
            if (!runs) continue;
            throw std::runtime_error("CONFIG," + place + ": " + ScenarioNames(sharing) + " have the same Value " +
                                     IntToString(value) + ": each scenario needs a Value of its own");
        }
        if (scenarioCount < 0 || e >= selection.selectedScenarios.size()) continue;
        for (const StressScenarioEntry& entry : entries) {
            if (!entry.selected || (entry.value >= 1 && entry.value <= scenarioCount)) continue;
            throw std::runtime_error(
                "CONFIG," + place + "/StressScenario " + entry.code + ": Value " + IntToString(entry.value) +
                " has no figures: the per-scenario tables and reports hold the Values 1 to " +
                IntToString(scenarioCount) + ", the items of lstStressScenarios");
        }
    }
}

void ReportUnknownScenarioCodes(const RunSelection& selection) {
    for (std::size_t e = 0; e < selection.scenarioEntries.size(); ++e) {
        const std::string place = ElementPlace(selection.scenarioPlaces[e]) + "/StressScenario";
        for (const StressScenarioEntry& entry : selection.scenarioEntries[e]) {
            bool known = false;
            for (const auto& [key, scenario] : kResultFileKeys) known = known || scenario == entry.code;
            if (known) continue;
            name_findings::Add("ReportUnknownScenarioCodes", __LINE__,
                               place + (entry.code.empty() ? "" : " " + entry.code) + ": the Code is none of " +
                                   KnownCodes() + ": no result-file key names the scenario, it writes no result file");
        }
    }
}
