#include "config/scenario_check.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/name_findings.h"
#include "config/result_file_keys.h"
#include "config/run_selection.h"
#include "core/int_text.h"
#include "core/lookup_list.h"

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

// "StressScenario AA of Value 3", with the Code's origin when it carries
// over from the scenario before.
std::string ScenarioByValue(const StressScenarioEntry& entry) {
    return "StressScenario " + entry.code + (entry.hasValue ? " of Value " + IntToString(entry.value) : "") +
           (entry.ownCode ? "" : " (no Code of its own: the one before it carries over)");
}

std::string ScenariosByValue(const std::vector<const StressScenarioEntry*>& entries) {
    std::string names;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) names += i + 1 == entries.size() ? " and " : ", ";
        names += ScenarioByValue(*entries[i]);
    }
    return names;
}

// Two scenarios of one Code, at least one of them running: the result-file
// key of the Code places one file at the first Value of the Code, so the
// other scenario writes no file (or, running too, loses its rows), and the
// scenario list can name only one of them. A scenario without a Code
// before it has none to share.
void CheckCodesOnce(const std::vector<StressScenarioEntry>& entries, const std::string& place) {
    std::map<std::string, std::vector<const StressScenarioEntry*>> byCode;
    std::vector<std::string> order;
    for (const StressScenarioEntry& entry : entries) {
        if (entry.code.empty()) continue;
        std::vector<const StressScenarioEntry*>& sharing = byCode[entry.code];
        if (sharing.empty()) order.push_back(entry.code);
        sharing.push_back(&entry);
    }
    for (const std::string& code : order) {
        const std::vector<const StressScenarioEntry*>& sharing = byCode[code];
        if (sharing.size() < 2) continue;
        bool runs = false;
        for (const StressScenarioEntry* entry : sharing) runs = runs || entry->selected;
        if (!runs) continue;
        throw std::runtime_error("CONFIG," + place + ": " + ScenariosByValue(sharing) + " have the same Code " +
                                 code + ": each scenario needs a Code of its own");
    }
}

// A list written twice (the StressScenario elements copied after
// themselves, or the StressScenarios element written twice, which is read
// whole): its second half names the scenarios of its first, in order.
bool ListWrittenTwice(const std::vector<StressScenarioEntry>& entries) {
    const std::size_t half = entries.size() / 2;
    if (half < 2 || entries.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < half; ++i) {
        const StressScenarioEntry& first = entries[i];
        const StressScenarioEntry& again = entries[half + i];
        if (first.code != again.code || first.hasValue != again.hasValue || first.value != again.value) return false;
    }
    return true;
}

// Why scenarios of one Value are refused: the list or a scenario written
// twice says so, since "StressScenario AAA and StressScenario AAA" would
// not tell the user where the second one comes from.
std::string SameValueText(const std::vector<StressScenarioEntry>& entries,
                          const std::vector<const StressScenarioEntry*>& sharing, int value) {
    constexpr std::string_view kOnce = ": each scenario is written once, with a Value of its own";
    if (ListWrittenTwice(entries))
        return "the list of scenarios is written twice (its " + IntToString(static_cast<int>(entries.size() / 2)) +
               " scenarios, StressScenario " + entries.front().code + " to StressScenario " +
               entries[entries.size() / 2 - 1].code + ", stand again after them)" + std::string(kOnce);
    bool oneCode = true;
    for (const StressScenarioEntry* entry : sharing) oneCode = oneCode && entry->code == sharing.front()->code;
    if (oneCode)
        return "StressScenario " + sharing.front()->code + " of Value " + IntToString(value) + " is written " +
               (sharing.size() == 2 ? std::string("twice") : IntToString(static_cast<int>(sharing.size())) + " times") +
               std::string(kOnce);
    return ScenarioNames(sharing) + " have the same Value " + IntToString(value) +
           ": each scenario needs a Value of its own";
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
            throw std::runtime_error("CONFIG," + place + ": " + SameValueText(entries, sharing, value));
        }
        CheckCodesOnce(entries, place);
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

