#pragma once
// An open text file read at any 64-bit position, from any thread (each read
// is one positional read of the system, which shares no file offset). The
// tape's index, the chunk readers and the override readers all read through
// it.

#include <cstddef>
#include <cstdint>
#include <string>

class TapeFile {
public:
    // Throws "Cannot open file <path>" when the file cannot be opened.
    explicit TapeFile(const std::string& path);
    ~TapeFile();
    TapeFile(const TapeFile&) = delete;
    TapeFile& operator=(const TapeFile&) = delete;

    // Reads up to `bytes` bytes at `position` into `into`; fewer only at the
    // end of the file.
    std::size_t Read(std::int64_t position, char* into, std::size_t bytes) const;
    // The length of the byte-order mark the file starts with (0 without).
    std::size_t BomLength() const;
    // The size the file has now.
    std::int64_t Size() const;

private:
    int descriptor_;
};
