/*
 * Checks that the country registry finds the Norwegian model under its code, and that its
 * factories build the set, the algorithm and the loan table that belong together.
 */
#include "models/nor/register_nor.h"

#include <gtest/gtest.h>

#include "models/nor/algo_nor.h"
#include "models/nor/assumptions_nor.h"
#include "models/nor/data_container_nor.h"

namespace {

TEST(RegisterNOR, ModelCodeElevenBuildsTheNorwegianClassesWithoutARunState) {
    const CountryClasses* registered = country_registry::Find(11);
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(static_cast<bool>(registered->makeAlgoState));
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    // No state is passed: the Norwegian factory ignores that argument, in line with the empty
    // makeAlgoState.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, nullptr);
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsNOR*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoNOR*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerNOR*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_NE(dynamic_cast<AlgoNOR*>(NorCountryClasses().makeAlgorithm(*assumptions, nullptr).get()), nullptr);

    // Another country's table is refused.
    DataContainer plain(assumptions.get(), 1);
    // The table is built on the Norwegian set, so it is the table's own type that is refused.
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
}

}  // namespace
