#pragma once
// Three-year maturity windows of interest-only balances, as the EDW and UKP
// pool results build them.

#include <map>
#include <string>

#include "engine/algo_state.h"

// Appends to `windows`, for every year Y from the smallest to the largest key
// of `byYear`, the window "Y - Y+2" with the amounts of the years Y, Y + 1
// and Y + 2 that are keys and not beyond the largest key (a year without
// loans gets a window too). Nothing for an empty map.
void BuildMaturityWindows(const std::map<int, double>& byYear, AlgoState::LabelledList& windows);

// The maturity-window getters the EDW and UKP families share: the label, or
// the amount over the pool's total balance in fixed notation with six
// decimals, of window `index` of `IOMaturityWindows_` counted from 1; " "
// (one blank) outside 1 to the count minus 1 (the last window is not
// reachable).
std::string MaturityWindowYear(const AlgoState& state, int index);
std::string MaturityWindowYearPerc(const AlgoState& state, int index);
