/*
 * Decides whether a read that met an ungiven slot 0 may stand, and notes the loans whose cells
 * gave a code for it. Start fills the map of vectors and drops the earlier run's; FindColumns then
 * ties each vector to columns of the current loan table, which ReadsAsBefore looks up by row.
 */
#include "engine/slot_zero_reads.h"

#include <algorithm>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "engine/table_read_detail.h"

void SlotZeroReads::Start(const Assumptions& assumptions, GivenTableSlots::CellCodeSlotsZero slots, bool noting) {
    assumptions_ = &assumptions;
    loans_ = nullptr;
    reads_.clear();
    findings_.Start(assumptions, noting);
    for (auto& [vector, dimension] : slots) {
        // Dimensions count from 0 but the text from 1: dimension 0 is IDX1.
        const std::string idx = "IDX" + std::to_string(dimension.dimension + 1);
        std::string finding = idx + " 0 of " + dimension.table + " is a slot no Cell gives";
        const std::string what = table_read_detail::IndexMeaning(assumptions, dimension.table, dimension.dimension);
        if (!what.empty()) finding += "; the loan's " + idx + " is its " + what;
        reads_[vector] = Read{std::move(dimension), std::move(finding), {}};
    }
}

void SlotZeroReads::FindColumns(const DataContainer& loans) {
    loans_ = &loans;
    findings_.SetLoans(loans);
    for (auto& [vector, read] : reads_)
        read.columns =
            table_read_detail::ColumnsBehind(loans, *assumptions_, read.dimension.table, read.dimension.dimension);
}

bool SlotZeroReads::ReadsAsBefore(const void* vector, int row) {
    const auto found = reads_.find(vector);
    if (found == reads_.end()) return false;
    const Read& read = found->second;
    // A row past a column's end counts as empty, and a vector without columns notes nothing.
    const bool withoutCode = std::all_of(read.columns.begin(), read.columns.end(), [row](const DataFieldBase* column) {
        return row >= column->RowCount() || column->IsNull(row);
    });
    if (!withoutCode) findings_.NoteSlotZero(read.finding, row);
    return true;
}
