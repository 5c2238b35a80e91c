/*
 * Looks up the registered entry for code 3 and builds the model's objects through its factories,
 * starting with the assumption set that the other two factories take. A second test gives the
 * Italian algorithm a plain base table and expects an exception.
 */
#include "models/ita/register_ita.h"

#include <gtest/gtest.h>

#include "models/ita/algo_ita.h"
#include "models/ita/assumptions_ita.h"
#include "models/ita/data_container_ita.h"

namespace {

// In the code table Spain is 2 and Italy 3.
TEST(RegisterITA, ModelCodeThreeBuildsTheItalianClassesWithoutARunState) {
    // Names the registering object file, so that the test links it in.
    const CountryClasses classes = ItaCountryClasses();
    EXPECT_TRUE(static_cast<bool>(classes.makeAlgorithm));
    const CountryClasses* registered = country_registry::Find(3);
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(static_cast<bool>(registered->makeAlgoState));
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    // Null is enough for the state because the Italian factory ignores that argument; an
    // assumption set of another class would make it throw.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, nullptr);
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsITA*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoITA*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerITA*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
}

// The assumption set is the Italian one, so the table's class is the only thing wrong here.
TEST(RegisterITA, TheItalianAlgorithmRefusesAnotherTable) {
    AssumptionsITA set;
    AlgoITA algo(&set);
    DataContainer plain(&set, 1);
    EXPECT_THROW(algo.SetDataContainer(&plain), std::runtime_error);
}

}  // namespace
