/*
 * Checks that model code 8 is registered and that its factories build matching South African
 * objects. The test goes through the registry as a caller would, creating the assumptions and run
 * state first because the algorithm factory needs both. It ends with two mismatches that have to
 * throw.
 */
#include "models/zaf/register_zaf.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "models/zaf/algo_state_zaf.h"
#include "models/zaf/algo_zaf.h"
#include "models/zaf/assumptions_zaf.h"
#include "models/zaf/data_container_zaf.h"

namespace {

TEST(RegisterZAF, ModelCodeEightBuildsTheSouthAfricanClassesWithTheirRunState) {
    // Naming the classes links the registration in.
    const CountryClasses classes = ZafCountryClasses();
    EXPECT_TRUE(static_cast<bool>(classes.makeAlgorithm));
    const CountryClasses* registered = country_registry::Find(8);
    ASSERT_NE(registered, nullptr);
    ASSERT_TRUE(static_cast<bool>(registered->makeAlgoState));
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    std::unique_ptr<AlgoState> state = registered->makeAlgoState();
    // The algorithm refers to the run state by raw pointer, so the state is declared earlier and
    // is destroyed after it.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, state.get());
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsZAF*>(assumptions.get()), nullptr);
    auto* zafState = dynamic_cast<AlgoStateZAF*>(state.get());
    ASSERT_NE(zafState, nullptr);
    EXPECT_EQ(zafState->provinceLoanShare_, std::vector<double>(11, 0.0));
    EXPECT_EQ(zafState->provinceConcFactor_, std::vector<double>(11, 0.0));
    EXPECT_NE(dynamic_cast<AlgoZAF*>(algorithm.get()), nullptr);
    EXPECT_EQ(algorithm->GetAlgoState(), state.get());
    EXPECT_NE(dynamic_cast<DataContainerZAF*>(table.get()), nullptr);
    // A dynamic_cast of a null state yields null, so the factory throws instead of building an
    // algorithm without state.
    EXPECT_THROW(registered->makeAlgorithm(*assumptions, nullptr), std::runtime_error);
    // A plain base table lacks the South African columns and is refused.
    DataContainer plain(nullptr, 1);
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
}

}  // namespace
