// The assumption elements that take no effect: names the model does not
// bind, names it binds with another data type, BOOLEAN texts that read
// otherwise than they seem, and the names of the model's own list that no
// element gave.

#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "config/assumption_names.h"
#include "config/assumption_text.h"
#include "config/assumptions.h"
#include "config/definition_repeats.h"
#include "config/name_findings.h"
#include "core/codes.h"

namespace {

// "Country GER, Model/...", then ", assumption aX".
std::string AssumptionPlace(const LoadedAssumption& loaded) {
    const std::string what = "assumption " + loaded.name;
    return loaded.place.empty() ? what : loaded.place + ", " + what;
}

// The data type and shape an element was given with.
std::string GivenAs(const LoadedAssumption& loaded) {
    const std::string type = loaded.datatype.empty() ? DataTypeName(loaded.code) : loaded.datatype;
    return type + (loaded.table ? " (a table)" : " (a Value)");
}

// Where the element gives the type the model reads in another shape (a
// Value where a table is read, or a table where a Value is), the shape the
// model reads it in.
std::string ReadAs(const LoadedAssumption& loaded, const std::string& boundType) {
    const std::string type = loaded.datatype.empty() ? DataTypeName(loaded.code) : loaded.datatype;
    if (type != boundType) return {};
    return loaded.table ? " (a Value)" : " (a table)";
}

}  // namespace

void Assumptions::ReportEmptyValue(const LoadedAssumption& loaded, bool noList, const AssumptionListEntry* entry) const {
    // As the assumption left out is: named and counted where the model's
    // list counts it, named only for a model without a list.
    const std::string text = AssumptionPlace(loaded) + ": its Value is empty: it is read as " + loaded.emptyReadsAs;
    if (noList) {
        name_findings::AddAbsent("Assumptions::ReportEmptyValue", __LINE__, text, false);
    } else if (entry != nullptr && entry->absent != WhenAbsent::kNotRead && entry->absent != WhenAbsent::kModelSets) {
        name_findings::AddAbsent("Assumptions::ReportEmptyValue", __LINE__, text, true);
    }
}

void Assumptions::ReportScenarioNumbering(const LoadedAssumption& loaded, const AssumptionListEntry& entry) const {
    for (std::size_t d = 0; d < loaded.lowest.size(); ++d) {
        const std::string_view text = AssumptionList::DimensionText(entry.indexes, static_cast<int>(d));
        if (!AssumptionList::ReadByScenario(text)) continue;
        if (loaded.lowest[d] >= 1) continue;
        const std::string tag = "IDX" + IntToString(static_cast<int>(d) + 1);
        const std::string lowest = IntToString(loaded.lowest[d]);
        name_findings::AddValue("Assumptions::ReportScenarioNumbering", __LINE__,
                                AssumptionPlace(loaded) + ": " + tag + " starts at " + lowest + ", but " + tag +
                                    " is a scenario's value, and the scenarios are numbered from 1: each scenario "
                                    "reads the Cells of its own value, and the Cells of " +
                                    tag + " " + lowest + " are read by none");
    }
}

AssumptionTaking Assumptions::TakesAssumption(const std::string& name, int code, bool table,
                                              const std::string& value) const {
    // The base's read-only names are only read by name: a country hook binds them.
    return assumption_names::Binder().Takes(*this, name, code, table, value, false);
}

void Assumptions::ForEachUnsetAssumption(
    const std::function<bool(const std::string&)>&,
    const std::function<void(const std::string&, const std::string&)>&) const {}

const AssumptionList& Assumptions::ModelAssumptionList() const {
    static const AssumptionList none;
    return none;
}

std::optional<AssumptionDescription> Assumptions::DescribeAssumption(const std::string& name) const {
    return assumption_names::Binder().Describe(*this, name);
}

std::string Assumptions::TableHolding(const void* vector) const {
    return assumption_names::Binder().TableHolding(*this, vector);
}

