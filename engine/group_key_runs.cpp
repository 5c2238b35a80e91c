/*
 * Each row's key is read once into a list, the row numbers are sorted by those keys, and a last
 * pass finds the group bounds by comparing neighbours in the sorted order.
 */
#include "engine/group_key_runs.h"

#include <algorithm>
#include <numeric>

#include "core/parallel_groups.h"
#include "core/sort_in_pieces.h"

KeyRuns SortRowsByKey(int rowCount, const std::function<std::string(int)>& keyOf) {
    KeyRuns runs;
    if (rowCount <= 0) return runs;
    const auto count = static_cast<std::size_t>(rowCount);
    std::vector<std::string> keys(count);
    parallel_groups::ForEachGroupInBlocks(rowCount, 256, rowCount,
                                          [&](int row) { keys[static_cast<std::size_t>(row)] = keyOf(row); });

    const auto less = [&keys](int a, int b) {
        const int order = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        return order < 0 || (order == 0 && a < b);
    };
    std::vector<int> sorted(count);
    std::iota(sorted.begin(), sorted.end(), 0);
    sort_in_pieces::Sort(sorted, less, rowCount);

    // A row starts a group when its key differs from the one before.
    std::vector<char> starts(count, 0);
    starts[0] = 1;
    // One char per row lets threads mark neighbouring places at once, which the packed bits of a
    // vector<bool> would not allow.
    parallel_groups::ForEachGroupInBlocks(rowCount, 1024, rowCount, [&](int i) {
        if (i > 0)
            starts[static_cast<std::size_t>(i)] =
                keys[static_cast<std::size_t>(sorted[static_cast<std::size_t>(i) - 1])] !=
                keys[static_cast<std::size_t>(sorted[static_cast<std::size_t>(i)])];
    });
    for (std::size_t i = 0; i < count; ++i)
        if (starts[i]) runs.starts.push_back(static_cast<int>(i));
    // This closing entry is the end of the last group: keys b, a, b give rows 1, 0, 2 and starts
    // 0, 1, 3.
    runs.starts.push_back(rowCount);
    runs.rows = std::move(sorted);
    return runs;
}
