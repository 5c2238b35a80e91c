#include "core/dates.h"

#include <charconv>
#include <cstdint>

#include "core/c_space.h"
#include "core/int_text.h"

namespace {

// The first day of the Gregorian calendar, 15 October 1582.
constexpr int kGregorianStart = 2299161;

constexpr int Trunc(double x) { return static_cast<int>(x); }

// The calendar values the day-number formulas take: years whose day numbers
// fit an int with room to spare, the months the formula rolls over (0 is
// December of the year before, 13 and 14 January and February of the next
// year) and the days of a month. Anything else is no date, so that no
// arithmetic ever runs on it.
constexpr int kMaxYear = 5000000;
constexpr int kMinMonth = 0;
constexpr int kMaxMonth = 14;
constexpr int kMaxDay = 31;

constexpr bool InCalendarRange(int year, int month, int day) {
    return year >= -kMaxYear && year <= kMaxYear && month >= kMinMonth && month <= kMaxMonth && day >= 1 &&
           day <= kMaxDay;
}

// The day number of a calendar date within the range above.
constexpr int DayNumberOf(int year, int month, int day) {
    int y = year < 0 ? year + 1 : year;
    const double c = y <= 0 ? 0.75 : 0.0;
    int m = month;
    if (month == 1 || month == 2) {
        y -= 1;
        m = month + 12;
    }
    int g = 0;
    if (static_cast<double>(y) * 10000.0 + static_cast<double>(m) * 100.0 + static_cast<double>(day) >= 15821015.0) {
        const int a = y / 100;
        g = 2 - a + a / 4;
    }
    return Trunc(30.6001 * (m + 1)) - Trunc(c - 365.25 * y) + g + day + 1720995;
}

// The days of the calendar: from day number 0, 1 January of the year -4713
// (the decomposition does not hold before it), to the last day of the last
// year. A month or day that rolls over past that day (5000000-14-3) is no
// date either: its year could not be formed again.
constexpr int kLastDayNumber = DayNumberOf(kMaxYear, 12, 31);
static_assert(kLastDayNumber > 0 && kLastDayNumber < 2000000000);

// The day number of a calendar date; 0 outside the calendar.
int CheckedDayNumber(int year, int month, int day) {
    if (!InCalendarRange(year, month, day)) return 0;
    const int dayNumber = DayNumberOf(year, month, day);
    return dayNumber > 0 && dayNumber <= kLastDayNumber ? dayNumber : 0;
}

// One "%d" conversion: white space, an optional sign, at least one digit.
bool ScanInt(std::string_view text, std::size_t& pos, int& value) {
    std::size_t p = pos;
    while (p < text.size() && IsCSpace(text[p])) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= text.size() || text[p] < '0' || text[p] > '9') return false;
    std::int64_t magnitude = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        if (magnitude < (std::int64_t{1} << 40)) magnitude = magnitude * 10 + (text[p] - '0');
    // Out-of-range numbers are no dates anyway; keep them out of the int range
    // without overflowing.
    if (magnitude > 0x7fffffff) magnitude = 0x7fffffff;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    pos = p;
    return true;
}

