#pragma once
// The classes of the Netherlands model for the run driver's country table.

#include "engine/country_registry.h"

// Model code 1: the Dutch assumption set, run state, algorithm and loan table.
CountryClasses NedCountryClasses();
