#include "engine/tape_index.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/parallel_groups.h"
#include "core/tape_line.h"
#include "engine/chunk_lines.h"
#include "engine/data_manager.h"
#include "engine/key_numbering.h"
#include "engine/tape_file.h"
#include "engine/uninitialized_vector.h"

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

// The same for the bytes of a line from its start: a byte-order mark it
// starts with is no text (IsBlankTapeLine).
bool LineHoldsText(const char* from, const char* to) {
    const std::string_view line = WithoutBom(std::string_view(from, static_cast<std::size_t>(to - from)));
    return HoldsText(line.data(), line.data() + line.size());
}

// The length of the start of a byte-order mark that the bytes are (1 or 2),
// which the next bytes may complete; 0 otherwise.
std::size_t MarkBegun(const char* from, const char* to) {
    const auto size = static_cast<std::size_t>(to - from);
    return size > 0 && size < lumo::files::kUtf8Bom.size() && lumo::files::kUtf8Bom.starts_with({from, size}) ? size
                                                                                                          : 0;
}

// What a slice of a count holds: the line feeds in it, the bytes before the
// first of them (or all its bytes, without one) and whether they hold text,
// the loans among the lines that start and end in it, and the bytes after
// the last line feed: whether they hold text as the start of a line, or the
// start of a byte-order mark that the next slice may complete.
struct alignas(64) SliceCount {
    Bytes bytes;
    bool endOfFile = false;  // the file ends within the slice
    long long feeds = 0;
    std::size_t headSize = 0;
    bool headText = false;
    long long innerLoans = 0;
    bool tailOpen = false;
    bool tailText = false;
    std::size_t tailMark = 0;
};

void CountSlice(const TapeFile& file, std::int64_t from, std::int64_t to, SliceCount& count) {
    const auto wanted = static_cast<std::size_t>(to - from);
    count.bytes.Reserve(wanted);
    const std::size_t size = file.Read(from, count.bytes.bytes.get(), wanted);
    count.bytes.size = size;
    count.endOfFile = size < wanted;
    count.feeds = count.innerLoans = 0;
    count.headText = count.tailOpen = count.tailText = false;
    count.tailMark = 0;
    const char* const start = count.bytes.bytes.get();
    const char* const end = start + size;
    const char* feed = static_cast<const char*>(std::memchr(start, '\n', size));
    const char* const headEnd = feed ? feed : end;
    count.headSize = static_cast<std::size_t>(headEnd - start);
    count.headText = HoldsText(start, headEnd);
    if (!feed) return;
    count.feeds = 1;
    for (const char* p = feed + 1;;) {
        feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!feed) {
            count.tailOpen = p < end;
            count.tailMark = MarkBegun(p, end);
            count.tailText = count.tailMark == 0 && LineHoldsText(p, end);
            return;
        }
        ++count.feeds;
        if (LineHoldsText(p, feed)) ++count.innerLoans;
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
    // The row parser reads a line as if a byte-order mark at its start were
    // not there (a tape joined after another).
    return WithoutBom(line);
}

// A loan line found in a slice, with the blank lines just before it.
struct LineRecord {
    std::size_t hash;
    std::int64_t position;  // in the file
    std::size_t keyOffset;  // in the slice's key texts
    std::size_t keyLength;
    std::uint32_t blanksBefore;
};

// What a slice leaves for the merge once its bytes are read again for the
// next window: its loan lines, their keys' texts one after the other (the
// keys alone, not the lines, are kept for the whole tape) and the blank
// lines after its last loan.
struct SliceKeys {
    std::vector<LineRecord> records;
    std::vector<char> texts;
    std::uint32_t blanksAtEnd = 0;

    std::string_view Key(const LineRecord& record) const {
        return {texts.data() + record.keyOffset, record.keyLength};
    }
};

