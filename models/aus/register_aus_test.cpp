/*
 * Checks that model code 12 yields the Australian classes, that mismatched run states and loan
 * tables are refused, and which tape column each grouping key reads. The first test goes through
 * the registered factories, the second wires the same classes by hand up to one parsed row.
 */
#include "models/aus/register_aus.h"

#include <gtest/gtest.h>

#include "models/aus/algo_aus.h"

namespace {

TEST(RegisterAUS, ModelCodeTwelveBuildsTheAustralianClasses) {
    const CountryClasses classes = AusCountryClasses();
    const CountryClasses* registered = country_registry::Find(12);
    ASSERT_NE(registered, nullptr);
    std::unique_ptr<Assumptions> assumptions = registered->makeAssumptions();
    std::unique_ptr<AlgoState> state = registered->makeAlgoState();
    // The algorithm is handed plain pointers to the set and the state, so both are declared before
    // it and outlive it.
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = registered->makeAlgorithm(*assumptions, state.get());
    std::unique_ptr<DataContainer> table = registered->makeDataContainer(assumptions.get(), 3);
    EXPECT_NE(dynamic_cast<AssumptionsAUS*>(assumptions.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoStateAUS*>(state.get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoAUS*>(algorithm.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataContainerAUS*>(table.get()), nullptr);
    EXPECT_EQ(table->RowCount(), 3);
    AlgoState otherState;
    // A base AlgoState fails the factory's dynamic_cast, which gives null, so it throws before
    // building an algorithm.
    EXPECT_THROW(classes.makeAlgorithm(*assumptions, &otherState), std::runtime_error);
    // The algorithm takes only an Australian loan table.
    DataContainer plain(assumptions.get(), 1);
    EXPECT_THROW(algorithm->SetDataContainer(&plain), std::runtime_error);
}

// The borrower-group key is the loan's "loanID"; DTI and property groups
// keep the base key "borrowerID".
TEST(RegisterAUS, TheGroupKeys) {
    AssumptionsAUS set;
    AlgoStateAUS state;
    AlgoAUS algo(&set, &state);
    DataContainerAUS table(&set, 1);
    for (const char* name : {"loanID", "borrowerID"}) {
        const int position = table.AddInputField(3, name, "", "");
        table.BindInputField(name, position);
    }
    table.CreateCalculatedFields(0);
    algo.SetDataContainer(&table);
    // Cells fill the fields in the order they were added, "L9" to loanID and "B4" to borrowerID;
    // the differing values show which column a key came from.
    table.ParseDataRow("L9,B4", 0);
    EXPECT_EQ(algo.GetBorrowerGroupKey(0), "L9");
    EXPECT_EQ(algo.GetDTIGroupKey(0), "B4");
    EXPECT_EQ(algo.GetPropertyGroupKey(0), "B4");
}

}  // namespace
