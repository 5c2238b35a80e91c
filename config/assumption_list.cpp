#include "config/assumption_list.h"

#include <stdexcept>

AssumptionList::AssumptionList(std::initializer_list<AssumptionListEntry> entries) : entries_(entries) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (entries_[i].name == entries_[j].name)
                throw std::logic_error("assumption listed twice: " + std::string(entries_[i].name));
}

const AssumptionListEntry* AssumptionList::Find(std::string_view name) const {
    for (const AssumptionListEntry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string AssumptionList::AbsentText(const AssumptionListEntry& entry, const std::string& held) {
    // The binders cannot tell what a map that a hook of the set takes holds;
    // one the configuration does not give holds nothing.
    const std::string value = held.empty() && entry.datatype.starts_with("MAP") ? "an empty map" : held;
    std::string text;
    switch (entry.absent) {
        case WhenAbsent::kHeld:
            text = "it is " + value;
            break;
        case WhenAbsent::kEndsRun:
            text = "it is " + value + ": the run ends at its first read, naming it";
            break;
        case WhenAbsent::kModelSets:
            text = "the model works it out: it is " + value;
            break;
        case WhenAbsent::kNotRead:
            text = "no step reads it";
            break;
    }
    if (!entry.note.empty()) text.append(", ").append(entry.note);
    return text;
}