// The lines that start in one slice of the tape. The slice reads its own
// bytes, from the byte before it (which tells whether a line starts at its
// first byte) on, and reads on past its end to the line feed of its last
// line; lines that start before it are left to the slice where they start.
struct alignas(64) SliceLines {
    Bytes bytes;
    std::int64_t first = 0;  // the file position of bytes[0]
    // The slice's own bytes, from its start to its end or the end of the
    // file, are bytes[ownBegin, ownEnd).
    std::size_t ownBegin = 0;
    std::size_t ownEnd = 0;
    bool endOfFile = false;  // the file ends within the slice
    bool bytesToTheEnd = false;  // the bytes read reach the end of the file
    SliceKeys keys;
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
    SliceKeys& keys = slice.keys;
    keys.records.clear();
    keys.texts.clear();
    keys.blanksAtEnd = 0;
    const bool follows = from > dataStart;
    slice.first = follows ? from - 1 : from;
    const auto wanted = static_cast<std::size_t>(to - slice.first);
    slice.bytes.Reserve(wanted);
    slice.bytes.size = file.Read(slice.first, slice.bytes.bytes.get(), wanted);
    slice.endOfFile = slice.bytes.size < wanted;
    slice.bytesToTheEnd = slice.endOfFile;
    const std::size_t own = slice.bytes.size;  // lines that start before this are the slice's
    slice.ownBegin = std::min<std::size_t>(own, follows ? 1 : 0);
    slice.ownEnd = own;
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
            keys.records.push_back({KeyNumbering::Hash(key), slice.first + static_cast<std::int64_t>(start),
                                    keys.texts.size(), key.size(), blanks});
            keys.texts.insert(keys.texts.end(), key.begin(), key.end());
            blanks = 0;
        }
        start = end;
    }
    keys.blanksAtEnd = blanks;
}

// The start of each line of an override file, one line after the other,
// with the lines passed counted.
class OverrideLines {
public:
    // `open` when the caller holds the file open, else the path is opened.
    OverrideLines(const std::string& path, const TapeFile* open)
        : owned_(open ? nullptr : std::make_unique<TapeFile>(path)),
          file_(open ? *open : *owned_),
          buffer_(std::make_unique_for_overwrite<char[]>(kBufferBytes)) {
        position_ = static_cast<std::int64_t>(file_.BomLength());
    }
    // The start of the current line; the end of the file after the last.
    std::int64_t Start() const { return position_; }
    // Moves past the current line; false at the end of the file.
    bool Advance() {
        bool passed = false;
        bool text = false;
        for (;;) {
            if (position_ < bufferStart_ || position_ >= bufferStart_ + static_cast<std::int64_t>(bufferSize_)) {
                bufferStart_ = position_;
                bufferSize_ = file_.Read(position_, buffer_.get(), kBufferBytes);
                if (bufferSize_ == 0) break;
            }
            const std::size_t offset = static_cast<std::size_t>(position_ - bufferStart_);
            const char* const from = buffer_.get() + offset;
            const void* feed = std::memchr(from, '\n', bufferSize_ - offset);
            const char* const to = feed ? static_cast<const char*>(feed) : buffer_.get() + bufferSize_;
            // A line read in two pieces has its start in the first.
            text = text || (passed ? HoldsText(from, to) : LineHoldsText(from, to));
            comma_ = comma_ || std::memchr(from, ',', static_cast<std::size_t>(to - from)) != nullptr;
            passed = true;
            if (feed) {
                position_ = bufferStart_ + (to - buffer_.get()) + 1;
                break;
            }
            position_ = bufferStart_ + static_cast<std::int64_t>(bufferSize_);
        }
        if (!passed) return false;
        ++lines_;
        if (text) lastTextLine_ = lines_;
        return true;
    }
    // The number (from 1) of the last line passed that holds more than line
    // ends; 0 when none does.
    long long LastTextLine() const { return lastTextLine_; }
    // Whether a line passed holds text and not one of them a comma.
    bool OneField() const { return lastTextLine_ > 0 && !comma_; }

private:
    static constexpr std::size_t kBufferBytes = 1 << 20;
    std::unique_ptr<TapeFile> owned_;
    const TapeFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t bufferSize_ = 0;
    std::int64_t position_ = 0;
    long long lines_ = 0;
    long long lastTextLine_ = 0;
    bool comma_ = false;
};

