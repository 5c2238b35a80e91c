#pragma once
// The classes of the Spanish model (code 2) for the run driver's country table.

#include "engine/country_registry.h"

CountryClasses EspCountryClasses();
