#pragma once
// The classes of the EDW family for the run driver's country table: the same
// classes serve the model codes 5 ("GRE"), 15 to 23 ("ESE", "PTE", "ITE",
// "NLE", "BEE", "IEE", "FRE", "BSP", "SKE"), 26 ("SWI") and 28 ("GEE"); and
// the family's chunk manager in the run driver's table of family drivers.

#include <array>

#include "engine/country_registry.h"

inline constexpr std::array<int, 12> kEdwModelCodes = {5, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 28};

CountryClasses EdwCountryClasses();
// AlgoManagerEDW for the chunks of the family's algorithms.
country_registry::FamilyDriver EdwFamilyDriver();
