#pragma once
// Reads a text file the way the tape readers take it: each read returns at
// most kMaxLineChars characters and ends after a line feed or at that limit,
// so a longer line comes in several reads. A carriage return directly before
// a line feed belongs to the line end and is dropped.
//
// A file is compared, when it is opened and when its end is reached, with
// the one the run first read under its path (core/input_identity.h); the
// reader takes the digest of the bytes it reads for that.

#include <xxhash.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/file_lines.h"
#include "core/input_identity.h"

class LineReader {
public:
    LineReader() = default;
    explicit LineReader(const std::string& path) { Open(path); }
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    void Close();
    // The next read into `line` (its line feed kept when the read reached
    // one); false at the end of the file.
    bool ReadLine(std::string& line);

    // Once a read has met the end of the file: the XXH3 digest (64 bits) of
    // its bytes, and what the system says of the open file (nothing when it
    // cannot be asked).
    std::uint64_t Digest() const { return XXH3_64bits_digest(digest_.get()); }
    std::optional<input_identity::FileState> State() const;

private:
    bool Fill();
    // input_identity::Check of the open file, with the digest of its bytes
    // once all are read; closes it before it throws.
    void CheckIdentity(bool atEnd);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    bool firstBlock_ = false;
    bool ended_ = false;
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> digest_{nullptr, XXH3_freeState};
};
