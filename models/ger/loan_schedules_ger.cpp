/*
 * Clamps a loan's term between 0 and the horizon's last month: 700 months against 600 give 599.
 */
#include "models/ger/loan_schedules_ger.h"

#include <algorithm>

int LastScheduledMonth(const ScheduleTerms& terms, int horizonMonths) {
    return std::max(0, std::min(terms.months, horizonMonths - 1));
}
