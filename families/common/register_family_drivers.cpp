// The chunk managers of the UKP and LTM families in the run driver's table,
// asked in the order UKP, LTM.

#include "families/common/register_family_drivers.h"

#include "families/common/algo_manager_ltm.h"
#include "families/common/algo_manager_ukp.h"
#include "families/common/family_driver.h"

country_registry::FamilyDriver UkpFamilyDriver() { return FamilyDriverOf<AlgoFamilyUKP, AlgoManagerUKP>(); }
country_registry::FamilyDriver LtmFamilyDriver() { return FamilyDriverOf<AlgoFamilyLTM, AlgoManagerLTM>(); }

namespace {

const FamilyDriverRegistration kUkpDriver(1, UkpFamilyDriver());
const FamilyDriverRegistration kLtmDriver(2, LtmFamilyDriver());

}  // namespace
