#pragma once
// Reading tape cells as typed values, and the tape's date arithmetic.

#include <string>
#include <string_view>

// The date functions are the core calendar under the names the validation rules use.

// Digits, at most one '.', and a '-' only in the first position; not empty.
// A lone '-' or '.' passes; `hasPoint` tells whether a '.' was seen.
bool IsNumberText(const std::string& text, bool& hasPoint);
// A number text without point that converts base 10 to a 32-bit integer.
bool ParseInteger(const std::string& text, int& value);
// A number text converted in single precision and widened to double: the
// cell 0.1 is 0.100000001490116, which is what analysts' files are checked with.
bool ParseDecimal(const std::string& text, double& value);
// A year-month-day date; day number 0 means no date.
bool ParseTapeDate(const std::string& text, int& dayNumber);
// "1", "Y", "y", "S", "s", "T", "t" are true; "0", "N", "n", "F", "f" false.
bool ParseBoolean(const std::string& text, bool& value);
// Whether ParseBoolean reads the text as true while lumorun, which reads a
// flag by its first character ("1", "Y", "y", "S", "s" true, anything else
// false), reads it as false: "T" and "t". The normalised tape writes them
// as "1", so that the tape lumorun is given says what was checked.
bool IsTrueReadFalseByLumorun(std::string_view text);

// Year-month-day (numbers without or with leading zeros, optionally followed
// by a blank and anything) as a Julian day number; 0 when the text is no date.
int DateToDayNumber(const std::string& text);
bool IsValidDay(int year, int month, int day);
bool IsTapeLeapYear(int year);
// Julian day number, Julian calendar before 15 October 1582, no year 0.
int JulianDayNumber(int year, int month, int day);
void DayNumberToDate(int dayNumber, int& year, int& month, int& day);
