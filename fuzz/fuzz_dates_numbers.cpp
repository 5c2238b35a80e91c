// The date and number parsers: the input is read as a text by every parser,
// and its first bytes as raw ints and a double for the conversions and
// formats that take them. Parsed dates must be real calendar days that
// round-trip; the integer parsers must agree with the C library's.

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/cell_number.h"
#include "core/checked_read.h"
#include "core/dates.h"
#include "core/int_text.h"
#include "fuzz/fuzz_support.h"
#include "tapevet/text_numbers.h"

namespace {

// A day number a parser gave is 0 or a calendar day that reads back.
void CheckParsedDay(int dayNumber) {
    if (dayNumber == 0) return;
    int year, month, day;
    DayNumberToYMD(dayNumber, year, month, day);
    FUZZ_CHECK(month >= 1 && month <= 12);
    FUZZ_CHECK(day >= 1 && day <= 31);
    FUZZ_CHECK(IsValidDayOfMonth(year, month, day));
    FUZZ_CHECK(DayNumberFromYMD(year, month, day) == dayNumber);
    FUZZ_CHECK(ParseDate(FormatDate(dayNumber)) == dayNumber);
    FUZZ_CHECK(Date(FormatDate(dayNumber)).GetDayNumber() == dayNumber);
}

void CheckDates(std::string_view text, int rawInt, int rawMonth, int rawDay) {
    CheckParsedDay(ParseDate(text));
    CheckParsedDay(ParseDateYYYYMMDD(text));
    const Date date(text);
    date.GetYear();
    date.GetQuarter();

    // Any int, as a forged chunk file may hold one.
    int year, month, day;
    DayNumberToYMD(rawInt, year, month, day);
    FUZZ_CHECK(month >= 1 && month <= 12);
    FUZZ_CHECK(QuarterOfDayNumber(rawInt) >= 1 && QuarterOfDayNumber(rawInt) <= 4);
    FormatDate(rawInt);
    FormatYearMonth(rawInt);
    const int fromParts = DayNumberFromYMD(rawInt, rawMonth, rawDay);
    IsLeapYear(rawInt);
    if (IsValidDayOfMonth(rawInt, rawMonth, rawDay) && fromParts != 0) CheckParsedDay(fromParts);
}

// The text up to its first zero byte, as the C library reads it.
std::string CText(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

void CheckIntegers(std::string_view text) {
    const std::string c = CText(text);

    // ParseInt: a sign and the leading digits, saturated to the int range.
    {
        std::size_t p = 0;
        bool negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
        long long magnitude = 0;
        for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
            magnitude = std::min<long long>(magnitude * 10 + (text[p] - '0'), 1LL << 40);
        const long long value = negative ? -magnitude : magnitude;
        FUZZ_CHECK(ParseInt(text) == static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)));
    }

    // AtolLike: strtol of base 10, saturated to the 32-bit long of the
    // original platform.
    {
        errno = 0;
        const long value = std::strtol(c.c_str(), nullptr, 10);
        FUZZ_CHECK(AtolLike(c) == std::clamp<long>(value, INT32_MIN, INT32_MAX));
    }

    // Stoi and Stol: std::stoi's results and failures, in a 32-bit range.
    for (const bool isLong : {false, true}) {
        long expected = 0;
        std::size_t expectedPos = 0;
        int expectedFailure = 0;  // 1 invalid argument, 2 out of range
        try {
            expected = std::stol(c, &expectedPos, 10);
            if (expected < INT32_MIN || expected > INT32_MAX) expectedFailure = 2;
        } catch (const std::invalid_argument&) {
            expectedFailure = 1;
        } catch (const std::out_of_range&) {
            expectedFailure = 2;
        }
        long actual = 0;
        std::size_t actualPos = 0;
        int actualFailure = 0;
        try {
            actual = isLong ? Stol(c, &actualPos) : Stoi(c, &actualPos);
        } catch (const std::invalid_argument& e) {
            actualFailure = 1;
            FUZZ_CHECK(std::string(e.what()) == (isLong ? "invalid stol argument" : "invalid stoi argument"));
        } catch (const std::out_of_range& e) {
            actualFailure = 2;
            FUZZ_CHECK(std::string(e.what()) ==
                       (isLong ? "stol argument out of range" : "stoi argument out of range"));
        }
        FUZZ_CHECK(actualFailure == expectedFailure);
        if (!expectedFailure) {
            FUZZ_CHECK(actual == expected);
            FUZZ_CHECK(actualPos == expectedPos);
        }
    }
}

void CheckRealNumbers(std::string_view text, double raw, std::int64_t rawInt) {
    AtofLike(text);
    try {
        StringToFloat(text);
    } catch (const std::invalid_argument& e) {
        FUZZ_CHECK(std::string(e.what()) == "invalid stof argument");
    } catch (const std::out_of_range& e) {
        FUZZ_CHECK(std::string(e.what()) == "stof argument out of range");
    }

    // The result-file formats: 14 significant digits read back within their
    // precision; fixed notation and integers as written.
    std::string general;
    cellnumber::AppendGeneral14(raw, general);
    if (std::isfinite(raw)) {
        const double back = std::strtod(general.c_str(), nullptr);
        FUZZ_CHECK(std::fabs(back - raw) <= 1e-13 * std::fabs(raw) + 1e-300 || back == raw);
    }
    std::string fixed;
    cellnumber::AppendFixed10(raw, fixed);
    std::string integer;
    cellnumber::AppendInt(rawInt, integer);
    FUZZ_CHECK(integer == std::to_string(rawInt));
}

template <class T>
T Raw(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    T value{};
    if (offset < size) std::memcpy(&value, data + offset, std::min(sizeof value, size - offset));
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDates(text, Raw<int>(data, size, 0), Raw<int>(data, size, 4), Raw<int>(data, size, 8));
    CheckIntegers(text);
    CheckRealNumbers(text, Raw<double>(data, size, 0), Raw<std::int64_t>(data, size, 8));
    return 0;
}
