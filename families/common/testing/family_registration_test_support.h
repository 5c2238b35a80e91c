#pragma once
// The registration checks every template family passes, as a typed test
// suite over the family's test traits
// (families/common/testing/family_test_support.h), which name for it
// besides:
//
//   static CountryClasses Classes();                    // the registration
//   static country_registry::FamilyDriver Driver();     // the run driver
//   // Every model code of the family with its text.
//   static const std::vector<std::pair<const char*, int>>& CodeTexts();
//   static constexpr std::size_t kModelCodeCount = ...;
//   static constexpr int kCalculatedColumns = ...;      // of the loan table
//
// A family's register test instantiates the suite once:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(EDW, FamilyRegistration, edwtest::Traits);

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "core/codes.h"
#include "engine/country_registry.h"
#include "engine/testing/run_test_support.h"

template <class Traits>
class FamilyRegistration : public testing::Test {};

TYPED_TEST_SUITE_P(FamilyRegistration);

TYPED_TEST_P(FamilyRegistration, EveryCodeBuildsTheFamilyClassesAndItsDriver) {
    using T = TypeParam;
    (void)T::Classes();
    (void)T::Driver();
    ASSERT_EQ(T::CodeTexts().size(), T::kModelCodeCount);
    for (const auto& [text, code] : T::CodeTexts()) {
        EXPECT_EQ(CountryModelCode(text), code) << text;
        const CountryClasses* classes = country_registry::Find(code);
        ASSERT_NE(classes, nullptr) << text;
        std::unique_ptr<Assumptions> assumptions = classes->makeAssumptions();
        std::unique_ptr<AlgoState> state = classes->makeAlgoState();
        ASSERT_NE(state, nullptr) << text;
        const AlgoState& stateObject = *state;
        EXPECT_EQ(typeid(stateObject), typeid(typename T::State)) << text;
        std::unique_ptr<AlgoCountryBaseSuper> algorithm = classes->makeAlgorithm(*assumptions, state.get());
        EXPECT_NE(dynamic_cast<typename T::Assumptions*>(assumptions.get()), nullptr) << text;
        EXPECT_NE(dynamic_cast<typename T::Algorithm*>(algorithm.get()), nullptr) << text;

        const auto manager = country_registry::MakeRunManager(assumptions.get(), algorithm.get(), 3, code);
        const auto* familyManager = dynamic_cast<typename T::Manager*>(manager.get());
        ASSERT_NE(familyManager, nullptr) << text;
        EXPECT_EQ(familyManager->FamilyAlgorithm(), algorithm.get());
        const auto* table = dynamic_cast<typename T::Table*>(manager->GetDataContainer());
        ASSERT_NE(table, nullptr) << text;
        EXPECT_EQ(table->RowCount(), 3);
        EXPECT_EQ(table->CalculatedFieldCount(), T::kCalculatedColumns);
    }
    // Each run of the model gets a run state of its own.
    const CountryClasses* model = country_registry::Find(T::kModelCode);
    EXPECT_NE(model->makeAlgoState(), model->makeAlgoState());
}

TYPED_TEST_P(FamilyRegistration, TheAlgorithmNeedsTheFamilySetAndARunState) {
    using T = TypeParam;
    const CountryClasses classes = T::Classes();
    runtest::TestAssumptions other;
    typename T::State state;
    EXPECT_THROW(classes.makeAlgorithm(other, &state), std::runtime_error);
    typename T::Assumptions own;
    EXPECT_THROW(classes.makeAlgorithm(own, nullptr), std::runtime_error);
}

REGISTER_TYPED_TEST_SUITE_P(FamilyRegistration, EveryCodeBuildsTheFamilyClassesAndItsDriver,
                            TheAlgorithmNeedsTheFamilySetAndARunState);
