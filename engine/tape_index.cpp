#include "engine/tape_index.h"


#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/parallel_groups.h"
#include "core/tape_line.h"
#include "engine/chunk_lines.h"
#include "engine/key_numbering.h"
#include "engine/tape_file.h"

namespace tape_index {
namespace {

// Bytes read from a file, grown without being filled first.
struct Bytes : ChunkBytes {
    std::size_t size = 0;
    // Keeps the bytes held and makes room for at least `wanted`.
    void Reserve(std::size_t wanted) { Grow(size, wanted); }
};

// The slices of the window that starts at `from`: a slice for every
// `sliceBytes` of it up to the end of the file as it is now (at least one,
// which finds the end), worked through on all threads unless they hold too
// few bytes to be worth them. body(slice, sliceFrom, sliceTo). Returns the
// number of slices; the last ends where the next window starts.
int ForEachSlice(const TapeFile& file, std::int64_t from, const Reading& reading,
                 const std::function<void(int, std::int64_t, std::int64_t)>& body) {
    const auto window = static_cast<std::int64_t>(reading.windowBytes);
    const auto slice = static_cast<std::int64_t>(reading.sliceBytes);
    const std::int64_t bytes = std::clamp<std::int64_t>(file.Size() - from, 0, window);
    const auto slices = static_cast<int>(std::max<std::int64_t>((bytes + slice - 1) / slice, 1));
    const long long rows =
        static_cast<std::size_t>(bytes) < reading.bytesWorthTheTeam ? 0 : parallel_groups::kRowsWorthTheTeam;
    parallel_groups::ForEachGroupInBlocks(slices, 1, rows, [&](int k) {
        const std::int64_t sliceFrom = from + k * slice;
        body(k, sliceFrom, std::min(sliceFrom + slice, from + window));
    });
    return slices;
}

int SlicesPerWindow(const Reading& reading) {
    return static_cast<int>((reading.windowBytes + reading.sliceBytes - 1) / reading.sliceBytes);
}

bool HoldsText(const char* from, const char* to) {
    for (; from < to; ++from)
        if (*from != '\r') return true;
    return false;
}

// What a slice of a count holds: the line feeds in it, whether the bytes
// before the first of them (or all its bytes, without one) hold text, the
// loans among the lines that start and end in it, and the bytes after the
// last line feed.
struct alignas(64) SliceCount {
    Bytes bytes;
    bool endOfFile = false;  // the file ends within the slice
    long long feeds = 0;
    bool headText = false;
    long long innerLoans = 0;
    bool tailOpen = false;
    bool tailText = false;
};

void CountSlice(const TapeFile& file, std::int64_t from, std::int64_t to, SliceCount& count) {
    const auto wanted = static_cast<std::size_t>(to - from);
    count.bytes.Reserve(wanted);
    const std::size_t size = file.Read(from, count.bytes.bytes.get(), wanted);
    count.bytes.size = size;
    count.endOfFile = size < wanted;
    count.feeds = count.innerLoans = 0;
    count.headText = count.tailOpen = count.tailText = false;
    const char* const start = count.bytes.bytes.get();
    const char* const end = start + size;
    const char* feed = static_cast<const char*>(std::memchr(start, '\n', size));
    if (!feed) {
        count.headText = HoldsText(start, end);
        return;
    }
    count.headText = HoldsText(start, feed);
    count.feeds = 1;
    for (const char* p = feed + 1;;) {
        feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!feed) {
            count.tailOpen = p < end;
            count.tailText = HoldsText(p, end);
            return;
        }
        ++count.feeds;
        if (HoldsText(p, feed)) ++count.innerLoans;
        p = feed + 1;
    }
}

// The key text of a line as the row parser would see the line that a line
// reader returns: a reader drops a carriage return before the line feed, and
// the row parser drops the line feed and one carriage return before it.
std::string_view KeyText(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
        for (int end = 0; end < 2 && !line.empty() && line.back() == '\r'; ++end) line.remove_suffix(1);
    }
    return line;
}

