#pragma once
// The per-row storage of one loan-table column, taken only when a row first
// receives a value of its own. Until then every row reads one shared value,
// so a column that a model never writes costs no memory however many rows
// the chunk has. Most calculated columns of a model stay at their value of
// creation or reset throughout a run.
//
// Rows of one column are written from several threads of the parallel loops,
// each thread its own rows, so the storage may first be taken by any of them:
// it is taken under a lock and published through an atomic pointer, filled
// with the shared value before any thread can see it. A thread that reads a
// row meanwhile sees either the shared value or that same value in the new
// storage.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <mutex>
#include <type_traits>
#include <vector>

#include "core/column_cells_pool.h"

template <class Cell>
class ColumnCells {
public:
    explicit ColumnCells(std::size_t rows = 0, const Cell& shared = Cell()) : rows_(rows), shared_(shared) {}
    ~ColumnCells() { ColumnCellsPool<Cell>::Give(std::move(storage_)); }
    ColumnCells(const ColumnCells&) = delete;
    ColumnCells& operator=(const ColumnCells&) = delete;

    std::size_t size() const { return rows_; }
    bool HasStorage() const { return cells_.load(std::memory_order_acquire) != nullptr; }

    const Cell& Get(std::size_t row) const {
        const Cell* cells = cells_.load(std::memory_order_acquire);
        return cells != nullptr ? cells[row] : shared_;
    }
    // The row's cell to write into; takes the storage on first use.
    Cell& Ref(std::size_t row) {
        Cell* cells = cells_.load(std::memory_order_acquire);
        return (cells != nullptr ? cells : TakeStorage())[row];
    }
    // Stores a value, taking no storage for a value every row reads already.
    void Set(std::size_t row, const Cell& value) {
        Cell* cells = cells_.load(std::memory_order_acquire);
        if (cells == nullptr) {
            if (SameCell(value, shared_)) return;
            cells = TakeStorage();
        }
        cells[row] = value;
    }

    // What every row reads while the column holds no storage.
    const Cell& Shared() const { return shared_; }
    // Gives every row the value: the storage, when there is one, is refilled
    // (only the blocks that differ, for cells compared bit for bit).
    void FillAll(const Cell& value);
    // The storage, taken when there is none (single-threaded callers).
    std::vector<Cell>& Storage() {
        if (!HasStorage()) TakeStorage();
        return storage_;
    }
    // The rows' values as one array (a copy of the shared value when the
    // column holds no storage).
    std::vector<Cell> Values() const {
        return HasStorage() ? storage_ : std::vector<Cell>(rows_, shared_);
    }
    // Takes the storage at once (on the calling thread, which touches it first).
    Cell* TakeStorage();

private:
    // Bit for bit for plain cells, so that -0.0 is not taken for +0.0.
    static bool SameCell(const Cell& a, const Cell& b) {
        if constexpr (std::is_trivially_copyable_v<Cell>)
            return std::memcmp(&a, &b, sizeof(Cell)) == 0;
        else
            return a == b;
    }

    std::size_t rows_;
    Cell shared_;
    std::vector<Cell> storage_;
    std::atomic<Cell*> cells_{nullptr};
    // A lock of the column's own: the threads of a loop take the storage of
    // different columns at once, each filling (and first touching) its own.
    std::mutex lock_;
};

template <class Cell>
Cell* ColumnCells<Cell>::TakeStorage() {
    std::lock_guard<std::mutex> lock(lock_);
    if (Cell* cells = cells_.load(std::memory_order_acquire)) return cells;
    if (rows_ > 0) storage_ = ColumnCellsPool<Cell>::Take(rows_);
    storage_.assign(rows_, shared_);
    // An empty column still needs a pointer that says it has its storage.
    Cell* cells = storage_.empty() ? &shared_ : storage_.data();
    cells_.store(cells, std::memory_order_release);
    return cells;
}

template <class Cell>
void ColumnCells<Cell>::FillAll(const Cell& value) {
    if (!HasStorage()) {
        shared_ = value;
        return;
    }
    shared_ = value;
    if constexpr (std::is_trivially_copyable_v<Cell>) {
        // Only the blocks of cells that differ from the value are written:
        // reading costs less than writing, and most rows of a column are
        // often left as they were.
        constexpr std::size_t kBlock = 64;
        Cell values[kBlock];
        std::fill(std::begin(values), std::end(values), value);
        Cell* cells = storage_.data();
        const std::size_t count = storage_.size();
        std::size_t i = 0;
        for (; i + kBlock <= count; i += kBlock)
            if (std::memcmp(cells + i, values, sizeof values) != 0) std::memcpy(cells + i, values, sizeof values);
        const std::size_t rest = (count - i) * sizeof(Cell);
        if (rest > 0 && std::memcmp(cells + i, values, rest) != 0) std::memcpy(cells + i, values, rest);
    } else {
        std::fill(storage_.begin(), storage_.end(), value);
    }
}
