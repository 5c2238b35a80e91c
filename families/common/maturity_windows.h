#pragma once
// Three-year maturity windows of interest-only balances, as the EDW and UKP
// pool results build them.

#include <map>

#include "engine/algo_state.h"

// Appends to `windows`, for every year Y from the smallest to the largest key
// of `byYear`, the window "Y - Y+2" with the amounts of the years Y, Y + 1
// and Y + 2 that are keys and not beyond the largest key (a year without
// loans gets a window too). Nothing for an empty map.
void BuildMaturityWindows(const std::map<int, double>& byYear, AlgoState::LabelledList& windows);
