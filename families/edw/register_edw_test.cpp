#include "families/edw/register_edw.h"

#include <gtest/gtest.h>

#include "core/codes.h"
#include "engine/run_test_support.h"
#include "families/common/algo_manager_edw.h"
#include "families/common/register_family_drivers.h"
#include "families/edw/algo_country_base_edw.h"

namespace {

TEST(RegisterEDW, EveryEdwCodeBuildsTheFamilyClassesAndItsDriver) {
    (void)EdwCountryClasses();
    (void)EdwFamilyDriver();
    const std::vector<std::pair<const char*, int>> codes = {
        {"GRE", 5},  {"ESE", 15}, {"PTE", 16}, {"ITE", 17}, {"NLE", 18}, {"BEE", 19},
        {"IEE", 20}, {"FRE", 21}, {"BSP", 22}, {"SKE", 23}, {"SWI", 26}, {"GEE", 28}};
    ASSERT_EQ(codes.size(), kEdwModelCodes.size());
    for (const auto& [text, code] : codes) {
        EXPECT_EQ(CountryModelCode(text), code) << text;
        const CountryClasses* classes = country_registry::Find(code);
        ASSERT_NE(classes, nullptr) << text;
        std::unique_ptr<Assumptions> assumptions = classes->makeAssumptions();
        std::unique_ptr<AlgoState> state = classes->makeAlgoState();
        ASSERT_NE(state, nullptr) << text;
        const AlgoState& stateObject = *state;
        EXPECT_EQ(typeid(stateObject), typeid(AlgoState)) << text;
        std::unique_ptr<AlgoCountryBaseSuper> algorithm = classes->makeAlgorithm(*assumptions, state.get());
        EXPECT_NE(dynamic_cast<AssumptionsEDW*>(assumptions.get()), nullptr) << text;
        EXPECT_NE(dynamic_cast<AlgoCountryBaseEDW*>(algorithm.get()), nullptr) << text;

        const auto manager = country_registry::MakeRunManager(assumptions.get(), algorithm.get(), 3, code);
        const auto* edwManager = dynamic_cast<AlgoManagerEDW*>(manager.get());
        ASSERT_NE(edwManager, nullptr) << text;
        EXPECT_EQ(edwManager->FamilyAlgorithm(), algorithm.get());
        const auto* table = dynamic_cast<DataContainerEDW*>(manager->GetDataContainer());
        ASSERT_NE(table, nullptr) << text;
        EXPECT_EQ(table->RowCount(), 3);
        EXPECT_EQ(table->CalculatedFieldCount(), 375);
    }
    // Each run of the model gets a run state of its own.
    const CountryClasses* greece = country_registry::Find(5);
    EXPECT_NE(greece->makeAlgoState(), greece->makeAlgoState());
}

TEST(RegisterEDW, TheAlgorithmNeedsTheEdwSetAndARunState) {
    const CountryClasses classes = EdwCountryClasses();
    runtest::TestAssumptions other;
    AlgoState state;
    EXPECT_THROW(classes.makeAlgorithm(other, &state), std::runtime_error);
    AssumptionsEDW edw;
    EXPECT_THROW(classes.makeAlgorithm(edw, nullptr), std::runtime_error);
}

}  // namespace
