// The slots no Cell gives that the steps refuse: those of the dimensions a
// loan's code or band indexes, as the steps' loan readers declare them
// (engine/loan_reads.h). A dimension read by the run alone (the scenario's
// value, a number of the step's own) is read as it always was: a table by
// scenario numbered from 0 is named when it is loaded
// (Assumptions::ReportScenarioNumbering).
//
// A table no reader declares is read by no loan's value (the pool's figures
// read it, or no step at all): its slots from 1 that no Cell gives are
// refused where a checked read meets them, and slot 0 is read as it always
// was, unsaid.

#include <string>
#include <unordered_map>

#include "config/assumptions.h"

std::unordered_map<const void*, std::vector<int>> Assumptions::UngivenTableSlots(
    const DeclaredRead& declared, GivenTableSlots::CellCodeSlotsZero* cellCodes) const {
    return tableSlotsGiven_.UngivenSlots(
        [&](const std::string& name, int dimension) {
            if (declared)
                if (const std::optional<GivenTableSlots::Read> read = declared(name, dimension)) return *read;
            return GivenTableSlots::Read::kByCode;
        },
        cellCodes);
}
