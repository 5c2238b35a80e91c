#pragma once
// Reads a file line by line through one large buffer. A line is handed out as
// a view into that buffer, so reading costs no allocation and no copy per
// line. The caller may ask the reader to keep the lines from a given one on:
// they then stay in the buffer (which grows when needed) until released.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class LineReader {
public:
    // Opens `path` for reading; IsOpen() tells whether that worked. The file
    // is read `readSize` bytes at a time, small enough for the bytes to be
    // still in the processor's cache when they are looked at; the buffer
    // grows beyond that only while kept lines need it.
    explicit LineReader(const std::string& path, std::size_t readSize = 1 << 18);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

    // The next line without its line end ("\n", or "\r\n" as one line end).
    // The view stays valid until the next call, or while kept. A last line
    // without a line end is still a line. Returns false at the end of the
    // file and after a failed read; Failed() tells the two apart.
    bool Next(std::string_view& line) {
        const char* start = buffer_.get() + begin_;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        if (lf == nullptr) return NextAfterFill(line);
        std::size_t length = static_cast<std::size_t>(lf - start);
        begin_ += length + 1;
        // The platform the tapes come from ends lines with CR LF; the CR
        // belongs to the line end, not to the last field.
        if (length > 0 && start[length - 1] == '\r') --length;
        line = std::string_view(start, length);
        return true;
    }

    bool Failed() const { return failed_; }

    // Keeps the bytes from `lineStart`, the start of the line last handed
    // out, in the buffer until Release(). The kept bytes may move when the
    // buffer is refilled: Kept() is where they start now.
    void Keep(const char* lineStart) { kept_ = static_cast<std::size_t>(lineStart - buffer_.get()); }
    void Release() { kept_ = kNothingKept; }
    // Null while nothing is kept.
    const char* Kept() const { return kept_ == kNothingKept ? nullptr : buffer_.get() + kept_; }

private:
    static constexpr std::size_t kNothingKept = static_cast<std::size_t>(-1);

    // Next() when the buffer holds no whole line.
    bool NextAfterFill(std::string_view& line);
    // Reads more bytes behind the unread rest; false at the end of the file
    // or on a read error.
    bool Fill();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t readSize_ = 0;
    std::size_t begin_ = 0;  // first unread byte
    std::size_t end_ = 0;    // one past the last byte read
    std::size_t kept_ = kNothingKept;
    bool eof_ = false;
    bool failed_ = false;
};