void AppendInt(std::string& out, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

int DayNumberFromYMD(int year, int month, int day) { return CheckedDayNumber(year, month, day); }

void DayNumberToYMD(int dayNumber, int& year, int& month, int& day) {
    // A day number outside the calendar (only a forged file holds one) is no
    // date: it is taken apart as day number 0.
    if (dayNumber < 0 || dayNumber > kLastDayNumber) dayNumber = 0;
    int a = dayNumber;
    if (dayNumber >= kGregorianStart) {
        const int alpha = Trunc((dayNumber - 1867216.25) / 36524.25);
        a = dayNumber + 1 + alpha - alpha / 4;
    }
    const int b = a + 1524;
    const int c = Trunc((b - 122.1) / 365.25);
    const int d = Trunc(365.25 * c);
    const int e = Trunc((b - d) / 30.6001);
    day = b - d - Trunc(30.6001 * e);
    month = e < 13.5 ? e - 1 : e - 13;
    year = month > 2.5 ? c - 4716 : c - 4715;
    if (year <= 0) year -= 1;
}

int YearOfDayNumber(int dayNumber) {
    int y, m, d;
    DayNumberToYMD(dayNumber, y, m, d);
    return y;
}

int MonthOfDayNumber(int dayNumber) {
    int y, m, d;
    DayNumberToYMD(dayNumber, y, m, d);
    return m;
}

int DayOfDayNumber(int dayNumber) {
    int y, m, d;
    DayNumberToYMD(dayNumber, y, m, d);
    return d;
}

int QuarterOfDayNumber(int dayNumber) { return (MonthOfDayNumber(dayNumber) - 1) / 3 + 1; }

bool IsLeapYear(int year) { return DayNumberFromYMD(year, 3, 1) - DayNumberFromYMD(year, 2, 28) > 1; }

bool IsValidDayOfMonth(int year, int month, int day) {
    int last = 31;
    if (month == 2)
        last = IsLeapYear(year) ? 29 : 28;
    else if (month == 4 || month == 6 || month == 9 || month == 11)
        last = 30;
    return day >= 1 && day <= last;
}

int ParseDate(std::string_view text) {
    int month = 0;
    return ParseDate(text, month);
}

int ParseDate(std::string_view text, int& month) {
    int year = 0, day = 0;
    month = 0;
    char extra = ' ';
    std::size_t pos = 0;
    // Conversions stop at the first mismatch; the fields not reached keep 0.
    if (ScanInt(text, pos, year) && pos < text.size() && text[pos] == '-' && ScanInt(text, ++pos, month) &&
        pos < text.size() && text[pos] == '-' && ScanInt(text, ++pos, day) && pos < text.size())
        extra = text[pos];
    // The range first: the leap-year test of a February computes with the year.
    if (extra != ' ' || !InCalendarRange(year, month, day) || !IsValidDayOfMonth(year, month, day)) return 0;
    return CheckedDayNumber(year, month, day);
}

DateTextReading ReadDateText(std::string_view text) {
    DateTextReading reading;
    reading.dayNumber = ParseDate(text);
    if (reading.dayNumber == 0) return reading;
    // The month as ParseDate read it: the number after the first "-" that
    // follows the year.
    std::size_t pos = 0;
    int year = 0;
    if (ScanInt(text, pos, year) && pos < text.size() && text[pos] == '-') ScanInt(text, ++pos, reading.month);
    // Plain: an optional "-" before the year, then digits, "-", digits, "-", digits.
    std::size_t p = text.substr(0, 1) == "-" ? 1 : 0;
    bool plain = true;
    for (int number = 0; number < 3 && plain; ++number) {
        const std::size_t start = p;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
        plain = p > start && (number == 2 ? p == text.size() : p < text.size() && text[p++] == '-');
    }
    if (reading.month < 1 || reading.month > 12)
        reading.form = DateTextReading::kMonthRolled;
    else
        reading.form = plain ? DateTextReading::kPlain : DateTextReading::kMore;
    return reading;
}

int ParseDateYYYYMMDD(std::string_view text) {
    if (text.size() != 8) return 0;
    const int year = static_cast<int>(AtolLike(text.substr(0, 4)));
    const int month = static_cast<int>(AtolLike(text.substr(4, 2)));
    const int day = static_cast<int>(AtolLike(text.substr(6, 2)));
    if (!InCalendarRange(year, month, day) || !IsValidDayOfMonth(year, month, day)) return 0;
    return CheckedDayNumber(year, month, day);
}

std::string FormatDate(int dayNumber) {
    int y, m, d;
    DayNumberToYMD(dayNumber, y, m, d);
    std::string out;
    AppendInt(out, y);
    out += '-';
    AppendInt(out, m);
    out += '-';
    AppendInt(out, d);
    return out;
}

std::string FormatYearMonth(int dayNumber) {
    int y, m, d;
    DayNumberToYMD(dayNumber, y, m, d);
    std::string out;
    AppendInt(out, y);
    if (m < 10) out += '0';
    AppendInt(out, m);
    return out;
}

Date::Date(std::string_view text) { SetDayNumber(ParseDate(text)); }

int Date::GetMonth() const { return MonthOfDayNumber(dayNumber_); }
int Date::GetYear() const { return YearOfDayNumber(dayNumber_); }
int Date::GetQuarter() const { return QuarterOfDayNumber(dayNumber_); }

void Date::SetDayNumber(int dayNumber) {
    dayNumber_ = dayNumber;
    DayNumberToYMD(dayNumber_, year_, month_, day_);
}

void Date::serialise(rmbs::global::OutputSerialisedStream& stream) const {
    rmbs::global::writeInt32(stream, dayNumber_);
    rmbs::global::writeInt32(stream, day_);
    rmbs::global::writeInt32(stream, month_);
    rmbs::global::writeInt32(stream, year_);
}

void Date::deserialise(rmbs::global::InputSerialisedStream& stream) {
    rmbs::global::readInt32(stream, dayNumber_);
    rmbs::global::readInt32(stream, day_);
    rmbs::global::readInt32(stream, month_);
    rmbs::global::readInt32(stream, year_);
}
