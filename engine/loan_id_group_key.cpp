/*
 * Reads one row's loan id as text, throwing when the column is missing.
 */
#include "engine/loan_id_group_key.h"

#include "core/data_container.h"
#include "engine/algo_step_checks.h"

std::string LoanIdGroupKey(const DataContainer& table, int row) {
    return LUMO_COLUMN(table, loanID, row).GetText(row);
}
