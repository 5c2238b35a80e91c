#pragma once
// The chunk manager of the LTM family, as the run driver's table holds it
// (order 2).

#include "engine/country_registry.h"

country_registry::FamilyDriver LtmFamilyDriver();