// The override files whose lines go with the tape's, each read one line
// after the other beside the tape's lines; null when not used.
struct Overrides {
    explicit Overrides(const IndexRequest& request) {
        if (!request.inputOverridePath.empty())
            input = std::make_unique<OverrideLines>(request.inputOverridePath, request.inputOverrideFile);
        if (!request.calculatedOverridePath.empty())
            calculated = std::make_unique<OverrideLines>(request.calculatedOverridePath, request.calculatedOverrideFile);
    }
    bool Used() const { return input || calculated; }
    void Advance() {
        if (input) input->Advance();
        if (calculated) calculated->Advance();
    }
    // Passes the lines after the tape's last, to count them.
    void AdvanceToTheEnd() {
        if (input)
            while (input->Advance()) {
            }
        if (calculated)
            while (calculated->Advance()) {
            }
    }
    std::unique_ptr<OverrideLines> input;
    std::unique_ptr<OverrideLines> calculated;
};

using KeyAndHash = KeyNumbering::KeyText;

// Runs body(k) for k in [0, count) on all threads, or on the calling thread
// alone.
void ForEachBlock(int count, bool team, const std::function<void(int)>& body) {
    if (team)
        parallel_groups::ForEachGroupInBlocks(count, 1, body);
    else
        parallel_groups::ForEachGroupInBlocks(count, 1, 0, body);
}

// Takes the loans the slices found, in tape order, into the index's lines
// and their keys into `keys`: the selected lines only, each with the
// override lines of its number. A blank line is no loan; its override lines
// are passed over with it, so that every real line keeps the override lines
// of its number.
void TakeLoans(const IndexRequest& request, const std::vector<SliceKeys>& slices, Overrides& overrides,
               std::size_t loansWorthTheTeam, TapeIndex& index, UninitializedVector<KeyAndHash>& keys) {
    const bool selective = request.selectedLines && !request.selectedLines->empty();
    if (!selective && !overrides.Used()) {
        // Every loan is taken: each slice's loans go to their places at once.
        std::vector<std::size_t> firstOfSlice(slices.size() + 1, 0);
        for (std::size_t k = 0; k < slices.size(); ++k)
            firstOfSlice[k + 1] = firstOfSlice[k] + slices[k].records.size();
        const std::size_t loans = firstOfSlice.back();
        index.lines.resize(loans);
        keys.resize(loans);
        ForEachBlock(static_cast<int>(slices.size()), loans >= loansWorthTheTeam, [&](int k) {
            const SliceKeys& slice = slices[static_cast<std::size_t>(k)];
            std::size_t at = firstOfSlice[static_cast<std::size_t>(k)];
            for (const LineRecord& record : slice.records) {
                index.lines[at] = {record.position, 0, 0};
                keys[at] = KeyAndHash::Of(slice.Key(record), record.hash);
                ++at;
            }
        });
        return;
    }
    int tapeLine = 0;
    const auto blanks = [&](std::uint32_t count) {
        for (std::uint32_t k = 0; k < count; ++k) {
            ++tapeLine;
            overrides.Advance();
        }
    };
    for (const SliceKeys& slice : slices) {
        for (const LineRecord& record : slice.records) {
            blanks(record.blanksBefore);
            ++tapeLine;
            if (!selective || request.selectedLines->count(tapeLine)) {
                index.lines.push_back({record.position, overrides.input ? overrides.input->Start() : 0,
                                       overrides.calculated ? overrides.calculated->Start() : 0});
                keys.push_back(KeyAndHash::Of(slice.Key(record), record.hash));
            }
            overrides.Advance();
            index.lastLoanLine = tapeLine;
        }
        blanks(slice.blanksAtEnd);
    }
    overrides.AdvanceToTheEnd();
    if (overrides.input) {
        index.inputOverrideLines = overrides.input->LastTextLine();
        index.inputOverrideOneField = overrides.input->OneField();
    }
    if (overrides.calculated) {
        index.calculatedOverrideLines = overrides.calculated->LastTextLine();
        index.calculatedOverrideOneField = overrides.calculated->OneField();
    }
}

// Keys found this many lines ahead have their slots asked into the cache.
constexpr std::size_t kPrefetchAhead = 8;

