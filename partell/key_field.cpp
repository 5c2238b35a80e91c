#include "partell/key_field.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Follows the commas and quotes of a line in the order they come and stops at
// the sixth separator.
class KeyScanner {
public:
    explicit KeyScanner(std::string_view line) : line_(line) {}

    // Takes the comma or quote at `position`; true once the key is known.
    bool Take(std::size_t position) {
        if (line_[position] == '"') {
            // Separators come only while the quotes are even in number, and
            // the count restarts there: whether a comma separates is the
            // parity of all quotes before it.
            inQuotes_ = !inQuotes_;
            return false;
        }
        if (inQuotes_) return false;
        if (++separators_ == 5) {
            keyStart_ = position + 1;
            return false;
        }
        if (separators_ < 6) return false;
        keyEnd_ = position;
        return true;
    }

    bool InQuotes() const { return inQuotes_; }

    std::string_view Key() const {
        if (separators_ < 5) return line_.substr(0, 0);
        return line_.substr(keyStart_, (separators_ == 6 ? keyEnd_ : line_.size()) - keyStart_);
    }

private:
    std::string_view line_;
    bool inQuotes_ = false;
    int separators_ = 0;
    std::size_t keyStart_ = 0;
    std::size_t keyEnd_ = 0;
};

}  // namespace

namespace {

// The key, and with kQuotesPast whether the line ends inside quotes.
template <bool kQuotesPast>
LineScan Scan(std::string_view line) {
    // Only the commas and quotes matter, and only up to the sixth separator;
    // past it only the quotes, counted. The line is looked at sixteen bytes
    // at a time, one bit per comma or quote, and the bits are taken one by
    // one.
    const char* data = line.data();
    const std::size_t size = line.size();
    KeyScanner scanner(line);
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    // The sixteen bytes from `at`; the last ones padded with zeros, which
    // match nothing.
    const auto load = [&](std::size_t at) {
        if (at + 16 <= size) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        alignas(16) char tail[16] = {};
        std::memcpy(tail, data + at, size - at);
        return _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
    };
    for (; i < size; i += 16) {
        const __m128i block = load(i);
        const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)));
        auto marks = quotes | static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)));
        for (; marks != 0; marks &= marks - 1) {
            const int bit = std::countr_zero(marks);
            if (!scanner.Take(i + static_cast<std::size_t>(bit))) continue;
            if constexpr (!kQuotesPast) return {scanner.Key(), false};
            // The sixth separator, outside quotes: whether the quotes after
            // it are odd in number tells whether the line ends inside them.
            // Only the parity counts, and the parity of masks put together
            // with xor is that of all their bits: the blocks are xor-ed as
            // they are compared, and the last one, read back from the line's
            // end, gives only the bits past them.
            unsigned after = quotes >> bit;
            std::size_t j = i + 16;
            const auto compare = [&](std::size_t at) {
                return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)), quote);
            };
            __m128i blocks = _mm_setzero_si128();
            for (; j + 32 <= size; j += 32) blocks = _mm_xor_si128(blocks, _mm_xor_si128(compare(j), compare(j + 16)));
            if (j + 16 <= size) {
                blocks = _mm_xor_si128(blocks, compare(j));
                j += 16;
            }
            after ^= static_cast<unsigned>(_mm_movemask_epi8(blocks));
            if (j < size) {
                const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + size - 16));
                after ^= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(last, quote))) >> (16 - (size - j));
            }
            return {scanner.Key(), __builtin_parity(after) != 0};
        }
    }
#else
    for (; i < size; ++i) {
        if ((data[i] == ',' || data[i] == '"') && scanner.Take(i)) {
            if constexpr (!kQuotesPast) return {scanner.Key(), false};
            bool open = false;
            for (++i; i < size; ++i) open ^= data[i] == '"';
            return {scanner.Key(), open};
        }
    }
#endif
    return {scanner.Key(), scanner.InQuotes()};
}

}  // namespace

LineScan ScanLine(std::string_view line) { return Scan<true>(line); }

std::string_view ExtractKeyField(std::string_view line) { return Scan<false>(line).key; }
