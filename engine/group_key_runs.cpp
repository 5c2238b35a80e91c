#include "engine/group_key_runs.h"

#include <algorithm>
#include <numeric>

#include "core/parallel_groups.h"

namespace {

// Pieces sorted on their own before the merges: a power of two, fixed, so
// that the work is cut the same way whatever the number of threads.
constexpr int kPieces = 16;

}  // namespace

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
    const auto pieceStart = [count](int piece) {
        return static_cast<std::ptrdiff_t>(count * static_cast<std::size_t>(piece) / kPieces);
    };
    std::vector<int> sorted(count);
    std::iota(sorted.begin(), sorted.end(), 0);
    parallel_groups::ForEachGroupInBlocks(kPieces, 1, rowCount, [&](int piece) {
        std::sort(sorted.begin() + pieceStart(piece), sorted.begin() + pieceStart(piece + 1), less);
    });
    std::vector<int> merged(count);
    for (int width = 1; width < kPieces; width *= 2) {
        parallel_groups::ForEachGroupInBlocks(kPieces / (2 * width), 1, rowCount, [&](int pair) {
            const int first = pair * 2 * width;
            const auto begin = sorted.begin() + pieceStart(first);
            const auto middle = sorted.begin() + pieceStart(first + width);
            const auto end = sorted.begin() + pieceStart(first + 2 * width);
            std::merge(begin, middle, middle, end, merged.begin() + pieceStart(first), less);
        });
        sorted.swap(merged);
    }

    // A row starts a group when its key differs from the one before.
    std::vector<char> starts(count, 0);
    starts[0] = 1;
    parallel_groups::ForEachGroupInBlocks(rowCount, 1024, rowCount, [&](int i) {
        if (i > 0)
            starts[static_cast<std::size_t>(i)] =
                keys[static_cast<std::size_t>(sorted[static_cast<std::size_t>(i) - 1])] !=
                keys[static_cast<std::size_t>(sorted[static_cast<std::size_t>(i)])];
    });
    for (std::size_t i = 0; i < count; ++i)
        if (starts[i]) runs.starts.push_back(static_cast<int>(i));
    runs.starts.push_back(rowCount);
    runs.rows = std::move(sorted);
    return runs;
}
