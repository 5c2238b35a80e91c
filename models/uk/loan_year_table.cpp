#include "models/uk/loan_year_table.h"

#include <algorithm>
#include <utility>

void LoanYearTable::Grow(std::size_t size) {
    if (size <= size_) return;
    CellArray<double> grown = CellArray<double>::Allocate(size);
    if (size_ > 0) std::copy(room_.data(), room_.data() + size_, grown.data());
    // Room below kMappedBytes comes from the heap or a shared span, which may
    // hold what an earlier array left there; mapped room is new.
    if (size * sizeof(double) < cell_memory::kMappedBytes) std::fill(grown.data() + size_, grown.data() + size, 0.0);
    room_ = std::move(grown);
    size_ = size;
}
