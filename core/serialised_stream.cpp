/*
 * Writes and reads chunk files that hold values as their raw bytes, without marks for type or
 * name, so a reader must ask for them in the order and types they were written in. The writer
 * opens its file at the first write and keeps a hash of the bytes. It either writes a pending file
 * that takes its final name on close, or a file from an opener, whose owner commits it. The reader
 * maps the whole file into memory and checks each read against its end. Both build the file name
 * from a base path and two indexes, which must be set before the chunk is opened.
 */
#include "core/serialised_stream.h"

#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <xxhash.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace rmbs::global {

namespace {
// 1,048,576 bytes. The buffer serves the writer's own file as its stream buffer, and an opener's
// file as the place where small values are gathered.
constexpr std::size_t kWriteBufferBytes = 1 << 20;
}

SerialisedStream::SerialisedStream(std::string basePath) : basePath_(std::move(basePath)) {}

// Also stores the indexes, which decide the name at the next open. A file that is open stays the
// one in use, so a writer must be closed before the next chunk goes to the new name.
std::string SerialisedStream::getFileName(int fileIndex, int chunkIndex) {
    fileIndex_ = fileIndex;
    chunkIndex_ = chunkIndex;
    return getCurrentFileName();
}

// The base path "out/run" with file 2 and chunk 5 gives "out/run_2_5.lumobin".
std::string SerialisedStream::getCurrentFileName() const {
    return basePath_ + "_" + std::to_string(fileIndex_) + "_" + std::to_string(chunkIndex_) + ".lumobin";
}

// Cuts at the last slash or backslash: "out/run" gives "out" and "/run" gives an empty text. A
// path without either comes back whole.
std::string FolderOfPath(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(0, cut);
}

// ---------------------------------------------------------------- writer

void OutputSerialisedStream::DigestState::operator()(XXH3_state_s* state) const { XXH3_freeState(state); }

// Creates the folder but no file; that waits for the first write. The number of exceptions in
// flight is kept for the destructor to compare with.
OutputSerialisedStream::OutputSerialisedStream(int number, const std::string& basePath)
    : SerialisedStream(basePath),
      number_(number),
      exceptionsAtStart_(std::uncaught_exceptions()),
      digest_(XXH3_createState()) {
    if (!digest_) throw std::bad_alloc();
    XXH3_64bits_reset(digest_.get());
    const std::string folder = FolderOfPath(basePath);
    if (folder.empty()) return;
    // With an error code the file system calls report a failure instead of throwing it.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) std::filesystem::create_directories(folder, error);
    // A folder that cannot be created shows as a file that does not open.
}

// Builds on the other constructor, so the folder is created here too. The opener returns a
// reference that is kept as a pointer, so its file must live until this stream is closed or
// destroyed.
OutputSerialisedStream::OutputSerialisedStream(int number, const std::string& basePath, FileOpener opener)
    : OutputSerialisedStream(number, basePath) {
    opener_ = std::move(opener);
}

OutputSerialisedStream::~OutputSerialisedStream() {
    // More exceptions than at the start mean that the stream is being left by a throw and its
    // chunk is unfinished. The comparison is with the start and not with zero, so a stream made
    // while another exception is in flight still closes normally: 1 > 1 is false.
    if (std::uncaught_exceptions() > exceptionsAtStart_) {
        if (file_.is_open()) file_.close();
        pending_.reset();  // removes the unfinished chunk
        // An opened file stays with its owner, who keeps or drops it.
        opened_ = nullptr;
        return;
    }
    // A destructor must not let an exception out, since that would end the program, and close
    // passes on the failures of an opener's file.
    try {
        close();
    } catch (const std::exception&) {
        // The opened file remembers its failure and is never committed.
    }
}

// Called by each write, so it returns at once while a file is open. Opening starts the hash again,
// which makes the digest belong to one chunk.
void OutputSerialisedStream::openIfClosed() {
    if (opener_) {
        if (opened_) return;
        opened_ = &opener_(getCurrentFileName());
        buffered_ = 0;
        XXH3_64bits_reset(digest_.get());
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kWriteBufferBytes);
        return;
    }
    // After a failed opening the writes of this chunk do not try again; close clears the mark for
    // the next one.
    if (file_.is_open() || openFailed_) return;
    file_.clear();
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kWriteBufferBytes);
    // Set before the file is opened, because a file stream may ignore a buffer given to it later.
    file_.rdbuf()->pubsetbuf(buffer_.get(), kWriteBufferBytes);
    try {
        pending_ = std::make_unique<lumo::files::PendingFile>(getCurrentFileName());
    } catch (const std::exception&) {
        // A chunk file that cannot be written is left out, as an unopenable
        // one always was: the run reads its tape instead next time.
        openFailed_ = true;
        return;
    }
    // The bytes go to the pending file's own path, so an earlier chunk of the final name stays
    // until the commit.
    file_.open(pending_->Path(), std::ios::out | std::ios::binary | std::ios::trunc);
    XXH3_64bits_reset(digest_.get());
}

