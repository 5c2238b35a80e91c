#include "core/column_cells_pool.h"

#include <cstdint>
#include <string>

void ReleaseKeptColumnCells() {
    // The cell types of the loan table's columns and marks.
    ColumnCellsPool<std::uint8_t>::Release();
    ColumnCellsPool<std::int32_t>::Release();
    ColumnCellsPool<double>::Release();
    ColumnCellsPool<std::string>::Release();
}
