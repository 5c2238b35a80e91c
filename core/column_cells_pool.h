#pragma once
// The storage of loan-table columns that have been destroyed, kept for the
// columns of the next chunk or pass. A run builds the same columns over the
// same rows again and again: taking back the arrays of the previous table
// spares allocating them and touching every page of them anew. What is kept
// is freed by ReleaseKeptColumnCells, at the end of a run.
//
// Columns are destroyed on one thread, but take their storage on the threads
// of the parallel loops, so the pool takes a lock. The arrays of texts are
// kept with their texts constructed, so that a new column refills them by
// assignment, into the room the old texts leave.

#include <cstddef>
#include <mutex>
#include <vector>

#include "core/cell_array.h"

template <class Cell>
class ColumnCellsPool {
public:
    // An array of at least `rows` cells of room (holding whatever it held,
    // all of it constructed), or an empty one when none is kept. The smallest that fits is taken;
    // when none fits, one that is too small is freed, so that arrays a run
    // no longer needs do not stay kept.
    static CellArray<Cell> Take(std::size_t rows) {
        Pool& pool = Instance();
        CellArray<Cell> dropped;
        std::lock_guard<std::mutex> lock(pool.lock);
        std::size_t best = pool.kept.size();
        for (std::size_t i = 0; i < pool.kept.size(); ++i) {
            const std::size_t room = pool.kept[i].capacity();
            if (room >= rows && (best == pool.kept.size() || room < pool.kept[best].capacity())) best = i;
        }
        CellArray<Cell> taken;
        if (best < pool.kept.size()) {
            taken = std::move(pool.kept[best]);
        } else if (!pool.kept.empty()) {
            best = 0;
            dropped = std::move(pool.kept[best]);
        } else {
            return taken;
        }
        pool.kept[best] = std::move(pool.kept.back());
        pool.kept.pop_back();
        return taken;
    }

    // Keeps a column's array, all of it constructed, for a later column.
    static void Give(CellArray<Cell>&& cells) {
        if (cells.capacity() == 0) return;
        Pool& pool = Instance();
        std::lock_guard<std::mutex> lock(pool.lock);
        pool.kept.push_back(std::move(cells));
    }

    // Frees every kept array.
    static void Release() {
        Pool& pool = Instance();
        std::vector<CellArray<Cell>> kept;
        {
            std::lock_guard<std::mutex> lock(pool.lock);
            kept.swap(pool.kept);
        }
    }

    // The number of arrays kept.
    static std::size_t KeptCount() {
        Pool& pool = Instance();
        std::lock_guard<std::mutex> lock(pool.lock);
        return pool.kept.size();
    }

private:
    struct Pool {
        std::mutex lock;
        std::vector<CellArray<Cell>> kept;
    };
    static Pool& Instance() {
        // Never destroyed: a table may be destroyed after the static objects.
        static Pool* const pool = new Pool();
        return *pool;
    }
};

// Frees the arrays kept for every column type of the loan table.
void ReleaseKeptColumnCells();
