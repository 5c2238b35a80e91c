#pragma once
// The classes of the UKP family for the run driver's country table: the same
// classes serve the model codes 24 ("UKP"), 25 ("UKB") and 27 ("UKN"); and
// the family's chunk manager in the run driver's table of family drivers.

#include <array>

#include "engine/country_registry.h"

inline constexpr std::array<int, 3> kUkpModelCodes = {24, 25, 27};

CountryClasses UkpCountryClasses();
// AlgoManagerUKP for the chunks of the family's algorithms.
country_registry::FamilyDriver UkpFamilyDriver();
