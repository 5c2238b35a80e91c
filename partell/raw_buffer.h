#pragma once
// A block of bytes that is not cleared when made or grown: every byte used is
// written first.

#include <cstddef>
#include <cstring>
#include <memory>

class RawBuffer {
public:
    RawBuffer() = default;
    explicit RawBuffer(std::size_t size) : bytes_(new char[size]), size_(size) {}

    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

    // Makes the buffer at least `size` bytes long, keeping its first `keep`.
    void Grow(std::size_t size, std::size_t keep) {
        if (size <= size_) return;
        std::unique_ptr<char[]> bigger(new char[size]);
        if (keep > 0) std::memcpy(bigger.get(), bytes_.get(), keep);
        bytes_ = std::move(bigger);
        size_ = size;
    }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};
