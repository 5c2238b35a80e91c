/*
 * Checks that the country table holds the Spanish factories under code 2 and that they build the
 * Spanish assumptions, algorithm and loan table, which then have to fit together.
 */
#include "models/esp/register_esp.h"

#include <gtest/gtest.h>

#include "models/esp/algo_esp.h"
#include "models/esp/assumptions_esp.h"
#include "models/esp/data_container_esp.h"

namespace {

TEST(RegisterESP, ModelCodeTwoBuildsTheSpanishClassesWithoutARunState) {
    const CountryClasses classes = EspCountryClasses();
    // The entry is made by a static object in the registration source, so it exists before the
    // test body runs.
    const CountryClasses* registered = country_registry::Find(2);
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(static_cast<bool>(registered->makeAlgoState));
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    // The algorithm factory ignores its state argument, so null will do, but it throws unless the
    // assumptions are the Spanish class.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, nullptr);
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsESP*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoESP*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerESP*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_NE(dynamic_cast<AlgoESP*>(classes.makeAlgorithm(*assumptions, nullptr).get()), nullptr);
    // Another country's table is refused.
    DataContainer plain(assumptions.get(), 1);
    // The plain table shares the Spanish assumptions, so only its class can cause the refusal.
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
}

}  // namespace
