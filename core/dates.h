#pragma once
// Dates as Julian day numbers (1 January 2000 is 2451545). Julian calendar up
// to 4 October 1582, Gregorian from 15 October 1582; no year 0 (the year
// before 1 is -1). Day number 0 stands for "no date".
//
// The calendar: the years up to 5000000, the months 0 to 14 (0 is December of
// the year before, 13 and 14 January and February of the next year) and the
// days 1 to 31, from day number 0 (1 January -4713) to 31 December 5000000.
// Values outside it are no date: they give day number 0, and a day number
// outside it is taken apart as day number 0.

#include <string>
#include <string_view>

#include "core/serialised_stream.h"

// 0 for a year, month or day outside the calendar.
int DayNumberFromYMD(int year, int month, int day);
void DayNumberToYMD(int dayNumber, int& year, int& month, int& day);
int YearOfDayNumber(int dayNumber);
int MonthOfDayNumber(int dayNumber);
int DayOfDayNumber(int dayNumber);
int QuarterOfDayNumber(int dayNumber);

bool IsLeapYear(int year);
// The month itself is not checked: any month but 2, 4, 6, 9 and 11 has 31 days.
bool IsValidDayOfMonth(int year, int month, int day);

// "year-month-day" read as scanf("%d-%d-%d%c") would; after the day only a
// blank (and whatever follows it) or the end may come. 0 when not a valid date
// or outside the calendar.
int ParseDate(std::string_view text);
// The same, with the month as the text gives it: one outside 1 to 12 (0,
// 13 and 14 roll into the year before or after) is read all the same.
int ParseDate(std::string_view text, int& month);
// Exactly eight characters yyyymmdd; 0 for any other text or an invalid day.
int ParseDateYYYYMMDD(std::string_view text);

// How a date text of the configuration reads: the day number ParseDate
// gives it, and whether that is the date the text plainly says.
struct DateTextReading {
    enum Form {
        // Year-month-day and nothing else, with a month from 1 to 12: read
        // as written.
        kPlain,
        // A month of 0, 13 or 14, rolled over into December of the year
        // before, January or February of the next (2024-13-30 is 2025-1-30).
        kMonthRolled,
        // A date, with more than year-month-day around its numbers: a time
        // after a blank (ignored), blanks between the numbers, a sign.
        kMore,
        // No date: day number 0.
        kNoDate,
    };
    Form form = kNoDate;
    int dayNumber = 0;
    // The month as the text gives it.
    int month = 0;
};
DateTextReading ReadDateText(std::string_view text);

// year-month-day without leading zeros (2020-1-5).
std::string FormatDate(int dayNumber);
// The year followed by the month in two digits (202001).
std::string FormatYearMonth(int dayNumber);

class Date : public rmbs::global::Serialisable {
public:
    Date() = default;
    // A text that is no date gives day number 0 (1 January -4713).
    explicit Date(std::string_view text);

    int GetDayNumber() const { return dayNumber_; }
    int GetDay() const { return day_; }
    // Month, year and quarter are recomputed from the day number.
    int GetMonth() const;
    int GetYear() const;
    int GetQuarter() const;
    // Sets the day number and recomputes day, month and year from it.
    void SetDayNumber(int dayNumber);

    // The four members as i32: day number, day, month, year.
    void serialise(rmbs::global::OutputSerialisedStream& stream) const override;
    void deserialise(rmbs::global::InputSerialisedStream& stream);

private:
    int dayNumber_ = 0;
    int day_ = 0;
    int month_ = 0;
    int year_ = 0;
};
