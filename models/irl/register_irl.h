#pragma once
// The classes of the Irish model (code 9) for the run driver's country table.

#include "engine/country_registry.h"

CountryClasses IrlCountryClasses();
