#pragma once
// The chunk managers of the UKP and LTM families, as the run driver's table
// holds them (UKP order 1, LTM 2).

#include "engine/country_registry.h"

country_registry::FamilyDriver UkpFamilyDriver();
country_registry::FamilyDriver LtmFamilyDriver();
