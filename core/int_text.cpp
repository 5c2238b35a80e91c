#include "core/int_text.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "core/c_space.h"

namespace {

// Sign and leading digits from `p`, saturated to [low, high].
std::int64_t LeadingInteger(const char* p, const char* end, std::int64_t low, std::int64_t high) {
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::int64_t magnitude = 0;
    const std::int64_t cap = std::int64_t{1} << 40;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        if (magnitude < cap) magnitude = magnitude * 10 + (*p - '0');
    const std::int64_t value = negative ? -magnitude : magnitude;
    return value < low ? low : value > high ? high : value;
}

}  // namespace

std::string IntToString(int value) { return std::to_string(value); }

std::string LongToString(long value) { return std::to_string(value); }

int ParseInt(const char* begin, const char* end) {
    return static_cast<int>(LeadingInteger(begin, end, INT_MIN, INT_MAX));
}

long AtolLike(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsCSpace(*p)) ++p;
    // The original platform's long is 32 bits wide.
    return static_cast<long>(LeadingInteger(p, end, INT32_MIN, INT32_MAX));
}

double AtofLike(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsCSpace(*p)) ++p;
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-') ++p;
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: strtod gives the same huge value or 0 as atof.
        const std::string copy(p, end);
        return std::strtod(copy.c_str(), nullptr);
    }
    return result.ec == std::errc() ? value : 0.0;
}
