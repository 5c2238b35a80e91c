#pragma once
// The chunk managers of the three template families, as the run driver's
// table holds them (EDW order 0, UKP 1, LTM 2).

#include "engine/country_registry.h"

country_registry::FamilyDriver EdwFamilyDriver();
country_registry::FamilyDriver UkpFamilyDriver();
country_registry::FamilyDriver LtmFamilyDriver();
