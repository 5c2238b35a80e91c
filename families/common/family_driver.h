#pragma once
// A family's entry in the run driver's table of chunk managers: the driver
// claims the algorithms of `Family` and builds a `Manager` for each of their
// chunks. Each family registers its own driver (FamilyDriverRegistration,
// engine/country_registry.h) from its registration file, at its place in
// the order.

#include <memory>

#include "engine/algo_manager.h"
#include "engine/country_registry.h"
#include "results/algo_country_base_super.h"

template <class Family, class Manager>
country_registry::FamilyDriver FamilyDriverOf() {
    country_registry::FamilyDriver driver;
    driver.matches = [](AlgoCountryBaseSuper& algorithm) { return dynamic_cast<Family*>(&algorithm) != nullptr; };
    driver.make = [](Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount,
                     int modelCode) -> std::shared_ptr<AlgoManager> {
        return std::make_shared<Manager>(assumptions, algorithm, rowCount, modelCode);
    };
    return driver;
}