// A loan line found in a slice, with the blank lines just before it.
struct LineRecord {
    std::size_t hash;
    std::size_t start;      // in the slice's bytes
    std::size_t keyOffset;  // in the slice's bytes
    std::size_t keyLength;
    std::uint32_t blanksBefore;
};

// The lines that start in one slice of the tape. The slice reads its own
// bytes, from the byte before it (which tells whether a line starts at its
// first byte) on, and reads on past its end to the line feed of its last
// line; lines that start before it are left to the slice where they start.
struct alignas(64) SliceLines {
    Bytes bytes;
    std::int64_t first = 0;  // the file position of bytes[0]
    bool endOfFile = false;  // the file ends within the slice
    bool bytesToTheEnd = false;  // the bytes read reach the end of the file
    std::vector<LineRecord> records;
    std::uint32_t blanksAtEnd = 0;
};

// Reads on past the slice's bytes to the end of the line that starts at
// `start`; returns the line's end (past its line feed, or the end of the
// file).
std::size_t LineEnd(const TapeFile& file, std::size_t start, SliceLines& slice) {
    constexpr std::size_t kLeastPiece = 16 << 10;
    std::size_t searched = start;
    for (;;) {
        char* data = slice.bytes.bytes.get();
        const void* feed = std::memchr(data + searched, '\n', slice.bytes.size - searched);
        if (feed) return static_cast<std::size_t>(static_cast<const char*>(feed) - data) + 1;
        searched = slice.bytes.size;
        if (slice.bytesToTheEnd) return searched;
        const std::size_t piece = std::max(kLeastPiece, slice.bytes.size);
        slice.bytes.Reserve(slice.bytes.size + piece);
        const std::size_t read = file.Read(slice.first + static_cast<std::int64_t>(slice.bytes.size),
                                           slice.bytes.bytes.get() + slice.bytes.size, piece);
        slice.bytes.size += read;
        if (read < piece) slice.bytesToTheEnd = true;
    }
}

// Finds the lines of the tape that start in [from, to), with their keys in
// `keyColumn` and the keys' hashes; `dataStart` is where the first line
// starts (past a byte-order mark).
void ScanSlice(const TapeFile& file, std::int64_t from, std::int64_t to, std::int64_t dataStart, int keyColumn,
               SliceLines& slice) {
    slice.records.clear();
    slice.blanksAtEnd = 0;
    const bool follows = from > dataStart;
    slice.first = follows ? from - 1 : from;
    const auto wanted = static_cast<std::size_t>(to - slice.first);
    slice.bytes.Reserve(wanted);
    slice.bytes.size = file.Read(slice.first, slice.bytes.bytes.get(), wanted);
    slice.endOfFile = slice.bytes.size < wanted;
    slice.bytesToTheEnd = slice.endOfFile;
    const std::size_t own = slice.bytes.size;  // lines that start before this are the slice's
    std::size_t start = 0;
    if (follows) {
        const void* feed = std::memchr(slice.bytes.bytes.get(), '\n', own);
        if (!feed) return;
        start = static_cast<std::size_t>(static_cast<const char*>(feed) - slice.bytes.bytes.get()) + 1;
    }
    std::uint32_t blanks = 0;
    while (start < own) {
        const std::size_t end = LineEnd(file, start, slice);
        const char* const data = slice.bytes.bytes.get();
        const std::string_view line(data + start, end - start);
        if (IsBlankTapeLine(line)) {
            ++blanks;
        } else {
            const std::string_view key = DataManager::CsvField(KeyText(line), keyColumn);
            slice.records.push_back({KeyNumbering::Hash(key), start,
                                     key.empty() ? start : static_cast<std::size_t>(key.data() - data), key.size(),
                                     blanks});
            blanks = 0;
        }
        start = end;
    }
    slice.blanksAtEnd = blanks;
}