// Hands the gathered bytes to the opener's file. The count is set to zero before the write, so
// that bytes whose write throws are not sent again by a later drain or close.
void OutputSerialisedStream::drain() {
    if (buffered_ == 0) return;
    const std::size_t bytes = buffered_;
    buffered_ = 0;
    // Digested in the pieces the file takes: the values come a few bytes each.
    XXH3_64bits_update(digest_.get(), buffer_.get(), bytes);
    opened_->Write(std::string_view(buffer_.get(), bytes));
}

// Opens the file even for zero bytes, so a chunk holding nothing still gets a file. When its own
// file could not be opened, the stream drops the bytes, but they still enter the hash.
void OutputSerialisedStream::write(const void* bytes, std::size_t n) {
    openIfClosed();
    if (n == 0) return;
    if (!opened_) {
        XXH3_64bits_update(digest_.get(), bytes, n);
        file_.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
        return;
    }
    // Values of a few bytes each are gathered: the file takes large pieces.
    if (n > kWriteBufferBytes - buffered_) drain();
    // The buffer is empty here, because a piece this large has made any gathered bytes drain
    // first. Writing it directly therefore keeps the bytes in order.
    if (n >= kWriteBufferBytes) {
        XXH3_64bits_update(digest_.get(), bytes, n);
        opened_->Write(std::string_view(static_cast<const char*>(bytes), n));
        return;
    }
    // There is room now. With 1,048,570 bytes gathered, 8 more do not fit the 6 left, so the
    // buffer was drained and they go to its start.
    std::memcpy(buffer_.get() + buffered_, bytes, n);
    buffered_ += n;
}

// Writes a two-byte length and then that many bytes, with no end mark. The second write uses the
// length as stored, so the reader's next value starts where it expects it.
void OutputSerialisedStream::writeString(const std::string& text) {
    const auto length = static_cast<std::uint16_t>(text.size());
    write(&length, sizeof length);
    write(text.data(), length);
}

// Ends the chunk, and does nothing when none is open, so the destructor may call it again. The
// hash is not reset here, so digest still gives the chunk's value afterwards, until the next
// opening.
void OutputSerialisedStream::close() {
    if (opener_) {
        if (!opened_) return;
        lumo::files::OutputFile* file = opened_;
        // Forgotten before the last write, so that if this throws, the destructor does not write
        // to the file a second time.
        opened_ = nullptr;
        const std::size_t bytes = buffered_;
        buffered_ = 0;
        if (bytes) {
            XXH3_64bits_update(digest_.get(), buffer_.get(), bytes);
            file->Write(std::string_view(buffer_.get(), bytes));
        }
        file->Close();
        return;
    }
    // Closing writes out the buffer and marks the stream as failed when that does not succeed. It
    // must therefore come before the stream is tested below.
    if (file_.is_open()) file_.close();
    openFailed_ = false;
    if (!pending_) return;
    // Only a chunk written whole takes its final name; the pending file
    // removes anything else.
    if (file_) {
        // A move that fails is not reported: the chunk is left out, as when its file cannot be
        // created.
        try {
            pending_->Commit();
        } catch (const std::exception&) {
        }
    }
    pending_.reset();
}

// Gives the hash of the bytes written since the last opening. Writing may go on afterwards, since
// taking the value does not end the hash.
std::uint64_t OutputSerialisedStream::digest() {
    // Gathered bytes enter the hash only when they are drained, while those for the stream's own
    // file were hashed as they came.
    if (opened_) drain();
    return XXH3_64bits_digest(digest_.get());
}

// ---------------------------------------------------------------- reader

InputSerialisedStream::InputSerialisedStream(const std::string& basePath) : SerialisedStream(basePath) {}

InputSerialisedStream::~InputSerialisedStream() = default;

