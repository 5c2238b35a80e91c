#pragma once
// The classes of the German model (code 6) for the run driver's country
// table.

#include "engine/country_registry.h"

CountryClasses GerCountryClasses();
