// The assumption elements that take no effect: names the model does not
// bind, names it binds with another data type, BOOLEAN texts that read
// otherwise than they seem, and the names of the model's own list that no
// element gave.

#include <set>

#include "config/assumption_names.h"
#include "config/assumption_text.h"
#include "config/assumptions.h"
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

}  // namespace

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
                                       taking.boundType + ": it is ignored");
                break;
            case AssumptionTaking::kTaken:
                if (loaded.code == assumption_code::kBoolean && !loaded.table)
                    name_findings::CheckSwitch("Assumptions::ReportNamesWithoutEffect", __LINE__, place, "Value",
                                               loaded.value, taking.readsTrue);
                break;
        }
    }
    const std::string prefix = where.empty() ? std::string() : where + ": ";
    const AssumptionList& list = ModelAssumptionList();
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
