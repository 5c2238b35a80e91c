#include "core/cell_number.h"

#include <charconv>
#include <system_error>

namespace cellnumber {

void AppendGeneral14(double value, std::string& out) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 14);
    const char* const begin = buffer;
    const char* const end = result.ptr;
    const char* exponent = begin;
    while (exponent != end && *exponent != 'e') ++exponent;
    if (exponent == end) {
        out.append(begin, static_cast<std::size_t>(end - begin));
        return;
    }
    // The standard library writes at least two exponent digits; the result
    // files carry at least three.
    out.append(begin, static_cast<std::size_t>(exponent + 2 - begin));  // mantissa, "e" and the sign
    const std::size_t digitCount = static_cast<std::size_t>(end - (exponent + 2));
    if (digitCount < 3) out.append(3 - digitCount, '0');
    out.append(exponent + 2, digitCount);
}

std::string FormatGeneral14(double value) {
    std::string text;
    AppendGeneral14(value, text);
    return text;
}

void AppendFixed10(double value, std::string& out) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void AppendInt(std::int64_t value, std::string& out) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

}  // namespace cellnumber
