// The registration of the UKP family: the checks every family passes, the
// run state as built, and the results the family does not answer.

#include "families/common/testing/family_registration_test_support.h"
#include "families/ukp/testing/ukp_test_support.h"
#include "results/deal_result_ids.h"

INSTANTIATE_TYPED_TEST_SUITE_P(UKP, FamilyRegistration, ukptest::Traits);

namespace {

using namespace deal_result;

TEST(RegisterUKP, EachRunStateStartsAsBuilt) {
    const CountryClasses* ukp = country_registry::Find(24);
    const std::unique_ptr<AlgoState> state = ukp->makeAlgoState();
    EXPECT_EQ(state->MinMaturityYear_, 2200);
    EXPECT_EQ(state->WAFF_, std::vector<double>(AlgoState::kScalePositions, 0.0));
}

TEST(RegisterUKP, NoIndexedTextResultAndNoFloatingBalance) {
    AssumptionsUKP assumptions;
    AlgoStateUKP state;
    AlgoCountryBaseUKP algorithm(&assumptions, &state);
    EXPECT_EQ(algorithm.GetDealResultTextAt(0, kEdwIoTopConcentrationYears), "");
    EXPECT_EQ(algorithm.GetDealResult(0, kWaff), 0.0);
}

}  // namespace
