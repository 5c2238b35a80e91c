/*
 * Turns integers into text and reads numbers from the front of a text, whatever follows them.
 * ParseInt and AtolLike share LeadingInteger, which gathers digits in 64 bits and then saturates;
 * AtofLike rests on std::from_chars, which ignores the locale. The AtolLike and AtofLike forms
 * without `whole` call the others and drop the flag.
 */
#include "core/int_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "core/c_space.h"

namespace {

// Sign and leading digits from `p`, saturated to [low, high]; `whole` tells
// whether there were digits, only white space after them and no saturation.
std::int64_t LeadingInteger(const char* p, const char* end, std::int64_t low, std::int64_t high, bool& whole) {
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::int64_t magnitude = 0;
    // Digits stop counting once the magnitude reaches 2^40, so a text of any length cannot
    // overflow 64 bits, yet the value is by then far past the 32-bit limits and still saturates.
    const std::int64_t cap = std::int64_t{1} << 40;
    const char* digits = p;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        if (magnitude < cap) magnitude = magnitude * 10 + (*p - '0');
    const std::int64_t value = negative ? -magnitude : magnitude;
    whole = p != digits;
    for (; whole && p < end; ++p) whole = IsCSpace(*p);
    if (value < low) {
        whole = false;
        return low;
    }
    if (value > high) {
        whole = false;
        return high;
    }
    return value;
}

}  // namespace

std::string IntToString(int value) { return std::to_string(value); }

std::string LongToString(long value) { return std::to_string(value); }

int ParseInt(const char* begin, const char* end) {
    bool whole = false;
    return static_cast<int>(LeadingInteger(begin, end, INT_MIN, INT_MAX, whole));
}

long AtolLike(std::string_view text, bool& whole) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsCSpace(*p)) ++p;
    // The original platform's long is 32 bits wide.
    return static_cast<long>(LeadingInteger(p, end, INT32_MIN, INT32_MAX, whole));
}

long AtolLike(std::string_view text) {
    bool whole = false;
    return AtolLike(text, whole);
}

double AtofLike(std::string_view text, bool& whole) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsCSpace(*p)) ++p;
    // from_chars takes no leading plus, so it is skipped here; before a minus it stays, which
    // makes "+-1" read as 0 and not -1.
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-') ++p;
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: strtod gives the same huge value or 0 as atof.
        whole = false;
        // strtod needs a terminating null, which a string_view does not promise.
        const std::string copy(p, end);
        return std::strtod(copy.c_str(), nullptr);
    }
    if (result.ec != std::errc()) {
        whole = false;
        return 0.0;
    }
    // from_chars also reads "inf" and "nan": the value is returned, but `whole` is false for it.
    whole = std::isfinite(value);
    for (const char* rest = result.ptr; whole && rest < end; ++rest) whole = IsCSpace(*rest);
    return value;
}

double AtofLike(std::string_view text) {
    bool whole = false;
    return AtofLike(text, whole);
}
