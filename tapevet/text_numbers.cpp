/*
 * Reads a float from the front of a text, taking leading blanks and one sign off itself because
 * std::from_chars skips no blanks and accepts no plus sign.
 */
#include "tapevet/text_numbers.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

float StringToFloat(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    text.remove_prefix(i);
    float value = 0;
    // from_chars takes no sign of its own: a second sign is no number.
    const bool signAgain = !text.empty() && (text[0] == '+' || text[0] == '-');
    const auto r = signAgain ? std::from_chars_result{text.data(), std::errc::invalid_argument}
                             : std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The range failure also covers numbers too close to zero for a float, such as 1e-60.
    if (r.ec == std::errc::result_out_of_range) throw std::out_of_range("stof argument out of range");
    if (r.ec != std::errc()) throw std::invalid_argument("invalid stof argument");
    // The sign is put back last, so "-0" gives negative zero.
    return negative ? -value : value;
}
