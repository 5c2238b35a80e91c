#pragma once
// The classes of the Belgian model for the run driver's country table.

#include "engine/country_registry.h"

// Model code 7: the Belgian assumption set, algorithm and loan table; no run
// state.
CountryClasses BelCountryClasses();
