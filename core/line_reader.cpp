#include "core/line_reader.h"

#include <algorithm>
#include <new>

#include "core/input_identity.h"
#include "core/utf8_bom.h"

namespace {
constexpr std::size_t kBlock = 1 << 20;
}

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    path_ = path;
    CheckIdentity(false);
    // Not cleared: only what a read fills is ever looked at, and a cleared
    // block would touch every page of it for a file of a few lines.
    if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlock);
    if (!digest_) {
        digest_.reset(XXH3_createState());
        if (!digest_) throw std::bad_alloc();
    }
    XXH3_64bits_reset(digest_.get());
    size_ = pos_ = 0;
    firstBlock_ = true;
    ended_ = false;
    return true;
}

void LineReader::CheckIdentity(bool atEnd) {
    try {
        if (atEnd)
            input_identity::Check(path_, ::fileno(file_), XXH3_64bits_digest(digest_.get()));
        else
            input_identity::Check(path_, ::fileno(file_));
    } catch (...) {
        Close();
        throw;
    }
}

std::optional<input_identity::FileState> LineReader::State() const {
    if (!file_) return std::nullopt;
    return input_identity::StateOf(::fileno(file_));
}

void LineReader::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = pos_ = 0;
}

bool LineReader::Fill() {
    if (pos_ < size_) return true;
    if (!file_ || ended_) return false;
    do {
        size_ = std::fread(block_.get(), 1, kBlock, file_);
        pos_ = 0;
        XXH3_64bits_update(digest_.get(), block_.get(), size_);
        // A byte-order mark is no part of the first line.
        if (firstBlock_) pos_ = lumo::files::Utf8BomLength(std::string_view(block_.get(), size_));
        firstBlock_ = false;
        if (pos_ < size_) return true;
    } while (size_ > 0);
    // At the end of the file, the file read is the one opened, and its
    // bytes those of the run's first reading.
    ended_ = true;
    CheckIdentity(true);
    return false;
}

bool LineReader::ReadLine(std::string& line) {
    line.clear();
    const auto limit = static_cast<std::size_t>(kMaxLineChars);
    std::size_t taken = 0;
    while (taken < limit && Fill()) {
        // Copy the run up to the next line end character in one piece.
        const char* start = block_.get() + pos_;
        const std::size_t n = std::min(size_ - pos_, limit - taken);
        std::size_t k = 0;
        while (k < n && start[k] != '\n' && start[k] != '\r') ++k;
        line.append(start, k);
        pos_ += k;
        taken += k;
        if (k == n) continue;  // the limit or the end of the block
        if (block_[pos_++] == '\n') {
            line += '\n';
            return true;
        }
        // A carriage return: part of the line end only before a line feed,
        // which may lie in the next block.
        if (Fill() && block_[pos_] == '\n') {
            ++pos_;
            line += '\n';
            return true;
        }
        line += '\r';
        ++taken;
    }
    return !line.empty();
}
