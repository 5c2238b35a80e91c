#include "tapevet/tape_reader.h"

#include <cstring>

#include "core/utf8_bom.h"

namespace {
constexpr std::size_t kBufferBytes = 1 << 20;
}  // namespace

TapeLine MakeTapeLine(const char* data, std::size_t size, bool lineEnd) {
    if (lineEnd && size > 0 && data[size - 1] == '\r') --size;
    // A NUL is a byte of its value, as every control character is: the
    // value is checked and written whole, and the control character named.
    // A byte-order mark inside the tape (tapes saved with one and joined)
    // is no more part of the line's first cell than the file's own.
    const std::size_t mark = lumo::files::Utf8BomLength(std::string_view(data, size));
    // A mark alone on the tape's last line leaves an empty line, as a line
    // feed alone does.
    if (mark > 0 && size == mark) lineEnd = true;
    return TapeLine{std::string_view(data + mark, size - mark), lineEnd, mark > 0};
}

TapeReader::~TapeReader() {
    if (file_) std::fclose(file_);
}

bool TapeReader::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    // A byte-order mark is no part of the first cell.
    lumo::files::SkipUtf8Bom(file_);
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    return true;
}

bool TapeReader::Fill() {
    size_ = std::fread(buffer_.get(), 1, kBufferBytes, file_);
    pos_ = 0;
    return size_ > 0;
}

bool TapeReader::Next(TapeLine& line) {
    spill_.clear();
    bool spilled = false;
    while (true) {
        if (pos_ == size_ && !Fill()) {
            if (!spilled) return false;
            line = MakeTapeLine(spill_.data(), spill_.size(), false);  // last line without a line feed
            return true;
        }
        const char* start = buffer_.get() + pos_;
        const std::size_t available = size_ - pos_;
        const void* feed = std::memchr(start, '\n', available);
        if (feed) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
            pos_ += length + 1;
            if (!spilled) {
                line = MakeTapeLine(start, length, true);
                return true;
            }
            spill_.append(start, length);
            line = MakeTapeLine(spill_.data(), spill_.size(), true);
            return true;
        }
        spill_.append(start, available);
        spilled = true;
        pos_ = size_;
    }
}
