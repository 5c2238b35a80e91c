#pragma once
// The per-row storage of one loan-table column, taken only when a row first
// receives a value of its own. Until then every row reads one shared value,
// so a column that a model never writes costs no memory however many rows
// the chunk has. Most calculated columns of a model stay at their value of
// creation or reset throughout a run.
//
// Rows of one column are written from several threads of the parallel loops,
// each thread its own rows, so the storage may first be taken by any of them,
// and often by all of them at once. The first takes the array under the
// column's lock; then every thread that needs the column fills blocks of its
// rows with the shared value, claimed one by one, and waits until every block
// is filled. Whoever fills the last block publishes the array through an
// atomic pointer, so no reader sees it half filled: a thread that reads a
// row meanwhile sees either the shared value or that same value in the
// array.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "core/cell_array.h"
#include "core/column_cells_pool.h"

template <class Cell>
class ColumnCells {
public:
    explicit ColumnCells(std::size_t rows = 0, const Cell& shared = Cell()) : rows_(rows), shared_(shared) {}
    // The array is kept for another column once it was filled (all of it
    // constructed).
    ~ColumnCells() {
        if (storage_.Constructed()) ColumnCellsPool<Cell>::Give(std::move(storage_));
    }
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
    // Single-threaded callers only.
    void FillAll(const Cell& value);
    // The rows' cells, the storage taken when there is none (single-threaded
    // callers).
    std::span<Cell> Storage() { return std::span<Cell>(TakeStorage(), rows_); }
    // The rows' values as one array (a copy of the shared value when the
    // column holds no storage).
    std::vector<Cell> Values() const {
        const Cell* cells = cells_.load(std::memory_order_acquire);
        return cells != nullptr ? std::vector<Cell>(cells, cells + rows_) : std::vector<Cell>(rows_, shared_);
    }
    // Takes the storage at once; the calling thread fills it, with whichever
    // other threads take it at the same time. Throws std::bad_alloc when the
    // storage could not be filled.
    Cell* TakeStorage();

    // The rows one thread fills at a time while the storage is taken.
    static constexpr std::size_t kFillBlock = 16384;

private:
    enum State : int { kNone, kFilling, kReady, kFailed };

    // Bit for bit for plain cells, so that -0.0 is not taken for +0.0.
    static bool SameCell(const Cell& a, const Cell& b) {
        if constexpr (std::is_trivially_copyable_v<Cell>)
            return std::memcmp(&a, &b, sizeof(Cell)) == 0;
        else
            return a == b;
    }

    std::size_t BlockCount() const { return (rows_ + kFillBlock - 1) / kFillBlock; }
    // Takes the array under the lock, unless another thread already has.
    void BeginFill();
    // Fills blocks until none is left to claim.
    void FillBlocks();
    void FillBlock(std::size_t block);
    // Waits until the last block is filled; the array, or nullptr when the
    // fill failed.
    Cell* AwaitFill() const;

    std::size_t rows_;
    Cell shared_;
    CellArray<Cell> storage_;
    // What readers see: nullptr until the storage is filled.
    std::atomic<Cell*> cells_{nullptr};
    std::atomic<int> state_{kNone};
    std::atomic<std::size_t> nextBlock_{0};
    std::atomic<std::size_t> filledBlocks_{0};
    std::atomic<bool> fillFailed_{false};
    // A lock of the column's own: the threads of a loop take the storage of
    // different columns at once.
    std::mutex lock_;
};

template <class Cell>
Cell* ColumnCells<Cell>::TakeStorage() {
    if (Cell* cells = cells_.load(std::memory_order_acquire)) return cells;
    if (state_.load(std::memory_order_acquire) == kNone) BeginFill();
    FillBlocks();
    Cell* cells = AwaitFill();
    if (cells == nullptr) throw std::bad_alloc();
    return cells;
}

template <class Cell>
void ColumnCells<Cell>::BeginFill() {
    std::lock_guard<std::mutex> lock(lock_);
    // The lock orders this with the thread that began it, if any.
    if (state_.load(std::memory_order_relaxed) != kNone) return;
    if (rows_ == 0) {
        // An empty column still needs a pointer that says it has its storage.
        cells_.store(&shared_, std::memory_order_release);
        state_.store(kReady, std::memory_order_release);
        return;
    }
    storage_ = ColumnCellsPool<Cell>::Take(rows_);
    if (storage_.capacity() == 0) storage_ = CellArray<Cell>::Allocate(rows_);
    // Releases the array to the threads that see the fill begun.
    state_.store(kFilling, std::memory_order_release);
}

template <class Cell>
void ColumnCells<Cell>::FillBlocks() {
    const std::size_t blocks = BlockCount();
    // Nothing to claim once the fill is over (or for an empty column): the
    // counter is read before it is raised, so that it never wraps.
    while (nextBlock_.load(std::memory_order_relaxed) < blocks) {
        const std::size_t block = nextBlock_.fetch_add(1, std::memory_order_relaxed);
        if (block >= blocks) return;
        FillBlock(block);
        // The last block's thread acquires what every other block's thread
        // wrote, and publishes the whole.
        if (filledBlocks_.fetch_add(1, std::memory_order_acq_rel) + 1 != blocks) continue;
        const bool failed = fillFailed_.load(std::memory_order_relaxed);
        storage_.MarkConstructed();
        if (!failed) cells_.store(storage_.data(), std::memory_order_release);
        state_.store(failed ? kFailed : kReady, std::memory_order_release);
        state_.notify_all();
        return;
    }
}

template <class Cell>
void ColumnCells<Cell>::FillBlock(std::size_t block) {
    Cell* first = storage_.data() + block * kFillBlock;
    Cell* last = storage_.data() + std::min(rows_, (block + 1) * kFillBlock);
    if constexpr (std::is_trivially_copyable_v<Cell>) {
        if (storage_.Constructed())
            std::fill(first, last, shared_);
        else
            std::uninitialized_fill(first, last, shared_);
    } else {
        // Constructed empty first, so that a copy that fails leaves every
        // cell of the array constructed all the same.
        if (!storage_.Constructed()) std::uninitialized_value_construct(first, last);
        try {
            std::fill(first, last, shared_);
        } catch (...) {
            fillFailed_.store(true, std::memory_order_relaxed);
        }
    }
}

template <class Cell>
Cell* ColumnCells<Cell>::AwaitFill() const {
    int state = state_.load(std::memory_order_acquire);
    while (state == kFilling) {
        state_.wait(kFilling, std::memory_order_acquire);
        state = state_.load(std::memory_order_acquire);
    }
    return cells_.load(std::memory_order_acquire);
}

template <class Cell>
void ColumnCells<Cell>::FillAll(const Cell& value) {
    shared_ = value;
    if (!HasStorage()) return;
    Cell* cells = cells_.load(std::memory_order_relaxed);
    if constexpr (std::is_trivially_copyable_v<Cell>) {
        // Only the blocks of cells that differ from the value are written:
        // reading costs less than writing, and most rows of a column are
        // often left as they were.
        constexpr std::size_t kBlock = 64;
        Cell values[kBlock];
        std::fill(std::begin(values), std::end(values), value);
        const std::size_t count = rows_;
        std::size_t i = 0;
        for (; i + kBlock <= count; i += kBlock)
            if (std::memcmp(cells + i, values, sizeof values) != 0) std::memcpy(cells + i, values, sizeof values);
        const std::size_t rest = (count - i) * sizeof(Cell);
        if (rest > 0 && std::memcmp(cells + i, values, rest) != 0) std::memcpy(cells + i, values, rest);
    } else {
        std::fill(cells, cells + rows_, value);
    }
}
