/*
 * Reports definitions that a later one of the same name replaces. ListRepeats carries its counts
 * and first entries from one Note call to the next, so it needs one call per element, in document
 * order. NameRedefinition keeps no state: each call searches the whole vector, whose order decides
 * which definition is the last.
 */
#include "config/definition_repeats.h"

#include <algorithm>

#include "config/assumptions.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"

namespace {

constexpr std::string_view kDefinitions = "/AssumptionGroup";

// The slash in the suffix makes the whole last step of the place match, not just the end of a
// longer name.
bool IsDefinition(const LoadedAssumption& loaded) { return loaded.place.ends_with(kDefinitions); }

// `place` without the part it shares with `from` up to its first ", " (the
// Country both stand in).
std::string Within(const std::string& place, const std::string& from) {
    // With `from` "Country UK, Model/AssumptionGroup" the cut is 10, and "Country UK,
    // Deal/AssumptionGroup" becomes "Deal/AssumptionGroup". The separator is compared too, so one
    // Country's name that begins another's does not match.
    const std::size_t cut = from.find(", ");
    if (cut == std::string::npos || place.compare(0, cut + 2, from, 0, cut + 2) != 0) return place;
    return place.substr(cut + 2);
}

}  // namespace

void ListRepeats::Note(const ConfigElement& entry) {
    const std::string tag = entry.Tag();
    const std::string code = entry.ChildText("Code");
    // Repeats are counted as well: Lists with the Codes A, B, A get 1, 2, 3, and the finding names
    // List 1 and List 3.
    const int number = ++counts_[tag];
    // emplace leaves an existing number alone, so a third entry with the Code is again reported
    // against the first.
    const auto [first, added] = first_.emplace(std::pair{tag, code}, number);
    if (added) return;
    const bool list = tag == "List";
    name_findings::AddValue("ListRepeats::Note", __LINE__,
                            entry.Place() + ": Lists gives the Code " + value_reading::Shown(code) + " to " + tag +
                                " " + IntToString(first->second) + " and to " + tag + " " + IntToString(number) +
                                " (counted from 1 among its " + (list ? "Lists" : "Spectra") +
                                "): the later is read, and the " + (list ? "items" : "bands") + " of " + tag + " " +
                                IntToString(first->second) + " are ignored");
}

void NameRedefinition(const LoadedAssumption& loaded, const std::vector<LoadedAssumption>& all,
                      const std::string& place) {
    if (!IsDefinition(loaded)) return;
    const LoadedAssumption* last = nullptr;
    for (const LoadedAssumption& other : all)
        if (other.name == loaded.name && IsDefinition(other)) last = &other;
    // Compares addresses, so `loaded` must be an element of `all`, not a copy. Only the last
    // definition goes on, which gives one finding per name when each is passed in turn.
    if (last != &loaded) return;
    // The other sections that defined the name, in the order first met.
    std::vector<std::string> earlier;
    for (const LoadedAssumption& other : all) {
        // Equal places drop `loaded` itself and any repeat within its own section.
        if (other.name != loaded.name || !IsDefinition(other) || other.place == loaded.place) continue;
        const std::string section = Within(other.place, loaded.place);
        if (std::find(earlier.begin(), earlier.end(), section) == earlier.end()) earlier.push_back(section);
    }
    if (earlier.empty()) return;
    std::string sections;
    // Joins the sections as "A", "A and B" or "A, B and C".
    for (std::size_t i = 0; i < earlier.size(); ++i)
        sections += (i == 0 ? "" : i + 1 == earlier.size() ? " and " : ", ") + earlier[i];
    name_findings::AddValue("NameRedefinition", __LINE__,
                            place + ": " + sections + (earlier.size() == 1 ? " defines" : " define") +
                                " it too: this definition, the last" +
                                (loaded.table ? std::string() : ", " + value_reading::Element("Value", loaded.value)) +
                                ", is read, and replaces the earlier");
}
