#include "config/run_selection.h"

#include "config/name_findings.h"
#include "core/checked_read.h"
#include "core/xml_dom.h"

void RunSelection::ReadStressScenarios(const xercesc::DOMElement* scenarios, int modelCode, const std::string& where) {
    const std::string place =
        (where.empty() ? std::string() : where + ", ") + "RunOptions/StressScenarios/StressScenario";
    int highest = 0;
    bool selected = false;
    std::string code;
    // A "Run" selects the Value read last, so "Value" must precede "Run"; a
    // Run before any Value of this element converts the empty text and fails.
    std::string valueText;
    std::vector<StressScenarioEntry> entries;
    for (const xercesc::DOMElement* scenario : xmldom::Children(scenarios, "StressScenario")) {
        bool selectedHere = false;
        bool ownCode = false;
        for (const xercesc::DOMElement* part : xmldom::Children(scenario)) {
            const std::string tag = xmldom::Name(part);
            if (tag == "Code") {
                code = xmldom::FirstChildText(part);
                ownCode = true;
            } else if (tag == "Value") {
                valueText = xmldom::FirstChildText(part);
                const int value = Stoi(valueText);
                if (value > highest) {
                    highest = value;
                    highestScenarioValue = value;
                }
                scenarioValues.emplace(code, value);
            } else if (tag == "Run") {
                const std::string text = xmldom::FirstChildText(part);
                name_findings::CheckSwitch("RunSelection::ReadStressScenarios", __LINE__,
                                           code.empty() ? place : place + " " + code, tag, text,
                                           text == "TRUE", "the scenario does not run");
                if (text != "TRUE") continue;
                const int value = Stoi(valueText);
                selectedHere = true;
                if (!selected) {
                    selected = true;
                    countryCodes.push_back(modelCode);
                    selectedScenarios.emplace_back();
                }
                selectedScenarios.back().push_back(value);
            }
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
