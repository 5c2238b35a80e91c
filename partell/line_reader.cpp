#include "partell/line_reader.h"

#include <cstring>

LineReader::LineReader(const std::string& path, std::size_t bufferSize)
    : file_(std::fopen(path.c_str(), "rb")),
      buffer_(new char[bufferSize < 2 ? 2 : bufferSize]),
      capacity_(bufferSize < 2 ? 2 : bufferSize) {
    // Reads go straight into our own buffer; a second one inside the FILE
    // would only add a copy.
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
}

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::Fill() {
    if (file_ == nullptr || eof_ || failed_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {
        // One line fills the whole buffer: make room for the rest of it.
        const std::size_t grown = capacity_ * 2;
        std::unique_ptr<char[]> bigger(new char[grown]);
        std::memcpy(bigger.get(), buffer_.get(), end_);
        buffer_ = std::move(bigger);
        capacity_ = grown;
    }
    const std::size_t n = std::fread(buffer_.get() + end_, 1, capacity_ - end_, file_);
    if (n == 0) {
        if (std::ferror(file_)) {
            failed_ = true;
        } else {
            eof_ = true;
        }
        return false;
    }
    end_ += n;
    return true;
}

bool LineReader::Next(std::string_view& line) {
    std::size_t scanned = 0;  // bytes after begin_ known to hold no line feed
    for (;;) {
        const char* start = buffer_.get() + begin_;
        const auto* lf = static_cast<const char*>(
            std::memchr(start + scanned, '\n', end_ - begin_ - scanned));
        if (lf != nullptr) {
            std::size_t length = static_cast<std::size_t>(lf - start);
            begin_ += length + 1;
            // The platform the tapes come from ends lines with CR LF; the CR
            // belongs to the line end, not to the last field.
            if (length > 0 && start[length - 1] == '\r') --length;
            line = std::string_view(start, length);
            return true;
        }
        scanned = end_ - begin_;
        if (!Fill()) {
            if (failed_ || begin_ == end_) return false;
            // The last line has no line end.
            line = std::string_view(buffer_.get() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
    }
}
