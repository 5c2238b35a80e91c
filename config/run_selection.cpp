#include "config/run_selection.h"

#include "config/name_findings.h"
#include "core/checked_read.h"

void RunSelection::ReadStressScenarios(const ConfigElement& scenarios, int modelCode, const std::string& where,
                                       const std::string& codeText) {
    const std::string place =
        (where.empty() ? std::string() : where + ", ") + "RunOptions/StressScenarios/StressScenario";
    int highest = 0;
    bool selected = false;
    // The Code and the Value carry over to a scenario that lacks its own.
    std::string code;
    std::string valueText;
    std::vector<StressScenarioEntry> entries;
    for (const ConfigElement& scenario : scenarios.Children("StressScenario")) {
        const bool ownCode = scenario.Has("Code");
        if (ownCode) code = scenario.ChildText("Code");
        if (scenario.Has("Value")) {
            valueText = scenario.ChildText("Value");
            const int value = Stoi(valueText);
            if (value > highest) {
                highest = value;
                highestScenarioValue = value;
            }
            scenarioValues.emplace(code, value);
        }
        bool selectedHere = false;
        if (scenario.Has("Run") &&
            scenario.Placed(code.empty() ? place : place + " " + code).Switch("Run", "the scenario does not run")) {
            const int value = Stoi(valueText);
            selectedHere = true;
            if (!selected) {
                selected = true;
                countryCodes.push_back(modelCode);
                countryCodeTexts.push_back(codeText);
                selectedScenarios.emplace_back();
            }
            selectedScenarios.back().push_back(value);
        }
        StressScenarioEntry entry{code, !valueText.empty(), 0, selectedHere, ownCode};
        if (entry.hasValue) entry.value = Stoi(valueText);
        entries.push_back(std::move(entry));
    }
    if (selected) {
        scenarioEntries.push_back(std::move(entries));
        scenarioPlaces.push_back(where);
    }
}
