#pragma once
// The largest value at one row among decimal columns, missing cells skipped.
// Written against any column type with IsNull(row) and GetNumber(row), so
// that it only reads the columns.

#include <vector>

template <class Column>
double MaxOfDecimalFields(const std::vector<Column*>& columns, int row) {
    bool found = false;
    double best = 0.0;
    for (const Column* column : columns) {
        if (column->IsNull(row)) continue;
        const double value = column->GetNumber(row);
        if (!found || value > best) best = value;
        found = true;
    }
    return best;  // 0 when every cell is missing (or there is no column)
}
