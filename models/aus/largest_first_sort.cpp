#include "models/aus/largest_first_sort.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <vector>

#include "core/parallel_groups.h"

namespace {

// Pieces sorted on their own before the merges: a power of two, fixed, so
// that the work is cut the same way whatever the number of threads.
constexpr int kPieces = 16;

// A value that another value of different bits compares equal to (-0.0 and
// +0.0), or one that compares with nothing (NaN).
bool AmbiguousInOrder(double value) { return std::isnan(value) || (value == 0.0 && std::signbit(value)); }

}  // namespace

void SortLargestFirst(std::vector<double>& values) {
    const std::size_t count = values.size();
    const auto pieceStart = [count](int piece) {
        return static_cast<std::ptrdiff_t>(count * static_cast<std::size_t>(piece) / kPieces);
    };
    // Each piece is copied and sorted into `sorted`; `values` keeps its order
    // until every piece is known to hold only unambiguous values.
    std::vector<double> sorted(count);
    bool ambiguous[kPieces] = {};
    const long long rows = static_cast<long long>(count);
    parallel_groups::ForEachGroupInBlocks(kPieces, 1, rows, [&](int piece) {
        const auto begin = values.begin() + pieceStart(piece);
        const auto end = values.begin() + pieceStart(piece + 1);
        ambiguous[piece] = std::any_of(begin, end, AmbiguousInOrder);
        if (ambiguous[piece]) return;
        const auto out = sorted.begin() + pieceStart(piece);
        std::copy(begin, end, out);
        std::sort(out, out + (end - begin), std::greater<>());
    });
    if (std::any_of(std::begin(ambiguous), std::end(ambiguous), [](bool a) { return a; })) {
        std::sort(values.begin(), values.end(), std::greater<>());
        return;
    }
    for (int width = 1; width < kPieces; width *= 2) {
        parallel_groups::ForEachGroupInBlocks(kPieces / (2 * width), 1, rows, [&](int pair) {
            const int first = pair * 2 * width;
            const auto begin = sorted.begin() + pieceStart(first);
            const auto middle = sorted.begin() + pieceStart(first + width);
            const auto end = sorted.begin() + pieceStart(first + 2 * width);
            std::merge(begin, middle, middle, end, values.begin() + pieceStart(first), std::greater<>());
        });
        // The merged pieces of this round are the next round's input.
        sorted.swap(values);
    }
    values.swap(sorted);
}
