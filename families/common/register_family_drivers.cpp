// The chunk manager of the LTM family in the run driver's table, asked
// third.

#include "families/common/register_family_drivers.h"

#include "families/common/algo_manager_ltm.h"
#include "families/common/family_driver.h"

country_registry::FamilyDriver LtmFamilyDriver() { return FamilyDriverOf<AlgoFamilyLTM, AlgoManagerLTM>(); }

namespace {

const FamilyDriverRegistration kLtmDriver(2, LtmFamilyDriver());

}  // namespace
