#pragma once
// Reads the data tape in large blocks of whole lines, the next block read on
// a thread of its own while the current one is checked. The lines of a block
// are cut as TapeReader cuts them (MakeTapeLine): a carriage return before the
// line feed belongs to the line end, a byte-order mark at its start is no
// part of it, and the last line of the file needs no line feed.

#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include "tapevet/tape_reader.h"

class TapeBlockReader {
public:
    // `blockBytes` is how much is read at a time; a longer line makes its
    // block longer.
    explicit TapeBlockReader(std::size_t blockBytes = std::size_t{16} << 20);
    ~TapeBlockReader();
    TapeBlockReader(const TapeBlockReader&) = delete;
    TapeBlockReader& operator=(const TapeBlockReader&) = delete;

    bool Open(const std::string& path);

    // The next block: bytes that end with a whole line (or with the end of
    // the file). False at the end of the file. The bytes stay valid until
    // the next call.
    bool Next(const char*& data, std::size_t& size);

private:
    struct Block {
        std::unique_ptr<char[]> bytes;  // not cleared: every byte used is read first
        std::size_t capacity = 0;
        std::size_t size = 0;
        void Reserve(std::size_t bytesNeeded, std::size_t keep);
    };
    // Fills `block` with the carried-over part line and what follows it.
    void Read(Block& block);

    std::size_t blockBytes_;
    std::FILE* file_ = nullptr;
    bool end_ = false;
    std::string carry_;  // the start of a line that runs past the last block
    Block current_;
    Block ahead_;
    std::future<void> reading_;
};
