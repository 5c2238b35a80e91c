#pragma once
// The classes of the Brazilian model (code 14) for the run driver's country table.

#include "engine/country_registry.h"

CountryClasses BraCountryClasses();