void Assumptions::ReportNamesWithoutEffect(const std::string& where) const {
    const AssumptionList& list = ModelAssumptionList();
    // The entries of the model's list by the name the set binds them under.
    std::map<std::string, const AssumptionListEntry*> listed;
    for (const AssumptionListEntry& entry : list.Entries()) {
        const std::optional<AssumptionDescription> bound = DescribeAssumption(std::string(entry.name));
        if (bound && !bound->variantStem) listed.emplace(bound->name, &entry);
    }
    // The elements that give each name in each section.
    std::map<std::pair<std::string, std::string>, std::set<int>> elements;
    for (const LoadedAssumption& loaded : loadedAssumptions_) elements[{loaded.place, loaded.name}].insert(loaded.element);

    std::set<std::string> given;
    for (const LoadedAssumption& loaded : loadedAssumptions_) {
        given.insert(loaded.name);
        // An element without a name is an element that no reader knows, reported as such.
        if (loaded.name.empty()) continue;
        const AssumptionTaking taking = TakesAssumption(loaded.name, loaded.code, loaded.table, loaded.value);
        const std::string place = AssumptionPlace(loaded);
        switch (taking.kind) {
            case AssumptionTaking::kNone:
                name_findings::Add("Assumptions::ReportNamesWithoutEffect", __LINE__,
                                   place + ": the model reads no assumption of this name: it is ignored");
                break;
            case AssumptionTaking::kOtherType:
                name_findings::Add("Assumptions::ReportNamesWithoutEffect", __LINE__,
                                   place + " is given as " + GivenAs(loaded) + ", the model reads it as " +
                                       taking.boundType + ReadAs(loaded, taking.boundType) + ": it is ignored");
                break;
            case AssumptionTaking::kTaken: {
                if (loaded.code == assumption_code::kBoolean && !loaded.table && !loaded.empty)
                    name_findings::CheckSwitch("Assumptions::ReportNamesWithoutEffect", __LINE__, place, "Value",
                                               loaded.value, taking.readsTrue);
                const auto entry = listed.find(loaded.name);
                const AssumptionListEntry* listEntry = entry == listed.end() ? nullptr : entry->second;
                for (std::size_t i = 0; i < loaded.slips.size(); ++i) {
                    // A date read as no date does what a date left out does,
                    // but for the check of the names the deal must override
                    // (their notes say so): an override read as no date is
                    // an override all the same.
                    const bool noDate = loaded.noDate && i + 1 == loaded.slips.size() && listEntry != nullptr &&
                                        !listEntry->note.empty();
                    const bool mustOverride =
                        noDate && listEntry->note.find("the deal must override it") != std::string_view::npos;
                    std::string text = loaded.slips[i];
                    if (mustOverride && loaded.place.ends_with("AllowedToOverrideAssumptions"))
                        text += ": the override counts as given, so the run does not stop with UPDATE THESE "
                                "ASSUMPTIONS but goes on with day number 0 (1 January 4713 BC) as the date; write it "
                                "year-month-day";
                    else if (mustOverride && overriddenAssumptions_.count(loaded.name) != 0)
                        text += ": the deal's override takes its place";
                    else if (noDate)
                        text += ", as if it were left out: " + std::string(listEntry->note);
                    name_findings::AddValue("Assumptions::ReportNamesWithoutEffect", __LINE__, std::move(text));
                }
                if (loaded.empty) ReportEmptyValue(loaded, list.Empty(), listEntry);
                if (listEntry != nullptr) ReportScenarioNumbering(loaded, *listEntry);
                const std::set<int>& givers = elements[{loaded.place, loaded.name}];
                if (givers.size() > 1 && loaded.element == *givers.rbegin())
                    name_findings::AddValue(
                        "Assumptions::ReportNamesWithoutEffect", __LINE__,
                        place + ": it is given by " + IntToString(static_cast<int>(givers.size())) +
                            " Assumption elements: the last" +
                            (loaded.table ? std::string() : ", " + value_reading::Element("Value", loaded.value) + ",") +
                            " is read");
                NameRedefinition(loaded, loadedAssumptions_, place);
                break;
            }
        }
    }
    const std::string prefix = where.empty() ? std::string() : where + ": ";
    if (list.Empty()) {
        // A model without a list of its own: the names it binds stand for it.
        ForEachUnsetAssumption([&](const std::string& name) { return given.count(name) != 0; },
                               [&](const std::string& name, const std::string& value) {
                                   name_findings::AddAbsent("Assumptions::ReportNamesWithoutEffect", __LINE__,
                                                            prefix + "assumption " + name +
                                                                " is not in the configuration: it is " + value,
                                                            false);
                               });
        return;
    }
    for (const AssumptionListEntry& entry : list.Entries()) {
        if (entry.absent == WhenAbsent::kNotRead) continue;
        const std::optional<AssumptionDescription> bound = DescribeAssumption(std::string(entry.name));
        // A variant stem while the set is of no variant reads nothing.
        if (!bound || bound->variantStem) continue;
        if (given.count(bound->name) != 0) {
            // A value the model works out itself replaces the configuration's:
            // said, and not counted.
            if (entry.absent == WhenAbsent::kModelSets)
                name_findings::AddAbsent("Assumptions::ReportNamesWithoutEffect", __LINE__,
                                         prefix + "assumption " + bound->name +
                                             " is in the configuration, but the model works it out: its value is "
                                             "not read" +
                                             (entry.note.empty() ? std::string() : ", " + std::string(entry.note)),
                                         false);
            continue;
        }
        // Nothing is missing where the model works the value out whatever the
        // configuration says: leaving it out is how such a name is meant to be.
        if (entry.absent == WhenAbsent::kModelSets) continue;
        name_findings::AddAbsent("Assumptions::ReportNamesWithoutEffect", __LINE__,
                                 prefix + "assumption " + bound->name + " is not in the configuration: " +
                                     AssumptionList::AbsentText(entry, bound->value),
                                 true);
    }
}
