#include "tapevet/tape_blocks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/utf8_bom.h"

TapeBlockReader::TapeBlockReader(std::size_t blockBytes) : blockBytes_(blockBytes < 2 ? 2 : blockBytes) {}

TapeBlockReader::~TapeBlockReader() {
    if (reading_.valid()) reading_.wait();
    if (file_) std::fclose(file_);
}

bool TapeBlockReader::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    // A byte-order mark is no part of the first cell.
    lumo::files::SkipUtf8Bom(file_);
    // Reads go straight into the blocks.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    // A small tape needs no large block.
    struct stat status {};
    if (fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode))
        blockBytes_ = std::min(blockBytes_, std::max<std::size_t>(static_cast<std::size_t>(status.st_size) + 1, 4096));
    return true;
}

void TapeBlockReader::Block::Reserve(std::size_t bytesNeeded, std::size_t keep) {
    if (capacity >= bytesNeeded) return;
    std::unique_ptr<char[]> bigger(new char[bytesNeeded]);
    // The first block has no bytes yet: memcpy must not be given a null source.
    if (keep) std::memcpy(bigger.get(), bytes.get(), keep);
    bytes = std::move(bigger);
    capacity = bytesNeeded;
}

void TapeBlockReader::Read(Block& block) {
    block.size = 0;
    block.Reserve(blockBytes_ + carry_.size(), 0);
    std::memcpy(block.bytes.get(), carry_.data(), carry_.size());
    std::size_t filled = carry_.size();
    carry_.clear();
    while (!end_) {
        const std::size_t n = std::fread(block.bytes.get() + filled, 1, block.capacity - filled, file_);
        filled += n;
        // A read error ends the tape as the end of the file does.
        if (n == 0) {
            end_ = true;
            break;
        }
        if (filled < block.capacity) continue;
        if (std::memchr(block.bytes.get(), '\n', filled) != nullptr) break;
        // Not one whole line yet: the line is longer than the block.
        block.Reserve(block.capacity * 2, filled);
    }
    if (end_) {
        block.size = filled;
        return;
    }
    std::size_t last = filled;
    while (block.bytes[last - 1] != '\n') --last;
    block.size = last;
    carry_.assign(block.bytes.get() + last, filled - last);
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
    data = current_.bytes.get();
    size = current_.size;
    return true;
}
