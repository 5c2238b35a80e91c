/*
 * Builds a matrix by copying one zeroed row, clamping sizes before the unsigned cast, where -1
 * would turn huge.
 */
#include "core/matrix.h"

#include <algorithm>

std::vector<std::vector<double>> MakeMatrix2D(int rows, int columns) {
    return std::vector<std::vector<double>>(static_cast<std::size_t>(std::max(rows, 0)),
                                            std::vector<double>(static_cast<std::size_t>(std::max(columns, 0)), 0.0));
}
