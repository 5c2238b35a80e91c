#include "tapevet/control_characters.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The UTF-8 bytes of U+FFFE and U+FFFF, which no XML text holds either.
bool IsNoncharacterAt(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF &&
           static_cast<unsigned char>(text[i + 1]) == 0xBF &&
           (static_cast<unsigned char>(text[i + 2]) == 0xBE || static_cast<unsigned char>(text[i + 2]) == 0xBF);
}

// The length of the well-formed UTF-8 character that starts at `i` (a byte
// of 0x80 or above), 0 when the bytes there are none: a lone continuation
// byte, a sequence cut short, an overlong form, a surrogate or a code point
// beyond U+10FFFF (a tape saved in Latin-1 holds such bytes).
std::size_t Utf8LengthAt(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (at(k) < 0x80 || at(k) > 0xBF) return 0;
    return length;
}

void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

}  // namespace

bool HoldsControlCharacter(std::string_view text) {
    // Every line of the tape passes here: eight bytes at a time. A byte below
    // 0x20 borrows into its high bit when 0x20 is taken from it, and so does
    // a byte of 0x7F, made 0, when 1 is; a byte with its high bit set is
    // none of them. The test of the word is exact, though a byte's own bit
    // may not be.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t below = (word - kOnes * 0x20) & ~word & kHighBits;
        const std::uint64_t del = word ^ (kOnes * 0x7F);
        if (below | ((del - kOnes) & ~del & kHighBits)) return true;
    }
    for (; i < text.size(); ++i)
        if (IsControl(static_cast<unsigned char>(text[i]))) return true;
    return false;
}

std::string ControlCharactersOf(std::string_view text) {
    std::string found;
    for (const char c : text)
        if (IsControl(static_cast<unsigned char>(c)) && found.find(c) == std::string::npos) found += c;
    return found;
}

std::string ShownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (IsControl(byte)) {
            AppendHex(shown, byte);
        } else if (byte < 0x80) {
            shown += text[i];
        } else if (IsNoncharacterAt(text, i)) {
            for (std::size_t k = 0; k < 3; ++k) AppendHex(shown, static_cast<unsigned char>(text[i + k]));
            i += 2;
        } else if (const std::size_t length = Utf8LengthAt(text, i); length > 0) {
            shown.append(text.substr(i, length));
            i += length - 1;
        } else {
            // A byte of no UTF-8 character: the document, which is UTF-8,
            // would show another character in its place.
            AppendHex(shown, byte);
        }
    }
    return shown;
}
