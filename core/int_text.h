#pragma once
// Integer and number texts, always in the "C" locale.

#include <string>
#include <string_view>

std::string IntToString(int value);
std::string LongToString(long value);
// Optional "+" or "-", then decimal digits up to the first other character.
// Values beyond the int range saturate; no digits give 0.
int ParseInt(const char* begin, const char* end);
inline int ParseInt(std::string_view text) { return ParseInt(text.data(), text.data() + text.size()); }
// Like the C function atol: leading white space, an optional sign and the
// leading digits; 0 when there are none (saturates beyond the long range).
long AtolLike(std::string_view text);
// Like the C function atof in the "C" locale; 0 when the text holds no number.
double AtofLike(std::string_view text);
// The same readings, and whether the text is wholly the number read: it
// holds digits, nothing but white space follows the number, and the number
// is within the range read (a finite number for atof; for atol, one that
// does not stop at the 32-bit limits).
long AtolLike(std::string_view text, bool& whole);
double AtofLike(std::string_view text, bool& whole);
