#include "core/line_reader.h"

namespace {
constexpr std::size_t kBlock = 1 << 20;
}

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    if (!block_) block_ = std::make_unique<char[]>(kBlock);
    size_ = pos_ = 0;
    return true;
}

void LineReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = pos_ = 0;
}

bool LineReader::Fill() {
    if (pos_ < size_) return true;
    if (!file_) return false;
    size_ = std::fread(block_.get(), 1, kBlock, file_);
    pos_ = 0;
    return size_ > 0;
}

bool LineReader::ReadLine(std::string& line) {
    line.clear();
    std::size_t taken = 0;
    while (taken < static_cast<std::size_t>(kMaxLineChars) && Fill()) {
        const char c = block_[pos_++];
        if (c == '\r') {
            // Look at the next character, across a block end if need be.
            if (Fill() && block_[pos_] == '\n') {
                ++pos_;
                line += '\n';
                return true;
            }
            line += c;
            ++taken;
            continue;
        }
        line += c;
        if (c == '\n') return true;
        ++taken;
    }
    return !line.empty();
}
