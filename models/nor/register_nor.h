#pragma once
// The classes of the Norwegian model (code 11) for the run driver's country table.

#include "engine/country_registry.h"

CountryClasses NorCountryClasses();
