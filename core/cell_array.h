#pragma once
// One array of loan-table cells, allocated without being filled: a column
// fills its rows in blocks on the threads that need them (see ColumnCells),
// so no single thread touches every page of a fresh array first.
//
// Cells that are trivially copyable are never constructed as such: their
// bytes are written. Other cells (texts) are constructed by whoever fills
// them; once filled, the whole array holds constructed cells, kept so when
// the array is kept for another column, and destroyed with the array.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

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
        std::allocator<Cell>().deallocate(cells_, capacity_);
    }

    Cell* data() const { return cells_; }
    std::size_t capacity() const { return capacity_; }
    // Whether every cell of the room holds a constructed cell.
    bool Constructed() const { return constructed_; }
    void MarkConstructed() { constructed_ = true; }

private:
    void Swap(CellArray& other) noexcept {
        std::swap(cells_, other.cells_);
        std::swap(capacity_, other.capacity_);
        std::swap(constructed_, other.constructed_);
    }

    Cell* cells_ = nullptr;
    std::size_t capacity_ = 0;
    bool constructed_ = false;
};
