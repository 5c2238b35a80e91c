/*
 * Checks that model code 0 is registered and that its factories build the UK classes. The registry
 * entry comes from a static object in the registration source, so no call here sets it up.
 */
#include "models/uk/register_uk.h"

#include <gtest/gtest.h>

#include "models/uk/algo_uk.h"

namespace {

TEST(RegisterUK, ModelCodeZeroBuildsTheUkClasses) {
    const CountryClasses classes = UkCountryClasses();
    const CountryClasses* registered = country_registry::Find(0);
    ASSERT_NE(registered, nullptr);
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    std::unique_ptr<AlgoState> state = registered->makeAlgoState();
    // Declared after the assumptions and state whose pointers it is given, so it is destroyed
    // before them.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, state.get());
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 3);
    EXPECT_NE(dynamic_cast<AssumptionsUK*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoStateUK*>(state.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoUK*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerUK*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 3);
    AlgoState otherState;
    // The assumptions are the UK ones, so the plain base state alone causes the throw.
    EXPECT_THROW(classes.makeAlgorithm(*assumptions, &otherState), std::runtime_error);
}

}  // namespace
