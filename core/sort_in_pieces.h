#pragma once
// Sorts a large array on all threads: fixed pieces sorted side by side, then
// merged in pairs, round after round. The pieces are cut the same way
// whatever the number of threads, but the order among elements that compare
// equal is not std::sort's: callers sort by a total order, or values whose
// equal ones cannot be told apart, so that there is only one sorted array.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/parallel_groups.h"

namespace sort_in_pieces {

// A power of two, so that the pieces merge in pairs up to one.
inline constexpr int kPieces = 16;

// Sorts `values` by `less`; `rows` is the size of the work for the rule
// that keeps small loops on the calling thread (see ForEachGroupInBlocks).
template <class T, class Less>
void Sort(std::vector<T>& values, Less less, long long rows) {
    const std::size_t count = values.size();
    const auto start = [count](int piece) {
        return static_cast<std::ptrdiff_t>(count * static_cast<std::size_t>(piece) / kPieces);
    };
    parallel_groups::ForEachGroupInBlocks(kPieces, 1, rows, [&](int piece) {
        std::sort(values.begin() + start(piece), values.begin() + start(piece + 1), less);
    });
    std::vector<T> merged(count);
    for (int width = 1; width < kPieces; width *= 2) {
        parallel_groups::ForEachGroupInBlocks(kPieces / (2 * width), 1, rows, [&](int pair) {
            const int first = pair * 2 * width;
            const auto begin = values.begin() + start(first);
            const auto middle = values.begin() + start(first + width);
            const auto end = values.begin() + start(first + 2 * width);
            std::merge(begin, middle, middle, end, merged.begin() + start(first), less);
        });
        // The merged pieces of this round are the next round's input.
        values.swap(merged);
    }
}

}  // namespace sort_in_pieces
