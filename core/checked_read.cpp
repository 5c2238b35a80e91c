/*
 * Parses integers from text within 32-bit limits and with fixed failure texts. Stoi and Stol pass
 * their name to one shared parser, which builds the messages from it; the INT32 limits make the
 * closing casts lossless.
 */
#include "core/checked_read.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "core/c_space.h"

void ThrowVectorSubscriptError(const void* vector) { throw VectorSubscriptError(vector); }

namespace {

// strtol-like: white space, sign, digits of `base`; throws with the texts of
// `name` ("stoi", "stol") when there are no digits or the value leaves
// [low, high].
std::int64_t ParseChecked(std::string_view text, std::size_t* pos, int base, const char* name, std::int64_t low,
                          std::int64_t high) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    while (p < end && IsCSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::uint64_t magnitude = 0;
    // An unsigned from_chars takes no sign, so "--5" stops at the second one and counts as having
    // no digits.
    const auto result = std::from_chars(p, end, magnitude, base);
    if (result.ptr == p) throw std::invalid_argument(std::string("invalid ") + name + " argument");
    // Negated in 64 bits, the low limit gives 2147483648, one more than the high one.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-low) : static_cast<std::uint64_t>(high);
    // On overflow from_chars leaves magnitude at 0, which the limit alone would let pass.
    if (result.ec == std::errc::result_out_of_range || magnitude > limit)
        throw std::out_of_range(std::string(name) + " argument out of range");
    if (pos) *pos = static_cast<std::size_t>(result.ptr - begin);
    return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

}  // namespace

int Stoi(std::string_view text, std::size_t* pos, int base) {
    return static_cast<int>(ParseChecked(text, pos, base, "stoi", INT32_MIN, INT32_MAX));
}

long Stol(std::string_view text, std::size_t* pos, int base) {
    return static_cast<long>(ParseChecked(text, pos, base, "stol", INT32_MIN, INT32_MAX));
}
