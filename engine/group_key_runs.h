#pragma once
// Rows grouped by a key text in ascending byte order of the keys, worked out
// on all threads: the texts are read, sorted in pieces and merged in
// parallel. Within a group the rows ascend. The groups are the same
// whatever the number of threads, as the order of (key, row) is total.

#include <functional>
#include <string>
#include <vector>

struct KeyRuns {
    std::vector<int> rows;    // every row, by key, then by row
    std::vector<int> starts;  // where each group begins in `rows`, then rows.size()

    int GroupCount() const { return starts.empty() ? 0 : static_cast<int>(starts.size()) - 1; }
    const int* GroupBegin(int group) const { return rows.data() + starts[static_cast<std::size_t>(group)]; }
    const int* GroupEnd(int group) const { return rows.data() + starts[static_cast<std::size_t>(group) + 1]; }
};

// Groups rows [0, rowCount) by keyOf(row), which runs once per row on any
// thread. An exception of keyOf leaves here: the one of the lowest row.
KeyRuns SortRowsByKey(int rowCount, const std::function<std::string(int)>& keyOf);
