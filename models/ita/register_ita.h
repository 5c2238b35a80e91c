#pragma once
// The classes of the Italian model (code 3) for the run driver's country table.

#include "engine/country_registry.h"

CountryClasses ItaCountryClasses();
