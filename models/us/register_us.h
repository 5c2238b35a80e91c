#pragma once
// The classes of the United States model (code 13) for the run driver's
// country table.

#include "engine/country_registry.h"

CountryClasses UsCountryClasses();
