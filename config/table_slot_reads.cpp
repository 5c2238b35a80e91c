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

namespace {

// The text of dimension `dimension` (0 for IDX1) of a list entry's indexes:
// from its "IDXn" to the next dimension's; empty when it has none.
std::string_view DimensionText(std::string_view indexes, int dimension) {
    const std::string tag = "IDX" + std::to_string(dimension + 1);
    const std::size_t at = indexes.find(tag);
    if (at == std::string_view::npos) return {};
    const std::size_t next = indexes.find("IDX", at + tag.size());
    return indexes.substr(at, next == std::string_view::npos ? next : next - at);
}

}  // namespace

std::unordered_map<const void*, std::vector<int>> Assumptions::UngivenTableSlots() const {
    const AssumptionList& list = ModelAssumptionList();
    return tableSlotsGiven_.UngivenSlots([&list](const std::string& name, int dimension) {
        const AssumptionListEntry* entry = list.Find(name);
        if (entry == nullptr) return true;
        const std::string_view text = DimensionText(entry->indexes, dimension);
        return text.find("scenario value") == std::string_view::npos &&
               text.find("scenario slot") == std::string_view::npos;
    });
}
