#pragma once
// The classes of the LTM family for the run driver's country table: the same
// classes serve the model codes 29 to 38 ("BRI", "BRN", "CLI", "CLN", "COI",
// "CON", "MXI", "MXN", "PAI", "SVI"); and the family's chunk manager in the
// run driver's table of family drivers.

#include <array>

#include "engine/country_registry.h"

inline constexpr std::array<int, 10> kLtmModelCodes = {29, 30, 31, 32, 33, 34, 35, 36, 37, 38};

CountryClasses LtmCountryClasses();
// AlgoManagerLTM for the chunks of the family's algorithms.
country_registry::FamilyDriver LtmFamilyDriver();
