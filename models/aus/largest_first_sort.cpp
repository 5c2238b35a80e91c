#include "models/aus/largest_first_sort.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/sort_in_pieces.h"

namespace {

// A value that another value of different bits compares equal to (-0.0 and
// +0.0), or one that compares with nothing (NaN).
bool AmbiguousInOrder(double value) { return std::isnan(value) || (value == 0.0 && std::signbit(value)); }

}  // namespace

void SortLargestFirst(std::vector<double>& values) {
    if (std::any_of(values.begin(), values.end(), AmbiguousInOrder)) {
        std::sort(values.begin(), values.end(), std::greater<>());
        return;
    }
    sort_in_pieces::Sort(values, std::greater<>(), static_cast<long long>(values.size()));
}
