// The slots no Cell gives that the steps refuse: those of the dimensions a
// loan's code indexes. A dimension the model's own list describes as a
// scenario's value (or slot) is read by the run alone, whatever a loan
// holds: a table by scenario numbered from 0 is named when it is loaded
// (Assumptions::ReportScenarioNumbering) and read as it always was.

#include <string>
#include <string_view>
#include <unordered_map>

#include "config/assumption_list.h"
#include "config/assumptions.h"

std::unordered_map<const void*, int> Assumptions::UngivenTableSlots() const {
    const AssumptionList& list = ModelAssumptionList();
    return tableSlotsGiven_.UngivenSlots([&list](const std::string& name, int dimension) {
        const AssumptionListEntry* entry = list.Find(name);
        if (entry == nullptr) return true;
        const std::string_view text = AssumptionList::DimensionText(entry->indexes, dimension);
        return text.find("scenario value") == std::string_view::npos &&
               text.find("scenario slot") == std::string_view::npos;
    });
}
