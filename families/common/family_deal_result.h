#pragma once
// The pool results by result id that the three families answer alike (the
// EDW family's table, which UKP and LTM follow): a result "at position"
// reads the scale vector at the index, a result "at value" at the position
// of the scenario value given as the index (a value that did not run reads
// position 0 and is entered with it). An index outside what a result holds
// gives 0 rather than a read outside it.

#include <map>
#include <optional>

#include "engine/algo_state.h"

// Ids 1 to 3, 85 to 92, 94 to 103, 108, 119 to 124; nothing for any other
// id, which the family answers itself (or with 0).
std::optional<double> FamilyDealResult(const AlgoState& state, std::map<int, int>& positionOfValue, int index,
                                       int resultId);

// RRVec_ at a flat index from 1: year (index - 1) / 17, position index mod
// 17 (17 when that is 0).
double RecoveryRateVectorAt(const AlgoState& state, int index);