// Returns false when a file is already open or the chunk cannot be opened or mapped. The members
// change only after everything has succeeded, so a failure leaves the chunk mapped before as it
// was.
bool InputSerialisedStream::open() {
    if (file_.is_open()) return false;
    const std::string name = getCurrentFileName();
    std::ifstream file(name, std::ios::in | std::ios::binary);
    if (!file.is_open()) return false;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(name, error);
    if (error) return false;
    std::shared_ptr<boost::interprocess::file_mapping> mapping;
    std::shared_ptr<boost::interprocess::mapped_region> region;
    // An empty file cannot be mapped. It opens with no data and size 0, so the first read of a
    // byte reports it as truncated.
    if (bytes > 0) {
        try {
            mapping = std::make_shared<boost::interprocess::file_mapping>(name.c_str(),
                                                                          boost::interprocess::read_only);
            region = std::make_shared<boost::interprocess::mapped_region>(*mapping, boost::interprocess::read_only);
        } catch (const boost::interprocess::interprocess_exception&) {
            return false;
        }
    }
    file_ = std::move(file);
    mapping_ = std::move(mapping);
    region_ = std::move(region);
    data_ = region_ ? static_cast<const char*>(region_->get_address()) : nullptr;
    size_ = region_ ? region_->get_size() : 0;
    position_ = 0;
    // Kept for error messages, because the indexes may already name another chunk while this one
    // is read.
    mappedName_ = name;
    return true;
}

// Closes the stream but keeps the mapping, so the data can still be read until the next successful
// open. It also lets open accept another chunk.
void InputSerialisedStream::close() {
    if (file_.is_open()) file_.close();
}

// Lets reading end before the file does, at an offset counted from its start. With size 100 and
// position 40, ends from 40 to 100 are accepted. An end before the position would make the
// remaining size below wrap round to a huge number.
void InputSerialisedStream::endAt(std::size_t end) {
    if (end > size_ || end < position_)
        throw std::logic_error("InputSerialisedStream::endAt beyond the file or before the read position");
    size_ = end;
}

void InputSerialisedStream::ensureAvailable(std::uint64_t n) const {
    // Compared with what is left and not as position plus n, which could overflow for a huge n.
    // The position never passes the size, so the difference is not negative.
    if (n <= size_ - position_) return;
    // A foreign or truncated file must not be read past its end.
    throw std::runtime_error("Binary data file " + (mappedName_.empty() ? getCurrentFileName() : mappedName_) +
                             " is truncated or not a file of this program (reading " + std::to_string(n) +
                             " bytes at offset " + std::to_string(position_) + " of " + std::to_string(size_) + ")");
}

void InputSerialisedStream::read(void* target, std::size_t n) {
    ensureAvailable(n);
    // An empty file has no data pointer, and memcpy must not be given a null one even for zero
    // bytes.
    if (n) std::memcpy(target, data_ + position_, n);
    position_ += n;
}

// A stored length of 0 leaves the text as it was, so a caller that needs an empty text must pass
// one, as ReadEntries does with a new key.
void InputSerialisedStream::readString(std::string& text) {
    std::uint16_t length = 0;
    read(&length, sizeof length);
    if (length == 0) return;
    ensureAvailable(length);  // before the text grows for it
    text.resize(length);
    read(text.data(), length);
}

// ---------------------------------------------------------------- values

void writeInt32(OutputSerialisedStream& stream, std::int32_t value) { stream.write(&value, sizeof value); }
void writeUInt32(OutputSerialisedStream& stream, std::uint32_t value) { stream.write(&value, sizeof value); }
void writeDouble(OutputSerialisedStream& stream, double value) { stream.write(&value, sizeof value); }
// Stored as one byte of 0 or 1, because the language does not fix the size of a bool. Reading
// takes any other value than 0 as true.
void writeFlag(OutputSerialisedStream& stream, bool value) {
    const std::uint8_t byte = value ? 1 : 0;
    stream.write(&byte, 1);
}

