#pragma once
// One array of loan-table cells, allocated without being filled: a column
// fills its rows in blocks on the threads that need them (see ColumnCells),
// so no single thread touches every page of a fresh array first.
//
// Cells that are trivially copyable are never constructed as such: their
// bytes are written. Other cells (texts) are constructed by whoever fills
// them; once filled, the whole array holds constructed cells, kept so when
// the array is kept for another column, and destroyed with the array.
//
// A large array is mapped by itself on a huge-page boundary and offered to
// the kernel for huge pages: a fresh column of a large chunk then costs a
// fault every 2 MiB instead of every 4 KiB, and the faults of the threads
// filling columns at once no longer queue in the kernel. Every cell of an
// array is filled, so a huge page holds no more memory than its small pages
// would. A chunk-sized array is cut from a span of huge pages it shares with
// other arrays (see kSharedBytes), for the same faults; a span's last huge
// page may hold up to 2 MiB that no array uses yet.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace cell_memory {
// Arrays of at least this many bytes are mapped by themselves.
inline constexpr std::size_t kMappedBytes = std::size_t{2} << 20;
// Room of `bytes` (at least kMappedBytes) aligned to a huge page; throws
// std::bad_alloc when there is none.
void* Map(std::size_t bytes);
// Gives back the room of Map(bytes).
void Unmap(void* room, std::size_t bytes) noexcept;

// Arrays from this many bytes up to kMappedBytes share huge pages: a chunk's
// column (some hundred kilobytes) is cut from a mapped span of kMappedBytes,
// so the hundreds of columns a chunk fills first fault every 2 MiB instead
// of every 4 KiB. Smaller arrays come from operator new.
inline constexpr std::size_t kSharedBytes = std::size_t{64} << 10;
// Room of `bytes` (from kSharedBytes to below kMappedBytes) in a shared
// span, aligned to a cache line; throws std::bad_alloc when there is none.
void* TakeShared(std::size_t bytes);
// Gives back the room of TakeShared(bytes); a span is unmapped once none of
// its room is taken and no array is cut from it any more.
void GiveShared(void* room, std::size_t bytes) noexcept;
// The number of shared spans mapped (for tests).
std::size_t SharedSpanCount();

// The allocator of large per-row tables kept beside the columns: room of at
// least kMappedBytes is mapped as a large column array is, so that sizing
// such a table for a chunk faults every 2 MiB instead of every 4 KiB (on
// the thread that sizes it, while the others wait); smaller room comes from
// operator new.
template <class T>
struct LargeTableAllocator {
    using value_type = T;

    LargeTableAllocator() = default;
    template <class U>
    LargeTableAllocator(const LargeTableAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = count * sizeof(T);
        return bytes >= kMappedBytes ? static_cast<T*>(Map(bytes)) : std::allocator<T>().allocate(count);
    }
    void deallocate(T* room, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= kMappedBytes)
            Unmap(room, bytes);
        else
            std::allocator<T>().deallocate(room, count);
    }

    template <class U>
    bool operator==(const LargeTableAllocator<U>&) const noexcept {
        return true;
    }
};
}  // namespace cell_memory

template <class Cell>
class CellArray {
public:
    static_assert(std::is_trivially_copyable_v<Cell> || std::is_nothrow_default_constructible_v<Cell>,
                  "cells are constructed before they are given a value that may throw");

    CellArray() = default;
    // Room for `count` cells, none of them constructed.
    static CellArray Allocate(std::size_t count) {
        CellArray array;
        if (count > 0) {
            const std::size_t bytes = Bytes(count);
            if (bytes >= cell_memory::kMappedBytes)
                array.cells_ = static_cast<Cell*>(cell_memory::Map(bytes));
            else if (bytes >= cell_memory::kSharedBytes)
                array.cells_ = static_cast<Cell*>(cell_memory::TakeShared(bytes));
            else
                array.cells_ = std::allocator<Cell>().allocate(count);
            array.capacity_ = count;
        }
        return array;
    }

    CellArray(CellArray&& other) noexcept { Swap(other); }
    CellArray& operator=(CellArray&& other) noexcept {
        CellArray old(std::move(*this));
        Swap(other);
        return *this;
    }
    CellArray(const CellArray&) = delete;
    CellArray& operator=(const CellArray&) = delete;
    ~CellArray() {
        if (cells_ == nullptr) return;
        if constexpr (!std::is_trivially_destructible_v<Cell>)
            if (constructed_) std::destroy(cells_, cells_ + capacity_);
        const std::size_t bytes = capacity_ * sizeof(Cell);
        if (bytes >= cell_memory::kMappedBytes)
            cell_memory::Unmap(cells_, bytes);
        else if (bytes >= cell_memory::kSharedBytes)
            cell_memory::GiveShared(cells_, bytes);
        else
            std::allocator<Cell>().deallocate(cells_, capacity_);
    }

    Cell* data() const { return cells_; }
    std::size_t capacity() const { return capacity_; }
    // Whether every cell of the room holds a constructed cell.
    bool Constructed() const { return constructed_; }
    void MarkConstructed() { constructed_ = true; }

private:
    static std::size_t Bytes(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(Cell)) throw std::bad_alloc();
        return count * sizeof(Cell);
    }

    void Swap(CellArray& other) noexcept {
        std::swap(cells_, other.cells_);
        std::swap(capacity_, other.capacity_);
        std::swap(constructed_, other.constructed_);
    }

    Cell* cells_ = nullptr;
    std::size_t capacity_ = 0;
    bool constructed_ = false;
};
