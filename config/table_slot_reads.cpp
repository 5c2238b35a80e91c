// The slots no Cell gives that the steps refuse: those of the dimensions a
// loan's code indexes. A table the steps read through the loan readers is
// read as they declare it (engine/loan_reads.h); the rest of this file
// reads the model's list for the tables read otherwise, until no step of a
// model does. A dimension the model's own list describes as a
// scenario's value (or slot) is read by the run alone, whatever a loan
// holds: a table by scenario numbered from 0 is named when it is loaded
// (Assumptions::ReportScenarioNumbering) and read as it always was.
//
// A dimension that says it reads a band or a place ("band of cOLTV in
// lstLtvFoFClass", "place of the postcode's number in lstPostcode") reads
// slot 0 for a loan below the first band, as it always has. One whose
// description names a list (its code, "lstEmploymentType", or a loan's
// column that takes its items, "borrEmplType") is read by the IDs of that
// list's items: slot 0 is refused only when an item of the list has ID 0,
// as otherwise no item leads there. Any other is read by a code the loan's
// cells give ("iOccupancy_type"): slot 0 is read as it always was, and the
// run names the loans whose cells give the code 0 (engine/slot_zero_reads).

#include <cctype>
#include <string>
#include <string_view>
#include <unordered_map>

#include "config/assumption_list.h"
#include "config/assumptions.h"

namespace {

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

std::unordered_map<const void*, std::vector<int>> Assumptions::UngivenTableSlots(
    const ListOfColumn& listOfColumn, GivenTableSlots::CellCodeSlotsZero* cellCodes,
    const DeclaredRead& declared) const {
    const AssumptionList& list = ModelAssumptionList();
    // The list whose items' IDs a word of a description names: a list of
    // Lists by its code, or a loan's column that takes one's items.
    const auto listNamed = [&](std::string_view word) -> const LookupList* {
        if (const LookupList* byCode = FindFieldList(std::string(word))) return byCode;
        return listOfColumn ? listOfColumn(word) : nullptr;
    };
    return tableSlotsGiven_.UngivenSlots([&](const std::string& name, int dimension) {
        using Read = GivenTableSlots::Read;
        if (declared)
            if (const std::optional<Read> read = declared(name, dimension)) return *read;
        const AssumptionListEntry* entry = list.Find(name);
        if (entry == nullptr) return Read::kByCode;
        const std::string_view text = AssumptionList::DimensionText(entry->indexes, dimension);
        if (AssumptionList::ReadByScenario(text)) return Read::kByRun;
        if (text.find("band") != std::string_view::npos || text.find("place") != std::string_view::npos)
            return Read::kByCode;
        bool namesList = false;
        for (std::size_t at = 0; at < text.size();) {
            if (!IsWordCharacter(text[at])) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < text.size() && IsWordCharacter(text[end])) ++end;
            const LookupList* named = listNamed(text.substr(at, end - at));
            if (named != nullptr) {
                if (named->CarriesValue(0)) return Read::kByItemIdFromZero;
                namesList = true;
            }
            at = end;
        }
        return namesList ? Read::kByCode : Read::kByCellCode;
    }, cellCodes);
}
