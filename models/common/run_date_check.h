#pragma once
// A run date whose house-price index lies before the model's index table,
// or that is no date at all: every loan's index at the run date would be
// read outside the table, or every loan's age measured from day number 0,
// so the run is refused before its first loan, naming the run date.

class Date;

// Throws std::runtime_error naming "aDateRun" when `runIndexPosition`, the
// index position the model reads for the run date (1 the first of the
// table), lies below 0. `runDate` and `indexStart` are aDateRun and
// aIndexStartDate as the set holds them; `period` is what a position of the
// index counts ("quarter").
void RefuseRunDateBeforeIndex(const Date& runDate, const Date& indexStart, int runIndexPosition,
                              const char* period);

// Throws std::runtime_error naming "aDateRun" when the run date is no date
// (day number 0: not given, or not written year-month-day). `measured`
// says what the model measures from it ("every loan's seasoning and
// remaining term").
void RefuseRunDateOfNoDate(const Date& runDate, const char* measured);
