/*
 * Walks a UTF-8 text sequence by sequence to find code points that draw nothing or a mere blank.
 * First and Marked share the walk: ASCII bytes are passed undecoded, Decode gives the code point
 * and length of the rest, and Invisible holds the set. First stops at a hit; Marked goes on and
 * copies whatever is not one.
 */
#include "config/invisible_characters.h"

#include <cstdio>

namespace invisible_characters {

namespace {

bool Invisible(char32_t c) {
    return (c >= 0x80 && c <= 0xA0) || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180E) || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0;
}

// The code point at `i` of `text` and its length in bytes; a byte that
// starts no sequence of UTF-8 is taken alone, as itself.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size()) {
        length = 1;
        return lead;
    }
    // The bytes E2 80 8B give 2, then 0x80, then 0x200B.
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k) {
        // Only the lead is given up, so the byte that broke the sequence is read afresh.
        if ((byte(i + k) & 0xC0) != 0x80) {
            length = 1;
            return lead;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    return c;
}

}  // namespace

char32_t First(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII holds none: most names are passed over byte by byte.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 1;
        const char32_t c = Decode(text, i, length);
        // A stray byte such as 0x85 comes back as its own value, which Invisible would take for a
        // C1 control; the length keeps it out.
        if (length > 1 && Invisible(c)) return c;
        i += length;
    }
    return 0;
}

std::string CodePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string Marked(std::string_view text) {
    std::string marked;
    marked.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = static_cast<unsigned char>(text[i]) < 0x80 ? 0 : Decode(text, i, length);
        if (length > 1 && Invisible(c))
            marked += "[" + CodePoint(c) + "]";
        else
            marked.append(text.substr(i, length));
        i += length;
    }
    return marked;
}

}  // namespace invisible_characters
