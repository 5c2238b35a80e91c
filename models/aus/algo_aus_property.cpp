// Indexation of the property value and loan-to-value.

#include "models/aus/algo_aus.h"

void AlgoAUS::CalcPropIndex(int /*row*/) {}
void AlgoAUS::CalcIndexation(int /*row*/) {}
void AlgoAUS::CalcIndexedPropValue(int /*row*/) {}
void AlgoAUS::CalcLTV(int /*row*/) {}