namespace {
// Writes a four-byte count and then the elements as they lie in memory, so T must be a plain type
// without pointers. Three ints take 4 + 12 = 16 bytes.
template <class T>
void WriteRawVector(OutputSerialisedStream& stream, const std::vector<T>& values) {
    writeUInt32(stream, static_cast<std::uint32_t>(values.size()));
    stream.write(values.data(), values.size() * sizeof(T));
}

// Reads what WriteRawVector wrote. With keepOnZero a count of 0 leaves the values the caller
// passed in; without it the vector is emptied.
template <class T>
void ReadRawVector(InputSerialisedStream& stream, std::vector<T>& values, bool keepOnZero) {
    std::uint32_t count = 0;
    readUInt32(stream, count);
    if (count == 0 && keepOnZero) return;
    // Check the size first: a foreign count must not allocate gigabytes.
    stream.ensureAvailable(static_cast<std::uint64_t>(count) * sizeof(T));
    values.resize(count);
    stream.read(values.data(), count * sizeof(T));
}

// Writes the pairs in key order but not their number. ReadEntries starts with a four-byte count,
// so the caller must write that first.
template <class Map>
void WriteEntries(OutputSerialisedStream& stream, const Map& map) {
    for (const auto& [key, value] : map) {
        stream.writeString(key);
        writeInt32(stream, value);
    }
}

// Adds to the map without clearing it. For a key that is already there emplace keeps the old
// value, but the pair is still read, so the position stays right. A false count ends in the error
// of a read past the end, and the map grows only by pairs really read.
template <class Map>
void ReadEntries(InputSerialisedStream& stream, Map& map) {
    std::uint32_t count = 0;
    readUInt32(stream, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        std::int32_t value = 0;
        stream.readString(key);
        readInt32(stream, value);
        map.emplace(std::move(key), value);
    }
}
}  // namespace

void writeVectorInt32(OutputSerialisedStream& stream, const std::vector<int>& values) { WriteRawVector(stream, values); }
void writeVectorDouble(OutputSerialisedStream& stream, const std::vector<double>& values) {
    WriteRawVector(stream, values);
}
void writeVectorChar(OutputSerialisedStream& stream, const std::vector<char>& values) { WriteRawVector(stream, values); }
void writeVectorChar(OutputSerialisedStream& stream, const std::vector<std::uint8_t>& values) {
    WriteRawVector(stream, values);
}
// Writes the count and then each string with its own length: "ab" and an empty string take 4 + 4 +
// 2 = 10 bytes.
void writeVectorString(OutputSerialisedStream& stream, const std::vector<std::string>& values) {
    writeUInt32(stream, static_cast<std::uint32_t>(values.size()));
    for (const auto& value : values) stream.writeString(value);
}
void serialiseStringIntMapEntries(OutputSerialisedStream& stream, const std::map<std::string, int, std::less<>>& map) {
    WriteEntries(stream, map);
}
void serialiseStringIntMapEntries(OutputSerialisedStream& stream, const std::map<std::string, int>& map) {
    WriteEntries(stream, map);
}

void readInt32(InputSerialisedStream& stream, std::int32_t& value) { stream.read(&value, sizeof value); }
void readUInt32(InputSerialisedStream& stream, std::uint32_t& value) { stream.read(&value, sizeof value); }
void readDouble(InputSerialisedStream& stream, double& value) { stream.read(&value, sizeof value); }
void readFlag(InputSerialisedStream& stream, bool& value) {
    std::uint8_t byte = 0;
    stream.read(&byte, 1);
    value = byte != 0;
}
// An empty stored vector leaves the caller's values in place, here and for doubles, whereas the
// char versions below empty theirs.
void readVectorInt32(InputSerialisedStream& stream, std::vector<int>& values) { ReadRawVector(stream, values, true); }
void readVectorDouble(InputSerialisedStream& stream, std::vector<double>& values) {
    ReadRawVector(stream, values, true);
}
void readVectorChar(InputSerialisedStream& stream, std::vector<char>& values) { ReadRawVector(stream, values, false); }
void readVectorChar(InputSerialisedStream& stream, std::vector<std::uint8_t>& values) {
    ReadRawVector(stream, values, false);
}
void readVectorString(InputSerialisedStream& stream, std::vector<std::string>& values) {
    std::uint32_t count = 0;
    readUInt32(stream, count);
    // Every string takes at least its two length bytes.
    stream.ensureAvailable(static_cast<std::uint64_t>(count) * 2);
    // Elements already in the vector are kept by the resize, and readString leaves such a text
    // unchanged where the stored one is empty.
    values.resize(count);
    for (auto& value : values) stream.readString(value);
}
void deserialiseStringIntMap(InputSerialisedStream& stream, std::map<std::string, int, std::less<>>& map) {
    ReadEntries(stream, map);
}
void deserialiseStringIntMap(InputSerialisedStream& stream, std::map<std::string, int>& map) {
    ReadEntries(stream, map);
}

}  // namespace rmbs::global
