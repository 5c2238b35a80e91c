#pragma once
// The classes of the French model (code 10) for the run driver's country
// table.

#include "engine/country_registry.h"

CountryClasses FraCountryClasses();
