#pragma once
// The groups of a grouping map, one after the other in one block of memory.
// Unlike a std::vector, it can count in new groups without making them on
// the calling thread: a map that fills many groups at once makes each of
// them on the thread of the parallel loop, which first touches (and maps)
// the block's fresh pages, instead of one thread zeroing the whole block
// while the others wait.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "core/parallel_groups.h"
#include "results/algo_country_base_super.h"

class LoanGroupArray {
public:
    using value_type = LoanGroup;
    using iterator = LoanGroup*;
    using const_iterator = const LoanGroup*;

    LoanGroupArray() = default;
    // Delegates so that a copy failing half-way ends the groups it made.
    LoanGroupArray(const LoanGroupArray& other) : LoanGroupArray() {
        reserve(other.size_);
        for (const LoanGroup& group : other) {
            ::new (static_cast<void*>(data_ + size_)) LoanGroup(group);
            ++size_;
        }
    }
    LoanGroupArray(LoanGroupArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    LoanGroupArray& operator=(const LoanGroupArray& other) {
        if (this != &other) LoanGroupArray(other).swap(*this);
        return *this;
    }
    LoanGroupArray& operator=(LoanGroupArray&& other) noexcept {
        LoanGroupArray(std::move(other)).swap(*this);
        return *this;
    }
    ~LoanGroupArray() {
        clear();
        if (data_ != nullptr) std::allocator<LoanGroup>().deallocate(data_, capacity_);
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    LoanGroup& operator[](std::size_t at) { return data_[at]; }
    LoanGroup& back() { return data_[size_ - 1]; }
    const LoanGroup& operator[](std::size_t at) const { return data_[at]; }
    const LoanGroup* begin() const { return data_; }
    const LoanGroup* end() const { return data_ + size_; }
    LoanGroup* begin() { return data_; }
    LoanGroup* end() { return data_ + size_; }
    const LoanGroup* data() const { return data_; }
    friend bool operator==(const LoanGroupArray& a, const LoanGroupArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

    void reserve(std::size_t wanted) {
        if (wanted <= capacity_) return;
        LoanGroup* const room = std::allocator<LoanGroup>().allocate(wanted);
        for (std::size_t at = 0; at < size_; ++at) {
            ::new (static_cast<void*>(room + at)) LoanGroup(std::move(data_[at]));
            data_[at].~LoanGroup();
        }
        if (data_ != nullptr) std::allocator<LoanGroup>().deallocate(data_, capacity_);
        data_ = room;
        capacity_ = wanted;
    }
    // Appends `group`; the room doubles when full, as a vector's does.
    void push_back(LoanGroup&& group) {
        if (size_ == capacity_) reserve(std::max<std::size_t>(1, 2 * capacity_));
        ::new (static_cast<void*>(data_ + size_)) LoanGroup(std::move(group));
        ++size_;
    }
    // Appends `count` empty groups, made on all threads. The room is made
    // to measure when short; it is not touched before the loop.
    void AppendEmptyOnAllThreads(std::size_t count) {
        reserve(size_ + count);
        LoanGroup* const first = data_ + size_;
        // Making an empty group throws nothing: once the loop is done,
        // every group is made.
        parallel_groups::ForEachGroupInBlocks(static_cast<int>(count), kGroupsPerBlock, [first](int k) {
            ::new (static_cast<void*>(first + k)) LoanGroup();
        });
        size_ += count;
    }
    void pop_back() noexcept { data_[--size_].~LoanGroup(); }
    // Ends the groups from `count` on; the room is kept.
    void TruncateTo(std::size_t count) noexcept {
        for (; size_ > count; --size_) data_[size_ - 1].~LoanGroup();
    }
    void clear() noexcept { TruncateTo(0); }
    void swap(LoanGroupArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    // A few pages of groups a block: no two threads write the same page.
    static constexpr int kGroupsPerBlock = 1024;

    LoanGroup* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
