/*
 * Checks that the country table holds working factories for model code 6. The assumption set and
 * run state built by the registered factories feed its algorithm and table factories, and the
 * dynamic casts prove the concrete classes. The state reaches the algorithm as a raw pointer, so
 * its owner here has to outlive the algorithm.
 */
#include "models/ger/register_ger.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "models/ger/algo_ger.h"
#include "models/ger/algo_state_ger.h"
#include "models/ger/assumptions_ger.h"
#include "models/ger/data_container_ger.h"

namespace {

TEST(RegisterGER, ModelCodeSixBuildsTheGermanClassesWithTheGermanRunState) {
    const CountryClasses* registered = country_registry::Find(6);
    ASSERT_NE(registered, nullptr);
    ASSERT_TRUE(static_cast<bool>(registered->makeAlgoState));
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    std::unique_ptr<AlgoState> state = registered->makeAlgoState();
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, state.get());
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsGER*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoStateGER*>(state.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoGER*>(algorithm.get()), nullptr);
    EXPECT_EQ(algorithm->GetAlgoState(), state.get());
    EXPECT_NE(dynamic_cast<DataContainerGER*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
    // Calling the function directly has to give the same class as the entry found through the
    // table.
    EXPECT_NE(dynamic_cast<AlgoGER*>(GerCountryClasses().makeAlgorithm(*assumptions, state.get()).get()), nullptr);

    // Without the German run state, or on another country's table, the
    // algorithm cannot run.
    EXPECT_THROW(registered->makeAlgorithm(*assumptions, nullptr), std::runtime_error);
    // Built on the same German assumptions, so the refusal can only come from the table's class.
    DataContainer plain(assumptions.get(), 1);
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
}

}  // namespace
