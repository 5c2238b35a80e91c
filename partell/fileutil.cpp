#include "partell/fileutil.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "partell/line_reader.h"
#include "partell/part_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Walks the separators that a scan of the line finds, block by block.
class SeparatorCounter {
public:
    // Takes a block's separators, given as a mask with one bit per separator,
    // in the order of the line. `at(bit)` gives the position in the line of
    // the separator at a mask bit. True once the sixth separator is found.
    template <typename Mask, typename Position>
    bool Take(Mask separators, int count, Position at) {
        // Most blocks hold no fifth or sixth separator: count and go on
        // without a branch per separator.
        if (seen_ + count < 5) {
            seen_ += count;
            return false;
        }
        for (; separators != 0; separators &= separators - 1) {
            const std::size_t position = at(std::countr_zero(separators));
            if (++seen_ == 5) {
                keyStart_ = position + 1;
            } else if (seen_ == 6) {
                keyEnd_ = position;
                return true;
            }
        }
        return false;
    }

    std::string_view Key(std::string_view line) const {
        if (seen_ < 5) return line.substr(0, 0);
        return line.substr(keyStart_, (seen_ == 6 ? keyEnd_ : line.size()) - keyStart_);
    }

private:
    int seen_ = 0;
    std::size_t keyStart_ = 0;
    std::size_t keyEnd_ = 0;
};

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

// Eight bytes from `p` as one word, the first byte lowest.
inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, p, 8);
    } else {
        for (int k = 0; k < 8; ++k) word |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
    }
    return word;
}

// The top bit of every byte of `word` that equals `c`; all other bits 0.
inline std::uint64_t BytesEqual(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Whether two keys are equal: the same length and the same bytes, compared
// a word at a time, the last word overlapping the one before.
inline bool SameKey(std::string_view a, std::string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    if (size < 8) {
        for (std::size_t k = 0; k < size; ++k) {
            if (a[k] != b[k]) return false;
        }
        return true;
    }
    for (std::size_t k = 0; k + 8 < size; k += 8) {
        if (LoadWord(a.data() + k) != LoadWord(b.data() + k)) return false;
    }
    return LoadWord(a.data() + size - 8) == LoadWord(b.data() + size - 8);
}

#if defined(__SSE2__)
constexpr auto kBitCounts = [] {
    std::array<std::uint8_t, 256> counts{};
    for (int i = 0; i < 256; ++i) counts[i] = static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(i)));
    return counts;
}();
#endif

}  // namespace

std::string_view ExtractKeyField(std::string_view line) {
    // A comma is a separator when the quotes before it are even in number:
    // the count restarts only at separators, where it is even, so its parity
    // is that of all quotes seen so far. That lets the line be scanned in
    // blocks, each block's quote parity worked out apart from the quotes
    // before it. Only the first six fields are looked at.
    const char* data = line.data();
    const std::size_t size = line.size();
    SeparatorCounter counter;
    std::size_t i = 0;
    bool inQuotes = false;
#if defined(__SSE2__)
    // Sixteen bytes at a time: one bit per byte.
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    unsigned oddQuotes = 0;  // all ones while inside quotes
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)));
        const auto commas = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)));
        // Bit k: parity of the block's quotes up to and including byte k.
        unsigned inBlock = quotes ^ (quotes << 1);
        inBlock ^= inBlock << 2;
        inBlock ^= inBlock << 4;
        inBlock ^= inBlock << 8;
        const unsigned separators = commas & ~(inBlock ^ oddQuotes);
        oddQuotes ^= 0U - ((inBlock >> 15) & 1U);
        const int count = kBitCounts[separators & 0xFFU] + kBitCounts[separators >> 8];
        if (counter.Take(separators, count, [i](int bit) { return i + static_cast<std::size_t>(bit); })) {
            return counter.Key(line);
        }
    }
    inQuotes = oddQuotes != 0;
