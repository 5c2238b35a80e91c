#pragma once
// The classes of the South African model (code 8) for the run driver's country table.

#include "engine/country_registry.h"

CountryClasses ZafCountryClasses();
