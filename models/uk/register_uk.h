#pragma once
// The classes of the UK model (code 0) for the run driver's country table.

#include "engine/country_registry.h"

CountryClasses UkCountryClasses();
