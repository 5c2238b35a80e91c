#pragma once
// Reads a file line by line through one large buffer. A line is handed out as
// a view into that buffer, so reading costs no allocation per line.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class LineReader {
public:
    // Opens `path` for reading; IsOpen() tells whether that worked.
    explicit LineReader(const std::string& path, std::size_t bufferSize = 1 << 20);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

    // The next line without its line end ("\n", or "\r\n" as one line end).
    // The view stays valid until the next call. A last line without a line
    // end is still a line. Returns false at the end of the file and after a
    // failed read; Failed() tells the two apart.
    bool Next(std::string_view& line);

    bool Failed() const { return failed_; }

private:
    // Reads more bytes behind the unread rest; false at the end of the file
    // or on a read error.
    bool Fill();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;  // first unread byte
    std::size_t end_ = 0;    // one past the last byte read
    bool eof_ = false;
    bool failed_ = false;
};
