#include "engine/tape_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/parallel_groups.h"
#include "core/tape_line.h"
#include "core/utf8_bom.h"
#include "engine/key_numbering.h"

namespace tape_index {
namespace {

[[noreturn]] void CannotOpen(const std::string& path) { throw std::runtime_error("Cannot open file " + path); }

// An open file read at any 64-bit position, from any thread.
class File {
public:
    explicit File(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (descriptor_ < 0) CannotOpen(path);
    }
    ~File() { ::close(descriptor_); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Up to `bytes` bytes at `position`; fewer only at the end of the file.
    std::size_t Read(std::int64_t position, char* into, std::size_t bytes) const {
        std::size_t filled = 0;
        while (filled < bytes) {
            const ssize_t read = ::pread(descriptor_, into + filled, bytes - filled,
                                         static_cast<off_t>(position + static_cast<std::int64_t>(filled)));
            if (read <= 0) break;
            filled += static_cast<std::size_t>(read);
        }
        return filled;
    }
    // The length of the byte-order mark the file starts with (0 without).
    std::size_t BomLength() const {
        char start[3];
        return lumo::files::Utf8BomLength(std::string_view(start, Read(0, start, 3)));
    }

private:
    int descriptor_;
};

// Runs body(slice) for every slice of a window, on all threads unless the
// window is too small to be worth them.
void ForEachSlice(std::size_t slices, std::size_t bytes, const Reading& reading,
                  const std::function<void(int)>& body) {
    const long long rows = bytes < reading.bytesWorthTheTeam ? 0 : parallel_groups::kRowsWorthTheTeam;
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(slices), 1, rows, body);
}

// The window's bytes of the file from `position` on, each slice read by its
// own thread; returns how many were read (fewer than the window only at the
// end of the file).
std::size_t ReadWindow(const File& file, std::int64_t position, char* window, const Reading& reading) {
    const std::size_t slices = (reading.windowBytes + reading.sliceBytes - 1) / reading.sliceBytes;
    std::vector<std::size_t> filled(slices, 0);
    ForEachSlice(slices, reading.windowBytes, reading, [&](int slice) {
        const std::size_t from = static_cast<std::size_t>(slice) * reading.sliceBytes;
        const std::size_t bytes = std::min(reading.sliceBytes, reading.windowBytes - from);
        filled[static_cast<std::size_t>(slice)] =
            file.Read(position + static_cast<std::int64_t>(from), window + from, bytes);
    });
    std::size_t used = 0;
    for (std::size_t slice = 0; slice < slices; ++slice) {
        used += filled[slice];
        if (filled[slice] < std::min(reading.sliceBytes, reading.windowBytes - slice * reading.sliceBytes)) break;
    }
    return used;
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
struct SliceCount {
    long long feeds = 0;
    bool headText = false;
    long long innerLoans = 0;
    bool tailOpen = false;
    bool tailText = false;
};

SliceCount CountSlice(const char* from, const char* to) {
    SliceCount count;
    const char* feed = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
    if (!feed) {
        count.headText = HoldsText(from, to);
        return count;
    }
    count.headText = HoldsText(from, feed);
    count.feeds = 1;
    for (const char* p = feed + 1;;) {
        feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(to - p)));
        if (!feed) {
            count.tailOpen = p < to;
            count.tailText = HoldsText(p, to);
            return count;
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
    std::uint32_t start;  // in the window
    std::uint32_t blanksBefore;
    std::uint32_t keyOffset;  // in the window
    std::uint32_t keyLength;
};

// The lines that start in one slice of a window.
struct alignas(64) SliceLines {
    std::vector<LineRecord> records;
    std::uint32_t blanksAtEnd = 0;
    // Where a line starts that does not end in the window (the window's
    // last); -1 without one.
    std::int64_t unfinished = -1;
};

// Cuts the line [start, end) of `text` into a record (false for a blank
// line).
bool RecordLine(const char* text, std::size_t start, std::size_t end, int keyColumn, LineRecord& record) {
    const std::string_view line(text + start, end - start);
    if (IsBlankTapeLine(line)) return false;
    const std::string_view key = DataManager::CsvField(KeyText(line), keyColumn);
    record.hash = KeyNumbering::Hash(key);
    record.start = static_cast<std::uint32_t>(start);
    record.keyOffset = key.empty() ? static_cast<std::uint32_t>(start) : static_cast<std::uint32_t>(key.data() - text);
    record.keyLength = static_cast<std::uint32_t>(key.size());
    return true;
}

// The lines that start in [from, to) of a window of `used` bytes whose
// first byte starts a line. Lines run on past the slice to their line feed;
// without one, a line ends at the end of the window only when that is the
// end of the file.
void ScanSlice(const char* window, std::size_t used, std::size_t from, std::size_t to, bool endOfFile,
               int keyColumn, SliceLines& out) {
    out.records.clear();
    out.blanksAtEnd = 0;
    out.unfinished = -1;
    std::size_t start = from;
    if (from > 0 && window[from - 1] != '\n') {
        const void* feed = std::memchr(window + from, '\n', to - from);
        if (!feed) return;
        start = static_cast<std::size_t>(static_cast<const char*>(feed) - window) + 1;
    }
    std::uint32_t blanks = 0;
    LineRecord record{};
    while (start < to) {
        const void* feed = std::memchr(window + start, '\n', used - start);
        if (!feed && !endOfFile) {
            out.unfinished = static_cast<std::int64_t>(start);
            break;
        }
        const std::size_t end = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - window) + 1 : used;
        if (RecordLine(window, start, end, keyColumn, record)) {
            record.blanksBefore = blanks;
            out.records.push_back(record);
            blanks = 0;
        } else {
            ++blanks;
        }
        start = end;
    }
    out.blanksAtEnd = blanks;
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
    File file_;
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

void MergeSlice(const char* window, std::int64_t windowPosition, const SliceLines& slice, Merge& merge) {
    const std::size_t count = slice.records.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + kPrefetchAhead < count) merge.Prefetch(slice.records[k + kPrefetchAhead].hash);
        const LineRecord& record = slice.records[k];
        merge.Blanks(record.blanksBefore);
        merge.Line(windowPosition + record.start, std::string_view(window + record.keyOffset, record.keyLength),
                   record.hash);
    }
    merge.Blanks(slice.blanksAtEnd);
}

// Reads the line at `position` that a window cannot hold, whole; returns
// its length.
std::size_t MergeLongLine(const File& file, std::int64_t position, const Reading& reading, int keyColumn,
                          Merge& merge) {
    std::string line;
    for (;;) {
        const std::size_t had = line.size();
        line.resize(had + reading.windowBytes);
        const std::size_t read = file.Read(position + static_cast<std::int64_t>(had), line.data() + had,
                                           reading.windowBytes);
        const void* feed = std::memchr(line.data() + had, '\n', read);
        if (feed) {
            line.resize(static_cast<std::size_t>(static_cast<const char*>(feed) - line.data()) + 1);
            break;
        }
        line.resize(had + read);
        if (read < reading.windowBytes) break;
    }
    LineRecord record{};
    if (RecordLine(line.data(), 0, line.size(), keyColumn, record))
        merge.Line(position, std::string_view(line.data() + record.keyOffset, record.keyLength), record.hash);
    else
        merge.Blanks(1);
    return line.size();
}

}  // namespace

