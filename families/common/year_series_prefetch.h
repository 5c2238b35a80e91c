#pragma once
// Touching the year series of a loan row reads or writes one cell in each of
// 31 columns per series; a group step that walks several series at once
// follows more column streams than the processor's own prefetching tracks,
// and every new cache line of every column waits for memory. The steps that
// walk the groups row after row ask for the lines of a row a little ahead,
// once per line, so that they have arrived when the walk gets there. A
// prefetch changes no value: it only moves the waiting out of the walk.

#include <cstddef>

namespace family_steps {

// How far ahead of the row being worked the lines are asked for: two lines
// of doubles, well beyond what a group step takes in memory latency.
inline constexpr int kPrefetchRowsAhead = 16;
// Doubles in a cache line: rows whose number is a multiple of it start a
// line of an aligned column (or one line further on another), so asking at
// those rows alone covers every line once.
inline constexpr int kRowsPerLine = 8;

// The row whose lines to ask for while working `row`, or -1 when none: the
// row kPrefetchRowsAhead further on when it starts a line and lies in the
// table.
inline int RowToPrefetch(int row, int rowCount) {
    const int ahead = row + kPrefetchRowsAhead;
    return ahead < rowCount && ahead % kRowsPerLine == 0 ? ahead : -1;
}

// Asks for the line of `row` in every column of the series (for reading
// with `forWrite` false, for writing otherwise).
template <bool forWrite, class Series>
inline void PrefetchSeries(const Series& series, int row) {
    for (const auto* column : series) __builtin_prefetch(&column->CellAt(row), forWrite ? 1 : 0, 3);
}

}  // namespace family_steps
