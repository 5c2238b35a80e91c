#include "engine/loan_cache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace loan_cache {

namespace {

constexpr char kMarker[] = "LUMOLOAN";
constexpr std::size_t kMarkerBytes = sizeof kMarker - 1;
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kRecordBytes = kMarkerBytes + 4 + 4 + 8 + 8 + 8;

template <class T>
void Put(std::string& bytes, T value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof value);
}

template <class T>
T Take(const std::string& bytes, std::size_t& at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

std::string Figures(const Record& record) {
    return "loans " + std::to_string(record.tapeLoans) + ", bytes " + std::to_string(record.tapeBytes) +
           ", chunk size " + std::to_string(record.chunkSize) + ", chunks " + std::to_string(record.chunks);
}

std::string FileName(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Folder(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return ".";
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

// The chunk number of `name` when it is the name ChunkPath gives a chunk of
// `prefix` ("<stem>_<file>_"); -1 otherwise.
int ChunkNumber(const std::string& name, const std::string& prefix) {
    static const std::string kEnding = ".lumobin";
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
    return bytes;
}

std::optional<Record> Decode(const std::string& bytes) {
    if (bytes.size() != kRecordBytes || bytes.compare(0, kMarkerBytes, kMarker) != 0) return std::nullopt;
    std::size_t at = kMarkerBytes;
    if (Take<std::uint32_t>(bytes, at) != kFormat) return std::nullopt;
    Record record;
    record.chunks = Take<std::uint32_t>(bytes, at);
    record.chunkSize = Take<std::int64_t>(bytes, at);
    record.tapeBytes = Take<std::uint64_t>(bytes, at);
    record.tapeLoans = Take<std::uint64_t>(bytes, at);
    return record;
}

Record Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    if (!file.is_open() || std::filesystem::is_directory(path, error))
        throw std::runtime_error("Binary loan cache " + path + " is missing: write the cache again");
    // More than a record's bytes are not read: they make no record anyway.
    std::string bytes(kRecordBytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    const std::optional<Record> record = Decode(bytes);
    if (!record)
        throw std::runtime_error("Binary loan cache " + path +
                                 " is not a cache record of this program: write the cache again");
    return *record;
}

std::optional<Record> TryRead(const std::string& path) {
    try {
        return Read(path);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

void Check(const Record& stored, const Record& now, const std::string& recordPath, const std::string& tapePath) {
    if (stored == now) return;
    throw std::runtime_error("Binary loan cache " + recordPath + " was not written for the tape " + tapePath +
                             " (cache: " + Figures(stored) + "; now: " + Figures(now) + "): write the cache again");
}

std::uint64_t FileBytes(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(bytes);
}

std::vector<std::string> ChunksFrom(const std::string& base, int dataFile, int first) {
    const std::string folder = Folder(base);
    const std::string prefix = FileName(base) + "_" + std::to_string(dataFile) + "_";
    std::vector<int> numbers;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const int number = ChunkNumber(entry->path().filename().string(), prefix);
        std::error_code kind;
        if (number >= first && !entry->is_directory(kind)) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> chunks;
    for (const int number : numbers) chunks.push_back(ChunkPath(base, dataFile, number));
    return chunks;
}

}  // namespace loan_cache
