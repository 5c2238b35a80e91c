/*
 * Takes the entry for model code 7 from the country table and checks that its factories build the
 * Belgian classes, and that the algorithm refuses the loan table of another country. The
 * assumption set is made first because the other two factories take it as an argument.
 */
#include "models/bel/register_bel.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "models/bel/algo_bel.h"
#include "models/bel/assumptions_bel.h"
#include "models/bel/data_container_bel.h"

namespace {

TEST(RegisterBEL, ModelCodeSevenBuildsTheBelgianClassesWithoutARunState) {
    const CountryClasses* registered = country_registry::Find(7);
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(static_cast<bool>(registered->makeAlgoState));
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    // A null run state is fine here: the Belgian factory ignores that argument and only requires
    // the assumption set to be an AssumptionsBEL.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, nullptr);
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 4);
    EXPECT_NE(dynamic_cast<AssumptionsBEL*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoBEL*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerBEL*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_EQ(algorithm->GetAlgoState(), nullptr);
    // Repeats the check on a freshly built set of classes instead of the registered one. The
    // temporary algorithm lives until the end of the statement, long enough for the cast.
    EXPECT_NE(dynamic_cast<AlgoBEL*>(BelCountryClasses().makeAlgorithm(*assumptions, nullptr).get()), nullptr);

    // Another country's table is refused, the Dutch one included.
    DataContainer plain(assumptions.get(), 1);
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
    // The Dutch table (model code 1), as the run driver would build it.
    const CountryClasses* dutchClasses = country_registry::Find(1);
    ASSERT_NE(dutchClasses, nullptr);
    std::unique_ptr<DataContainer> dutch = dutchClasses->makeDataContainer(assumptions.get(), 1);
    const DataContainer& dutchTable = *dutch;
    // On a reference typeid gives the class of the object itself. If the Dutch table were a plain
    // DataContainer, the last check would only repeat the one above.
    ASSERT_NE(typeid(dutchTable), typeid(DataContainer));
    EXPECT_THROW(algorithm->SetDataContainer(dutch.get()), std::runtime_error);
}

}  // namespace
