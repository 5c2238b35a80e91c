// The chunk managers of the three template families in the run driver's
// table, asked in the order EDW, UKP, LTM.

#include "families/common/register_family_drivers.h"

#include <memory>

#include "families/common/algo_manager_edw.h"
#include "families/common/algo_manager_ltm.h"
#include "families/common/algo_manager_ukp.h"

namespace {

template <class Family, class Manager>
country_registry::FamilyDriver DriverOf() {
    country_registry::FamilyDriver driver;
    driver.matches = [](AlgoCountryBaseSuper& algorithm) { return dynamic_cast<Family*>(&algorithm) != nullptr; };
    driver.make = [](Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount,
                     int modelCode) -> std::shared_ptr<AlgoManager> {
        return std::make_shared<Manager>(assumptions, algorithm, rowCount, modelCode);
    };
    return driver;
}

}  // namespace

country_registry::FamilyDriver EdwFamilyDriver() { return DriverOf<AlgoFamilyEDW, AlgoManagerEDW>(); }
country_registry::FamilyDriver UkpFamilyDriver() { return DriverOf<AlgoFamilyUKP, AlgoManagerUKP>(); }
country_registry::FamilyDriver LtmFamilyDriver() { return DriverOf<AlgoFamilyLTM, AlgoManagerLTM>(); }

namespace {

const FamilyDriverRegistration kEdwDriver(0, EdwFamilyDriver());
const FamilyDriverRegistration kUkpDriver(1, UkpFamilyDriver());
const FamilyDriverRegistration kLtmDriver(2, LtmFamilyDriver());

}  // namespace
