#include "tapevet/tape_blocks.h"

#include <cstring>
#include <utility>

TapeBlockReader::TapeBlockReader(std::size_t blockBytes) : blockBytes_(blockBytes < 2 ? 2 : blockBytes) {}

TapeBlockReader::~TapeBlockReader() {
    if (reading_.valid()) reading_.wait();
    if (file_) std::fclose(file_);
}

bool TapeBlockReader::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    // Reads go straight into the blocks.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

void TapeBlockReader::Read(Block& block) {
    block.size = 0;
    if (block.bytes.size() < blockBytes_ + carry_.size()) block.bytes.resize(blockBytes_ + carry_.size());
    std::memcpy(block.bytes.data(), carry_.data(), carry_.size());
    std::size_t filled = carry_.size();
    carry_.clear();
    while (!end_) {
        const std::size_t n = std::fread(block.bytes.data() + filled, 1, block.bytes.size() - filled, file_);
        filled += n;
        // A read error ends the tape as the end of the file does.
        if (n == 0) {
            end_ = true;
            break;
        }
        if (filled < block.bytes.size()) continue;
        if (std::memchr(block.bytes.data() + filled - n, '\n', n) != nullptr ||
            std::memchr(block.bytes.data(), '\n', filled - n) != nullptr)
            break;
        // Not one whole line yet: the line is longer than the block.
        block.bytes.resize(block.bytes.size() * 2);
    }
    if (end_) {
        block.size = filled;
        return;
    }
    std::size_t last = filled;
    while (block.bytes[last - 1] != '\n') --last;
    block.size = last;
    carry_.assign(block.bytes.data() + last, filled - last);
}

bool TapeBlockReader::Next(const char*& data, std::size_t& size) {
    if (!file_) return false;
    if (reading_.valid()) {
        reading_.get();
        std::swap(current_, ahead_);
    } else {
        Read(current_);
    }
    if (current_.size == 0) return false;
    reading_ = std::async(std::launch::async, [this] { Read(ahead_); });
    data = current_.bytes.data();
    size = current_.size;
    return true;
}
