/*
 * Looks up model code 14 in the country registry, builds the assumption set, algorithm and loan
 * table through its factories, and checks the concrete type of each.
 */
#include "models/bra/register_bra.h"

#include <gtest/gtest.h>

#include "models/bra/algo_bra.h"
#include "models/bra/assumptions_bra.h"
#include "models/bra/data_container_bra.h"

namespace {

TEST(RegisterBRA, ModelCodeFourteenBuildsTheBrazilianClassesWithoutARunState) {
    // Naming the classes links the registration in.
    const CountryClasses classes = BraCountryClasses();
    EXPECT_TRUE(static_cast<bool>(classes.makeAlgorithm));
    const CountryClasses* registered = country_registry::Find(14);
    ASSERT_NE(registered, nullptr);
    // No factory for a run state is registered, which is why a null state is passed below.
    EXPECT_FALSE(static_cast<bool>(registered->makeAlgoState));
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    // The algorithm receives only a pointer to the assumptions, so the set is declared first and
    // destroyed last.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, nullptr);
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsBRA*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoBRA*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerBRA*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
    // Another model's table is refused.
    DataContainer plain(nullptr, 1);
    // A plain base table lacks the Brazilian columns, and attaching it must throw.
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
}

}  // namespace
