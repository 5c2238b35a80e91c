#pragma once
// Reads the data tape and the header file line by line through a large
// buffer. A line is read whole whatever its length, a NUL character
// included; one carriage return before the line feed belongs to the line
// end; a byte-order mark at its start is no part of it.

#include <cstdio>
#include <memory>
#include <string>

#include "tapevet/tape_engine.h"

// The `size` bytes at `data` as a tape line: ended by a line feed (not among
// the bytes) when `lineFeed` is true, else by the end of the file. A UTF-8
// byte-order mark that starts the line is left out of its text and noted.
TapeLine MakeTapeLine(const char* data, std::size_t size, bool lineFeed);

class TapeReader {
public:
    TapeReader() = default;
    ~TapeReader();
    TapeReader(const TapeReader&) = delete;
    TapeReader& operator=(const TapeReader&) = delete;

    bool Open(const std::string& path);
    // The next line; false at the end of the file. The line's text stays
    // valid until the next call.
    bool Next(TapeLine& line);

private:
    bool Fill();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    std::string spill_;  // a line that runs over the end of the buffer
};
