#include "engine/chunk_lines.h"

#include <algorithm>
#include <cstring>

#include "core/parallel_groups.h"
#include "engine/line_position.h"

namespace {

// A line further on than this past the run's last line start is read on its
// own: reading the gap would cost more than one small read.
constexpr std::int64_t kReach = 1 << 20;
// Bytes read past the run's last line start, enough to end that line on
// most tapes; a longer line is read on piece by piece.
constexpr std::size_t kTail = 64 << 10;
// Loans per block of the loop over the loans.
constexpr std::size_t kLoansPerBlock = 4096;
// Bytes per read of a line read on its own.
constexpr std::size_t kAloneRead = 2 << 10;
// Bytes of the run below which it is read by the calling thread alone.
constexpr std::size_t kBytesWorthTheTeam = 2 << 20;

enum class Place : unsigned char { kRun, kAlone, kNowhere };

// Lets every carriage return-line feed pair within [from, to) end its line
// at the carriage return, by overwriting it with a line feed: the line found
// up to the first line feed is then one byte shorter and ends with a line
// feed, as a line taken alone does. No line starts at the line feed of such
// a pair, so no line loses a byte it owns.
void EndLinesAtCarriageReturns(char* bytes, std::size_t from, std::size_t to) {
    if (to < from + 2) return;
    char* p = bytes + from;
    char* const last = bytes + to - 1;
    while (p < last) {
        p = static_cast<char*>(std::memchr(p, '\r', static_cast<std::size_t>(last - p)));
        if (!p) break;
        if (p[1] == '\n') *p = '\n';
        ++p;
    }
}

// Appends the line at `position` to `into`, read in reads of `step` bytes
// through `scratch`, with a carriage return before the line feed dropped;
// returns its length.
std::size_t ReadLineAlone(const TapeReader& read, std::int64_t position, std::size_t step, char* scratch,
                          std::string& into) {
    const std::size_t start = into.size();
    for (;;) {
        const std::size_t got = read(position + static_cast<std::int64_t>(into.size() - start), scratch, step);
        const void* feed = std::memchr(scratch, '\n', got);
        const std::size_t taken = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - scratch) + 1 : got;
        into.append(scratch, taken);
        if (feed || got < step) break;
    }
    const std::size_t length = into.size() - start;
    if (length >= 2 && into[into.size() - 2] == '\r' && into.back() == '\n') {
        into.pop_back();
        into.back() = '\n';
    }
    return into.size() - start;
}

// What one block of loans found: its lines read on their own, and its run
// lines whose line feed lies past the bytes read so far.
struct BlockFindings {
    std::string alone;
    std::vector<std::size_t> open;
};

}  // namespace

void ChunkBytes::Grow(std::size_t used, std::size_t wanted) {
    if (wanted <= capacity) return;
    auto grown = std::make_unique_for_overwrite<char[]>(wanted);
    if (used > 0) std::memcpy(grown.get(), bytes.get(), used);
    bytes = std::move(grown);
    capacity = wanted;
}

