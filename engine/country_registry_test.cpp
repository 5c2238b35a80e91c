/*
 * Checks the country registry's lookup rules: which registration a country code resolves to, which
 * needs it reports, and which family driver claims an algorithm. Registrations outlive the
 * statement that makes them, so the tests clear their own codes first and remove what they added
 * at the end.
 */
#include "engine/country_registry.h"

#include <gtest/gtest.h>

#include "core/data_container.h"
#include "results/algo_country_base_super.h"
#include "engine/testing/run_test_support.h"

namespace {

TEST(CountryRegistry, AHigherPriorityStandsInAndTheFirstOfEqualPrioritiesStays) {
    // The row count marks each registration, so the container built through Find tells which one
    // won.
    auto classesNamed = [](int rows) {
        CountryClasses c;
        c.makeDataContainer = [rows](Assumptions* a, int) { return std::make_unique<DataContainer>(a, rows); };
        return c;
    };
    constexpr int code = 36;
    country_registry::Unregister(code);
    country_registry::Register(code, classesNamed(1));
    country_registry::Register(code, classesNamed(2));
    runtest::TestAssumptions a;
    EXPECT_EQ(country_registry::Find(code)->makeDataContainer(&a, 0)->RowCount(), 1);
    // Priority 5 replaces the entry holding 1 row, where the equal-priority attempt with 2 rows
    // did not.
    country_registry::Register(code, classesNamed(3), 5);
    EXPECT_EQ(country_registry::Find(code)->makeDataContainer(&a, 0)->RowCount(), 3);
    country_registry::Unregister(code);
    EXPECT_EQ(country_registry::Find(code), nullptr);
}

TEST(CountryRegistry, NamedNeedsOfARegistration) {
    constexpr int code = 37;
    country_registry::Unregister(code);
    // A code without a registration answers false instead of failing.
    EXPECT_FALSE(country_registry::Needs(code, &CountryClasses::readsOneDataFile));
    CountryClasses c;
    c.readsOneDataFile = true;
    country_registry::Register(code, c);
    EXPECT_TRUE(country_registry::Needs(code, &CountryClasses::readsOneDataFile));
    EXPECT_FALSE(country_registry::Needs(code, &CountryClasses::readsTapeAsOneChunk));
    EXPECT_FALSE(country_registry::Needs(code, &CountryClasses::runsPreLoansOverEveryRowFirst));
    country_registry::Unregister(code);
}

TEST(CountryRegistry, FamilyDriversAreAskedInTheirOrder) {
    runtest::TestAssumptions a;
    runtest::TraceAlgorithm algo(a, nullptr);
    EXPECT_EQ(country_registry::FindFamilyDriver(algo), nullptr);
    std::vector<int> asked;
    auto driver = [&asked](int order, bool claims) {
        country_registry::FamilyDriver d;
        d.matches = [&asked, order, claims](AlgoCountryBaseSuper&) {
            asked.push_back(order);
            return claims;
        };
        return d;
    };
    // Registered as 2, 0, 1, so that the asking order cannot come from the order of registration.
    country_registry::RegisterFamilyDriver(2, driver(2, true));
    country_registry::RegisterFamilyDriver(0, driver(0, false));
    country_registry::RegisterFamilyDriver(1, driver(1, true));
    const country_registry::FamilyDriver* found = country_registry::FindFamilyDriver(algo);
    ASSERT_NE(found, nullptr);
    // Driver 0 declines and driver 1 claims, which ends the search: driver 2 would claim too but
    // is not asked.
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    // The drivers hold a reference to the local asked, so none may stay registered after this test
    // returns.
    for (int order : {0, 1, 2}) country_registry::UnregisterFamilyDriver(order);
}

}  // namespace
