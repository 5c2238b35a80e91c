#pragma once
// The classes of the Australian model (code 12) for the run driver's country
// table.

#include "engine/country_registry.h"

CountryClasses AusCountryClasses();
