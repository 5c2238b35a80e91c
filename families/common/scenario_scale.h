#pragma once
// Filling the complete rating scale between two scenarios that ran: the
// results of a scenario land at its position on the scale of 18, and the
// positions strictly between it and the position of the value below it are
// filled from those two, in thirds (interpolation) or by copying the nearer
// neighbour. Positions 2 and 16 sit next to the ends of a three-step stretch
// and always take a third from the current (2) or the previous (16)
// position.
//
// Both leave the vector alone unless previous < current - 1. A position
// outside the vector throws std::out_of_range "invalid vector<T> subscript".

#include <vector>

void InterpolateScenarioScale(std::vector<double>& scale, int current, int previous);
void CopyScenarioScale(std::vector<double>& scale, int current, int previous);
