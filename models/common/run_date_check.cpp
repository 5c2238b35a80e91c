/*
 * Turns an unusable run date into one std::runtime_error whose text says which assumption to give;
 * any other date returns without effect. The caller supplies the index position or the words for
 * what is measured.
 */
#include "models/common/run_date_check.h"

#include <stdexcept>
#include <string>

#include "core/dates.h"

void RefuseRunDateBeforeIndex(const Date& runDate, const Date& indexStart, int runIndexPosition,
                              const char* period) {
    if (runIndexPosition >= 0) return;
    const int day = runDate.GetDayNumber();
    // Both wordings end in "lies", so that the sentence runs on into "before the first quarter";
    // day number 0 is never formatted as a date.
    const std::string date = day == 0 ? "is no date (day number 0), which lies"
                                      : FormatDate(day) + " lies";
    // What the loans would have failed on, one after the other: the index
    // table, read at the run date.
    throw std::runtime_error("ASSUMPTION,aDateRun: the run date " + date + " before the first " + period +
                             " of aIndexTable (that of aIndexStartDate " + FormatDate(indexStart.GetDayNumber()) +
                             "), where every loan's index at the run date would be read: the run stops before its "
                             "first loan; give aDateRun, year-month-day, in Model/Assumptions/ModelAssumptions");
}

void RefuseRunDateOfNoDate(const Date& runDate, const char* measured) {
    if (runDate.GetDayNumber() != 0) return;
    // std::string comes first because two character pointers cannot be joined with +.
    throw std::runtime_error(std::string("ASSUMPTION,aDateRun: the run date is no date (day number 0), from which ") +
                             measured +
                             " would be measured: the run stops before its first loan; give aDateRun, "
                             "year-month-day, in Model/Assumptions/ModelAssumptions");
}
