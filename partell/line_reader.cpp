#include "partell/line_reader.h"

#include <cstring>

LineReader::LineReader(const std::string& path, std::size_t readSize)
    : file_(std::fopen(path.c_str(), "rb")),
      buffer_(new char[readSize < 2 ? 2 : readSize]),
      capacity_(readSize < 2 ? 2 : readSize),
      readSize_(capacity_) {
    // Reads go straight into our own buffer; a second one inside the FILE
    // would only add a copy.
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
}

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::Fill() {
    if (file_ == nullptr || eof_ || failed_) return false;
    // Bytes before the kept lines and the unread rest are done with. When
    // few bytes are still needed, they move to the front, so that reads go
    // to the same few cached pages of the buffer again and again.
    const std::size_t from = kept_ < begin_ ? kept_ : begin_;
    if (capacity_ - end_ < readSize_ || end_ - from <= readSize_ / 8) {
        if (from > 0) {
            std::memmove(buffer_.get(), buffer_.get() + from, end_ - from);
            end_ -= from;
            begin_ -= from;
            if (kept_ != kNothingKept) kept_ -= from;
        }
        if (end_ > capacity_ / 2) {
            // Long kept runs or long lines: doubling leaves at least half the
            // buffer for reads between two moves, so no byte is moved more
            // than about once, and the buffer stays within twice the bytes
            // that must be kept.
            const std::size_t grown = capacity_ * 2;
            std::unique_ptr<char[]> bigger(new char[grown]);
            std::memcpy(bigger.get(), buffer_.get(), end_);
            buffer_ = std::move(bigger);
            capacity_ = grown;
        }
    }
    const std::size_t room = capacity_ - end_;
    const std::size_t n = std::fread(buffer_.get() + end_, 1, room < readSize_ ? room : readSize_, file_);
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

bool LineReader::NextAfterFill(std::string_view& line) {
    for (;;) {
        const std::size_t scanned = end_ - begin_;  // holds no line feed
        if (!Fill()) {
            if (failed_ || begin_ == end_) return false;
            // The last line has no line end.
            line = std::string_view(buffer_.get() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        if (std::memchr(buffer_.get() + begin_ + scanned, '\n', end_ - begin_ - scanned) != nullptr) {
            return Next(line);
        }
    }
}
