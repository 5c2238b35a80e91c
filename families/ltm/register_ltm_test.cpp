#include "families/ltm/register_ltm.h"

#include <gtest/gtest.h>

#include "core/codes.h"
#include "engine/run_test_support.h"
#include "families/common/algo_manager_ltm.h"
#include "families/common/register_family_drivers.h"
#include "families/ltm/algo_country_base_ltm.h"

namespace {

TEST(RegisterLTM, EveryLtmCodeBuildsTheFamilyClassesAndItsDriver) {
    (void)LtmCountryClasses();
    (void)LtmFamilyDriver();
    const std::vector<std::pair<const char*, int>> codes = {{"BRI", 29}, {"BRN", 30}, {"CLI", 31}, {"CLN", 32},
                                                            {"COI", 33}, {"CON", 34}, {"MXI", 35}, {"MXN", 36},
                                                            {"PAI", 37}, {"SVI", 38}};
    ASSERT_EQ(codes.size(), kLtmModelCodes.size());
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
        EXPECT_NE(dynamic_cast<AssumptionsLTM*>(assumptions.get()), nullptr) << text;
        EXPECT_NE(dynamic_cast<AlgoCountryBaseLTM*>(algorithm.get()), nullptr) << text;

        const auto manager = country_registry::MakeRunManager(assumptions.get(), algorithm.get(), 3, code);
        const auto* ltmManager = dynamic_cast<AlgoManagerLTM*>(manager.get());
        ASSERT_NE(ltmManager, nullptr) << text;
        EXPECT_EQ(ltmManager->FamilyAlgorithm(), algorithm.get());
        const auto* table = dynamic_cast<DataContainerLTM*>(manager->GetDataContainer());
        ASSERT_NE(table, nullptr) << text;
        EXPECT_EQ(table->RowCount(), 3);
        EXPECT_EQ(table->CalculatedFieldCount(), DataContainerLTM::kCalculatedColumns);
    }
    // Each run of the model gets a run state of its own.
    const CountryClasses* mexico = country_registry::Find(35);
    EXPECT_NE(mexico->makeAlgoState(), mexico->makeAlgoState());
}

TEST(RegisterLTM, TheAlgorithmNeedsTheLtmSetAndARunState) {
    const CountryClasses classes = LtmCountryClasses();
    runtest::TestAssumptions other;
    AlgoState state;
    EXPECT_THROW(classes.makeAlgorithm(other, &state), std::runtime_error);
    AssumptionsLTM ltm;
    EXPECT_THROW(classes.makeAlgorithm(ltm, nullptr), std::runtime_error);
}

}  // namespace