LineCount CountLines(const std::string& path, const Reading& reading) {
    const File file(path);
    const std::size_t slices = (reading.windowBytes + reading.sliceBytes - 1) / reading.sliceBytes;
    const auto window = std::make_unique_for_overwrite<char[]>(reading.windowBytes);
    std::vector<SliceCount> counts(slices);
    LineCount count;
    bool open = false;     // the current line has begun
    bool hasText = false;  // it holds more than carriage returns
    for (std::int64_t position = 0;;) {
        const std::size_t used = ReadWindow(file, position, window.get(), reading);
        const std::size_t usedSlices = (used + reading.sliceBytes - 1) / reading.sliceBytes;
        ForEachSlice(usedSlices, used, reading, [&](int slice) {
            const std::size_t from = static_cast<std::size_t>(slice) * reading.sliceBytes;
            const std::size_t to = std::min(used, from + reading.sliceBytes);
            counts[static_cast<std::size_t>(slice)] = CountSlice(window.get() + from, window.get() + to);
        });
        for (std::size_t slice = 0; slice < usedSlices; ++slice) {
            const SliceCount& part = counts[slice];
            hasText = hasText || part.headText;
            if (part.feeds == 0) {
                open = true;
                continue;
            }
            ++count.lines;
            if (hasText) ++count.loans;
            count.lines += part.feeds - 1;
            count.loans += part.innerLoans;
            open = part.tailOpen;
            hasText = part.tailText;
        }
        position += static_cast<std::int64_t>(used);
        if (used < reading.windowBytes) break;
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
    const File tape(request.tapePath);
    Merge merge(request, index);
    merge.OpenOverrides();
    const std::size_t slices = (reading.windowBytes + reading.sliceBytes - 1) / reading.sliceBytes;
    const auto window = std::make_unique_for_overwrite<char[]>(reading.windowBytes);
    std::vector<SliceLines> found(slices);
    for (auto position = static_cast<std::int64_t>(tape.BomLength());;) {
        const std::size_t used = ReadWindow(tape, position, window.get(), reading);
        if (used == 0) break;
        const bool endOfFile = used < reading.windowBytes;
        const std::size_t usedSlices = (used + reading.sliceBytes - 1) / reading.sliceBytes;
        ForEachSlice(usedSlices, used, reading, [&](int slice) {
            const std::size_t from = static_cast<std::size_t>(slice) * reading.sliceBytes;
            const std::size_t to = std::min(used, from + reading.sliceBytes);
            ScanSlice(window.get(), used, from, to, endOfFile, request.keyColumn, found[static_cast<std::size_t>(slice)]);
        });
        std::int64_t unfinished = -1;
        for (std::size_t slice = 0; slice < usedSlices; ++slice) {
            MergeSlice(window.get(), position, found[slice], merge);
            if (found[slice].unfinished >= 0) unfinished = found[slice].unfinished;
        }
        if (endOfFile) break;
        if (unfinished == 0)
            position += static_cast<std::int64_t>(MergeLongLine(tape, position, reading, request.keyColumn, merge));
        else
            position += unfinished > 0 ? unfinished : static_cast<std::int64_t>(used);
    }
    merge.Finish();
    return index;
}

}  // namespace tape_index
