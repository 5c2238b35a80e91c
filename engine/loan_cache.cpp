/*
 * Turns a cache record into a fixed block of 80 bytes and back, and ends each chunk file with an
 * identity that ties it to that record. A writer needs the finished record first: Commit digests
 * its encoded bytes, and WriteChunkIdentity puts the result into the chunk. A reader gets the
 * record with Read, compares it with the present one through Check, and passes its Commit to
 * OpenChunk. FieldDefinitions and FileDigest supply digests that a record holds. Read, Check and
 * OpenChunk report a mismatch as std::runtime_error, with a text that asks for the cache to be
 * written again.
 */
#include "engine/loan_cache.h"

#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/lookup_list.h"
#include "core/serialised_stream.h"

namespace loan_cache {

namespace {

// sizeof counts the literal's closing NUL, which is not part of the file: 9 - 1 = 8 bytes.
constexpr char kMarker[] = "LUMOLOAN";
constexpr std::size_t kMarkerBytes = sizeof kMarker - 1;
// Format 3: each chunk ends in its identity.
constexpr std::uint32_t kFormat = 3;
// Marker, format, chunk count and eight 8-byte numbers: 8 + 4 + 4 + 64 = 80. Decode takes no other
// length, so a field added to Record has to be counted here as well as placed in Encode and
// Decode.
constexpr std::size_t kRecordBytes = kMarkerBytes + 4 + 4 + 8 * 8;
constexpr char kChunkMarker[] = "LUMOCHNK";
constexpr std::size_t kChunkMarkerBytes = sizeof kChunkMarker - 1;
// The checksum is the identity's last item: it covers the others.
constexpr std::size_t kChecksumBytes = 8;
// 8 + 4 + 4 + 8 + 8 = 32 bytes. OpenChunk finds the identity by counting this many bytes back from
// the end of the file.
constexpr std::size_t kIdentityBytes = kChunkMarkerBytes + 4 + 4 + 8 + kChecksumBytes;

// Appends the value as it lies in memory: the argument's type sets the width and the machine sets
// the byte order. A field whose type changes therefore changes the layout.
template <class T>
void Put(std::string& bytes, T value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof value);
}

// Moves `at` on by the size of T, so calls must follow the order and widths of the Put calls. The
// length is not compared here: the caller checks it first. memcpy allows an offset that is not
// aligned for T.
template <class T>
T Take(const std::string& bytes, std::size_t& at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

std::string Hex(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

// The four figures of the record, then each other item in which it differs
// from `other`.
std::string Figures(const Record& record, const Record& other) {
    std::string text = "loans " + std::to_string(record.tapeLoans) + ", bytes " + std::to_string(record.tapeBytes) +
                       ", chunk size " + std::to_string(record.chunkSize) + ", chunks " + std::to_string(record.chunks);
    // From here on an item is printed only when the two records differ in it, so the text points
    // at the cause of the mismatch.
    if (record.tapeDigest != other.tapeDigest) text += ", tape digest " + Hex(record.tapeDigest);
    if (record.loanSelected != other.loanSelected)
        text += ", loan selection " + (record.loanSelected > 0 ? std::to_string(record.loanSelected) : "ALL");
    if (record.keyColumn != other.keyColumn) text += ", key column " + std::to_string(record.keyColumn);
    if (record.fieldsDigest != other.fieldsDigest) text += ", field definitions " + Hex(record.fieldsDigest);
    if (record.inputOverrideDigest != other.inputOverrideDigest)
        text += ", input override " + (record.inputOverrideDigest != 0 ? Hex(record.inputOverrideDigest) : "none");
    return text;
}

std::string FileName(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// "lumobin/rmbs" gives "lumobin", a bare "rmbs" gives ".", and "/rmbs" gives "/", where cutting at
// position 0 would leave an empty path.
std::string Folder(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return ".";
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

// The chunk number of `name` when it is the name ChunkPath gives a chunk of
// `prefix` ("<stem>_<file>_"); -1 otherwise.
int ChunkNumber(const std::string& name, const std::string& prefix) {
    static const std::string kEnding = ".lumobin";
    // A name must be longer than prefix and ending together, which leaves at least one character
    // for the number and keeps the lengths below from wrapping. With the prefix "rmbs_0_",
    // "rmbs_0_12.lumobin" leaves "12" and "rmbs_0_.lumobin" is refused.
    if (name.size() <= prefix.size() + kEnding.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kEnding.size(), kEnding.size(), kEnding) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - kEnding.size());
    // A chunk number is written without leading zeros and fits an int.
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(digits);
}

}  // namespace

std::string RecordPath(const std::string& base, int dataFile) {
    return base + "_" + std::to_string(dataFile) + ".lumobin";
}

// ChunksFrom builds its names here while OpenChunk asks the stream for them, so the two spellings
// have to stay the same.
std::string ChunkPath(const std::string& base, int dataFile, int chunk) {
    return base + "_" + std::to_string(dataFile) + "_" + std::to_string(chunk) + ".lumobin";
}

std::string Encode(const Record& record) {
    std::string bytes(kMarker, kMarkerBytes);
    Put(bytes, kFormat);
    Put(bytes, record.chunks);
    Put(bytes, record.chunkSize);
    Put(bytes, record.tapeBytes);
    Put(bytes, record.tapeLoans);
    Put(bytes, record.tapeDigest);
    Put(bytes, record.loanSelected);
    Put(bytes, record.keyColumn);
    Put(bytes, record.fieldsDigest);
    Put(bytes, record.inputOverrideDigest);
    return bytes;
}

std::optional<Record> Decode(const std::string& bytes) {
    // The length is settled before the first Take, which does not check it. The format is compared
    // next, before a field is read by this layout.
    if (bytes.size() != kRecordBytes || bytes.compare(0, kMarkerBytes, kMarker) != 0) return std::nullopt;
    std::size_t at = kMarkerBytes;
    if (Take<std::uint32_t>(bytes, at) != kFormat) return std::nullopt;
    Record record;
    record.chunks = Take<std::uint32_t>(bytes, at);
    record.chunkSize = Take<std::int64_t>(bytes, at);
    record.tapeBytes = Take<std::uint64_t>(bytes, at);
    record.tapeLoans = Take<std::uint64_t>(bytes, at);
    record.tapeDigest = Take<std::uint64_t>(bytes, at);
    record.loanSelected = Take<std::int64_t>(bytes, at);
    record.keyColumn = Take<std::int64_t>(bytes, at);
    record.fieldsDigest = Take<std::uint64_t>(bytes, at);
    record.inputOverrideDigest = Take<std::uint64_t>(bytes, at);
    return record;
}

Record Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    // A directory can open as a stream on Linux, so it is asked about separately and counts as a
    // missing record.
    if (!file.is_open() || std::filesystem::is_directory(path, error))
        throw std::runtime_error("Binary loan cache " + path + " is missing: write the cache again");
    // More than a record's bytes are not read: they make no record anyway.
    std::string bytes(kRecordBytes + 1, '\0');
    // A good file holds one byte less than is asked for, so this read ends early and sets the fail
    // bit; gcount, not the stream's state, tells what came. A longer file yields 81 bytes, which
    // Decode refuses by their number.
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    const std::optional<Record> record = Decode(bytes);
    if (!record)
        throw std::runtime_error("Binary loan cache " + path +
                                 " is not a cache record of this program: write the cache again");
    return *record;
}

// Both failures of Read are runtime_error and become an empty result; an exception of another
// kind, such as bad_alloc, still reaches the caller.
std::optional<Record> TryRead(const std::string& path) {
    try {
        return Read(path);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

void Check(const Record& stored, const Record& now, const std::string& recordPath, const std::string& tapePath) {
    if (stored == now) return;
    // Figures is called twice with its arguments swapped, so both sides list the same differing
    // items, each with its own value: "key column 4" for the cache and "key column 3" for now.
    throw std::runtime_error("Binary loan cache " + recordPath + " was not written for the tape " + tapePath +
                             " (cache: " + Figures(stored, now) + "; now: " + Figures(now, stored) +
                             "): write the cache again");
}

// Covers every field, the chunk count included, so the record must be final before the first chunk
// takes its commit; a later change would make OpenChunk refuse the chunks.
std::uint64_t Commit(const Record& record) {
    const std::string bytes = Encode(record);
    return XXH3_64bits(bytes.data(), bytes.size());
}

void WriteChunkIdentity(rmbs::global::OutputSerialisedStream& stream, int dataFile, int chunk, std::uint64_t commit) {
    std::string identity(kChunkMarker, kChunkMarkerBytes);
    Put(identity, static_cast<std::uint32_t>(dataFile));
    Put(identity, static_cast<std::uint32_t>(chunk));
    Put(identity, commit);
    stream.write(identity.data(), identity.size());
    // Taken after the commit and before the checksum itself is written: it covers the table and
    // the identity's other items, the same bytes OpenChunk digests again.
    const std::uint64_t checksum = stream.digest();
    stream.write(&checksum, sizeof checksum);
}

void OpenChunk(rmbs::global::InputSerialisedStream& stream, int dataFile, int chunk, std::uint64_t commit,
               const std::string& recordPath, bool checksum) {
    const std::string path = stream.getFileName(dataFile, chunk);
    // Always throws, so the code after each call can rely on the condition it tested.
    auto refuse = [&path](const std::string& why) {
        throw std::runtime_error("Binary loan cache file " + path + " " + why + ": write the cache again");
    };
    if (!stream.open()) refuse("is missing");
    const std::string_view bytes = stream.bytes();
    // The size is tested first, since the subtraction would wrap for a file shorter than an
    // identity.
    if (bytes.size() < kIdentityBytes ||
        bytes.compare(bytes.size() - kIdentityBytes, kChunkMarkerBytes, kChunkMarker) != 0)
        refuse("is cut short or is not a chunk of this program");
    const std::string identity(bytes.substr(bytes.size() - kIdentityBytes + kChunkMarkerBytes));
    std::size_t at = 0;
    const auto storedFile = Take<std::uint32_t>(identity, at);
    const auto storedChunk = Take<std::uint32_t>(identity, at);
    const auto storedCommit = Take<std::uint64_t>(identity, at);
    const auto storedChecksum = Take<std::uint64_t>(identity, at);
    const bool placed = storedFile == static_cast<std::uint32_t>(dataFile) &&
                        storedChunk == static_cast<std::uint32_t>(chunk) && storedCommit == commit;
    // A changed byte of the identity is named as a change, not as the chunk
    // or cache it would make the file.
    if (checksum || !placed) {
        // All bytes but the last 8, which hold the checksum. A misplaced but whole chunk passes
        // this test and is named by its place or commit below.
        const std::uint64_t digest = XXH3_64bits(bytes.data(), bytes.size() - kChecksumBytes);
        if (digest != storedChecksum)
            refuse("was changed after it was written (its bytes give the checksum " + Hex(digest) + ", it holds " +
                   Hex(storedChecksum) + ")");
    }
    if (storedFile != static_cast<std::uint32_t>(dataFile) || storedChunk != static_cast<std::uint32_t>(chunk))
        refuse("holds chunk " + std::to_string(storedChunk) + " of data file " + std::to_string(storedFile) +
               " where chunk " + std::to_string(chunk) + " of data file " + std::to_string(dataFile) + " is read");
    if (storedCommit != commit)
        refuse("was written with another record than " + recordPath + " (commit " + Hex(storedCommit) +
               " where the record's is " + Hex(commit) + ")");
    // Hides the identity from whoever reads the table: a file of 37 bytes then ends at byte 5.
    stream.endAt(bytes.size() - kIdentityBytes);
}

void FieldDefinitions::Add(const std::string& text) {
    // Each text with its length: no two lists of texts give one digest.
    text_ += std::to_string(text.size());
    // "loanID" and "" become "6:loanID0:", while "loanI" and "D" become "5:loanI1:D", though the
    // letters in a row are the same.
    text_ += ':';
    text_ += text;
}

void FieldDefinitions::AddField(int datatypeCode, const std::string& code, const std::string& defaultText,
                                const std::string& listCode, const LookupList* list) {
    Add("field");
    Add(std::to_string(datatypeCode));
    Add(code);
    Add(defaultText);
    Add(listCode);
    if (!list) return;
    // The list decodes the field's cells, and a chunk holds it with them.
    for (const std::string& name : list->Names()) Add(name);
    // The titles between the parts keep an item at the end of one part from counting as the start
    // of the next.
    Add("texts");
    for (const std::string& text : list->DisplayTexts()) Add(text);
    Add("codes");
    for (const int value : list->ValueCodes()) Add(std::to_string(value));
    Add("table");
    for (const int value : list->ValueTable()) Add(std::to_string(value));
    Add("names");
    for (const auto& [name, item] : list->NameTableCopy()) {
        Add(name);
        Add(std::to_string(item));
    }
    Add(list->HasDisplayTexts() ? "display" : "plain");
}

// The label keeps the two override files apart when they name the same field.
void FieldDefinitions::AddOverridden(bool input, const std::string& code) {
    Add(input ? "input override" : "calculated override");
    Add(code);
}

std::uint64_t FieldDefinitions::Digest() const { return XXH3_64bits(text_.data(), text_.size()); }

std::uint64_t FileDigest(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) throw std::runtime_error("Cannot open file " + path);
    // The deleter frees the state on every way out, the throw after a failed read included.
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), XXH3_freeState);
    if (!state) throw std::bad_alloc();
    XXH3_64bits_reset(state.get());
    std::string buffer(1 << 20, '\0');
    // The last read is usually short and ends the loop, yet its gcount bytes are still digested.
    // An empty file adds 0 bytes and gives the digest of no data.
    while (file) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        XXH3_64bits_update(state.get(), buffer.data(), static_cast<std::size_t>(file.gcount()));
    }
    // Reaching the end sets the eof and fail bits but not the bad bit, so this tells a read error
    // from a normal end.
    if (file.bad()) throw std::runtime_error("Cannot open file " + path);
    return XXH3_64bits_digest(state.get());
}

std::uint64_t FileBytes(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    // An empty file gives 0 too, so 0 alone does not show a failure.
    return error ? 0 : static_cast<std::uint64_t>(bytes);
}

std::vector<std::string> ChunksFrom(const std::string& base, int dataFile, int first) {
    const std::string folder = Folder(base);
    const std::string prefix = FileName(base) + "_" + std::to_string(dataFile) + "_";
    std::vector<int> numbers;
    std::error_code error;
    // A folder that cannot be opened sets `error`, which skips the loop and gives an empty list.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const int number = ChunkNumber(entry->path().filename().string(), prefix);
        std::error_code kind;
        // ChunkNumber's -1 drops out here as long as `first` is not negative. `kind` is kept apart
        // from `error` so that a failed type query does not end the loop.
        if (number >= first && !entry->is_directory(kind)) numbers.push_back(number);
    }
    // Directory entries come in no set order; sorting numbers instead of names puts chunk 10 after
    // chunk 2.
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> chunks;
    for (const int number : numbers) chunks.push_back(ChunkPath(base, dataFile, number));
    return chunks;
}

}  // namespace loan_cache