// The start of each line of an override file, one line after the other.
class OverrideLines {
public:
    explicit OverrideLines(const std::string& path)
        : file_(path), buffer_(std::make_unique<char[]>(kBufferBytes)) {
        position_ = static_cast<std::int64_t>(file_.BomLength());
    }
    // The start of the current line; the end of the file after the last.
    std::int64_t Start() const { return position_; }
    // Moves past the current line.
    void Advance() {
        for (;;) {
            if (position_ < bufferStart_ || position_ >= bufferStart_ + static_cast<std::int64_t>(bufferSize_)) {
                bufferStart_ = position_;
                bufferSize_ = file_.Read(position_, buffer_.get(), kBufferBytes);
                if (bufferSize_ == 0) return;
            }
            const std::size_t offset = static_cast<std::size_t>(position_ - bufferStart_);
            const void* feed = std::memchr(buffer_.get() + offset, '\n', bufferSize_ - offset);
            if (feed) {
                position_ = bufferStart_ + (static_cast<const char*>(feed) - buffer_.get()) + 1;
                return;
            }
            position_ = bufferStart_ + static_cast<std::int64_t>(bufferSize_);
        }
    }

private:
    static constexpr std::size_t kBufferBytes = 1 << 20;
    TapeFile file_;
    std::unique_ptr<char[]> buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t bufferSize_ = 0;
    std::int64_t position_ = 0;
};

// Takes the lines in tape order: numbers the keys, chains each key's lines,
// pairs the override lines and closes the chunks.
class Merge {
public:
    Merge(const IndexRequest& request, TapeIndex& index) : request_(request), index_(index) {
        keys_.Reserve(request.expectedLoans);
        index_.lines.reserve(request.expectedLoans);
        index_.nextLineOfKey.reserve(request.expectedLoans);
        index_.firstLineOfKey.reserve(request.expectedLoans);
        index_.lastLineOfKey.reserve(request.expectedLoans);
        selective_ = request.selectedLines && !request.selectedLines->empty();
    }
    void OpenOverrides() {
        if (!request_.inputOverridePath.empty())
            inputOverride_ = std::make_unique<OverrideLines>(request_.inputOverridePath);
        if (!request_.calculatedOverridePath.empty())
            calculatedOverride_ = std::make_unique<OverrideLines>(request_.calculatedOverridePath);
    }

    // A blank line is no loan; its override lines are passed over with it,
    // so that every real line keeps the override lines of its number.
    void Blanks(std::uint32_t count) {
        if (!inputOverride_ && !calculatedOverride_) {
            tapeLine_ += static_cast<int>(count);
            return;
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            ++tapeLine_;
            AdvanceOverrides();
        }
    }
    void Prefetch(std::size_t hash) const { keys_.Prefetch(hash); }
    void Line(std::int64_t position, std::string_view key, std::size_t hash) {
        ++tapeLine_;
        if (!selective_ || request_.selectedLines->count(tapeLine_)) Take(position, key, hash);
        AdvanceOverrides();
    }
    void Finish() {
        if (indexed_ > 0) {
            const long long last = indexed_ - 1;
            if (last % request_.chunkSize != 0 || last == 0)
                index_.chunkBoundaries.push_back(static_cast<int>(keys_.size()));
        }
    }

private:
    void Take(std::int64_t position, std::string_view key, std::size_t hash) {
        const auto [keyNumber, isNew] = keys_.Insert(key, hash);
        const int lineIndex = static_cast<int>(index_.lines.size());
        index_.lines.push_back({position, inputOverride_ ? inputOverride_->Start() : 0,
                                calculatedOverride_ ? calculatedOverride_->Start() : 0});
        index_.nextLineOfKey.push_back(-1);
        if (isNew) {
            index_.firstLineOfKey.push_back(lineIndex);
            index_.lastLineOfKey.push_back(lineIndex);
        } else {
            int& last = index_.lastLineOfKey[keyNumber];
            index_.nextLineOfKey[static_cast<std::size_t>(last)] = lineIndex;
            last = lineIndex;
        }
        if (indexed_ > 0 && indexed_ % request_.chunkSize == 0)
            index_.chunkBoundaries.push_back(static_cast<int>(keys_.size()));
        ++indexed_;
    }
    void AdvanceOverrides() {
        if (inputOverride_) inputOverride_->Advance();
        if (calculatedOverride_) calculatedOverride_->Advance();
    }

