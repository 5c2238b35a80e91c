#include "families/ukp/register_ukp.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "core/codes.h"
#include "engine/run_test_support.h"
#include "families/common/algo_manager_ukp.h"
#include "families/common/register_family_drivers.h"
#include "families/ukp/algo_country_base_ukp.h"
#include "families/ukp/algo_state_ukp.h"

namespace {

TEST(RegisterUKP, EveryUkpCodeBuildsTheFamilyClassesAndItsDriver) {
    (void)UkpCountryClasses();
    (void)UkpFamilyDriver();
    const std::vector<std::pair<const char*, int>> codes = {{"UKP", 24}, {"UKB", 25}, {"UKN", 27}};
    ASSERT_EQ(codes.size(), kUkpModelCodes.size());
    for (const auto& [text, code] : codes) {
        EXPECT_EQ(CountryModelCode(text), code) << text;
        const CountryClasses* classes = country_registry::Find(code);
        ASSERT_NE(classes, nullptr) << text;
        std::unique_ptr<Assumptions> assumptions = classes->makeAssumptions();
        std::unique_ptr<AlgoState> state = classes->makeAlgoState();
        ASSERT_NE(state, nullptr) << text;
        const AlgoState& stateObject = *state;
        EXPECT_EQ(typeid(stateObject), typeid(AlgoStateUKP)) << text;
        std::unique_ptr<AlgoCountryBaseSuper> algorithm = classes->makeAlgorithm(*assumptions, state.get());
        EXPECT_NE(dynamic_cast<AssumptionsUKP*>(assumptions.get()), nullptr) << text;
        EXPECT_NE(dynamic_cast<AlgoCountryBaseUKP*>(algorithm.get()), nullptr) << text;

        const auto manager = country_registry::MakeRunManager(assumptions.get(), algorithm.get(), 3, code);
        const auto* ukpManager = dynamic_cast<AlgoManagerUKP*>(manager.get());
        ASSERT_NE(ukpManager, nullptr) << text;
        EXPECT_EQ(ukpManager->FamilyAlgorithm(), algorithm.get());
        const auto* table = dynamic_cast<DataContainerUKP*>(manager->GetDataContainer());
        ASSERT_NE(table, nullptr) << text;
        EXPECT_EQ(table->RowCount(), 3);
        EXPECT_EQ(table->CalculatedFieldCount(), 307);
    }
    // Each run of the model gets a run state of its own, as built.
    const CountryClasses* ukp = country_registry::Find(24);
    const std::unique_ptr<AlgoState> state = ukp->makeAlgoState();
    EXPECT_NE(state, ukp->makeAlgoState());
    EXPECT_EQ(state->MinMaturityYear_, 2200);
    EXPECT_EQ(state->WAFF_, std::vector<double>(AlgoState::kScalePositions, 0.0));
}

TEST(RegisterUKP, TheAlgorithmNeedsTheUkpSetAndARunState) {
    const CountryClasses classes = UkpCountryClasses();
    runtest::TestAssumptions other;
    AlgoStateUKP state;
    EXPECT_THROW(classes.makeAlgorithm(other, &state), std::runtime_error);
    AssumptionsUKP ukp;
    EXPECT_THROW(classes.makeAlgorithm(ukp, nullptr), std::runtime_error);
}

TEST(RegisterUKP, NoIndexedTextResultAndNoFloatingBalance) {
    AssumptionsUKP assumptions;
    AlgoStateUKP state;
    AlgoCountryBaseUKP algorithm(&assumptions, &state);
    EXPECT_EQ(algorithm.GetDealResultTextAt(0, 109), "");
    EXPECT_EQ(algorithm.GetDealResult(0, 1), 0.0);
}

}  // namespace
