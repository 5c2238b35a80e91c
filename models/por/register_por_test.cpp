/*
 * Checks that linking the Portuguese model is enough to register it: the registry entry is looked
 * up by code and its factories are run in the order assumptions, algorithm, table.
 */
#include "models/por/register_por.h"

#include <gtest/gtest.h>

#include "models/por/algo_por.h"
#include "models/por/assumptions_por.h"
#include "models/por/data_container_por.h"

namespace {

TEST(RegisterPOR, ModelCodeFourBuildsThePortugueseClassesWithoutARunState) {
    const CountryClasses* registered = country_registry::Find(4);
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(static_cast<bool>(registered->makeAlgoState));
    // Declared first and so destroyed last, as the algorithm and the table are both built on a
    // pointer to it.
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, nullptr);
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsPOR*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoPOR*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerPOR*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_NE(dynamic_cast<AlgoPOR*>(PorCountryClasses().makeAlgorithm(*assumptions, nullptr).get()), nullptr);

    // Another country's table is refused.
    DataContainer plain(assumptions.get(), 1);
    // A plain base table fails although it was built on the Portuguese assumption set: the type of
    // the table decides.
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
}

}  // namespace
