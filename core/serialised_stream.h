#pragma once
// The program's own binary encoding: little-endian numbers, strings with a
// 16-bit length, vectors and maps with a 32-bit count. A chunk file is the
// plain concatenation of what its writer wrote; there is no header.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/commit/output_file.h"

struct XXH3_state_s;

namespace boost::interprocess {
class file_mapping;
class mapped_region;
}  // namespace boost::interprocess

namespace rmbs::global {

static_assert(std::endian::native == std::endian::little,
              "the binary files are written as the raw little-endian bytes of each value");

class OutputSerialisedStream;
class InputSerialisedStream;

// Every object that can write itself. Reading back is a separate
// `deserialise` of each class.
class Serialisable {
public:
    virtual ~Serialisable() = default;
    virtual void serialise(OutputSerialisedStream& stream) const = 0;
};

// Names the chunk files of one cache: <base>_<file>_<chunk>.lumobin.
class SerialisedStream {
public:
    explicit SerialisedStream(std::string basePath);
    virtual ~SerialisedStream() = default;

    // The chunk file of (fileIndex, chunkIndex); makes them the current indexes.
    virtual std::string getFileName(int fileIndex, int chunkIndex);
    virtual std::string getCurrentFileName() const;
    virtual void close() = 0;

    const std::string& basePath() const { return basePath_; }
    int fileIndex() const { return fileIndex_; }
    int chunkIndex() const { return chunkIndex_; }

protected:
    std::string basePath_;
    int fileIndex_ = 0;
    int chunkIndex_ = 0;
};

// The folder part of a path: the text before its last "/" or "\"; the whole
// path when it has neither.
std::string FolderOfPath(const std::string& path);

// Writes the current chunk file, opened lazily at the first write.
//
// On its own, the stream writes a chunk under a temporary name, and the chunk
// takes its final name only when closed whole: by close(), or by the
// destructor unless an exception is unwinding through it; a chunk that cannot
// be written is left out. Given a FileOpener, it writes each chunk into the
// file the opener gives for the chunk's final name (one of a run's output
// files, core/commit/run_files.h, which take their names together): every write is
// checked, and close() writes out what is buffered and closes that file.
class OutputSerialisedStream : public SerialisedStream {
public:
    // The file to write for a final path; it throws when it cannot give one.
    using FileOpener = std::function<lumo::files::OutputFile&(const std::string& finalPath)>;

    // Creates the folder of `basePath` with its missing parents.
    OutputSerialisedStream(int number, const std::string& basePath);
    OutputSerialisedStream(int number, const std::string& basePath, FileOpener opener);
    ~OutputSerialisedStream() override;

    // Through an opener, these throw lumo::files::FileError "Cannot write
    // file <final>" when the file cannot take the bytes.
    void write(const void* bytes, std::size_t n);
    // u16 length, then the bytes; only the low 16 bits of the length count.
    void writeString(const std::string& text);
    void close() override;
    // The XXH3 digest (64 bits) of every byte written to the current chunk
    // so far, so that a chunk can end in a checksum of what precedes it.
    std::uint64_t digest();

    int number() const { return number_; }

private:
    struct DigestState {
        void operator()(XXH3_state_s* state) const;
    };

    void openIfClosed();
    // Hands the buffered bytes to the opened file.
    void drain();

    int number_;
    int exceptionsAtStart_;
    bool openFailed_ = false;
    std::unique_ptr<lumo::files::PendingFile> pending_;
    std::ofstream file_;
    std::unique_ptr<char[]> buffer_;
    FileOpener opener_;
    lumo::files::OutputFile* opened_ = nullptr;
    std::size_t buffered_ = 0;
    std::unique_ptr<XXH3_state_s, DigestState> digest_;
};

// Reads one chunk file through a read-only memory mapping.
class InputSerialisedStream : public SerialisedStream {
public:
    explicit InputSerialisedStream(const std::string& basePath);
    ~InputSerialisedStream() override;

    // Opens and maps the chunk of the current indexes; false when it does not
    // exist or cannot be read (nothing changes then). Fails on an open stream.
    bool open();
    void close() override;

    // Copies n bytes from the read position and advances it. Reading past the
    // end of the file throws std::runtime_error naming the file.
    void read(void* target, std::size_t n);
    // A length of 0 leaves `text` as it was.
    void readString(std::string& text);
    // Throws as read does unless n more bytes lie after the read position.
    void ensureAvailable(std::uint64_t n) const;

    std::size_t position() const { return position_; }
    std::size_t size() const { return size_; }
    // The open file's bytes up to its end (endAt), whatever the read position.
    std::string_view bytes() const { return {data_, size_}; }
    // Reads end at `end` bytes from the file's start, which must not lie
    // beyond the end: what follows is not read through the stream (a chunk's
    // identity after its table).
    void endAt(std::size_t end);

private:
    std::shared_ptr<boost::interprocess::file_mapping> mapping_;
    std::shared_ptr<boost::interprocess::mapped_region> region_;
    std::ifstream file_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    std::string mappedName_;
};

// Writers of the raw values and containers (the callers write counts first
// where the layout says so; these containers write their own count).
void writeInt32(OutputSerialisedStream& stream, std::int32_t value);
void writeUInt32(OutputSerialisedStream& stream, std::uint32_t value);
void writeDouble(OutputSerialisedStream& stream, double value);
void writeFlag(OutputSerialisedStream& stream, bool value);
void writeVectorInt32(OutputSerialisedStream& stream, const std::vector<int>& values);
void writeVectorDouble(OutputSerialisedStream& stream, const std::vector<double>& values);
void writeVectorChar(OutputSerialisedStream& stream, const std::vector<char>& values);
void writeVectorChar(OutputSerialisedStream& stream, const std::vector<std::uint8_t>& values);
void writeVectorString(OutputSerialisedStream& stream, const std::vector<std::string>& values);
// Each entry as string key and i32 value, in key order; the count is the caller's.
void serialiseStringIntMapEntries(OutputSerialisedStream& stream, const std::map<std::string, int, std::less<>>& map);
void serialiseStringIntMapEntries(OutputSerialisedStream& stream, const std::map<std::string, int>& map);

void readInt32(InputSerialisedStream& stream, std::int32_t& value);
void readUInt32(InputSerialisedStream& stream, std::uint32_t& value);
void readDouble(InputSerialisedStream& stream, double& value);
void readFlag(InputSerialisedStream& stream, bool& value);
// A count of 0 leaves the vector as it was.
void readVectorInt32(InputSerialisedStream& stream, std::vector<int>& values);
void readVectorDouble(InputSerialisedStream& stream, std::vector<double>& values);
// The vector always takes the stored count.
void readVectorChar(InputSerialisedStream& stream, std::vector<char>& values);
void readVectorChar(InputSerialisedStream& stream, std::vector<std::uint8_t>& values);
void readVectorString(InputSerialisedStream& stream, std::vector<std::string>& values);
// Count, then pairs; a key already in the map keeps its value.
void deserialiseStringIntMap(InputSerialisedStream& stream, std::map<std::string, int, std::less<>>& map);
void deserialiseStringIntMap(InputSerialisedStream& stream, std::map<std::string, int>& map);

}  // namespace rmbs::global