// Numbers the loans' keys in order of first occurrence and chains each
// key's lines: on all threads (by table region, then by blocks of lines)
// for many loans, one loan after the other for a few.
void NumberKeys(std::span<const KeyAndHash> keys, bool team, bool keepKeys, TapeIndex& index) {
    KeyNumbering numbers;
    struct Keep {
        bool keep;
        KeyNumbering& numbers;
        TapeIndex& index;
        ~Keep() {
            if (keep) index.keys = std::move(numbers);
        }
    } keep{keepKeys, numbers, index};
    if (!team) {
        numbers.Reserve(keys.size());
        index.nextLineOfKey.assign(keys.size(), -1);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i + kPrefetchAhead < keys.size()) numbers.Prefetch(keys[i + kPrefetchAhead].hash);
            const auto [keyNumber, isNew] = numbers.Insert(keys[i].Text(), keys[i].hash);
            const int line = static_cast<int>(i);
            if (isNew) {
                index.firstLineOfKey.push_back(line);
                index.lastLineOfKey.push_back(line);
            } else {
                int& last = index.lastLineOfKey[keyNumber];
                index.nextLineOfKey[static_cast<std::size_t>(last)] = line;
                last = line;
            }
        }
        return;
    }
    KeyNumbering::Numbered numbered;
    numbers.InsertAll(keys, numbered);
    index.nextLineOfKey = std::move(numbered.nextSame);
    index.firstLineOfKey = std::move(numbered.firstOfNew);
    index.lastLineOfKey.resize(index.firstLineOfKey.size());
    // A key's last line is the one of its lines without a next; every key
    // has one, written by the thread of its block of lines alone.
    constexpr std::size_t kLinesPerBlock = 16384;
    const auto blocks = static_cast<int>((keys.size() + kLinesPerBlock - 1) / kLinesPerBlock);
    ForEachBlock(blocks, true, [&](int block) {
        const std::size_t from = static_cast<std::size_t>(block) * kLinesPerBlock;
        const std::size_t to = std::min(keys.size(), from + kLinesPerBlock);
        for (std::size_t i = from; i < to; ++i)
            if (index.nextLineOfKey[i] < 0) index.lastLineOfKey[numbered.numbers[i]] = static_cast<int>(i);
    });
}

// A chunk closes at the key of every `chunkSize`-th loan, after the keys
// first seen up to that loan, and the last chunk at the last loan.
void CloseChunks(long long chunkSize, std::size_t loans, TapeIndex& index) {
    const auto& first = index.firstLineOfKey;
    const auto loanCount = static_cast<long long>(loans);
    for (long long loan = chunkSize; loan < loanCount; loan += chunkSize) {
        const auto seen = std::upper_bound(first.begin(), first.end(), static_cast<int>(loan)) - first.begin();
        index.chunkBoundaries.push_back(static_cast<int>(seen));
    }
    if (loanCount > 0) {
        const long long last = loanCount - 1;
        if (last % chunkSize != 0 || last == 0) index.chunkBoundaries.push_back(static_cast<int>(first.size()));
    }
}

}  // namespace

LineCount CountLines(const std::string& path, const Reading& reading) {
    const TapeFile file(path);
    return CountLines(file, reading);
}

