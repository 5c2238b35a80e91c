#include "partell/quote_parity.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

template <bool kCarriageReturns>
bool EveryLineEven(const char* bytes, std::size_t size) {
    // Every line is even exactly when the quotes from the block's start are
    // even in number at every line end: at the first odd line's end they
    // are odd. So one parity runs through the block, looked at the line
    // ends.
    std::uint64_t odd = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixty-four bytes at a time, one bit per byte: the parity before each
    // byte is the xor of the quote bits up to it (a line end is no quote),
    // and its top bit the parity at the end of the sixty-four.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i ret = _mm_set1_epi8('\r');
    const auto bits = [&](std::size_t at, std::uint64_t& quotes, std::uint64_t& ends) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)));
        __m128i end = _mm_cmpeq_epi8(block, feed);
        if constexpr (kCarriageReturns) end = _mm_or_si128(end, _mm_cmpeq_epi8(block, ret));
        ends = static_cast<unsigned>(_mm_movemask_epi8(end));
    };
    for (; i + 64 <= size; i += 64) {
        std::uint64_t q0, q1, q2, q3, e0, e1, e2, e3;
        bits(i, q0, e0);
        bits(i + 16, q1, e1);
        bits(i + 32, q2, e2);
        bits(i + 48, q3, e3);
        const std::uint64_t quotes = q0 | q1 << 16 | q2 << 32 | q3 << 48;
        const std::uint64_t ends = e0 | e1 << 16 | e2 << 32 | e3 << 48;
        std::uint64_t before = quotes;
        before ^= before << 1;
        before ^= before << 2;
        before ^= before << 4;
        before ^= before << 8;
        before ^= before << 16;
        before ^= before << 32;
        before ^= 0 - odd;
        if ((before & ends) != 0) return false;
        odd = before >> 63;
    }
#endif
    for (; i < size; ++i) {
        if (bytes[i] == '"') odd ^= 1;
        else if ((bytes[i] == '\n' || (kCarriageReturns && bytes[i] == '\r')) && odd != 0) return false;
    }
    // The last line, when it has no line end.
    return odd == 0;
}

}  // namespace

bool EveryLineHasEvenQuotes(const char* bytes, std::size_t size, bool carriageReturns) {
    return carriageReturns ? EveryLineEven<true>(bytes, size) : EveryLineEven<false>(bytes, size);
}
