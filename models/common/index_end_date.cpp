/*
 * Holds the end date of the index between its start and its limit.
 */
#include "models/common/index_end_date.h"

#include <algorithm>

#include "config/assumptions.h"

void DeriveIndexEndDate(Assumptions& set) {
    // The maximum is taken last, so the start wins over a limit that lies before it.
    const int end = std::max(set.aIndexStartDate.GetDayNumber(),
                             std::min(set.aIndexEndDateLimit.GetDayNumber(), set.aIndexEndDate.GetDayNumber()));
    set.aIndexEndDate.SetDayNumber(end);
}
