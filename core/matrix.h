#pragma once

#include <vector>

// rows vectors of columns doubles, all 0.0 (negative sizes count as 0).
std::vector<std::vector<double>> MakeMatrix2D(int rows, int columns);