LineCount CountLines(const TapeFile& file, const Reading& reading) {
    std::vector<SliceCount> slices(static_cast<std::size_t>(SlicesPerWindow(reading)));
    LineCount count;
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> digest(XXH3_createState(), XXH3_freeState);
    if (!digest) throw std::bad_alloc();
    XXH3_64bits_reset(digest.get());
    bool open = false;     // the current line has begun
    bool hasText = false;  // it holds more than carriage returns
    // The bytes of a byte-order mark that the current line has begun with
    // and holds alone so far (a slice may end within the mark); 0 once the
    // mark is whole or the line holds another byte.
    std::size_t mark = 0;
    const std::string_view bom = lumo::files::kUtf8Bom;
    for (std::int64_t from = 0;;) {
        const int used = ForEachSlice(file, from, reading, [&](int k, std::int64_t sliceFrom, std::int64_t sliceTo) {
            CountSlice(file, sliceFrom, sliceTo, slices[static_cast<std::size_t>(k)]);
        });
        bool endOfFile = false;
        for (int k = 0; k < used && !endOfFile; ++k) {
            const SliceCount& part = slices[static_cast<std::size_t>(k)];
            endOfFile = part.endOfFile;
            from += static_cast<std::int64_t>(part.bytes.size);
            XXH3_64bits_update(digest.get(), part.bytes.bytes.get(), part.bytes.size);
            if (!open || mark > 0) {
                // The slice's head starts the line, or goes on with a mark
                // begun: a whole mark is no text (LineHoldsText).
                const char* const head = part.bytes.bytes.get();
                std::size_t taken = 0;
                while (taken < part.headSize && mark + taken < bom.size() && head[taken] == bom[mark + taken]) ++taken;
                if (mark + taken == bom.size()) {
                    hasText = HoldsText(head + taken, head + part.headSize);
                    mark = 0;
                } else if (taken == part.headSize && part.feeds == 0) {
                    mark += taken;
                } else {
                    // A mark begun and not ended is text.
                    hasText = mark + taken > 0 || HoldsText(head, head + part.headSize);
                    mark = 0;
                }
            } else {
                hasText = hasText || part.headText;
            }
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
            mark = part.tailMark;
        }
        if (endOfFile) break;
    }
    if (open) {
        ++count.lines;
        if (hasText || mark > 0) ++count.loans;
    }
    if (count.lines > 0x7fffffff) throw std::runtime_error("Too many lines in file " + file.Path());
    count.digest = XXH3_64bits_digest(digest.get());
    return count;
}

TapeIndex IndexTape(const IndexRequest& request, const Reading& reading) {
    TapeIndex index;
    const std::unique_ptr<TapeFile> owned = request.tapeFile ? nullptr : std::make_unique<TapeFile>(request.tapePath);
    const TapeFile& tape = request.tapeFile ? *request.tapeFile : *owned;
    Overrides overrides(request);
    const auto dataStart = static_cast<std::int64_t>(tape.BomLength());
    std::vector<SliceLines> slices(static_cast<std::size_t>(SlicesPerWindow(reading)));
    // The slices' loans and keys, for the whole tape: numbering them all at
    // once lets the threads share the work.
    std::vector<SliceKeys> tapeSlices;
    // The digest takes the slices' own bytes in file order on this thread,
    // once a window's slices are read.
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> digest(
        request.digest ? XXH3_createState() : nullptr, XXH3_freeState);
    if (request.digest) {
        if (!digest) throw std::bad_alloc();
        XXH3_64bits_reset(digest.get());
        char mark[8];
        const std::size_t read = tape.Read(0, mark, static_cast<std::size_t>(dataStart));
        XXH3_64bits_update(digest.get(), mark, read);
    }
    for (std::int64_t from = dataStart;;) {
        const int used = ForEachSlice(tape, from, reading, [&](int k, std::int64_t sliceFrom, std::int64_t sliceTo) {
            ScanSlice(tape, sliceFrom, sliceTo, dataStart, request.keyColumn, slices[static_cast<std::size_t>(k)]);
        });
        bool endOfFile = false;
        for (int k = 0; k < used && !endOfFile; ++k) {
            SliceLines& slice = slices[static_cast<std::size_t>(k)];
            if (digest)
                XXH3_64bits_update(digest.get(), slice.bytes.bytes.get() + slice.ownBegin,
                                   slice.ownEnd - slice.ownBegin);
            tapeSlices.push_back(std::move(slice.keys));
            slice.keys = {};
            endOfFile = slice.endOfFile;
        }
        if (endOfFile) break;
        from += std::min(static_cast<std::int64_t>(used) * static_cast<std::int64_t>(reading.sliceBytes),
                         static_cast<std::int64_t>(reading.windowBytes));
    }
    slices.clear();
    if (digest) index.digest = XXH3_64bits_digest(digest.get());
    UninitializedVector<KeyAndHash> keys;
    TakeLoans(request, tapeSlices, overrides, reading.loansWorthTheTeam, index, keys);
    NumberKeys(keys, !keys.empty() && keys.size() >= reading.loansWorthTheTeam, request.keepKeys, index);
    CloseChunks(request.chunkSize, keys.size(), index);
    return index;
}

}  // namespace tape_index
