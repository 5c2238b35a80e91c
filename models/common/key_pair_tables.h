#pragma once
// The cells of the two-key index tables that a country set keeps as maps
// (the configuration's Map2D assumptions and the lines of their external
// table files), and the number an external table line holds.

#include <string>

#include "config/large_assumption.h"

// The number of an external table line's value: a value typed as text is
// read as the number it starts with.
double LargeValueNumber(const LargeAssumptionValue& value);

// Stores `value` under "key1.key2" ("Perth" and "2011.03" give
// "Perth.2011.03"), the keys as written ("03" and "3" are different
// columns); a table of no name (null) takes nothing.
void StoreKeyPairCell(TextDoubleMap* table, const std::string& key1, const std::string& key2, double value);