void CheckScenarioValuesOfModel(const RunSelection& selection, int valuesWithFigures) {
    if (valuesWithFigures <= 0) return;
    for (std::size_t e = 0; e < selection.scenarioEntries.size(); ++e)
        for (const StressScenarioEntry& entry : selection.scenarioEntries[e]) {
            if (!entry.selected || (entry.value >= 0 && entry.value < valuesWithFigures)) continue;
            throw std::runtime_error(
                "CONFIG," + ElementPlace(selection.scenarioPlaces[e]) + "/StressScenario " + entry.code + ": Value " +
                IntToString(entry.value) + " has no figures in the model, whose per-scenario figures hold the Values "
                "up to " + IntToString(valuesWithFigures - 1) + ": the run would stop at it once every loan is "
                "through; set that StressScenario's Run to FALSE");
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

namespace {

// How the list names the figures of one scenario. The list gives its Code
// another ID (kNamesOthers: the deal result XML would show other figures
// under its name), or gives its Value the Code of another scenario of the
// element (kNamesOthers too: its figures would stand under that scenario's
// name); or it names its Value otherwise or not at all (kOtherName,
// kNotListed: its figures would stand under a name that is no scenario's,
// or under none). `text` says how the list and the scenario differ,
// `figures` where its figures would stand.
struct ListNaming {
    enum Kind { kInStep, kNamesOthers, kOtherName, kNotListed } kind = kInStep;
    std::string text;
    std::string figures;
};

ListNaming NamingOf(const LookupList& list, const StressScenarioEntry& entry,
                    const std::vector<StressScenarioEntry>& entries) {
    const std::vector<std::string>& names = list.Names();
    const std::vector<int>& ids = list.ValueCodes();
    const std::size_t items = names.size() < ids.size() ? names.size() : ids.size();
    const std::string* nameOfValue = nullptr;
    const int* idOfCode = nullptr;
    for (std::size_t i = 0; i < items; ++i) {
        if (nameOfValue == nullptr && ids[i] == entry.value) nameOfValue = &names[i];
        if (idOfCode == nullptr && names[i] == entry.code) idOfCode = &ids[i];
    }
    if (idOfCode != nullptr && *idOfCode == entry.value) return {};
    const std::string value = IntToString(entry.value);
    const std::string scenario = "StressScenario " + entry.code + " (RunOptions/StressScenarios)";
    std::string figures = entry.code + "'s figures would stand under ID " + value +
                          (nameOfValue == nullptr ? ", which no item has" : ", the item " + *nameOfValue);
    if (idOfCode != nullptr)
        return {ListNaming::kNamesOthers,
                "item " + entry.code + " has ID " + IntToString(*idOfCode) + ", but " + scenario + " has Value " + value,
                figures};
    if (nameOfValue == nullptr)
        return {ListNaming::kNotListed,
                "no item is named " + entry.code + " or has ID " + value + ", the Code and Value of " + scenario,
                figures};
    ListNaming::Kind kind = ListNaming::kOtherName;
    for (const StressScenarioEntry& other : entries) {
        if (other.code != *nameOfValue) continue;
        kind = ListNaming::kNamesOthers;
        figures += ", the Code of StressScenario " + other.code +
                   (other.hasValue ? " of Value " + IntToString(other.value) : std::string());
        break;
    }
    return {kind, "no item is named " + entry.code + ", the Code of " + scenario + " of Value " + value, figures};
}

bool IsScenarioCode(const std::string& code) {
    for (const auto& [key, scenario] : kResultFileKeys)
        if (scenario == code) return true;
    return false;
}

}  // namespace

void CheckScenarioList(const RunSelection& selection, const LookupList* list) {
    if (list == nullptr) return;
    for (std::size_t e = 0; e < selection.scenarioEntries.size(); ++e) {
        const std::vector<StressScenarioEntry>& entries = selection.scenarioEntries[e];
        const std::string& where = selection.scenarioPlaces[e];
        const std::string place = (where.empty() ? std::string() : where + ", ") + "Lists/List " + list->GetCode();
        for (const StressScenarioEntry& entry : entries) {
            if (entry.code.empty() || !entry.hasValue) continue;
            const ListNaming naming = NamingOf(*list, entry, entries);
            if (naming.kind == ListNaming::kInStep) continue;
            if (entry.selected && naming.kind == ListNaming::kNamesOthers)
                throw std::runtime_error("CONFIG," + place + ": " + naming.text +
                                         ", and the deal result XML names the per-scenario figures by these IDs: " +
                                         naming.figures + "; give each item the ID of its scenario's Value");
            // A Code that is no scenario's is named as such already
            // (ReportUnknownScenarioCodes); a scenario that does not run and
            // that the list does not hold is how a list of fewer scenarios is.
            if (!IsScenarioCode(entry.code)) continue;
            if (!entry.selected && naming.kind == ListNaming::kNotListed) continue;
            name_findings::Add("CheckScenarioList", __LINE__,
                               place + ": " + naming.text + ": " +
                                   (entry.selected ? "in the deal result XML, " + naming.figures
                                                   : std::string("the list and the scenarios are out of step (the "
                                                                 "scenario does not run)")));
        }
    }
}
