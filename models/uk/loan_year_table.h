#pragma once
// A table of doubles that only grows, whose values read 0 until written,
// for the per-row balances a UK run files for every loan row of a chunk.

#include <cstddef>

#include "core/cell_array.h"

class LoanYearTable {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const double* data() const { return room_.data(); }
    double* data() { return room_.data(); }
    double operator[](std::size_t index) const { return room_.data()[index]; }

    // Gives the table at least `size` values: those there keep theirs, the
    // new ones read 0. Room of a chunk's rows is a fresh mapping, which
    // reads 0 without being written, so that sizing the table costs the
    // calling thread nothing: its pages are first touched by the threads
    // that file the rows.
    void Grow(std::size_t size);

private:
    CellArray<double> room_;
    std::size_t size_ = 0;
};
