#include "tapevet/tape_values.h"

#include <charconv>
#include <limits>

#include "core/dates.h"

bool IsNumberText(const std::string& text, bool& hasPoint) {
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '.' && !hasPoint) {
            hasPoint = true;
            continue;
        }
        if (c == '-' && i == 0) continue;
        return false;
    }
    return true;
}

bool ParseInteger(const std::string& text, int& value) {
    bool hasPoint = false;
    if (!IsNumberText(text, hasPoint) || hasPoint) return false;
    long long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const bool negative = *first == '-';
    if (negative) ++first;
    unsigned long long magnitude = 0;
    const auto r = std::from_chars(first, last, magnitude);
    // A second '-' or a lone '-' leaves text unread or nothing read.
    if (r.ec != std::errc() || r.ptr != last) return false;
    if (magnitude > static_cast<unsigned long long>(std::numeric_limits<int>::max()) + (negative ? 1u : 0u)) return false;
    v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    value = static_cast<int>(v);
    return true;
}

bool ParseDecimal(const std::string& text, double& value) {
    bool hasPoint = false;
    if (!IsNumberText(text, hasPoint)) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    const bool negative = *first == '-';
    if (negative) ++first;
    float f = 0;
    const auto r = std::from_chars(first, last, f, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != last) return false;
    value = negative ? -static_cast<double>(f) : static_cast<double>(f);
    return true;
}

namespace {

// The month as the text writes it, between its first two "-" (the text reads
// as a date: blanks, a sign and digits before each number).
int WrittenMonth(std::string_view text) {
    std::size_t at = text.find('-', text.find_first_of("0123456789"));
    if (at == std::string_view::npos) return 0;
    ++at;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    int month = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && month < 1000; ++at) month = month * 10 + (text[at] - '0');
    return negative ? -month : month;
}

}  // namespace

bool ParseTapeDate(const std::string& text, int& dayNumber) {
    dayNumber = DateToDayNumber(text);
    if (dayNumber == 0) return false;
    // The calendar takes month 0 for December of the year before and 13 and
    // 14 for January and February of the next, and lumorun reads the tape
    // with it: a date whose month is not one of the twelve would reach the
    // results as another date.
    const int month = WrittenMonth(text);
    if (month < 1 || month > 12) {
        dayNumber = 0;
        return false;
    }
    return true;
}

bool ParseBoolean(const std::string& text, bool& value) {
    if (text.size() != 1) return false;
    switch (text[0]) {
        case '1': case 'Y': case 'y': case 'S': case 's': case 'T': case 't':
            value = true;
            return true;
        case '0': case 'N': case 'n': case 'F': case 'f':
            value = false;
            return true;
        default:
            return false;
    }
}

bool IsTrueReadFalseByLumorun(std::string_view text) { return text == "T" || text == "t"; }

int DateToDayNumber(const std::string& text) { return ParseDate(text); }

bool IsValidDay(int year, int month, int day) { return IsValidDayOfMonth(year, month, day); }

bool IsTapeLeapYear(int year) { return IsLeapYear(year); }

int JulianDayNumber(int year, int month, int day) { return DayNumberFromYMD(year, month, day); }

void DayNumberToDate(int dayNumber, int& year, int& month, int& day) { DayNumberToYMD(dayNumber, year, month, day); }
