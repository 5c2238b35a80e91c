#include "tapevet/control_characters.h"

#include <cstdint>
#include <cstring>

#include "core/xml_dom.h"

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The UTF-8 bytes of U+FFFE and U+FFFF, which no XML text holds either.
bool IsNoncharacterAt(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF &&
           static_cast<unsigned char>(text[i + 1]) == 0xBF &&
           (static_cast<unsigned char>(text[i + 2]) == 0xBE || static_cast<unsigned char>(text[i + 2]) == 0xBF);
}

// The length of the UTF-8 character a lead byte announces; 0 for a byte
// that leads none (a continuation byte, 0xC0, 0xC1, 0xF5 and above).
std::size_t LeadLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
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
        } else if (const std::size_t length = LeadLength(byte);
                   length > 0 && i + length <= text.size() && xmldom::IsUtf8(text.substr(i, length))) {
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
