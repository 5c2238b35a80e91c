#pragma once
// The classes of the Portuguese model (code 4) for the run driver's country
// table.

#include "engine/country_registry.h"

CountryClasses PorCountryClasses();
