/*
 * Looks up model code 9 in the country registry and builds the assumptions, the algorithm and the
 * loan table through its factories, checking the concrete class of each.
 */
#include "models/irl/register_irl.h"

#include <gtest/gtest.h>

#include "models/irl/algo_irl.h"
#include "models/irl/assumptions_irl.h"
#include "models/irl/data_container_irl.h"

namespace {

TEST(RegisterIRL, ModelCodeNineBuildsTheIrishClassesWithoutARunState) {
    const CountryClasses classes = IrlCountryClasses();
    const CountryClasses* registered = country_registry::Find(9);
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(static_cast<bool>(registered->makeAlgoState));
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    // The factory casts the assumptions to the Irish class and throws on any other, so they come
    // from the same registration. It ignores the state argument, hence the null.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, nullptr);
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsIRL*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoIRL*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerIRL*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_NE(dynamic_cast<AlgoIRL*>(classes.makeAlgorithm(*assumptions, nullptr).get()), nullptr);
}

}  // namespace
