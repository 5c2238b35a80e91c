#pragma once
// Sorts the pool's exposures largest first on all threads when they are
// many, into exactly the array a sort on one thread gives.

#include <vector>

// Sorts `values` largest first (as std::sort with std::greater does). When
// every two values that compare equal have the same bits (no NaN, no -0.0),
// the sorted array is the only one there is, so the pieces are sorted on all
// threads and merged; otherwise std::sort sorts the values as they are, on
// the calling thread.
void SortLargestFirst(std::vector<double>& values);
