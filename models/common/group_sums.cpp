/*
 * Adds up several columns over one group in a fixed array, then writes the totals back on the
 * group's rows.
 */
#include "models/common/group_sums.h"

#include <array>
#include <stdexcept>

#include "core/data_field_columns.h"

void SpreadGroupSums(const LoanGroup& group, std::span<const GroupSum> sums) {
    // The array below has kMostGroupSums places, so this check must come before any adding.
    if (sums.size() > kMostGroupSums) throw std::length_error("SpreadGroupSums: too many sums");
    std::array<double, kMostGroupSums> totals{};
    for (int row : group)
        for (std::size_t k = 0; k < sums.size(); ++k) totals[k] += sums[k].from->GetNumber(row);
    for (int row : group)
        for (std::size_t k = 0; k < sums.size(); ++k) sums[k].to->SetNumber(row, totals[k]);
}
