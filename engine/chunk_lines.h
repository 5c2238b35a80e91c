#pragma once
// Gathers the tape lines of a chunk's loans into memory on all threads, so
// that they can be parsed into rows. A chunk's lines lie mostly one after
// the other in the tape: its run of the tape is read whole, each thread its
// own slice, and only the lines far from the run (further lines of a
// borrower) are read on their own. Every line is what a reader taking it
// alone would give: the bytes from its start to its line feed, a carriage
// return before the line feed dropped; a last line without line feed runs to
// the end of the tape, and a line at or beyond the end (or before the start)
// of the tape is empty.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LinePosition;

// The bytes of a chunk's run of the tape. They grow without being filled
// first: every byte the lines use is read from the tape before it is read.
struct ChunkBytes {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    // Keeps the first `used` bytes and makes room for at least `wanted`.
    void Grow(std::size_t used, std::size_t wanted);
};

// Where a line of a chunk lies: in the chunk's run of the tape or among the
// lines read on their own.
struct LineSpan {
    bool alone;
    std::size_t offset;
    std::size_t length;
};

// Reads up to `bytes` bytes of the tape at `position` into `into` and tells
// how many it read: fewer only at the end of the tape. Called from several
// threads at once.
using TapeReader = std::function<std::size_t(std::int64_t position, char* into, std::size_t bytes)>;

// The bytes of one read of the tape.
inline constexpr std::size_t kChunkReadPiece = 4 << 20;

// The lines of `loans` (their tape positions), in their order, as spans of
// `text` or `alone`. `tapeBytes` is the tape's size; `piece` is the most one
// read takes. The storage of `text` and `alone` is reused from call to call.
void GatherChunkLines(std::span<const LinePosition> loans, const TapeReader& read, std::int64_t tapeBytes,
                      ChunkBytes& text, std::string& alone, std::vector<LineSpan>& spans,
                      std::size_t piece = kChunkReadPiece);

// The text of a gathered line.
inline std::string_view LineText(const LineSpan& span, const ChunkBytes& text, const std::string& alone) {
    return span.alone ? std::string_view(alone).substr(span.offset, span.length)
                      : std::string_view(text.bytes.get() + span.offset, span.length);
}