void GatherChunkLines(std::span<const LinePosition> loans, const TapeReader& read, std::int64_t tapeBytes,
                      ChunkBytes& text, std::string& alone, std::vector<LineSpan>& spans, std::size_t piece) {
    piece = std::max<std::size_t>(piece, 1);
    const std::size_t count = loans.size();
    alone.clear();
    spans.assign(count, LineSpan{false, 0, 0});
    if (count == 0) return;

    // Which lines the run holds: from the first line in the tape on, every
    // line not further than the reach past the last one taken. Lines before
    // the run or far past it are read on their own.
    std::vector<Place> places(count);
    std::int64_t base = -1;  // the tape position of text.bytes[0]
    std::int64_t last = -1;  // the last line start in the run
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t position = loans[i].tape;
        Place& place = places[i];
        if (position < 0 || position >= tapeBytes) {
            place = Place::kNowhere;
        } else if (base < 0) {
            base = last = position;
            place = Place::kRun;
        } else if (position >= base && position - last <= kReach) {
            last = std::max(last, position);
            place = Place::kRun;
        } else {
            place = Place::kAlone;
        }
    }

    // The run is read in pieces, each by the thread that takes it, so that
    // the pages of a fresh buffer are first touched on all threads. Room for
    // one piece more is made (untouched, it costs no memory) for lines that
    // end past the bytes read.
    std::size_t used = 0;
    bool endOfFile = false;
    if (base >= 0) {
        const std::size_t size =
            static_cast<std::size_t>(std::min(tapeBytes, last + static_cast<std::int64_t>(std::min(kTail, piece))) - base);
        // Later chunks of about the same size find their room made.
        if (text.capacity < size + piece) text.Grow(0, size + size / 8 + piece);
        char* const bytes = text.bytes.get();
        const std::size_t pieces = (size + piece - 1) / piece;
        std::vector<std::size_t> filled(pieces);
        parallel_groups::ForEachGroupInBlocks(
            static_cast<int>(pieces), 1, size >= kBytesWorthTheTeam ? parallel_groups::kRowsWorthTheTeam : 0,
            [&](int k) {
                const std::size_t from = static_cast<std::size_t>(k) * piece;
                const std::size_t want = std::min(piece, size - from);
                const std::size_t got = read(base + static_cast<std::int64_t>(from), bytes + from, want);
                filled[static_cast<std::size_t>(k)] = got;
                EndLinesAtCarriageReturns(bytes, from, from + got);
            });
        // The pairs split between two pieces, and a short read, which ends
        // the tape.
        used = size;
        for (std::size_t k = 0; k < pieces; ++k) {
            const std::size_t from = k * piece;
            if (k > 0 && bytes[from - 1] == '\r' && bytes[from] == '\n') bytes[from - 1] = '\n';
            if (filled[k] < std::min(piece, size - from)) {
                used = from + filled[k];
                endOfFile = true;
                break;
            }
        }
        endOfFile = endOfFile || base + static_cast<std::int64_t>(used) >= tapeBytes;
    }

    // Each line's end in the run, and the lines read on their own, over
    // blocks of loans.
    const char* const run = text.bytes.get();
    const std::size_t blocks = (count + kLoansPerBlock - 1) / kLoansPerBlock;
    std::vector<BlockFindings> findings(blocks);
    const std::size_t aloneRead = std::min(piece, kAloneRead);
    parallel_groups::ForEachGroupInBlocks(
        static_cast<int>(blocks), 1, static_cast<long long>(count), [&](int block) {
            BlockFindings& found = findings[static_cast<std::size_t>(block)];
            std::unique_ptr<char[]> scratch;
            const std::size_t first = static_cast<std::size_t>(block) * kLoansPerBlock;
            const std::size_t end = std::min(count, first + kLoansPerBlock);
            for (std::size_t i = first; i < end; ++i) {
                LineSpan& span = spans[i];
                if (places[i] == Place::kAlone) {
                    if (!scratch) scratch = std::make_unique_for_overwrite<char[]>(aloneRead);
                    const std::size_t offset = found.alone.size();
                    span = {true, offset, ReadLineAlone(read, loans[i].tape, aloneRead, scratch.get(), found.alone)};
                    continue;
                }
                if (places[i] == Place::kNowhere) continue;
                const auto start = static_cast<std::size_t>(loans[i].tape - base);
                if (start >= used) continue;  // past a tape that ended early
                const void* feed = std::memchr(run + start, '\n', used - start);
                if (feed) {
                    span = {false, start, static_cast<std::size_t>(static_cast<const char*>(feed) - run) + 1 - start};
                } else {
                    span = {false, start, used - start};
                    if (!endOfFile) found.open.push_back(i);
                }
            }
        });

    // The lines read on their own, block after block.
    std::size_t aloneBytes = 0;
    for (const BlockFindings& found : findings) aloneBytes += found.alone.size();
    if (aloneBytes > 0) {
        alone.reserve(aloneBytes);
        for (std::size_t block = 0; block < blocks; ++block) {
            const std::string& part = findings[block].alone;
            if (part.empty()) continue;
            const std::size_t offset = alone.size();
            const std::size_t first = block * kLoansPerBlock;
            const std::size_t end = std::min(count, first + kLoansPerBlock);
            for (std::size_t i = first; i < end; ++i)
                if (spans[i].alone) spans[i].offset += offset;
            alone += part;
        }
    }

    // Lines that run on past the bytes read: the run grows by a piece at a
    // time until each has its line feed or the tape ends.
    std::vector<std::size_t> open;
    for (const BlockFindings& found : findings) open.insert(open.end(), found.open.begin(), found.open.end());
    while (!open.empty()) {
        const std::size_t from = used;
        if (text.capacity < used + piece) text.Grow(used, std::max(used + piece, text.capacity * 2));
        char* const bytes = text.bytes.get();
        const std::size_t want = std::min(piece, text.capacity - used);
        const std::size_t got = read(base + static_cast<std::int64_t>(used), bytes + used, want);
        used += got;
        if (got < want) endOfFile = true;
        EndLinesAtCarriageReturns(bytes, from - 1, used);
        std::size_t kept = 0;
        for (const std::size_t i : open) {
            LineSpan& span = spans[i];
            // The bytes before the new ones held no line feed, but the last
            // of them may have just become one.
            const std::size_t searched = std::max(span.offset, from - 1);
            const void* feed = std::memchr(bytes + searched, '\n', used - searched);
            if (feed) {
                span.length = static_cast<std::size_t>(static_cast<const char*>(feed) - bytes) + 1 - span.offset;
            } else {
                span.length = used - span.offset;
                if (!endOfFile) open[kept++] = i;
            }
        }
        open.resize(kept);
    }
}
