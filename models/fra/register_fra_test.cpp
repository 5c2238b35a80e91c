/*
 * Checks that the registry hands out the French factories under code 10, that they build the
 * French types, and that the algorithm throws when given a plain base loan table.
 */
#include "models/fra/register_fra.h"

#include <gtest/gtest.h>

#include "models/fra/algo_fra.h"
#include "models/fra/assumptions_fra.h"
#include "models/fra/data_container_fra.h"

namespace {

TEST(RegisterFRA, ModelCodeTenBuildsTheFrenchClassesWithoutARunState) {
    // Naming the classes links the registration in.
    EXPECT_TRUE(static_cast<bool>(FraCountryClasses().makeAlgorithm));
    const CountryClasses* registered = country_registry::Find(10);
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(static_cast<bool>(registered->makeAlgoState));
    // Declared first and so destroyed last: the algorithm and the table are both built from a raw
    // pointer to this set.
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, nullptr);
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsFRA*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoFRA*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerFRA*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_EQ(algorithm->GetAlgoState(), nullptr);

    // Another country's table is refused.
    DataContainer plain(assumptions.get(), 1);
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
}

}  // namespace
