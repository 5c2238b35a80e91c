/*
 * Turns a configuration text that its reader does not take as written into the words of a finding,
 * and gives an empty string when there is nothing to say. Slip picks the check by the kind of
 * reading. The number checks parse the text themselves to see where a number ends, but take the
 * figure of a partly read text from AtofLike or AtoiLike, so that the finding and the reader
 * agree. Date findings follow the form that ReadDateText reports.
 */
#include "config/value_reading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "config/assumption_text.h"
#include "core/dates.h"
#include "core/int_text.h"

namespace value_reading {

namespace {

// Compares the characters directly, so the answer depends neither on the locale nor on whether
// char is signed.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Shown(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters below. As unsigned values they are copied unchanged, which keeps UTF-8
        // letters readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string Element(std::string_view tag, std::string_view text) {
    std::string element;
    element.append("<").append(tag).append(">").append(Shown(text)).append("</").append(tag).append(">");
    return element;
}

std::string NumberSlip(std::string_view text) {
    if (text.empty()) return {};
    // As AtofLike reads it: a "+" before the number (not before a sign) is
    // passed over, the rest goes to the number parser.
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts no leading plus, so "+2" would fail without this step. "+-2" keeps
    // its plus and is reported as not a number.
    if (*begin == '+' && begin + 1 < end && begin[1] != '-') ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return "is not a number: it is read as 0";
    // On a range error from_chars leaves value at 0, which would pass as finite below. strtod
    // tells the two cases apart: "1e999" becomes infinity and is reported, "1e-999" becomes zero
    // or nearly so and reads whole. The copy supplies the terminating null that a string_view
    // lacks.
    if (result.ec == std::errc::result_out_of_range) value = std::strtod(std::string(begin, end).c_str(), nullptr);
    if (result.ptr != end) return "is not wholly a number: it is read as " + NumberText(AtofLike(text));
    if (!std::isfinite(value)) return "is not a finite number: it is read as " + NumberText(value);
    return {};
}

std::string WholeNumberSlip(std::string_view text) {
    if (text.empty()) return {};
    std::size_t p = text[0] == '+' || text[0] == '-' ? 1 : 0;
    const std::size_t digits = p;
    while (p < text.size() && IsDigit(text[p])) ++p;
    const std::string readAs = IntToString(AtoiLike(text));
    if (p == digits) return "is not a whole number: it is read as 0";
    if (p != text.size()) return "is not a whole number: it is read as " + readAs;
    // Digits alone, but more of them than a whole number of the run holds.
    std::int64_t magnitude = 0;
    // Stops once the magnitude passes 2147483648, so a text of any length stays far inside 64
    // bits.
    for (std::size_t i = digits; i < text.size() && magnitude <= INT_MAX + std::int64_t{1}; ++i)
        magnitude = magnitude * 10 + (text[i] - '0');
    const bool negative = text[0] == '-';
    // The negative side reaches one further: "-2147483648" reads whole, while "2147483648" is
    // reported.
    if (negative ? -magnitude < INT_MIN : magnitude > INT_MAX)
        return "is beyond the whole numbers the run holds: it is read as " + readAs;
    return {};
}

std::string DateSlip(std::string_view text) {
    if (text.empty()) return {};
    const DateTextReading reading = ReadDateText(text);
    switch (reading.form) {
        case DateTextReading::kPlain: {
            // A year of fewer than four digits is that year of the first
            // millennium, not a year of this century.
            std::size_t digits = 0;
            while (digits < text.size() && IsDigit(text[digits])) ++digits;
            if (digits >= 4) return {};
            // A year written as "24" gives "has a year of 2 digits" and ends with "in the year
            // 24".
            return "has a year of " + IntToString(static_cast<int>(digits)) + (digits == 1 ? " digit" : " digits") +
                   ": it is read as " + FormatDate(reading.dayNumber) + ", in the year " +
                   std::string(text.substr(0, digits));
        }
        case DateTextReading::kMonthRolled:
            return "has no month " + IntToString(reading.month) + ": it is read as " + FormatDate(reading.dayNumber);
        case DateTextReading::kMore:
            return "is not a plain year-month-day: it is read as " + FormatDate(reading.dayNumber);
        case DateTextReading::kNoDate:
            break;
    }
    return "is not a date (year-month-day): it is read as no date (day number 0)";
}

std::string Slip(Reading reading, std::string_view text) {
    switch (reading) {
        case Reading::kNumber:
            return NumberSlip(text);
        case Reading::kWholeNumber:
            return WholeNumberSlip(text);
        case Reading::kDate:
            return DateSlip(text);
        default:
            return {};
    }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes no end for b and would run past a
    // shorter one. std::tolower needs the unsigned cast, since negative values other than EOF are
    // undefined for it.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Complements the slip functions, which return nothing for an empty text.
std::string EmptyReadsAs(Reading reading) {
    switch (reading) {
        case Reading::kNumber:
        case Reading::kWholeNumber:
            return "0";
        case Reading::kDate:
            return "no date (day number 0)";
        case Reading::kSwitch:
            return "FALSE";
        default:
            return {};
    }
}

}  // namespace value_reading