#endif
    // Eight bytes at a time: the top bit of each byte.
    std::uint64_t oddQuotes64 = inQuotes ? ~std::uint64_t{0} : 0;
    char tail[8] = {};
    for (; i < size; i += 8) {
        const char* bytes = data + i;
        if (size - i < 8) {
            // The last bytes, padded with zeros, which match nothing.
            std::memcpy(tail, bytes, size - i);
            bytes = tail;
        }
        const std::uint64_t word = LoadWord(bytes);
        const std::uint64_t quotes = BytesEqual(word, '"');
        std::uint64_t inWord = quotes ^ (quotes << 8);
        inWord ^= inWord << 16;
        inWord ^= inWord << 32;
        const std::uint64_t separators = BytesEqual(word, ',') & ~(inWord ^ oddQuotes64);
        oddQuotes64 ^= std::uint64_t{0} - (inWord >> 63);
        // One bit per byte at most: a multiply adds them up in the top byte.
        const int count = static_cast<int>(((separators >> 7) * kOnes) >> 56);
        if (counter.Take(separators, count, [i](int bit) { return i + static_cast<std::size_t>(bit) / 8; })) {
            return counter.Key(line);
        }
    }
    return counter.Key(line);
}

std::string MakePartFileName(const std::string& inputPath, int partNumber) {
    const std::size_t folderEnd = inputPath.find_last_of("/\\");
    const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    std::size_t stemEnd = inputPath.rfind(".csv");
    if (stemEnd == std::string::npos || stemEnd < nameStart) stemEnd = inputPath.size();
    return inputPath.substr(0, stemEnd) + "_" + std::to_string(partNumber) + ".csv";
}

CsvSplitter::CsvSplitter(std::uint32_t linesPerPart) : linesPerPart_(linesPerPart) {}

void CsvSplitter::AppendPending(std::string_view line) {
    if (pending_.empty()) input_->Keep(line.data());
    pending_.push_back({static_cast<std::size_t>(line.data() - input_->Kept()), line.size()});
}

void CsvSplitter::WritePendingRun(PartFile& part) {
    if (pending_.empty()) return;
    const char* kept = input_->Kept();
    for (const PendingLine& l : pending_) {
        part.WriteNumberedLine(++writtenToPart_, std::string_view(kept + l.offset, l.length));
    }
    pending_.clear();
    input_->Release();
}

void CsvSplitter::Split(const std::string& inputPath) {
    LineReader input(inputPath);
    std::string_view line;
    if (!input.IsOpen() || !input.Next(line)) {
        throw std::runtime_error("error fileutil:" + std::to_string(__LINE__) +
                                 " - can't read contents. looks like the file '" + inputPath +
                                 " is empty\n");
    }
    // The first line is the header and is written to no part.

    input_ = &input;
    partNumber_ = 1;
    writtenToPart_ = 0;
    pending_.clear();
    PartFile part;
    part.Open(MakePartFileName(inputPath, partNumber_));

    bool inRun = false;
    while (input.Next(line)) {
        const std::string_view key = ExtractKeyField(line);
        if (!inRun || !SameKey(key, runKey_)) {
            // A new run: the run before it has ended and is written.
            WritePendingRun(part);
            runKey_.assign(key);
            inRun = true;
            runOpensPart_ = writtenToPart_ == 0;
        }
        if (std::uint64_t{writtenToPart_} + pending_.size() + 1 > linesPerPart_) {
            // The part is full. A run that opened it has filled it by itself
            // and goes on in the next part; a run that followed others in it
            // moves whole to the next part.
            part.Close();
            ++partNumber_;
            writtenToPart_ = 0;
            part.Open(MakePartFileName(inputPath, partNumber_));
            runOpensPart_ = true;
        }
        if (runOpensPart_) {
            // The lines of a run that opened its part go to that part
            // whatever follows, numbered as they come: written at once, a
            // long run is never held in memory.
            if (!pending_.empty()) WritePendingRun(part);
            part.WriteNumberedLine(++writtenToPart_, line);
        } else {
            AppendPending(line);
        }
    }
    if (input.Failed()) throw std::runtime_error("error reading '" + inputPath + "'");
    WritePendingRun(part);
    part.Close();
    input_ = nullptr;
}

int SplitFile(const std::string& inputPath) {
    try {
        CsvSplitter splitter;
        splitter.Split(inputPath);
        return 0;
    } catch (const PartFileError& e) {
        // Lines meant for this part would be lost: the analyst must know.
        std::fprintf(stderr, "%s\n", e.what());
        return -1;
    } catch (...) {
        return -1;
    }
}