    const IndexRequest& request_;
    TapeIndex& index_;
    KeyNumbering keys_;
    bool selective_ = false;
    std::unique_ptr<OverrideLines> inputOverride_;
    std::unique_ptr<OverrideLines> calculatedOverride_;
    int tapeLine_ = 0;
    long long indexed_ = 0;
};

// Keys found this many lines ahead have their slots asked into the cache.
constexpr std::size_t kPrefetchAhead = 8;

void MergeSlice(const SliceLines& slice, Merge& merge) {
    const std::size_t count = slice.records.size();
    const char* const data = slice.bytes.bytes.get();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + kPrefetchAhead < count) merge.Prefetch(slice.records[k + kPrefetchAhead].hash);
        const LineRecord& record = slice.records[k];
        merge.Blanks(record.blanksBefore);
        merge.Line(slice.first + static_cast<std::int64_t>(record.start),
                   std::string_view(data + record.keyOffset, record.keyLength), record.hash);
    }
    merge.Blanks(slice.blanksAtEnd);
}

}  // namespace

LineCount CountLines(const std::string& path, const Reading& reading) {
    const TapeFile file(path);
    std::vector<SliceCount> slices(static_cast<std::size_t>(SlicesPerWindow(reading)));
    LineCount count;
    bool open = false;     // the current line has begun
    bool hasText = false;  // it holds more than carriage returns
    for (std::int64_t from = 0;;) {
        const int used = ForEachSlice(file, from, reading, [&](int k, std::int64_t sliceFrom, std::int64_t sliceTo) {
            CountSlice(file, sliceFrom, sliceTo, slices[static_cast<std::size_t>(k)]);
        });
        bool endOfFile = false;
        for (int k = 0; k < used && !endOfFile; ++k) {
            const SliceCount& part = slices[static_cast<std::size_t>(k)];
            endOfFile = part.endOfFile;
            from += static_cast<std::int64_t>(part.bytes.size);
            hasText = hasText || part.headText;
            if (part.feeds == 0) {
                open = open || part.bytes.size > 0;
                continue;
            }
            ++count.lines;
            if (hasText) ++count.loans;
            count.lines += part.feeds - 1;
            count.loans += part.innerLoans;
            open = part.tailOpen;
            hasText = part.tailText;
        }
        if (endOfFile) break;
    }
    if (open) {
        ++count.lines;
        if (hasText) ++count.loans;
    }
    if (count.lines > 0x7fffffff) throw std::runtime_error("Too many lines in file " + path);
    return count;
}

TapeIndex IndexTape(const IndexRequest& request, const Reading& reading) {
    TapeIndex index;
    const TapeFile tape(request.tapePath);
    Merge merge(request, index);
    merge.OpenOverrides();
    const auto dataStart = static_cast<std::int64_t>(tape.BomLength());
    std::vector<SliceLines> slices(static_cast<std::size_t>(SlicesPerWindow(reading)));
    for (std::int64_t from = dataStart;;) {
        const int used = ForEachSlice(tape, from, reading, [&](int k, std::int64_t sliceFrom, std::int64_t sliceTo) {
            ScanSlice(tape, sliceFrom, sliceTo, dataStart, request.keyColumn, slices[static_cast<std::size_t>(k)]);
        });
        bool endOfFile = false;
        for (int k = 0; k < used && !endOfFile; ++k) {
            const SliceLines& slice = slices[static_cast<std::size_t>(k)];
            MergeSlice(slice, merge);
            endOfFile = slice.endOfFile;
        }
        if (endOfFile) break;
        from += std::min(static_cast<std::int64_t>(used) * static_cast<std::int64_t>(reading.sliceBytes),
                         static_cast<std::int64_t>(reading.windowBytes));
    }
    merge.Finish();
    return index;
}

}  // namespace tape_index
