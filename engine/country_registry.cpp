/*
 * Keeps two ordered tables, country classes by model code and family drivers by order number,
 * behind one mutex that each registry function holds while it touches them. Lookups hand out
 * pointers into the map nodes, which stay put while other keys come and go.
 */
#include "engine/country_registry.h"

#include <map>
#include <mutex>

namespace {

struct Entry {
    CountryClasses classes;
    int priority;
};

// Function-local so that registrations made during static initialisation of
// other files find the tables built.
std::map<int, Entry>& Countries() {
    static std::map<int, Entry> table;
    return table;
}

std::map<int, country_registry::FamilyDriver>& Drivers() {
    static std::map<int, country_registry::FamilyDriver> table;
    return table;
}

std::mutex& TableMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

namespace country_registry {

void Register(int modelCode, CountryClasses classes, int priority) {
    std::lock_guard<std::mutex> lock(TableMutex());
    // The entry is built from a copy, so `classes` is still whole for the move below when the code
    // is already taken.
    auto [it, inserted] = Countries().try_emplace(modelCode, Entry{classes, priority});
    if (!inserted && priority > it->second.priority) it->second = Entry{std::move(classes), priority};
}

void Unregister(int modelCode) {
    std::lock_guard<std::mutex> lock(TableMutex());
    Countries().erase(modelCode);
}

// The pointer outlives the lock: Unregister of this code leaves it dangling, and a higher-priority
// Register changes what it points to.
const CountryClasses* Find(int modelCode) {
    std::lock_guard<std::mutex> lock(TableMutex());
    auto it = Countries().find(modelCode);
    return it == Countries().end() ? nullptr : &it->second.classes;
}

bool Needs(int modelCode, bool CountryClasses::*need) {
    const CountryClasses* classes = Find(modelCode);
    return classes != nullptr && classes->*need;
}

void RegisterFamilyDriver(int order, FamilyDriver driver) {
    std::lock_guard<std::mutex> lock(TableMutex());
    // Unlike Register, a second driver for the same order replaces the first.
    Drivers()[order] = std::move(driver);
}

void UnregisterFamilyDriver(int order) {
    std::lock_guard<std::mutex> lock(TableMutex());
    Drivers().erase(order);
}

const FamilyDriver* FindFamilyDriver(AlgoCountryBaseSuper& algorithm) {
    std::lock_guard<std::mutex> lock(TableMutex());
    // `matches` runs under the non-recursive mutex, so it must not call back into this registry.
    for (auto& [order, driver] : Drivers())
        if (driver.matches && driver.matches(algorithm)) return &driver;
    return nullptr;
}

}  // namespace country_registry
